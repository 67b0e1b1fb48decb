// The channel effects panel in the channel configuration dialog of the application's main
// window on a simulated main console: the effects list opens the echo or the reverb editor on
// the console's selected channel, a knob writes that channel once, the console's changes come
// back without a write, and Done closes the panel.

#include "ChannelDialogWindow.h"

#include "support/AnnouncementLog.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"

#include "console/processing/effects/ChannelEcho.h"
#include "console/processing/effects/ChannelEffects.h"
#include "console/processing/effects/ChannelReverb.h"
#include "console/processing/lists/EffectsBasicControls.h"
#include "console/processing/page/ProcessingTabs.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace
{
    using namespace std::chrono_literals;
    namespace ids = ConsoleIds;

    struct EffectsDialog : channeldialog::DialogWindow
    {
        bool start()
        {
            return startWith (0x30, { 0, 1, 2, 3, -1, -1, 16, 7, 8 }) && openFor (1);
        }

        ChannelEffects& effects() { return panel().getEffectsView(); }

        /** The effects tab of the channel's processing, then the effect's button in its list. */
        bool openEffect (bool echo)
        {
            auto& overview = panel().getProcessingOverview();
            overview.getEffectsTab().triggerClick();
            auto& list = overview.getEffectsControls();

            if (! testsupport::runMessageLoopUntil ([&] { return list.isShowing(); }, 5s))
                return false;

            (echo ? list.getEchoButton() : list.getReverbButton()).triggerClick();
            auto& editor = echo ? (juce::Component&) effects().getEchoEditor() : (juce::Component&) effects().getReverbEditor();
            return testsupport::runMessageLoopUntil ([&] { return editor.isShowing(); }, 5s);
        }

        /** The dialog on channel 1 with the effect's editor open, and nothing received since. */
        bool startWithEffect (bool echo)
        {
            if (! start() || ! openEffect (echo))
                return false;

            testsupport::runMessageLoopFor (300ms);
            console->clearReceived();
            return true;
        }

        juce::var consoleEffect (int channel, const juce::Identifier& property) { return console->getProperty ({ ids::EFFECTS_PARAMETERS }, channel, property); }
    };
}

TEST (ChannelEffectsEndToEnd, EchoOpensOnTheSelectedChannelWritesDelayOnceAndDoneCloses)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    EffectsDialog f;
    ASSERT_TRUE (f.start());
    ASSERT_TRUE (f.openEffect (true));
    auto& echo = f.effects().getEchoEditor();
    EXPECT_EQ (f.panel().fxType.get(), channelFxEcho);
    EXPECT_TRUE (f.effects().isVisible());
    EXPECT_FALSE (f.effects().getReverbEditor().isVisible());
    ASSERT_NE (echo.getParameters(), nullptr);
    EXPECT_EQ (echo.getParameters()->index, 1);
    f.snapshot ("e2e-channel-effects-echo.png");

    testsupport::runMessageLoopFor (300ms);
    f.console->clearReceived();
    echo.delayKnob.setValue (0.4, juce::sendNotificationSync);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return std::abs ((double) f.consoleEffect (1, ids::echoDelay) - 0.4) < 1e-6; }, 30s));
    testsupport::runMessageLoopFor (300ms);
    EXPECT_EQ (f.received (ids::echoDelay).size(), 1u);
    EXPECT_NE ((double) f.consoleEffect (0, ids::echoDelay), 0.4);

    f.effects().getDoneButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.panel().fxType.get() == channelFxNone; }));
    EXPECT_FALSE (f.effects().isVisible());
    EXPECT_TRUE (f.panel().getSourceSetup().isVisible());
}

TEST (ChannelEffectsEndToEnd, ConsoleChangesMoveTheReverbWithoutAWriteAndAnotherChannelRebindsBoth)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    EffectsDialog f;
    ASSERT_TRUE (f.startWithEffect (false));
    auto& reverb = f.effects().getReverbEditor();

    f.consoleSets (ids::EFFECTS_PARAMETERS, 1, ids::reverbMix, 0.8f);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return reverb.levelKnob.getValue() == (double) 0.8f; }, 30s));
    testsupport::runMessageLoopFor (300ms);
    EXPECT_TRUE (f.received (ids::reverbMix).empty());

    // The console selects channel 3: both editors follow, the knobs show channel 3.
    f.consoleSets (ids::EFFECTS_PARAMETERS, 3, ids::reverbMix, 0.2f);
    f.consoleSets (ids::EFFECTS_PARAMETERS, 3, ids::echoDecay, 0.3f);
    f.consoleSets (ids::SYSTEM, -1, ids::systemChannelSelected, 3);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return reverb.getParameters()->index == 3 && f.effects().getEchoEditor().getParameters()->index == 3; }, 30s));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return reverb.levelKnob.getValue() == (double) 0.2f; }, 30s));
    EXPECT_DOUBLE_EQ (f.effects().getEchoEditor().decayKnob.getValue(), (double) 0.3f);
    f.snapshot ("e2e-channel-effects-reverb.png");
}

TEST (ChannelEffectsEndToEnd, TheReverbSwitchWritesOnceAndIsAnnounced)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    EffectsDialog f;
    ASSERT_TRUE (f.startWithEffect (false));
    auto& reverb = f.effects().getReverbEditor();
    testsupport::AnnouncementLog log;

    const auto wasOn = (bool) f.consoleEffect (1, ids::reverbOn);
    reverb.getPowerSwitch().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return (bool) f.consoleEffect (1, ids::reverbOn) != wasOn; }, 30s));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return reverb.getPowerSwitch().getState() != wasOn; }, 30s));
    testsupport::runMessageLoopFor (300ms);
    EXPECT_EQ (f.received (ids::reverbOn).size(), 1u);
    EXPECT_TRUE (log.texts.contains (wasOn ? "Power switch is Off. Click to turn on." : "Power switch is On. Click to turn off.")) << log.texts.joinIntoString ("|");
    f.snapshot (wasOn ? "e2e-channel-effects-reverb-off.png" : "e2e-channel-effects-reverb-on.png");
}
