// Settings pages over one window key that moves between two simulated video consoles held in
// session slots: each page is bound once, so after every move it shows that console's values,
// an edit reaches that console alone, and the other console's later changes never reach it;
// what was under way for the console shown before (a question, a drag) goes with it.
// Discovery is played by the test: nothing broadcasts.

#include "processors/ParameterRotary.h"
#include "support/MouseEvents.h"
#include "support/NeedsDisplay.h"
#include "support/Snapshot.h"
#include "support/OpenAlerts.h"
#include "videoconsole/ui/audio/AudioPageRig.h"
#include "videoconsole/ui/settings/QuenlorDisplayPanel.h"
#include "videoconsole/ui/settings/QuenlorHeadphonesPanel.h"
#include "videoconsole/ui/settings/QuenlorSwitchingPanel.h"

#include <gtest/gtest.h>

namespace settingsmoves
{
    using audiopages::msg;
    using Phones = QuenlorOutputsPanel::HeadphonesPanel;
    using Lines = std::vector<juce::String>;

    /** The lit preset of output 1, as its column (-1 for none, 99 for more than one). */
    int litPreset (Phones& page)
    {
        int lit = -1;

        for (auto p : { Phones::kvh100, Phones::highSensitivity, Phones::lowSensitivity })
            if (page.getButton (0, p).getToggleState())
                lit = lit == -1 ? (int) p : 99;

        return lit;
    }

    /** The two pages over the window's key, as the configuration container holds them. */
    struct PagesOverOneKey
    {
        explicit PagesOverOneKey (Session& session) : console (session, key), phones (console), switching (console)
        {
            host.setSize (700, 600);

            for (juce::Component* page : { (juce::Component*) &phones, (juce::Component*) &switching })
            {
                host.addAndMakeVisible (page);
                page->setBounds (host.getLocalBounds());
            }

            host.addToDesktop (0);
            host.setVisible (true);
        }

        ~PagesOverOneKey() { host.removeFromDesktop(); }

        Property<DeviceUID> key;
        VideoConsoleHandle console;
        juce::Component host;
        Phones phones;
        QuenlorVideoPanel::SwitchingPanel switching;
    };

    bool report (audiopages::ConsolesInSlots& c, int i, int phones, const char* switching)
    {
        return c.reportAndRoute (i, { msg ("/audio_settings/phones1type", { phones }), msg ("/show/switchingMode", { juce::String (switching) }) });
    }
}

TEST (SettingsPagesOnTwoConsoles, EachMoveShowsThatConsoleAnEditReachesItAloneAndTheOtherOneIsNotHeard)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    using namespace settingsmoves;
    audiopages::ConsolesInSlots c (2);
    ASSERT_TRUE (c.ok);

    // Console 1 uses the KVH-100 preset and instant switching, console 2 the low-sensitivity
    // preset and studio switching.
    const int phonesOf[] { Phones::kvh100, Phones::lowSensitivity };
    const char* switchingOf[] { "instant", "studioLeft" };
    const bool studioOf[] { false, true };
    ASSERT_TRUE (report (c, 0, phonesOf[0], switchingOf[0]));
    ASSERT_TRUE (report (c, 1, phonesOf[1], switchingOf[1]));
    c.sentSinceLastLook (0);
    c.sentSinceLastLook (1);

    PagesOverOneKey pages (c.session());

    // -1 is no console.
    for (const int to : { 0, 1, 0, -1, 1, 1, 0 })
    {
        SCOPED_TRACE ("moved to " + juce::String (to));
        pages.key.set (to < 0 ? noDeviceUID : c.key (to));

        if (to < 0)
        {
            // Neither console's values stay, and neither console's changes come in.
            EXPECT_NE (litPreset (pages.phones), phonesOf[1]);
            EXPECT_FALSE (pages.switching.getStudioToggle().getToggleState());
            const auto shown = litPreset (pages.phones);

            for (int i : { 0, 1 })
            {
                ASSERT_TRUE (report (c, i, Phones::highSensitivity, "studioRight"));
                EXPECT_EQ (litPreset (pages.phones), shown);
                EXPECT_FALSE (pages.switching.getStudioToggle().getToggleState());
                ASSERT_TRUE (report (c, i, phonesOf[i], switchingOf[i]));
            }

            continue;
        }

        const auto other = 1 - to;
        EXPECT_EQ (litPreset (pages.phones), phonesOf[to]);
        EXPECT_EQ (pages.switching.getStudioToggle().getToggleState(), studioOf[to]);
        EXPECT_EQ (pages.switching.getInstantToggle().getToggleState(), ! studioOf[to]);

        // An edit that asks nothing reaches the console shown, and only that one.
        testsupport::triggerClickAndDrain (pages.phones.getButton (0, Phones::highSensitivity));
        EXPECT_EQ (c.sentSinceLastLook (to), (Lines { "/audio_settings/phones1type i:1" }));
        EXPECT_TRUE (c.sentSinceLastLook (other).empty());
        EXPECT_EQ ((int) c.mirror (to).audioSettings.phones1type.get(), (int) Phones::highSensitivity);
        EXPECT_EQ ((int) c.mirror (other).audioSettings.phones1type.get(), phonesOf[other]);
        ASSERT_TRUE (report (c, to, phonesOf[to], switchingOf[to]));
        EXPECT_EQ (litPreset (pages.phones), phonesOf[to]) << "the console's own report is shown";

        // The other console's changes never reach the pages.
        ASSERT_TRUE (report (c, other, Phones::highSensitivity, studioOf[other] ? "instant" : "studioLeft"));
        EXPECT_EQ (litPreset (pages.phones), phonesOf[to]);
        EXPECT_EQ (pages.switching.getStudioToggle().getToggleState(), studioOf[to]);
        ASSERT_TRUE (report (c, other, phonesOf[other], switchingOf[other]));
        EXPECT_TRUE (c.sentSinceLastLook (other).empty());
    }

    // A question asked for one console goes, unanswered, when the key moves to the other.
    pages.key.set (c.key (0));
    ASSERT_TRUE (report (c, 0, Phones::highSensitivity, switchingOf[0]));
    testsupport::triggerClickAndDrain (pages.phones.getButton (0, Phones::lowSensitivity));
    ASSERT_TRUE (audiopages::until ([] { return testsupport::currentAlert() != nullptr; })) << "leaving high sensitivity is asked";
    pages.key.set (c.key (1));
    EXPECT_TRUE (audiopages::until ([] { return testsupport::currentAlert() == nullptr; }));
    EXPECT_EQ (litPreset (pages.phones), phonesOf[1]);
    EXPECT_TRUE (testsupport::renderOverBackground (pages.phones, "settings-headphones-after-a-move.png", juce::Colours::black).existsAsFile());
    EXPECT_TRUE (c.sentSinceLastLook (0).empty());
    EXPECT_TRUE (c.sentSinceLastLook (1).empty());
    EXPECT_EQ ((int) c.mirror (0).audioSettings.phones1type.get(), (int) Phones::highSensitivity);
}

TEST (SettingsPagesOnTwoConsoles, ABrightnessDragNotYetWrittenIsDroppedWhenTheKeyMoves)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    using namespace settingsmoves;

    audiopages::ConsolesInSlots c (2);
    ASSERT_TRUE (c.ok);
    ASSERT_TRUE (c.reportAndRoute (0, { msg ("/device/brightness/buttons", { 20 }) }));
    ASSERT_TRUE (c.reportAndRoute (1, { msg ("/device/brightness/buttons", { 20 }) }));
    c.sentSinceLastLook (0);
    c.sentSinceLastLook (1);

    Property<DeviceUID> key;
    QuenlorDisplayPanel page (VideoConsoleHandle (c.session(), key));
    page.setSize (700, 200);
    key.set (c.key (0));
    ASSERT_TRUE (page.isFollowingConsole());
    EXPECT_EQ (page.getSlider().getValue(), 20.0);

    // Dragged on the first console, then moved to the second (at the same level) before the
    // slider is polled: the drag reaches neither.
    page.getSlider().setValue (70.0, juce::dontSendNotification);
    key.set (c.key (1));
    EXPECT_EQ (page.getSlider().getValue(), 20.0);
    testsupport::runMessageLoopFor (std::chrono::milliseconds (400));
    EXPECT_TRUE (c.sentSinceLastLook (0).empty());
    EXPECT_TRUE (c.sentSinceLastLook (1).empty());
    EXPECT_FLOAT_EQ (c.mirror (1).deviceSettings.brightness.get(), 20.0f);

    // A drag on the console shown reaches it alone.
    page.getSlider().setValue (55.0, juce::dontSendNotification);
    EXPECT_TRUE (audiopages::until ([&] { return c.mirror (1).deviceSettings.brightness.get() == 55.0f; }));
    EXPECT_EQ (c.sentSinceLastLook (1), (Lines { "/device/brightness/display i:55", "/device/brightness/buttons i:55" }));
    EXPECT_TRUE (c.sentSinceLastLook (0).empty());
}
