// A microphone page that follows the selection from one microphone to another of the same
// model: it binds once, shows each one's values and writes to the one shown alone.

#include "usbmic/MicrophonePagesOnMain.h"

#include "support/Snapshot.h"

#include "ui/toolkit/widgets/HpfControl.h"
#include "ui/toolkit/widgets/SettingsButton.h"

#include <gtest/gtest.h>

namespace microphonePageMovesTests
{
    using namespace usbmictests;

    namespace
    {
        /** Two Clipra LUMO II microphones: the first with its filter at 75 Hz and its boost
            off, the second at 150 Hz with its boost on. */
        struct TwoClLumo2OnMain : MicrophonePagesOnMain
        {
            TwoClLumo2OnMain()
            {
                plug (clLumo2Id, "CL-A").device->setSetting (1, 1);
                auto& b = plug (clLumo2Id, "CL-B", true);
                b.device->setSetting (1, 2);
                b.device->setSetting (2, 1);
                startMain();
            }
        };
    }

    TEST (MicrophonePageMoves, EachMoveShowsThatMicrophoneAndAClickChangesItAlone)
    {
        TwoClLumo2OnMain f;
        auto& a = f.mics[f.clLumo2Id];
        auto& b = f.mics[f.secondOf (f.clLumo2Id)];

        struct Step
        {
            const char* name;
            Microphone& shown;
            Microphone& other;
            const char* highPass;
            bool boostBefore;
        };

        // Each step moves the page, then presses its boost: the next visit to that
        // microphone shows the pressed value.
        const Step steps[] = {
            { "to the first", a, b, "HPF 75Hz", false },
            { "to the second", b, a, "HPF 150Hz", true },
            { "back to the first", a, b, "HPF 75Hz", true },
            { "back to the second", b, a, "HPF 150Hz", false },
        };

        ClLumo2Settings* page = nullptr;

        for (const auto& step : steps)
        {
            SCOPED_TRACE (step.name);
            page = &f.open<ClLumo2Settings> (step.shown.key);
            EXPECT_EQ (page->getHighPass().getDescription(), step.highPass);
            EXPECT_EQ (page->getHfBoostButton().getToggleState(), step.boostBefore);
            EXPECT_EQ (page->getHfBoostButton().getButtonText(), step.boostBefore ? "On" : "Off");

            step.shown.device->clearLog();
            step.other.device->clearLog();
            const auto otherBoost = f.record (step.other.key).microphone.modelFlags.clLumo2[1].get();
            press (page->getHfBoostButton());
            EXPECT_EQ (page->getHfBoostButton().getToggleState(), ! step.boostBefore);
            EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! f.setsOf (step.shown, 2).empty(); }));
            EXPECT_TRUE (testsupport::settleDevices (f.session()));
            EXPECT_EQ (f.setsOf (step.shown, 2), (std::vector<int> { step.boostBefore ? 0 : 1 }));
            EXPECT_TRUE (step.other.device->getSets().empty());
            EXPECT_EQ (f.record (step.other.key).microphone.modelFlags.clLumo2[1].get(), otherBoost);
            EXPECT_EQ (f.record (step.shown.key).microphone.modelFlags.clLumo2[1].get(), ! step.boostBefore);
        }

        // The page after its last move and click: the second microphone at 150 Hz, its boost on.
        ASSERT_NE (page, nullptr);
        testsupport::renderToPng (f.container(), "cllumo2-after-move.png");
    }
}
