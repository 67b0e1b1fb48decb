// The Clipra LUMO II page through the main component's settings container, on a simulated
// LUMO II with a fake capture mixer.

#include "usbmic/MicrophonePagesOnMain.h"

#include "support/NeedsDisplay.h"
#include "support/Snapshot.h"

#include "ui/toolkit/widgets/HpfControl.h"
#include "ui/toolkit/widgets/SettingsButton.h"
#include "usbmic/LevelControls.h"

#include <gtest/gtest.h>

namespace clLumo2SettingsTests
{
    using namespace usbmictests;

    namespace
    {
        struct ClLumo2OnMain : MicrophonePagesOnMain
        {
            ClLumo2OnMain()
            {
                auto& m = plug (clLumo2Id, "CL1");
                m.mixer->range = { -12.0f, 36.0f, 1.0f };
                m.mixer->levels = { 12.0f };
                startMain();
            }

            Microphone& mic() { return mics[clLumo2Id]; }
            BaseSessionInfo& rec() { return record (mic().key); }
            ClLumo2Settings& openPage() { return open<ClLumo2Settings> (mic().key); }
        };
    }

    TEST (ClLumo2Settings, PadAndBoostEachReachTheMicrophoneOnceAndShowOn)
    {
        ClLumo2OnMain f;
        auto& page = f.openPage();
        auto& switches = f.session().getClLumo2PropertyById (f.mic().key);
        f.mic().device->clearLog();
        int thirdChanges = 0;
        sigslot::scoped_connection c = switches[2].changed.connect ([&] (bool) { ++thirdChanges; });

        EXPECT_EQ (page.getPadButton().getButtonText(), "Off");
        EXPECT_FALSE (page.getPadButton().getToggleState());
        testsupport::renderToPng (f.container(), "cllumo2-off.png");

        struct Case
        {
            SettingsButton& button;
            size_t index;
            std::uint8_t number;
            const char* description;
        };

        for (auto c2 : { Case { page.getPadButton(), 0, 0, "Pad On" }, Case { page.getHfBoostButton(), 1, 2, "HF Boost On" } })
        {
            SCOPED_TRACE (c2.description);
            press (c2.button);
            EXPECT_TRUE (switches[c2.index].get());
            EXPECT_TRUE (c2.button.getToggleState());
            EXPECT_EQ (c2.button.getButtonText(), "On");
            EXPECT_EQ (c2.button.getDescription(), c2.description);
            EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! f.setsOf (f.mic(), c2.number).empty(); }));
            testsupport::runMessageLoopFor (50ms);
            EXPECT_EQ (f.setsOf (f.mic(), c2.number), (std::vector<int> { 1 }));
        }

        EXPECT_FALSE (switches[2].get());
        EXPECT_EQ (thirdChanges, 0);
        EXPECT_TRUE (f.setsOf (f.mic(), 5).empty());
        testsupport::renderToPng (f.container(), "cllumo2-pad-boost-on.png");

        press (page.getPadButton());
        EXPECT_FALSE (switches[0].get());
        EXPECT_EQ (page.getPadButton().getButtonText(), "Off");
    }

    TEST (ClLumo2Settings, HighPassStepsThrough75And150ToOff)
    {
        ClLumo2OnMain f;
        auto& page = f.openPage();
        f.mic().device->clearLog();

        for (auto [value, text] : { std::pair { 1, "HPF 75Hz" }, std::pair { 2, "HPF 150Hz" }, std::pair { 0, "HPF Disabled" } })
        {
            press (page.getHighPass());
            EXPECT_EQ ((int) f.rec().microphone.highPassFilter[0].get(), value);
            EXPECT_TRUE (testsupport::settleDevices (f.session()));
            EXPECT_EQ (page.getHighPass().getDescription(), text);
        }

        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.setsOf (f.mic(), 1).size() == 3; }));
        EXPECT_EQ (f.setsOf (f.mic(), 1), (std::vector<int> { 1, 2, 0 }));
    }

    TEST (ClLumo2Settings, FiveControlsStartAt66OnAPage500Wide)
    {
        ClLumo2OnMain f;
        auto& page = f.openPage();
        f.container().setSize (500, 600);
        ASSERT_EQ (page.getWidth(), 500);
        ASSERT_EQ (page.getRows().size(), 5u);
        EXPECT_EQ (page.getRows().front().control->getX(), 66);
        EXPECT_EQ (page.getRows().back().control->getRight(), 66 + 368);
        EXPECT_EQ (page.getHeight(), UsbMicSettingsPage::pageHeight);
    }

    TEST (ClLumo2Settings, DirectMonitoringWritesChannel1Only)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();

        ClLumo2OnMain f;
        auto& page = f.openPage();
        auto& rec = f.rec();
        auto& dm = page.getDirectMonitor();
        int channel2Changes = 0;
        sigslot::scoped_connection c1 = rec.microphone.inputLevel[1].enabled.changed.connect ([&] (bool) { ++channel2Changes; });
        sigslot::scoped_connection c2 = rec.microphone.inputLevel[1].level.changed.connect ([&] (juce::uint8) { ++channel2Changes; });

        dm.callout.getToggle().triggerClick();
        testsupport::drainMessageLoop();
        dm.callout.getSlider().setValue (64);
        letTimerRun();

        EXPECT_TRUE (rec.microphone.inputLevel[0].enabled.get());
        EXPECT_EQ (rec.microphone.inputLevel[0].level.get(), 64);
        EXPECT_EQ (channel2Changes, 0);
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.setsOf (f.mic(), 3) == std::vector<int> { 1 }; }));
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! f.setsOf (f.mic(), 4).empty() && f.setsOf (f.mic(), 4).back() == 64; }));

        // A report from the microphone reaches the control.
        rec.microphone.inputLevel[0].level.set (10);
        EXPECT_EQ (dm.level.get(), 10);
        EXPECT_EQ (dm.callout.getSlider().getValue(), 10.0);

        // The page with direct monitoring on, and its call-out as a press opens it.
        testsupport::renderToPng (f.container(), "cllumo2-direct-monitor-on.png");
        f.main->addToDesktop (0);
        f.main->setVisible (true);
        press (dm);
        auto* box = openBoxOf (dm.callout);
        ASSERT_NE (box, nullptr);
        testsupport::renderToPng (*box, "cllumo2-direct-monitor-callout.png", 2.0f);
        box->dismiss();
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return openBoxOf (dm.callout) == nullptr; }));
        f.main->removeFromDesktop();
    }

    TEST (ClLumo2Settings, TheLevelShowsOnTheEndpointRangeAndTheUsersMoveIsWrittenInWholeDecibels)
    {
        ClLumo2OnMain f;
        auto& page = f.openPage();
        auto& rec = f.rec();
        auto& mixer = *f.mic().mixer;

        // 12 dB on -12..36 dB.
        EXPECT_EQ (page.getInputLevel().level.get(), 50);
        EXPECT_TRUE (mixer.writes.empty());

        // 46 % is 10.08 dB: 10 dB goes to the computer's master volume, and shows as 45 %.
        page.getInputLevel().callout.getSlider().setValue (46);
        letTimerRun();
        EXPECT_EQ (rec.microphone.endpointVolume[0].level.get(), 10.0f);
        ASSERT_EQ (mixer.writes.size(), 1u);
        EXPECT_EQ (mixer.writes.back().second, 10.0f);
        EXPECT_EQ (page.getInputLevel().level.get(), 45);
        EXPECT_EQ (page.getInputLevel().callout.getSlider().getValue(), 45.0);

        letTimerRun();
        EXPECT_EQ (mixer.writes.size(), 1u);
    }
}
