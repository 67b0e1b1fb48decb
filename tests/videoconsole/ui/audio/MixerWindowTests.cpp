// The video console's audio mixer window over simulated consoles on loopback: the strips
// follow the console's sources, the edited mix and its output selection, dragging strips,
// the top bar's buttons and read-outs, the processing window opened from the panel, metering;
// and one strip on its own (fader scale, mutes, a disabled send, long names).

#include "devices/videoconsole/model/FrameRateTable.h"
#include "engine/session/VideoConsoleHandle.h"
#include "peers/SimulatedVideoConsole.h"
#include "support/AllocationCounter.h"
#include "support/MouseEvents.h"
#include "support/NeedsDisplay.h"
#include "support/Snapshot.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "ui/toolkit/widgets/MeterComponent.h"
#include "videoconsole/ui/audio/AudioPageRig.h"
#include "videoconsole/ui/audio/AudioProcessingWindow.h"
#include "videoconsole/ui/audio/AudioSourceButton.h"
#include "videoconsole/ui/audio/MixerPanel.h"
#include "videoconsole/ui/audio/NewStripButton.h"
#include "videoconsole/ui/audio/Strip.h"
#include "videoconsole/ui/kit/NameEditor.h"
#include "videoconsole/ui/kit/VLZProgressOverlay.h"
#include "videoconsole/ui/windows/VLZephanAudioMixerComponent.h"
#include "videoconsole/ui/windows/VLZephanAudioMixerWindow.h"

#include <algorithm>
#include <limits>

namespace mixerwindow
{
    using audiopages::msg;
    using WindowPage = VLZephanAudioProcessingComponent::ModeType;

    bool hasDisplay() { return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr; }

    /** The mixer window as the settings page holds it, opened over an anchor on the desktop. */
    struct MixerOnScreen
    {
        explicit MixerOnScreen (audiopages::ConsolesInSlots& c) : consoles (c), window (VideoConsoleHandle (c.session()), busyText) {}

        ~MixerOnScreen()
        {
            window.closeWindow();
            anchor.removeFromDesktop();
        }

        /** Bound to the console; on screen centred over the anchor when there is a display. */
        void open (int console = 0, bool onScreen = true)
        {
            onScreen = onScreen && hasDisplay();

            if (onScreen && ! anchor.isOnDesktop())
            {
                anchor.setBounds (40, 40, 1000, 700);
                anchor.addToDesktop (0);
                anchor.setVisible (true);
            }

            window.deviceUID.set (consoles.key (console));

            if (onScreen)
            {
                centreWindowOver (window, anchor);
                // Shown and focused before a test opens the processing window, which closes
                // when the focus leaves it.
                audiopages::until ([this] { return window.isShowing() && window.isActiveWindow(); }, 1500);
                testsupport::runMessageLoopFor (std::chrono::milliseconds (100));
            }

            testsupport::drainMessageLoop();
        }

        MixerPanel& panel() { return *window.getContent().mixerPanel; }
        Strip& strip (int source) { return *panel().strips[(size_t) source]; }

        /** The sources of the shown strips, left to right. */
        std::vector<int> shownOrder()
        {
            std::vector<Strip*> shown;

            for (auto& s : panel().strips)
                if (s->isVisible())
                    shown.push_back (s.get());

            std::sort (shown.begin(), shown.end(), [] (auto* a, auto* b) { return a->getX() < b->getX(); });
            std::vector<int> order;

            for (auto* s : shown)
                order.push_back (s->source);

            return order;
        }

        audiopages::ConsolesInSlots& consoles;
        Property<juce::String> busyText;
        juce::Component anchor;
        VLZephanAudioMixerWindow window;
    };

    /** The console's address of a source's value: it numbers its sources from 1. */
    juce::String sourceAddress (int source, const juce::String& key) { return "/audioSource/" + juce::String (source + 1) + "/" + key; }

    /** Sources in the mixer at the given places, as the console reports them. */
    bool inMixer (audiopages::ConsolesInSlots& consoles, std::vector<std::pair<int, int>> sourceAndPlace)
    {
        std::vector<juce::OSCMessage> reports;

        for (auto [s, place] : sourceAndPlace)
        {
            reports.push_back (msg (sourceAddress (s, "enable"), { 1 }));
            reports.push_back (msg (sourceAddress (s, "position"), { place }));
        }

        return consoles.reportAndRoute (0, reports);
    }

    /** A press on a strip's drag handle, moved by dx, then released. */
    void dragStrip (Strip& strip, int dx, bool release = true)
    {
        auto& handle = strip.dragHandle;
        const juce::Point<int> press { 9, 9 };
        const auto t = juce::Time::getCurrentTime();
        strip.mouseDown (testsupport::mouseEventAt (handle, handle, press, t, t));

        // Each event where the mouse then is on the handle, which has moved with the strip.
        for (int step = 0; step < 4; ++step)
            strip.mouseDrag (testsupport::mouseEventAt (handle, handle, press + juce::Point<int> (dx / 4, 0), press, t, t));

        if (release)
            strip.mouseUp (testsupport::mouseEventAt (handle, handle, press + juce::Point<int> (dx, 0), press, t, t));
    }

    bool sentOnce (const std::vector<juce::String>& sent, const juce::String& line)
    {
        return std::count (sent.begin(), sent.end(), line) == 1;
    }
}

TEST (MixerWindow, OneStripPerSourceInTheConsolesOrderFollowingWhatItReports)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    using namespace mixerwindow;
    audiopages::ConsolesInSlots consoles;
    ASSERT_TRUE (consoles.ok);
    ASSERT_TRUE (inMixer (consoles, { { 5, 0 }, { 9, 1 }, { 3, 2 } }));
    MixerOnScreen m (consoles);
    auto& panel = m.panel();

    // Nothing binds before the device UID first changes.
    EXPECT_TRUE (m.shownOrder().empty());
    m.open();

    EXPECT_EQ (m.window.isOnDesktop(), hasDisplay());

    EXPECT_EQ (m.shownOrder(), (std::vector<int> { 5, 9, 3 }));
    EXPECT_TRUE (panel.newStripButton->isVisible());
    // A margin of 6.5 in the 1145 pixels the window gives: after the third strip, one more margin.
    EXPECT_EQ (panel.newStripButton->getX(), 386);
    consoles.mirror().showName.set ("Morning Show");
    EXPECT_EQ (m.window.getContent().titleLabel.getText(), "Morning Show");

    // The console enables one and moves another: they appear and move at once.
    ASSERT_TRUE (inMixer (consoles, { { 12, 3 } }));
    ASSERT_TRUE (consoles.reportAndRoute (0, { msg (sourceAddress (5, "position"), { 1 }), msg (sourceAddress (9, "position"), { 0 }) }));
    EXPECT_EQ (m.shownOrder(), (std::vector<int> { 9, 5, 3, 12 }));

    // A place the row does not have: the others keep their order and places, and no strip is
    // drawn over another.
    std::map<int, int> xs;

    for (int s : { 9, 5, 12 })
        xs[s] = m.strip (s).getX();

    for (int bad : { -1, 40 })
    {
        SCOPED_TRACE (bad);
        ASSERT_TRUE (consoles.reportAndRoute (0, { msg (sourceAddress (3, "position"), { bad }) }));
        EXPECT_EQ (m.shownOrder(), (std::vector<int> { 9, 5, 12 }));

        for (int s : { 9, 5, 12 })
            EXPECT_EQ (m.strip (s).getX(), xs[s]);
    }

    ASSERT_TRUE (consoles.reportAndRoute (0, { msg (sourceAddress (3, "position"), { 2 }) }));

    // Nine in the mixer: no new-strip button; one enabled without a place still counts.
    ASSERT_TRUE (inMixer (consoles, { { 0, 4 }, { 1, 5 }, { 19, 6 }, { 20, 7 } }));
    EXPECT_TRUE (panel.newStripButton->isVisible());
    ASSERT_TRUE (inMixer (consoles, { { 29, -1 } }));
    EXPECT_EQ (m.shownOrder().size(), 8u);
    EXPECT_FALSE (panel.newStripButton->isVisible());
    ASSERT_TRUE (consoles.reportAndRoute (0, { msg (sourceAddress (29, "position"), { 8 }) }));
    EXPECT_EQ (m.shownOrder(), (std::vector<int> { 9, 5, 3, 12, 0, 1, 19, 20, 29 }));

    // The record and live lock takes the structure controls away, and gives them back.
    EXPECT_TRUE (panel.newStripButton->isEnabled());
    EXPECT_TRUE (m.strip (9).editable.get());

    for (const auto* address : { "/show/record", "/show/live" })
    {
        SCOPED_TRACE (address);
        ASSERT_TRUE (consoles.reportAndRoute (0, { msg (address, { 1 }) }));
        EXPECT_FALSE (panel.newStripButton->isEnabled());
        EXPECT_FALSE (m.strip (9).editable.get());
        ASSERT_TRUE (consoles.reportAndRoute (0, { msg (address, { 0 }) }));
        EXPECT_TRUE (panel.newStripButton->isEnabled());
        EXPECT_TRUE (m.strip (9).editable.get());
    }

    // The busy text of the settings page covers the window while it has one.
    m.busyText.set ("Loading...");
    EXPECT_TRUE (m.window.getContent().progressOverlay->isVisible());
    EXPECT_EQ (m.window.getContent().progressOverlay->message.get(), "Loading...");
    m.busyText.set ({});
    EXPECT_FALSE (m.window.getContent().progressOverlay->isVisible());

    // For a person to look at: nine strips on the live mix.
    consoles.mirror().audioSources[9].name.set ("Guest");
    consoles.mirror().audioSources[9].submixes[0].level.set (0.709f);
    consoles.mirror().audioSources[5].submixes[0].mute.set (true);
    EXPECT_TRUE (testsupport::renderToPng (m.window.getContent(), "video-mixer-nine-strips.png").existsAsFile());
}

TEST (MixerWindow, AnotherMixMetersItAndCoversTheStripsUntilItIsCustom)
{
    using namespace mixerwindow;
    audiopages::ConsolesInSlots consoles;
    ASSERT_TRUE (consoles.ok);
    ASSERT_TRUE (inMixer (consoles, { { 0, 0 }, { 19, 1 } }));
    MixerOnScreen m (consoles);
    auto& panel = m.panel();
    auto& console = consoles.console();
    m.open();
    ASSERT_TRUE (audiopages::until ([&] { return console.meterRequest().mix == 0; }));

    EXPECT_FALSE (panel.outputMixSelector->isVisible());
    EXPECT_FALSE (panel.stripsLocked.get());
    EXPECT_FALSE (panel.stripsCover->isVisible());
    EXPECT_TRUE (testsupport::renderToPng (m.window.getContent(), "video-mixer-live-mix.png").existsAsFile());

    // HEADPHONE 1, which follows the live mix: one meter request, the selector over covered strips.
    console.nothingReceivedWithin (150);
    const auto before = console.meterRequest().requests;
    consoles.sentSinceLastLook();
    panel.mixSelector->menuClosed (2);
    ASSERT_TRUE (audiopages::until ([&] { return console.meterRequest().mix == 1; }));
    console.nothingReceivedWithin (200);
    EXPECT_EQ (console.meterRequest().requests, before + 1);
    EXPECT_TRUE (panel.outputMixSelector->isVisible());
    EXPECT_EQ ((int) panel.outputMixSelector->selection.get(), 0);
    EXPECT_EQ (panel.outputMixSelector->getWidth(), 214);
    EXPECT_TRUE (panel.stripsCover->isVisible());
    EXPECT_TRUE (m.strip (0).audioSourceButton->colour.get().getSaturation() == 0.0f) << "a locked mix greys the source buttons";
    EXPECT_TRUE (testsupport::renderToPng (m.window.getContent(), "video-mixer-locked-mix.png").existsAsFile());

    testsupport::triggerClickAndDrain (panel.outputMixSelector->customButton);
    const auto sent = consoles.sentSinceLastLook();
    EXPECT_EQ (sent, std::vector<juce::String> { "/audio_settings/outputmix_selection i:1 i:2" });
    EXPECT_FALSE (panel.stripsCover->isVisible());
    EXPECT_FALSE (panel.stripsLocked.get());

    // The mixes that feed a call or a chat offer a mix-minus.
    panel.editedMix.set (QuenlorTypes::MixType (8));
    EXPECT_EQ (panel.outputMixSelector->getWidth(), 318);
    panel.editedMix.set (QuenlorTypes::MixType (0));
    EXPECT_FALSE (panel.outputMixSelector->isVisible());

    // Closing lets go of the console: the last request meters no mix.
    m.window.closeWindow();
    ASSERT_TRUE (audiopages::until ([&] { return console.meterRequest().mix == 14; }));
}

TEST (MixerWindow, MovedToAnotherConsoleItShowsThatConsolesStripsAndMetersItAlone)
{
    using namespace mixerwindow;
    audiopages::ConsolesInSlots consoles (2);
    ASSERT_TRUE (consoles.ok);
    ASSERT_TRUE (inMixer (consoles, { { 5, 0 }, { 9, 1 } }));
    ASSERT_TRUE (consoles.reportAndRoute (1, { msg (sourceAddress (3, "enable"), { 1 }), msg (sourceAddress (3, "position"), { 0 }) }));
    consoles.mirror (0).showName.set ("First show");
    consoles.mirror (1).showName.set ("Second show");
    consoles.mirror (1).audioSources[3].name.set ("Caller");

    MixerOnScreen m (consoles);
    auto& panel = m.panel();
    m.open (0, false);
    panel.editedMix.set (QuenlorTypes::MixType (3));
    EXPECT_EQ (m.shownOrder(), (std::vector<int> { 5, 9 }));
    EXPECT_EQ (consoles.meters (0).meterMix.get(), QuenlorTypes::MixType (3));
    EXPECT_EQ (consoles.meters (0).mixSourceMask.get(), (std::uint64_t (1) << 5) | (std::uint64_t (1) << 9));

    // The panel and its strips were bound once; the window's move brings the second console's
    // strips, names and title, and the meters asked of the first stop there.
    m.open (1, false);
    EXPECT_EQ (m.shownOrder(), (std::vector<int> { 3 }));
    EXPECT_EQ (m.strip (3).nameEditor->name.get(), "Caller");
    EXPECT_EQ (m.window.getContent().titleLabel.getText(), "Second show");
    EXPECT_EQ (consoles.meters (0).meterMix.get(), QuenlorTypes::noMix);
    EXPECT_EQ (consoles.meters (0).mixSourceMask.get(), 0u);
    EXPECT_EQ (consoles.meters (1).meterMix.get(), QuenlorTypes::MixType (3));
    EXPECT_EQ (consoles.meters (1).mixSourceMask.get(), std::uint64_t (1) << 3);

    // What the first console says no longer reaches the window; a fader moved there reaches
    // the second console's record alone.
    consoles.mirror (0).audioSources[3].name.set ("Someone else");
    consoles.mirror (0).showName.set ("First show, later");
    EXPECT_EQ (m.strip (3).nameEditor->name.get(), "Caller");
    EXPECT_EQ (m.window.getContent().titleLabel.getText(), "Second show");
    const auto firstLevel = consoles.mirror (0).audioSources[3].submixes[3].level.get();
    m.strip (3).levelSlider.setValue (0.5, juce::sendNotificationSync);
    EXPECT_EQ (consoles.mirror (1).audioSources[3].submixes[3].level.get(), 0.5f);
    EXPECT_EQ (consoles.mirror (0).audioSources[3].submixes[3].level.get(), firstLevel);

    // Closed, it meters neither.
    m.window.closeWindow();
    EXPECT_EQ (consoles.meters (1).meterMix.get(), QuenlorTypes::noMix);
    EXPECT_EQ (consoles.meters (1).mixSourceMask.get(), 0u);
}

TEST (MixerWindow, ADragSendsOnlyTheChangedPlacesOnceAtRelease)
{
    using namespace mixerwindow;
    audiopages::ConsolesInSlots consoles;
    ASSERT_TRUE (consoles.ok);
    ASSERT_TRUE (inMixer (consoles, { { 5, 0 }, { 9, 1 }, { 3, 2 }, { 12, 3 } }));
    MixerOnScreen m (consoles);
    auto& panel = m.panel();
    m.open();
    consoles.sentSinceLastLook();

    // Strip 3 dragged left over strip 9: both renumbered while it lasts, nothing written.
    auto& dragged = m.strip (3);
    const auto start = dragged.getX();
    dragStrip (dragged, -40, false);
    EXPECT_TRUE (panel.isDragging());
    EXPECT_EQ (dragged.getX(), start - 40);
    EXPECT_EQ (dragged.position.get(), 1);
    EXPECT_EQ (m.strip (9).position.get(), 2);
    EXPECT_EQ (m.strip (9).getX(), juce::roundToInt (2 * (120 + 6.5f))) << "the neighbour moves to the freed place";
    EXPECT_EQ (consoles.mirror().audioSources[3].position.get(), 2);
    EXPECT_TRUE (consoles.sentSinceLastLook (0, 100).empty());

    const auto t = juce::Time::getCurrentTime();
    dragged.mouseUp (testsupport::mouseEventAt (dragged.dragHandle, dragged.dragHandle, { 9, 9 }, { 9, 9 }, t, t));
    const auto sent = consoles.sentSinceLastLook();
    EXPECT_EQ (sent.size(), 2u) << juce::StringArray (sent.data(), (int) sent.size()).joinIntoString ("\n");
    EXPECT_TRUE (sentOnce (sent, sourceAddress (3, "position") + " i:1"));
    EXPECT_TRUE (sentOnce (sent, sourceAddress (9, "position") + " i:2"));
    EXPECT_FALSE (panel.isDragging());
    EXPECT_EQ (m.shownOrder(), (std::vector<int> { 5, 3, 9, 12 }));

    // A fader move, a mute and a rename each reach the console once.
    auto& strip = m.strip (5);
    strip.levelSlider.setValue (0.5, juce::sendNotificationSync);
    testsupport::triggerClickAndDrain (strip.muteButton);
    strip.nameEditor->name.set ("Host");
    // (Muting the live send mutes the linked sends with it, and those go to the console too.)
    const auto edits = consoles.sentSinceLastLook();
    const auto all = juce::StringArray (edits.data(), (int) edits.size()).joinIntoString ("\n");
    EXPECT_TRUE (sentOnce (edits, "/submix/stream/6/level f:0.5")) << all;
    EXPECT_TRUE (sentOnce (edits, "/submix/stream/6/mute i:1")) << all;
    EXPECT_TRUE (sentOnce (edits, "/audioSource/6/name s:Host")) << all;
    EXPECT_TRUE (consoles.mirror().audioSources[5].submixes[0].mute.get());
    EXPECT_EQ (consoles.mirror().audioSources[5].submixes[0].level.get(), 0.5f);
    EXPECT_EQ (consoles.mirror().audioSources[5].name.get(), "Host");
}

TEST (MixerWindow, TheTopBarOpensThePagesAndItsHoldsSwitchTheConsole)
{
    using namespace mixerwindow;
    audiopages::ConsolesInSlots consoles;
    ASSERT_TRUE (consoles.ok);
    ASSERT_TRUE (inMixer (consoles, { { 5, 0 }, { 9, 1 }, { 3, 2 } }));
    ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/show/frameRate", { 25 }), msg ("/masterAudioProcessing/delay/display_unit", { 0 }),
                                               msg ("/masterAudioProcessing/delay/value_ms", { 120 }),
                                               msg ("/masterAudioProcessing/comp/on", { 1 }) }));
    MixerOnScreen m (consoles);
    auto& panel = m.panel();
    auto& overlay = *panel.processingOverlay;
    auto& mirror = consoles.mirror();
    m.open (0, false);   // the processing window closes when the focus leaves it: no window manager races here
    consoles.sentSinceLastLook();

    // The delay read-out through the model's frame conversion.
    EXPECT_EQ (panel.delayLabel.getText(), "3 FRAMES");
    EXPECT_TRUE (panel.delayButton->getToggleState());

    struct Reading
    {
        int frameRate, unit, ms;
        const char* text;
        float alpha;
    };

    for (auto r : { Reading { 25, 0, 40, "1 FRAMES", 1.0f }, Reading { 27, 0, 40, "0 FRAMES", 1.0f }, Reading { 25, 1, 0, "0 MS", 0.5f },
                    Reading { 25, 1, 500, "500 MS", 1.0f } })
    {
        SCOPED_TRACE (r.text);
        mirror.frameRate.set (r.frameRate);
        mirror.masterAudioDelayDisplayUnit.set (QuenlorTypes::AudioDelayUnit (r.unit));
        mirror.masterAudioDelayValueMs.set (r.ms);
        EXPECT_EQ (panel.delayLabel.getText(), r.text);
        EXPECT_NEAR (panel.delayLabel.getAlpha(), r.alpha, 0.01f);
        EXPECT_EQ (panel.delayButton->getToggleState(), r.ms > 0);
    }

    consoles.sentSinceLastLook (0, 400);

    // A 500 ms hold on the delay button switches the console's delay and opens no page; the
    // light follows the amount only.
    {
        auto& b = *panel.delayButton;
        const auto t = juce::Time::getCurrentTime();
        b.mouseDown (testsupport::mouseEventAt (b, b, { 5, 5 }, t, t));
        testsupport::runMessageLoopFor (std::chrono::milliseconds (650));
        b.mouseUp (testsupport::mouseEventAt (b, b, { 5, 5 }, t, t));
    }
    EXPECT_TRUE (mirror.masterAudioDelayEnabled.get());
    const auto held = consoles.sentSinceLastLook();
    EXPECT_EQ (std::count_if (held.begin(), held.end(), [] (const juce::String& line) { return line.startsWith ("/masterAudioProcessing/delay/on "); }), 1)
        << juce::StringArray (held.data(), (int) held.size()).joinIntoString ("\n");
    EXPECT_EQ (overlay.mode.get(), WindowPage::Closed);
    EXPECT_TRUE (panel.delayButton->getToggleState());

    // A click on the delay text opens the delay page like the button does.
    {
        const auto t = juce::Time::getCurrentTime();
        panel.mouseDown (testsupport::mouseEventAt (panel.delayLabel, panel.delayLabel, { 4, 4 }, t, t));
    }
    EXPECT_EQ (overlay.mode.get(), WindowPage::AudioDelay);
    overlay.closeRequested();

    // The Zazorudaz button opens its page; SET TO DEFAULT switches the compressor off and the
    // button goes dark with it.
    EXPECT_TRUE (panel.zazorudazButton->getToggleState());
    panel.zazorudazButton->shortPress();
    EXPECT_EQ (overlay.mode.get(), WindowPage::MasterZazorudaz);
    testsupport::triggerClickAndDrain (overlay.content->zazorudazPanel->setToDefaultButton);
    EXPECT_TRUE (sentOnce (consoles.sentSinceLastLook(), "/masterAudioProcessing/comp/on i:0"));
    EXPECT_FALSE (panel.zazorudazButton->getToggleState());
    EXPECT_TRUE (testsupport::renderToPng (m.window.getContent(), "video-mixer-zazorudaz-page.png").existsAsFile());
    panel.zazorudazButton->longPress();
    EXPECT_TRUE (mirror.masterZazorudaz.on.get());
    overlay.closeRequested();

    panel.delayButton->shortPress();
    EXPECT_TRUE (testsupport::renderToPng (m.window.getContent(), "video-mixer-delay-page.png").existsAsFile());
    overlay.closeRequested();

    // A strip's source button opens its source page; the arrows step by place; a press outside
    // closes it, the page first, then the source.
    testsupport::triggerClickAndDrain (*m.strip (9).audioSourceButton);
    EXPECT_EQ (overlay.mode.get(), WindowPage::AudioSourceProcessing);
    EXPECT_EQ ((int) overlay.source.get(), 9);
    EXPECT_TRUE (testsupport::renderToPng (m.window.getContent(), "video-mixer-source-page.png").existsAsFile());
    testsupport::triggerClickAndDrain (overlay.content->navigation->nextButton);
    EXPECT_EQ ((int) overlay.source.get(), 3);

    std::vector<juce::String> order;
    auto modeWatch = overlay.mode.changed.connect ([&] (WindowPage md) { order.push_back ("mode " + juce::String ((int) md)); });
    auto sourceWatch = overlay.source.changed.connect ([&] (QuenlorTypes::AudioSourceType s) { order.push_back ("source " + juce::String ((int) s)); });
    testsupport::click (overlay, { 3, 3 });
    EXPECT_EQ (order, (std::vector<juce::String> { "mode 3", "source -1" }));
}

TEST (MixerWindow, StreamedMetersShowOnTheStripsTheMasterAndTheSourcePage)
{
    using namespace mixerwindow;
    audiopages::ConsolesInSlots consoles;
    ASSERT_TRUE (consoles.ok);
    ASSERT_TRUE (inMixer (consoles, { { 3, 0 }, { 5, 1 }, { 9, 2 } }));
    MixerOnScreen m (consoles);
    auto& panel = m.panel();
    m.open (0, false);   // the processing window closes when the focus leaves it: no window manager races here
    testsupport::triggerClickAndDrain (*m.strip (5).audioSourceButton);

    auto& console = consoles.console();
    ASSERT_TRUE (audiopages::until ([&] { return console.meterRequest().mixSources == ((1ull << 3) | (1ull << 5) | (1ull << 9)); }));
    console.streamMeters (20);
    const auto levels = [&] {
        return juce::String (m.strip (9).meter.getLevel (0)) + " " + juce::String (panel.masterMeter->getLevel (0)) + " "
             + juce::String (panel.processingOverlay->content->sourcePanel->meter.getLevel (0));
    };
    ASSERT_TRUE (audiopages::until ([&] {
        return m.strip (9).meter.getLevel (0) > 0.0f && panel.masterMeter->getLevel (0) > 0.0f
            && panel.processingOverlay->content->sourcePanel->meter.getLevel (0) > 0.0f;
    })) << levels();
    console.streamMeters (0);
    testsupport::runMessageLoopFor (std::chrono::milliseconds (200));

    // A blob cut short inside the second reading's first value keeps what was read before it, and the next
    // tick draws exactly that.
    auto& store = consoles.meters();
    store.outputMeter.level1 = 0.0f;

    for (auto& reading : store.mixSourceMeters[0])
        reading.level1 = reading.level2 = reading.peak1 = reading.peak2 = 0.0f;

    panel.timerCallback();
    ASSERT_EQ (m.strip (9).meter.getLevel (0), 0.0f);

    const peers::SimulatedVideoConsole::MeterRequest request { 0, (1ull << 3) | (1ull << 5) | (1ull << 9), 0, 1 };
    const auto blob = peers::SimulatedVideoConsole::meterValuesBlob (request);
    const auto cut = (size_t) (16 + 1 + 8 + 16 + 2);
    ASSERT_GT (blob.getSize(), cut);
    std::vector<juce::uint8> shortBlob (static_cast<const juce::uint8*> (blob.getData()), static_cast<const juce::uint8*> (blob.getData()) + cut);
    QuenlorOscMetersClient::readMeterValues (store, shortBlob.data(), shortBlob.size());
    panel.timerCallback();

    EXPECT_GT (panel.masterMeter->getLevel (0), 0.0f);
    EXPECT_GT (m.strip (3).meter.getLevel (0), 0.0f);
    EXPECT_EQ (m.strip (5).meter.getLevel (0), 0.0f);
    EXPECT_EQ (m.strip (9).meter.getLevel (0), 0.0f);
}

TEST (MixerWindow, AMeterTickWithNineStripsAllocatesNothing)
{
    using namespace mixerwindow;

    if (! testsupport::ScopedAllocationCount::isAvailable())
        GTEST_SKIP() << "the sanitizers own the allocator";

    audiopages::ConsolesInSlots consoles;
    ASSERT_TRUE (consoles.ok);
    ASSERT_TRUE (inMixer (consoles, { { 0, 0 }, { 1, 1 }, { 3, 2 }, { 4, 3 }, { 5, 4 }, { 6, 5 }, { 9, 6 }, { 19, 7 }, { 20, 8 } }));
    MixerOnScreen m (consoles);
    auto& panel = m.panel();
    // Off the screen: a shown window's repaints go into the windowing system's own queue.
    m.open (0, false);
    testsupport::triggerClickAndDrain (*m.strip (3).audioSourceButton);
    panel.stopTimer();

    auto& store = consoles.meters();
    std::size_t allocations = 0;

    for (int tick = 0; tick < 20; ++tick)
    {
        // Levels that move every tick, as streamed ones do.
        const auto level = 0.05f + 0.04f * (float) (tick % 10);
        store.outputMeter.level1 = store.outputMeter.level2 = level;

        for (auto& reading : store.mixSourceMeters[0])
            reading.level1 = reading.level2 = level;

        for (auto& reading : store.sourceMeters)
            reading.level1 = reading.level2 = level;

        testsupport::ScopedAllocationCount count;
        panel.timerCallback();
        allocations += count.count();
    }

    EXPECT_EQ (allocations, 0u);
}

TEST (MixerPanelLayout, TheTopBarAndTheStripsAtAndBelow1080Pixels)
{
    using namespace mixerwindow;
    audiopages::ConsolesInSlots consoles;
    ASSERT_TRUE (consoles.ok);
    ASSERT_TRUE (inMixer (consoles, { { 5, 0 }, { 9, 1 } }));
    MixerOnScreen m (consoles);
    auto& panel = m.panel();
    m.open();

    struct Row
    {
        int width;
        int mixX, outputX, zazorudazX, delayX, labelX, labelWidth, secondStripX, newStripX;
    };

    // 1080: no margin, strips touching; 900: a negative margin pulls everything together.
    for (auto r : { Row { 1080, 0, 290, 617, 666, 713, 367, 120, 240 }, Row { 900, -18, 272, 599, 648, 695, 223, 102, 186 } })
    {
        SCOPED_TRACE (r.width);
        panel.setSize (r.width, 539);
        EXPECT_EQ (panel.mixSelector->getX(), r.mixX);
        EXPECT_EQ (panel.outputMixSelector->getX(), r.outputX);
        EXPECT_EQ (panel.zazorudazButton->getX(), r.zazorudazX);
        EXPECT_EQ (panel.delayButton->getX(), r.delayX);
        EXPECT_EQ (panel.delayLabel.getX(), r.labelX);
        EXPECT_EQ (panel.delayLabel.getWidth(), r.labelWidth);
        EXPECT_EQ (panel.masterMeter->getRight(), r.labelX + r.labelWidth - 14);
        EXPECT_EQ (m.strip (9).getX(), r.secondStripX);
        EXPECT_EQ (panel.newStripButton->getX(), r.newStripX);
        EXPECT_EQ (m.strip (9).getHeight(), 539 - 20 - 38 - 10);
    }

    // Too narrow for the meter's 205 pixels: it is centred on what is left.
    panel.setSize (700, 539);
    const auto slot = panel.delayLabel.getWidth() - 14;
    ASSERT_LT (slot, 205);
    EXPECT_EQ (panel.masterMeter->getX(), panel.delayLabel.getX() + juce::roundToInt ((float) (slot - 205) / 2.0f));
}

//==============================================================================
TEST (MixerStrip, TheFaderScaleMutesAndADisabledSend)
{
    audiopages::ConsolesInSlots consoles;
    ASSERT_TRUE (consoles.ok);
    auto& source = consoles.mirror().audioSources[2];
    Property<QuenlorTypes::MixType> mix { QuenlorTypes::MixType (0) };
    Property<bool> locked { false };
    juce::ComponentBoundsConstrainer constrainer;
    Property<DeviceUID> window { consoles.key() };
    Strip strip (VideoConsoleHandle (consoles.session(), window), mix, locked, constrainer, 2);
    strip.setSize (120, 471);
    source.enabled.set (true);
    strip.metering.set (true);

    EXPECT_EQ (consoles.meters().mixSourceMask.get(), 1ull << 2) << "the strip asks for its source's meters";
    EXPECT_TRUE (strip.meter.isStereo.get()) << "COMBO 1 + 2 is a stereo source";

    struct Level
    {
        float position;
        const char* text;
        bool nearUnity;
    };

    for (auto l : { Level { 0.70f, "0.0dB", true }, Level { 0.72f, "0.0dB", false }, Level { 1.0f, "6.0dB", false }, Level { 0.55f, "-4.5dB", false },
                    Level { 0.0f, "-60.0dB", false }, Level { 0.05f, "-54.0dB", false }, Level { 1.5f, "6.0dB", false } })
    {
        SCOPED_TRACE (l.position);
        source.submixes[0].level.set (l.position);
        EXPECT_EQ (strip.levelLabel.getText(), l.text);
        EXPECT_EQ (strip.isNearUnity(), l.nearUnity);
    }

    // Ctrl-click on the fader in HEADPHONE 1 sets that mix to unity; the live mix stays.
    source.submixes[0].level.set (0.3f);
    mix.set (QuenlorTypes::MixType (1));
    {
        const auto at = strip.levelSlider.getBounds().getCentre();
        const auto e = testsupport::pointerEvent (strip, strip, at, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier));
        strip.mouseDown (e);
        strip.mouseUp (e);
    }
    EXPECT_EQ (source.submixes[1].level.get(), Strip::unityLevel);
    EXPECT_EQ (source.submixes[0].level.get(), 0.3f);
    EXPECT_TRUE (strip.liveLevelMarker.isVisible());
    EXPECT_EQ (strip.liveLevelMarker.getY(), juce::roundToInt (356.0f - 0.3f * 175.0f));

    // The marker copies the live level into the mix on show.
    testsupport::triggerClickAndDrain (strip.liveLevelMarker);
    EXPECT_EQ (source.submixes[1].level.get(), 0.3f);

    // Muted by the scene only: one click clears both kinds, a second mutes.
    mix.set (QuenlorTypes::MixType (0));
    source.sceneMute.set (true);
    source.sceneMuteMs.set (1500);
    EXPECT_TRUE (strip.muteButton.getToggleState());
    testsupport::triggerClickAndDrain (strip.muteButton);
    EXPECT_FALSE (source.submixes[0].mute.get());
    EXPECT_FALSE (source.sceneMute.get());
    EXPECT_EQ (source.sceneMuteMs.get(), 0u);
    EXPECT_FALSE (strip.muteButton.getToggleState());
    testsupport::triggerClickAndDrain (strip.muteButton);
    EXPECT_TRUE (source.submixes[0].mute.get());
    EXPECT_TRUE (strip.muteButton.getToggleState());

    // In another mix a muted source shows the mute mark and a grey meter while linked.
    mix.set (QuenlorTypes::MixType (3));
    EXPECT_NE (strip.getMuteIndicator(), nullptr);
    EXPECT_TRUE (strip.meter.colours.get().stops.empty());
    testsupport::triggerClickAndDrain (strip.linkButton);
    EXPECT_FALSE (source.submixes[3].link.get());
    EXPECT_FALSE (strip.meter.colours.get().stops.empty()) << "an unlinked send meters in colour";
    EXPECT_FALSE (strip.audioSourceButton->isEnabled());
    source.submixes[0].mute.set (false);
    EXPECT_EQ (strip.getMuteIndicator(), nullptr);

    // A disabled send in USB 2: covered, fader off, no link button, a grey source button.
    mix.set (QuenlorTypes::MixType (8));
    EXPECT_EQ (strip.audioSourceButton->colour.get(), juce::Colour (0xff2f6fd0u));
    source.submixes[8].disabled.set (true);
    EXPECT_TRUE (strip.disabledOverlay.isVisible());
    EXPECT_FALSE (strip.levelSlider.isEnabled());
    EXPECT_FALSE (strip.linkButton.isVisible());
    EXPECT_EQ (strip.audioSourceButton->colour.get().getSaturation(), 0.0f);
    testsupport::triggerClickAndDrain (strip.disableButton);
    EXPECT_FALSE (source.submixes[8].disabled.get());
    EXPECT_FALSE (strip.disabledOverlay.isVisible());

    // Removing takes the source out of the mixer, and with it the strip's meters.
    mix.set (QuenlorTypes::MixType (0));
    source.enabled.set (true);
    testsupport::triggerClickAndDrain (strip.removeButton);
    EXPECT_FALSE (source.enabled.get());
    EXPECT_EQ (consoles.meters().mixSourceMask.get(), 0u);
}

TEST (MixerStrip, ItsMetersFollowTheWindowsConsoleAwayAndBackUnderTheSameKey)
{
    audiopages::ConsolesInSlots consoles (2);
    ASSERT_TRUE (consoles.ok);
    Property<QuenlorTypes::MixType> mix { QuenlorTypes::MixType (0) };
    Property<bool> locked { false };
    juce::ComponentBoundsConstrainer constrainer;
    Property<DeviceUID> window { consoles.key (0) };
    const auto sourceBit = std::uint64_t (1) << 2;

    for (int c : { 0, 1 })
        consoles.mirror (c).audioSources[2].enabled.set (true);

    Strip strip (VideoConsoleHandle (consoles.session(), window), mix, locked, constrainer, 2);
    EXPECT_EQ (consoles.meters (0).mixSourceMask.get(), 0u) << "nothing is metered until the host meters";
    strip.metering.set (true);
    EXPECT_EQ (consoles.meters (0).mixSourceMask.get(), sourceBit);

    // The window's key moves: the subscription goes with it, with no host to say so.
    window.set (consoles.key (1));
    EXPECT_EQ (consoles.meters (0).mixSourceMask.get(), 0u);
    EXPECT_EQ (consoles.meters (1).mixSourceMask.get(), sourceBit);

    // Out of that console's mixer and back in.
    consoles.mirror (1).audioSources[2].enabled.set (false);
    EXPECT_EQ (consoles.meters (1).mixSourceMask.get(), 0u);
    consoles.mirror (1).audioSources[2].enabled.set (true);
    EXPECT_EQ (consoles.meters (1).mixSourceMask.get(), sourceBit);

    // The console leaves and comes back under the same key: the strip shows no console
    // between, and meters the one that came once its mixer holds the source.
    auto& discovery = consoles.session().getVideoConsoles().getDiscovery();
    discovery.applyLiveHosts ({ consoles.console (0).getAddress() });
    ASSERT_EQ (consoles.session().findHeldSessionInfo (consoles.key (1)), nullptr);
    EXPECT_EQ (consoles.meters (1).mixSourceMask.get(), 0u);
    discovery.applyReplies ({ { consoles.console (1).getAddress(), peers::VideoConsoleDiscoveryPeer::replyXml ("Studio 2", "AUD-2", "2.4.1"),
                                QuenlorDevices::wifi } });
    ASSERT_NE (consoles.session().findHeldSessionInfo (consoles.key (1)), nullptr);
    EXPECT_EQ (consoles.meters (1).mixSourceMask.get(), 0u) << "a console that comes starts with an empty mixer";
    consoles.mirror (1).audioSources[2].enabled.set (true);
    EXPECT_EQ (consoles.meters (1).mixSourceMask.get(), sourceBit);
    EXPECT_EQ (consoles.meters (0).mixSourceMask.get(), 0u);

    strip.metering.set (false);
    EXPECT_EQ (consoles.meters (1).mixSourceMask.get(), 0u);
}

TEST (MixerStrip, LevelsBeyondEveryRangeFromTheConsoleStayOnTheFader)
{
    audiopages::ConsolesInSlots consoles;
    ASSERT_TRUE (consoles.ok);
    Property<QuenlorTypes::MixType> mix { QuenlorTypes::MixType (1) };
    Property<bool> locked { false };
    juce::ComponentBoundsConstrainer constrainer;
    Property<DeviceUID> window { consoles.key() };
    Strip strip (VideoConsoleHandle (consoles.session(), window), mix, locked, constrainer, 2);
    strip.setSize (120, 471);
    strip.metering.set (true);
    ASSERT_TRUE (strip.liveLevelMarker.isVisible()) << "HEADPHONE 1 shows where the live mix's fader is";

    const auto top = 356 - 175, bottom = 356;
    const auto infinity = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* label;
        float level;
        int markerY;
        const char* shown;
    } cases[] = {
        { "1e30", 1.0e30f, top, "6.0dB" },
        { "-1e30", -1.0e30f, bottom, "-60.0dB" },
        { "infinity", infinity, top, "6.0dB" },
        { "minus infinity", -infinity, bottom, "-60.0dB" },
        { "NaN", std::numeric_limits<float>::quiet_NaN(), bottom, "-60.0dB" },
        { "a level on the fader", 0.5f, 269, "-6.0dB" },   // 356 - 87.5, rounded away from zero
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);

        // The console's own message for the live mix's level, and then for the mix on show.
        ASSERT_TRUE (consoles.reportAndRoute (0, { audiopages::msg ("/submix/stream/3/level", { c.level }) }));
        EXPECT_EQ (strip.liveLevelMarker.getY(), c.markerY);
        EXPECT_EQ (strip.liveLevelMarker.getX(), 93);

        ASSERT_TRUE (consoles.reportAndRoute (0, { audiopages::msg ("/submix/phones1/3/level", { c.level }) }));
        EXPECT_EQ (strip.levelLabel.getText(), c.shown);
        EXPECT_GE (strip.levelSlider.getValue(), 0.0);
        EXPECT_LE (strip.levelSlider.getValue(), 1.0);

        // Drawn with the marker and the fader where they are.
        const auto picture = strip.createComponentSnapshot (strip.getLocalBounds());
        EXPECT_EQ (picture.getWidth(), 120);
    }
}

TEST (MixerStrip, NamesTooLongOrWithControlCharactersAreDrawnFittedOnTheStrip)
{
    audiopages::ConsolesInSlots consoles;
    ASSERT_TRUE (consoles.ok);
    Property<QuenlorTypes::MixType> mix { QuenlorTypes::MixType (0) };
    Property<bool> locked { false };
    juce::ComponentBoundsConstrainer constrainer;
    juce::Component row;
    row.setSize (240, 471);
    Property<DeviceUID> window { consoles.key() };
    std::vector<std::unique_ptr<Strip>> strips;

    const std::pair<int, std::string> names[] = { { 0, std::string (10000, 'W') }, { 1, std::string ("Tab\there\nnew\x01line\x7f") } };

    for (const auto& [s, name] : names)
    {
        consoles.mirror().audioSources[(size_t) s].name.set (name);
        auto& strip = *strips.emplace_back (std::make_unique<Strip> (VideoConsoleHandle (consoles.session(), window), mix, locked, constrainer, s));
        row.addAndMakeVisible (strip);
        strip.setBounds (120 * s, 0, 120, 471);
        strip.metering.set (true);

        const auto shown = strip.nameEditor->getLabel().getText();
        EXPECT_EQ (shown.length(), juce::String::fromUTF8 (name.c_str()).length());
        EXPECT_FALSE (shown.containsAnyOf ("\t\n\x01\x7f")) << "shown on one line";
        EXPECT_EQ (consoles.mirror().audioSources[(size_t) s].name.get(), name) << "showing a name does not rename the source";
        EXPECT_TRUE (strip.getLocalBounds().contains (strip.nameEditor->getBounds()));
    }

    // Each strip paints only itself: the neighbour's name does not run over.
    const auto image = strips[1]->createComponentSnapshot (strips[1]->getLocalBounds());
    EXPECT_EQ (image.getWidth(), 120);
    EXPECT_TRUE (testsupport::renderToPng (row, "video-mixer-strip-names.png").existsAsFile());
}
