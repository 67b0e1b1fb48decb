// The record and stream strip on the mirrors of two simulated video consoles held in session
// slots: the running times, the buttons' state and enablement, the click guard, following
// the selected console, and the strip in the audio mixer window.

#include "engine/session/VideoConsoleHandle.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"
#include "videoconsole/ui/audio/AudioPageRig.h"
#include "videoconsole/ui/sceneeditor/RecStreamViewPanel.h"
#include "videoconsole/ui/windows/VLZephanAudioMixerComponent.h"

#include <gtest/gtest.h>

namespace recstreamtests
{
    using audiopages::msg;

    juce::OSCMessage times (const char* live, const char* record)
    {
        return msg ("/show/activeTimes", { juce::String (live), juce::String (record) });
    }

    struct RecStreamOnConsoles
    {
        RecStreamOnConsoles()
        {
            if (! c.ok)
                return;

            panel.setSize (RecStreamViewPanel::panelWidth, RecStreamViewPanel::panelHeight);
            device = c.key (0);
        }

        bool report (std::vector<juce::OSCMessage> reports, int console = 0)
        {
            return c.reportAndRoute (console, std::move (reports));
        }

        /** What the console received, as the address of each message. */
        std::vector<juce::String> sentAddresses (int console = 0)
        {
            std::vector<juce::String> addresses;

            for (const auto& line : c.sentSinceLastLook (console))
                addresses.push_back (line.upToFirstOccurrenceOf (" ", false, false));

            return addresses;
        }

        audiopages::ConsolesInSlots c { 2 };
        Property<DeviceUID> device;
        RecStreamViewPanel panel { VideoConsoleHandle (c.session(), device) };
    };

    TEST (RecStreamView, TimesShowInTheirRows)
    {
        RecStreamOnConsoles f;
        ASSERT_TRUE (f.c.ok);

        // The console reports the stream's time first.
        ASSERT_TRUE (f.report ({ times ("00:01:05", "00:00:00") }));
        EXPECT_EQ (f.panel.getRecordTimeText(), "00:00:00");
        EXPECT_EQ (f.panel.getStreamTimeText(), "00:01:05");
        EXPECT_TRUE (f.panel.getStreamButton().getToggleState());
        EXPECT_FALSE (f.panel.getRecordButton().getToggleState());

        // Texts that are not a running time read as a stopped clock.
        for (const auto* bad : { "", "1:05", "00:01:5x", "00:01:05:00", "garbage", "00:aa:00" })
        {
            ASSERT_TRUE (f.report ({ times (bad, "01:02:03") }));
            EXPECT_EQ (f.panel.getStreamTimeText(), "00:00:00") << bad;
            EXPECT_EQ (f.panel.getRecordTimeText(), "01:02:03") << bad;
        }

        ASSERT_TRUE (f.report ({ times ("120:00:01", "00:00:00") }));
        EXPECT_EQ (f.panel.getStreamTimeText(), "120:00:01");
    }

    TEST (RecStreamView, AClickInvertsOnceAndGuardsBothButtonsFor2s)
    {
        RecStreamOnConsoles f;
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.report ({ msg ("/show/recordEnabled", { 1 }), msg ("/show/liveEnabled", { 1 }) }));
        f.c.sentSinceLastLook();

        f.panel.getRecordButton().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_TRUE (f.c.mirror().record.get());
        EXPECT_TRUE (f.panel.getRecordButton().getToggleState());

        f.panel.getRecordButton().triggerClick();
        f.panel.getStreamButton().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (f.sentAddresses(), (std::vector<juce::String> { "/show/record" }));
        EXPECT_FALSE (f.c.mirror().live.get());

        // Dropped, not queued: the first click after the guard is taken.
        ASSERT_TRUE (audiopages::until ([&] { return ! f.panel.isGuarding(); }, RecStreamViewPanel::clickGuardMs + 1500));
        EXPECT_TRUE (f.sentAddresses().empty());
        f.panel.getStreamButton().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (f.sentAddresses(), (std::vector<juce::String> { "/show/live" }));
        EXPECT_TRUE (f.c.mirror().live.get());
    }

    TEST (RecStreamView, ADisabledButtonTakesNoClickButKeepsItsRow)
    {
        RecStreamOnConsoles f;
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.report ({ msg ("/show/recordEnabled", { 0 }), times ("00:00:00", "00:00:07") }));
        f.c.sentSinceLastLook();

        EXPECT_FALSE (f.panel.getRecordButton().isEnabled());
        f.panel.getRecordButton().triggerClick();
        testsupport::drainMessageLoop();

        EXPECT_TRUE (f.sentAddresses().empty());
        EXPECT_FALSE (f.panel.isGuarding());
        EXPECT_EQ (f.panel.getRecordTimeText(), "00:00:07");
        EXPECT_TRUE (f.panel.getRecordButton().getToggleState());
    }

    TEST (RecStreamView, FollowsTheSelectedConsoleAndShowsNeitherConsoleWithoutOne)
    {
        RecStreamOnConsoles f;
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.report ({ times ("00:00:09", "00:00:00"), msg ("/show/liveEnabled", { 1 }) }, 0));
        ASSERT_TRUE (f.report ({ times ("00:00:00", "00:02:00"), msg ("/show/recordEnabled", { 1 }) }, 1));

        f.device = f.c.key (1);
        EXPECT_EQ (f.panel.getRecordTimeText(), "00:02:00");
        EXPECT_EQ (f.panel.getStreamTimeText(), "00:00:00");
        EXPECT_TRUE (f.panel.getRecordButton().getToggleState());
        EXPECT_TRUE (f.panel.getRecordButton().isEnabled());
        EXPECT_FALSE (f.panel.getStreamButton().isEnabled());

        // The first console's later reports no longer reach the strip.
        ASSERT_TRUE (f.report ({ times ("00:00:10", "00:00:00") }, 0));
        EXPECT_EQ (f.panel.getStreamTimeText(), "00:00:00");

        // With no console it shows the defaults, neither console's state, and hears neither.
        f.device = noDeviceUID;
        EXPECT_EQ (f.panel.getRecordTimeText(), "00:00:00");
        EXPECT_FALSE (f.panel.getRecordButton().getToggleState());
        ASSERT_TRUE (f.report ({ times ("00:00:00", "00:03:00"), msg ("/show/recordEnabled", { 0 }) }, 1));
        ASSERT_TRUE (f.report ({ times ("00:00:11", "00:04:00") }, 0));
        EXPECT_EQ (f.panel.getRecordTimeText(), "00:00:00");
        EXPECT_EQ (f.panel.getStreamTimeText(), "00:00:00");
    }

    TEST (RecStreamView, LayoutAndColours)
    {
        RecStreamOnConsoles f;
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.report ({ times ("00:00:00", "00:00:05"), msg ("/show/recordEnabled", { 1 }) }));

        EXPECT_EQ (f.panel.getRecordButton().getBounds(), juce::Rectangle<int> (0, 0, 84, 32));
        EXPECT_EQ (f.panel.getStreamButton().getBounds(), juce::Rectangle<int> (0, 34, 84, 32));

        const auto image = f.panel.createComponentSnapshot (f.panel.getLocalBounds(), true);
        EXPECT_EQ (image.getPixelAt (4, 16).getARGB(), 0xffff0055u);    // the record button's lit face
        EXPECT_EQ (image.getPixelAt (4, 50).getARGB(), 0xff575757u);    // the stream button's idle face
        EXPECT_EQ (image.getPixelAt (90, 16).getARGB(), 0xff131313u);   // the record row's box
        testsupport::renderToPng (f.panel, "RecStreamView.png", 2.0f);

        f.panel.setSize (80, 20);
        EXPECT_EQ (f.panel.getRecordButton().getWidth(), 80);
    }

    TEST (RecStreamView, TheMixerWindowShowsIt)
    {
        audiopages::ConsolesInSlots c;
        ASSERT_TRUE (c.ok);
        Property<DeviceUID> device;
        Property<juce::String> busy;
        VLZephanAudioMixerComponent mixer (VideoConsoleHandle (c.session(), device), busy);
        mixer.setSize (1200, 700);
        device = c.key();
        ASSERT_TRUE (c.reportAndRoute (0, { times ("00:10:00", "00:00:42"), msg ("/show/liveEnabled", { 1 }) }));

        auto& view = *mixer.recStreamView;
        EXPECT_EQ (view.getRecordTimeText(), "00:00:42");
        EXPECT_EQ (view.getStreamTimeText(), "00:10:00");
        EXPECT_TRUE (view.isVisible());
        EXPECT_EQ (view.getWidth(), RecStreamViewPanel::panelWidth);
        testsupport::renderToPng (mixer, "RecStreamView-mixer.png");
    }
}
