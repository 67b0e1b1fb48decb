// The video console's audio processing window over simulated consoles on loopback: its three
// pages, closing, the source navigation, the meter refresh, the master Zazorudaz and the audio
// delay; and the mixer's top-bar controls with the mix tables.

#include "devices/videoconsole/model/FrameRateTable.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"
#include "ui/toolkit/widgets/ColouredDrawableButton.h"
#include "videoconsole/ui/audio/AudioPageRig.h"
#include "videoconsole/ui/audio/AudioProcessingWindow.h"
#include "videoconsole/ui/audio/AudioSourceButton.h"
#include "videoconsole/ui/audio/MixerControls.h"
#include "videoconsole/ui/audio/NewStripButton.h"
#include "videoconsole/ui/kit/NameEditor.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"
#include "videoconsole/ui/kit/WindowButtons.h"

#include <limits>

namespace processingwindow
{
    using audiopages::msg;
    using WindowMode = VLZephanAudioProcessingComponent::ModeType;

    /** The overlay as the mixer holds it, over its own device and mix properties. */
    struct Window
    {
        explicit Window (Session& session) : overlay (VideoConsoleHandle (session, device), editedMix, dialogues)
        {
            host.setSize (1145, 539);
            host.addChildComponent (overlay);
            host.addChildComponent (dialogues);
            overlay.setBounds (host.getLocalBounds());
            dialogues.setBounds (host.getLocalBounds());
        }

        Property<DeviceUID> device;
        Property<QuenlorTypes::MixType> editedMix { QuenlorTypes::MixType (0) };
        VLZephanDialogues dialogues;
        juce::Component host;
        VLZephanAudioProcessingOverlay overlay;
    };

    juce::StringArray mixNames (const MixSelector& selector)
    {
        juce::StringArray names;

        for (auto m : selector.getOfferedMixes())
            names.add (getMixTypeName (m));

        return names;
    }
}

TEST (ProcessingWindow, OnePageAtATimeAndClosingWritesModeThenSource)
{
    using namespace processingwindow;
    audiopages::ConsolesInSlots consoles;
    ASSERT_TRUE (consoles.ok);
    Window w (consoles.session());
    auto& o = w.overlay;
    auto& c = *o.content;
    w.device.set (consoles.key());

    EXPECT_FALSE (o.isVisible());

    struct Row
    {
        WindowMode mode;
        bool zazorudaz, delay, source, navigation;
    };

    for (auto row : { Row { WindowMode::MasterZazorudaz, true, false, false, false }, Row { WindowMode::AudioDelay, false, true, false, false },
                      Row { WindowMode::AudioSourceProcessing, false, false, true, true }, Row { WindowMode::Closed, false, false, false, false } })
    {
        SCOPED_TRACE ((int) row.mode);
        o.source.set (QuenlorTypes::AudioSourceType (2));
        o.mode.set (row.mode);
        EXPECT_EQ (o.isVisible(), row.mode != WindowMode::Closed);
        EXPECT_EQ (c.zazorudazPanel->isVisible(), row.zazorudaz);
        EXPECT_EQ (c.zazorudazPanel->active.get(), row.zazorudaz);
        EXPECT_EQ (c.delayPanel->isVisible(), row.delay);
        EXPECT_EQ (c.delayPanel->active.get(), row.delay);
        EXPECT_EQ (c.sourcePanel->isVisible(), row.source);
        EXPECT_EQ (c.sourcePanel->active.get(), row.source);
        EXPECT_EQ (c.navigation->isVisible(), row.navigation);
    }

    // Closing: the mode first (the source page lets go of its source), then the source.
    o.source.set (QuenlorTypes::AudioSourceType (4));
    o.mode.set (WindowMode::AudioSourceProcessing);
    std::vector<juce::String> order;
    auto modeWatch = o.mode.changed.connect ([&] (WindowMode m) { order.push_back ("mode " + juce::String ((int) m)); });
    auto sourceWatch = o.source.changed.connect ([&] (QuenlorTypes::AudioSourceType s) {
        order.push_back ("source " + juce::String ((int) s) + (c.sourcePanel->active.get() ? " while bound" : ""));
    });
    testsupport::triggerClickAndDrain (*c.closeButton);
    EXPECT_EQ (order, (std::vector<juce::String> { "mode 3", "source -1" }));
    EXPECT_FALSE (o.isVisible());

    // A press outside the window closes it; one inside does not.
    o.mode.set (WindowMode::MasterZazorudaz);
    testsupport::click (o, { c.getX() + 100, c.getY() + 100 });
    EXPECT_EQ (o.mode.get(), WindowMode::MasterZazorudaz);
    testsupport::click (o, { 5, 5 });
    EXPECT_EQ (o.mode.get(), WindowMode::Closed);

    // Lower than the window and its margin: the window moves up, centred below the margin.
    o.setSize (1145, 420);
    EXPECT_EQ (c.getY(), 8 + (412 - 431) / 2);
}

TEST (ProcessingWindow, TheArrowsStepByPositionAndTheMeterRefreshReadsOnlyRealSources)
{
    using namespace processingwindow;
    audiopages::ConsolesInSlots consoles;
    ASSERT_TRUE (consoles.ok);
    Window w (consoles.session());
    auto& o = w.overlay;
    auto& nav = *o.content->navigation;
    auto& mirror = consoles.mirror();

    for (auto [s, position] : { std::pair { 5, 0 }, std::pair { 9, 1 }, std::pair { 3, 2 } })
    {
        mirror.audioSources[(size_t) s].enabled.set (true);
        mirror.audioSources[(size_t) s].position.set (position);
    }

    mirror.audioSources[9].name.set ("Guest");
    w.device.set (consoles.key());
    o.source.set (QuenlorTypes::AudioSourceType (9));
    o.mode.set (WindowMode::AudioSourceProcessing);

    EXPECT_TRUE (nav.previousButton.isEnabled());
    EXPECT_TRUE (nav.nextButton.isEnabled());
    EXPECT_EQ (nav.nameEditor->name.get(), "Guest");
    testsupport::triggerClickAndDrain (nav.previousButton);
    EXPECT_EQ ((int) o.source.get(), 5);
    EXPECT_FALSE (nav.previousButton.isEnabled());

    // A gap in the positions: the arrow is enabled, but a click finds nobody one place away.
    mirror.audioSources[9].enabled.set (false);
    o.source.set (QuenlorTypes::AudioSourceType (3));
    EXPECT_TRUE (nav.previousButton.isEnabled());
    testsupport::triggerClickAndDrain (nav.previousButton);
    EXPECT_EQ ((int) o.source.get(), 3);

    // A name committed in the editor goes to the source's record.
    nav.nameEditor->name.set ("Host");
    EXPECT_EQ (mirror.audioSources[3].name.get(), "Host");

    // The meter refresh: streamed values reach the source page's meter; no source reads nothing.
    consoles.meters().meterMix.set (QuenlorTypes::MixType (0));   // the mixer meters a mix while open
    consoles.console().streamMeters (30);
    ASSERT_TRUE (audiopages::until ([&] {
        o.updateFromDevice();
        return o.content->sourcePanel->meter.getLevel (0) > 0.0f;
    }));
    consoles.console().streamMeters (0);

    for (int bad : { -1, 33, std::numeric_limits<int>::max(), std::numeric_limits<int>::min() })
    {
        o.source.set (QuenlorTypes::AudioSourceType (bad));
        o.updateFromDevice();
        EXPECT_FALSE (nav.previousButton.isEnabled());
        EXPECT_FALSE (nav.nextButton.isEnabled());
    }
}

TEST (ProcessingWindow, SetToDefaultSendsEachChangedValueOnceAndTheActiveSwitchGoesDark)
{
    using namespace processingwindow;
    audiopages::ConsolesInSlots consoles (2);
    ASSERT_TRUE (consoles.ok);
    ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/masterAudioProcessing/comp/on", { 1 }), msg ("/masterAudioProcessing/comp/threshold", { -30.0f }),
                                               msg ("/masterAudioProcessing/comp/gain", { 5.0f }) }));
    auto w = std::make_unique<Window> (consoles.session());
    auto& page = *w->overlay.content->zazorudazPanel;
    w->device.set (consoles.key());
    w->overlay.mode.set (WindowMode::MasterZazorudaz);

    EXPECT_TRUE (page.activeToggle.getToggleState());
    EXPECT_EQ (page.aphexZazorudazPanel.parameters.threshold.get(), -30.0f);
    consoles.sentSinceLastLook();

    testsupport::triggerClickAndDrain (page.setToDefaultButton);
    const auto sent = consoles.sentSinceLastLook();
    EXPECT_EQ (sent, (std::vector<juce::String> { "/masterAudioProcessing/comp/on i:0", "/masterAudioProcessing/comp/threshold f:-20",
                                                  "/masterAudioProcessing/comp/gain f:2" }));
    EXPECT_FALSE (page.activeToggle.getToggleState());

    // Another console: the first one's record is left alone; destroyed: nothing stays linked.
    auto& first = consoles.mirror (0).masterZazorudaz.threshold;
    const auto unbound = first.changed.slot_count();
    w->device.set (consoles.key (1));
    EXPECT_LT (first.changed.slot_count(), unbound + 1);
    first.set (-40.0f);
    EXPECT_NE (page.aphexZazorudazPanel.parameters.threshold.get(), -40.0f);

    auto& second = consoles.mirror (1).masterZazorudaz.threshold;
    const auto bound = second.changed.slot_count();
    w.reset();
    EXPECT_LT (second.changed.slot_count(), bound);
}

TEST (ProcessingWindow, TheDelayPageShowsFramesOrMillisecondsAndClampsWhatIsTyped)
{
    using namespace processingwindow;
    audiopages::ConsolesInSlots consoles;
    ASSERT_TRUE (consoles.ok);
    ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/show/frameRate", { 25 }), msg ("/masterAudioProcessing/delay/display_unit", { 0 }),
                                               msg ("/masterAudioProcessing/delay/value_ms", { 120 }) }));
    ASSERT_EQ (consoles.mirror().frameRate.get(), 25);
    Window w (consoles.session());
    auto& page = *w.overlay.content->delayPanel;
    w.device.set (consoles.key());
    w.overlay.mode.set (WindowMode::AudioDelay);
    consoles.sentSinceLastLook();

    EXPECT_EQ (page.valueEditor.getText(), "3");
    EXPECT_TRUE (page.framesToggle.getToggleState());
    testsupport::triggerClickAndDrain (*page.incrementButton);
    EXPECT_EQ (consoles.sentSinceLastLook(), std::vector<juce::String> { "/masterAudioProcessing/delay/value_ms i:160" });
    EXPECT_EQ (page.valueEditor.getText(), "4");

    // Every frame-rate code through the model's table; an unknown one reads 0 and steps 0.
    for (const auto& [code, fps] : getFrameRateTable())
    {
        SCOPED_TRACE (code);
        consoles.mirror().frameRate.set (code);
        EXPECT_EQ (page.valueEditor.getText(), juce::String (millisecondsToFrames (160, code)));
    }

    consoles.mirror().frameRate.set (27);
    EXPECT_EQ (page.valueEditor.getText(), "0");
    testsupport::triggerClickAndDrain (*page.incrementButton);
    EXPECT_EQ (consoles.mirror().masterAudioDelayValueMs.get(), 160);
    consoles.mirror().frameRate.set (25);
    consoles.sentSinceLastLook();

    // Milliseconds: typed text is clamped, bad text reads 0.
    testsupport::triggerClickAndDrain (page.millisecondsToggle);
    EXPECT_EQ (page.valueEditor.getText(), "160");

    struct Typed
    {
        const char* text;
        int ms;
        const char* shown;
    };

    for (auto t : { Typed { "600", 500, "500" }, Typed { "abc", 0, "0" }, Typed { "42", 42, "42" }, Typed { "-5", 0, "0" } })
    {
        SCOPED_TRACE (t.text);
        page.valueEditor.setText (t.text, true);
        testsupport::drainMessageLoop();
        EXPECT_EQ (consoles.mirror().masterAudioDelayValueMs.get(), t.ms);
        EXPECT_EQ (page.valueEditor.getText(), t.shown);
    }

    EXPECT_FALSE (page.decrementButton->isEnabled());
    EXPECT_FALSE (w.overlay.keepOpen.get());
}

TEST (MixerControls, TheMixMenuFollowsTheBoardAndUnknownMixesHaveNoNameOrIcon)
{
    using namespace processingwindow;
    Property<QuenlorTypes::MixType> edited { QuenlorTypes::MixType (0) };
    MixSelector selector (edited);

    EXPECT_EQ (selector.getOfferedMixes().size(), 14u);

    for (int model : { 1, 2 })
    {
        SCOPED_TRACE (model);
        selector.boardModel.set (QuenlorBoardConfig::Model (model));
        EXPECT_EQ (mixNames (selector).joinIntoString (","),
                   "LIVE MIX,HEADPHONE 1,HEADPHONE 2,HDMI A,RECORDING,BLUETOOTH,USB 1,USB 1 CHAT,USB 2,USB 4,NETWORK");
    }

    // Closing without a choice changes nothing; a choice writes the mix.
    selector.menuOpen.set (true);
    selector.menuClosed (0);
    EXPECT_EQ ((int) edited.get(), 0);
    EXPECT_FALSE (selector.menuOpen.get());
    selector.menuClosed (12);
    EXPECT_EQ ((int) edited.get(), 11);
    EXPECT_EQ (selector.getMixName(), "HDMI A");

    for (int m : { 14, 15, -1, std::numeric_limits<int>::max() })
    {
        SCOPED_TRACE (m);
        EXPECT_EQ (getMixTypeName (QuenlorTypes::MixType (m)), "");
        EXPECT_EQ (getMixTypeIcon (QuenlorTypes::MixType (m)), nullptr);
    }

    for (int m = 0; m < 14; ++m)
        EXPECT_NE (getMixTypeIcon (QuenlorTypes::MixType (m)), nullptr) << m;

    EXPECT_EQ (getMixColour (QuenlorTypes::MixType (0)), juce::Colour (0xffec78ffu));
    EXPECT_EQ (getMixColour (QuenlorTypes::MixType (14)), juce::Colour (0xff000000u));
    EXPECT_EQ (getMixColour (QuenlorTypes::MixType (15)), juce::Colours::transparentBlack);
}

TEST (MixerControls, TheOutputSelectorOffersMixMinusOnlyWhereItIsAvailable)
{
    OutputMixSelector selector;
    EXPECT_EQ (selector.getWidth(), 214);
    EXPECT_FALSE (selector.mixMinusButton.isVisible());

    selector.mixMinusAvailable.set (true);
    EXPECT_EQ (selector.getWidth(), 318);
    EXPECT_EQ (selector.mixMinusButton.getX(), 3 + 104 + 104);

    for (auto [button, value] : { std::pair { &selector.customButton, 2 }, std::pair { &selector.mixMinusButton, 1 }, std::pair { &selector.liveMixButton, 0 } })
    {
        testsupport::triggerClickAndDrain (*button);
        EXPECT_EQ ((int) selector.selection.get(), value);
    }
}

TEST (MixerControls, SourceButtonsInsetTheirIconsPerType)
{
    VLZephanAudioSourceButton button (nullptr);
    button.setSize (60, 60);

    struct Row
    {
        int type;
        float ratio;
    };

    for (auto row : { Row { 0, 0.175f }, Row { 2, 0.175f }, Row { 1, 0.15f }, Row { 3, 0.16f }, Row { 5, 0.2f }, Row { 31, 0.2f }, Row { 4, 0.125f },
                      Row { 33, 0.125f }, Row { -1, 0.125f } })
    {
        SCOPED_TRACE (row.type);
        button.type.set (QuenlorTypes::AudioSourceType (row.type));
        EXPECT_FLOAT_EQ (button.getIconInsetRatio(), row.ratio);
        EXPECT_NE (button.getSourceIcon(), nullptr) << "every value has a drawing";
    }

    // The initial transparent colour draws no background, only the icon.
    button.type.set (QuenlorTypes::AudioSourceType (0));
    const auto image = button.createComponentSnapshot (button.getLocalBounds());
    EXPECT_EQ (image.getPixelAt (3, 3).getAlpha(), 0);
    button.colour.set (juce::Colour (0xff1fef81u));
    EXPECT_NE (button.createComponentSnapshot (button.getLocalBounds()).getPixelAt (3, 3).getAlpha(), 0);
}

TEST (MixerControls, TheNewStripListOffersStereoPairsOrTheirHalvesAndPutsASourceIn)
{
    audiopages::ConsolesInSlots consoles;
    ASSERT_TRUE (consoles.ok);
    auto& mirror = consoles.mirror();
    Property<DeviceUID> device { consoles.key() };
    NewStripButton button (VideoConsoleHandle (consoles.session(), device));
    auto& list = button.getPopover();

    /** "+" shown and enabled, "-" shown and disabled, "." hidden, for sources 0 to 32. */
    const auto states = [&list] {
        juce::String s;

        for (int i = 0; i < 33; ++i)
            s << (! list.getItem (i).isVisible() ? "." : list.getItem (i).isEnabled() ? "+"
                                                                                      : "-");

        return s;
    };

    list.refresh();
    EXPECT_EQ (states(), "++.++++..+..+..+..+++++++....++++") << "nothing in the mixer";
    EXPECT_EQ (list.getHeight(), 42 * 20 - 1);

    struct Row
    {
        const char* what;
        std::vector<int> inMixer;
        const char* states;
    };

    const Row rows[] = {
        { "HDMI 1 - L in the mixer", { 7 }, "++.++++-+...+..+..+++++++....++++" },
        { "COMBO 1 + 2 in the mixer", { 2 }, "..-++++..+..+..+..+++++++....++++" },
        { "wireless 1 and USB 5 - R in the mixer", { 3, 28 }, "++.-+++..+..+..+..++++++...+-++++" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);

        for (auto& source : mirror.audioSources)
            source.enabled.set (false);

        for (auto s : row.inMixer)
            mirror.audioSources[(size_t) s].enabled.set (true);

        list.refresh();
        EXPECT_EQ (states(), row.states);
    }

    // An entry puts its source into the mixer (and never takes one out).
    testsupport::triggerClickAndDrain (list.getItem (9));
    EXPECT_TRUE (mirror.audioSources[9].enabled.get());
    testsupport::triggerClickAndDrain (list.getItem (9));
    EXPECT_TRUE (mirror.audioSources[9].enabled.get());

    // A smaller board has no HDMI 4 and no USB 5 input: their groups are not offered.
    consoles.slotOf (consoles.key())->video.boardModel.set (QuenlorBoardConfig::Model (1));
    list.refresh();
    EXPECT_FALSE (list.getItem (24).isVisible());
    EXPECT_FALSE (list.getItem (27).isVisible());
    EXPECT_FALSE (list.getItem (18).isVisible());
    EXPECT_FALSE (list.getItem (16).isVisible());

    // For a person to look at: the list with HDMI 1 in the mixer.
    EXPECT_TRUE (testsupport::renderToPng (list, "video-new-strip-list.png").existsAsFile());

    // Names come from the console, and a long one widens the list, up to its widest: a name
    // of 10,000 characters ends in an ellipsis, and the box it opens in stays that wide.
    mirror.audioSources[5].name.set (std::string (30, 'W'));
    list.refresh();
    EXPECT_GT (list.getWidth(), 180);
    EXPECT_LT (list.getWidth(), NewStripPopover::maxWidth);

    mirror.audioSources[5].name.set (std::string (10000, 'W'));
    list.refresh();
    EXPECT_EQ (list.getWidth(), NewStripPopover::maxWidth);
    EXPECT_EQ (list.getItem (5).text.get().length(), 10000) << "the name is kept whole";
    const auto drawn = list.getItem (5).createComponentSnapshot (list.getItem (5).getLocalBounds());
    EXPECT_EQ (drawn.getWidth(), NewStripPopover::maxWidth);
}
