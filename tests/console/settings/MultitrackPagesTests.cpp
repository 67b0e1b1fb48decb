// The multitrack page and the master processing page on a simulated console tree, with a
// stand-in for their container: what each press writes, when it asks first and what "Apply"
// then does, what the console's values show and announce, the firmware gate, the layouts,
// and pictures of every panel state.

#include "console/settings/MasterProcessingConfig.h"
#include "console/settings/MultitrackConfig.h"
#include "engine/session/DeviceKinds.h"
#include "peers/SimulatedConsoleTree.h"
#include "peers/SyncChanges.h"
#include "support/AnnouncementLog.h"
#include "support/MessageLoop.h"
#include "support/OnScreen.h"
#include "support/Snapshot.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <gtest/gtest.h>

namespace
{
    namespace ids = ConsoleIds;

    // Channel 0 to 8 sources: four channels on the expanded inputs (12 to 15), one more on 12.
    constexpr int multitrackChannelSources[] { 12, 0, 13, 14, 15, 7, 12, 8, 4 };

    /** A console with its output node, firmware text and nine channels, and the console's
        output records on the mirror. */
    struct MultitrackConsole
    {
        explicit MultitrackConsole (int usbValue = 0, const juce::String& firmware = "1.6.0")
        {
            juce::ValueTree system (ids::SYSTEM);
            system.setProperty (ids::systemFirmwareVersion, firmware, nullptr);
            tree.deviceTree.appendChild (system, nullptr);

            juce::ValueTree output (ids::OUTPUT);
            output.setProperty (ids::outputMultiMode, usbValue, nullptr);
            output.setProperty (ids::outputMultiBypass, false, nullptr);
            output.setProperty (ids::recordingMultitrackMode, 0, nullptr);
            output.setProperty (ids::recordingProcessingBypass, false, nullptr);
            tree.deviceTree.appendChild (output, nullptr);

            for (auto source : multitrackChannelSources)
            {
                juce::ValueTree channel (ids::CHANNEL);
                channel.setProperty (ids::channelInputSource, source, nullptr);
                tree.deviceTree.appendChild (channel, nullptr);
            }

            tree.receiveFullState();
            state = std::make_unique<DeviceStateProperties> (&tree);
            tree.settle();
        }

        ~MultitrackConsole() { state.reset(); }

        juce::ValueTree output() const { return tree.deviceNode (ids::OUTPUT); }
        int usbValue() const { return (int) output()[ids::outputMultiMode]; }
        int recorderValue() const { return (int) output()[ids::recordingMultitrackMode]; }

        std::vector<int> channelSources() const
        {
            std::vector<int> sources;
            for (int c = 0; c < 9; ++c)
                sources.push_back ((int) tree.deviceNode (ids::CHANNEL, c)[ids::channelInputSource]);
            return sources;
        }

        /** A change made on the console itself, delivered to the mirror's listeners. */
        void consoleSets (juce::ValueTree node, const juce::Identifier& id, juce::var v)
        {
            node.setProperty (id, v, nullptr);
            testsupport::drainMessageLoop();
        }

        int writesOf (const juce::Identifier& id) const { return (int) peers::propertyChanges (tree.sent, id).size(); }

        peers::SimulatedConsoleTree tree;
        std::unique_ptr<DeviceStateProperties> state;
    };

    /** What the device configuration container gives the page: it records every title and
        keeps the last action, which runs only when the test applies. */
    struct FakeSettingsContainer
    {
        FakeSettingsContainer()
        {
            connections.emplace_back (applyRequest.connect ([this] (const std::function<void()>& a) {
                action = a;
                ++asked;
            }));
            connections.emplace_back (applyTitle.connect ([this] (const juce::String& t) { titles.add (t); }));
        }

        /** "Apply": the kept action runs once. */
        void apply()
        {
            ASSERT_TRUE (action != nullptr);
            auto run = std::exchange (action, {});
            run();
            testsupport::drainMessageLoop();
        }

        /** "Cancel": the action is dropped. */
        void cancel() { action = {}; }

        std::unique_ptr<MultitrackConfig> makePage (MultitrackConsole& console)
        {
            auto page = std::make_unique<MultitrackConfig> (*console.state, applyRequest, accessible, configRequest, selectedDevice, applyTitle,
                                                            console.tree);
            page->setSize (640, 500);
            return page;
        }

        static constexpr DeviceUID selectedConsole { 7, DeviceKind::mainConsole };

        sigslot::signal_st<std::function<void()>> applyRequest;
        sigslot::signal_st<juce::String> applyTitle;
        Property<bool> accessible { true };
        Property<std::pair<DeviceUID, bool>> configRequest { { DeviceUID(), false } };
        Property<DeviceUID> selectedDevice { selectedConsole };
        std::function<void()> action;
        int asked = 0;
        juce::StringArray titles;
        std::vector<sigslot::scoped_connection> connections;
    };

    const juce::String interruptedTitle = "USB audio will be interrupted\nto apply this change.";
    const juce::String unassignTitle = "All extended inputs will be unassigned.\nUSB audio will be interrupted\nto apply this change.";

    void pressAndDrain (juce::Button& b)
    {
        b.triggerClick();
        testsupport::drainMessageLoop();
    }

    std::vector<bool> selectedTaps (MultitrackTapParts& parts)
    {
        return { parts.buttons[0]->isSelectedChoice(), parts.buttons[1]->isSelectedChoice(), parts.buttons[2]->isSelectedChoice() };
    }

    /** The container's background under a page, for pictures as the page is seen. */
    struct SettingsBackdrop : juce::Component
    {
        explicit SettingsBackdrop (juce::Component& page)
        {
            setSize (page.getWidth(), page.getHeight());
            addAndMakeVisible (page);
        }
        ~SettingsBackdrop() override { removeAllChildren(); }

        void paint (juce::Graphics& g) override
        {
            g.setGradientFill (juce::ColourGradient::vertical (getColour (132), 0.0f, getColour (0), (float) getHeight()));
            g.fillAll();
        }
    };

    bool appliesToSelectedConsole (const std::pair<DeviceUID, bool>& request) { return request.second && request.first == FakeSettingsContainer::selectedConsole; }
}

//==============================================================================
TEST (MultitrackUsbOutput, TapChangesWriteAtOnceAndSwitchingOnOrOffAsksFirst)
{
    struct Case
    {
        int from, tap;
        bool asks;
        int written;
    };

    const Case cases[] {
        { 4, 2, false, 5 },   // pre to post within the expanded layout
        { 4, 0, true, 3 },    // off keeps the expanded layout
        { 1, 2, false, 2 },
        { 2, 1, false, 1 },
        { 0, 1, true, 1 },
        { 3, 2, true, 5 },
        { 0, 0, false, 0 },   // off while off: the same value, no dialog
        { 1, 1, false, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " tap " + juce::String (c.tap));
        MultitrackConsole console (c.from);
        FakeSettingsContainer container;
        auto page = container.makePage (console);

        pressAndDrain (*page->getUSBOutPanel().getParts().buttons[(size_t) c.tap]);
        EXPECT_EQ (container.titles, juce::StringArray (interruptedTitle));
        EXPECT_EQ (container.asked, c.asks ? 1 : 0);

        if (c.asks)
        {
            // Nothing reaches the console before "Apply".
            EXPECT_EQ (console.usbValue(), c.from);
            EXPECT_EQ (console.writesOf (ids::outputMultiMode), 0);
            EXPECT_FALSE (container.configRequest.get().second);
            container.apply();
            EXPECT_TRUE (appliesToSelectedConsole (container.configRequest.get()));
        }
        else
        {
            EXPECT_FALSE (container.configRequest.get().second);
        }

        EXPECT_EQ (console.usbValue(), c.written);
        EXPECT_EQ (console.writesOf (ids::outputMultiMode), c.written == c.from ? 0 : 1);
        EXPECT_EQ (selectedTaps (page->getUSBOutPanel().getParts())[(size_t) c.tap], true);
    }
}

TEST (MultitrackUsbInput, EitherLayoutChangeAsksAndLeavingExpandedReleasesTheExtraInputsFirst)
{
    // Into the expanded layout: no channel changes.
    {
        MultitrackConsole console (1);
        FakeSettingsContainer container;
        auto page = container.makePage (console);
        auto& panel = page->getUSBInPanel();
        EXPECT_TRUE (panel.getStandardButton().isSelectedChoice());

        pressAndDrain (panel.getExpandedButton());
        EXPECT_EQ (container.titles, juce::StringArray (interruptedTitle));
        EXPECT_EQ (container.asked, 1);
        EXPECT_EQ (console.usbValue(), 1);

        container.apply();
        EXPECT_EQ (console.usbValue(), 4);
        EXPECT_TRUE (appliesToSelectedConsole (container.configRequest.get()));
        EXPECT_EQ (console.writesOf (ids::channelInputSource), 0);
        EXPECT_EQ (console.channelSources(), std::vector<int> (std::begin (multitrackChannelSources), std::end (multitrackChannelSources)));
        EXPECT_TRUE (panel.getExpandedButton().isSelectedChoice());
        EXPECT_FALSE (panel.getStandardButton().isSelectedChoice());
    }

    // Out of it: every channel on 12 to 15 loses its source, then the mode is written.
    {
        MultitrackConsole console (5);
        FakeSettingsContainer container;
        auto page = container.makePage (console);

        pressAndDrain (page->getUSBInPanel().getStandardButton());
        EXPECT_EQ (container.titles, juce::StringArray (unassignTitle));
        EXPECT_EQ (console.writesOf (ids::channelInputSource), 0);

        container.apply();
        EXPECT_EQ (console.usbValue(), 2);
        EXPECT_EQ (console.channelSources(), (std::vector<int> { -1, 0, -1, -1, -1, 7, -1, 8, 4 }));

        const auto changes = peers::propertyChanges (console.tree.sent);
        ASSERT_FALSE (changes.empty());
        EXPECT_EQ (changes.back().property, ids::outputMultiMode.toString());
        EXPECT_EQ (console.writesOf (ids::channelInputSource), 5);
    }

    // The layout already shown does nothing at all.
    for (auto [value, expanded] : { std::pair { 0, false }, std::pair { 2, false }, std::pair { 4, true } })
    {
        MultitrackConsole console (value);
        FakeSettingsContainer container;
        auto page = container.makePage (console);
        auto& panel = page->getUSBInPanel();

        pressAndDrain (expanded ? panel.getExpandedButton() : panel.getStandardButton());
        EXPECT_TRUE (container.titles.isEmpty()) << value;
        EXPECT_EQ (container.asked, 0);
        EXPECT_TRUE (console.tree.sent.empty());
    }
}

TEST (MultitrackUsbPanels, CancelLeavesEverythingAndAnApplyAfterThePanelIsGoneWritesNothing)
{
    {
        MultitrackConsole console (0);
        FakeSettingsContainer container;
        auto page = container.makePage (console);

        pressAndDrain (*page->getUSBOutPanel().getParts().buttons[2]);
        container.cancel();
        testsupport::drainMessageLoop();
        EXPECT_EQ (console.usbValue(), 0);
        EXPECT_TRUE (console.tree.sent.empty());
        EXPECT_FALSE (container.configRequest.get().second);
        EXPECT_EQ (selectedTaps (page->getUSBOutPanel().getParts()), (std::vector<bool> { true, false, false }));
    }

    // The page goes (another console's container, the application closing) with its question open.
    for (bool input : { false, true })
    {
        MultitrackConsole console (5);
        FakeSettingsContainer container;
        auto page = container.makePage (console);

        if (input)
            pressAndDrain (page->getUSBInPanel().getStandardButton());
        else
            pressAndDrain (*page->getUSBOutPanel().getParts().buttons[0]);

        ASSERT_EQ (container.asked, 1);
        page.reset();
        container.apply();
        EXPECT_EQ (console.usbValue(), 5) << input;
        EXPECT_TRUE (console.tree.sent.empty());
        EXPECT_FALSE (container.configRequest.get().second);
    }

    // The device is the one selected at the press, not at "Apply".
    {
        MultitrackConsole console (0);
        FakeSettingsContainer container;
        auto page = container.makePage (console);
        pressAndDrain (*page->getUSBOutPanel().getParts().buttons[1]);
        container.selectedDevice.set (DeviceUID (9, DeviceKind::compactConsole));
        container.apply();
        EXPECT_TRUE (appliesToSelectedConsole (container.configRequest.get()));
    }
}

TEST (MultitrackRecorder, TapsAndBypassWriteAtOnceWithoutAskingOrReselecting)
{
    MultitrackConsole console (0);
    FakeSettingsContainer container;
    auto page = container.makePage (console);
    auto& parts = page->getRecorderPanel().getParts();

    for (int tap : { 2, 1, 0, 0 })
    {
        pressAndDrain (*parts.buttons[(size_t) tap]);
        EXPECT_EQ (console.recorderValue(), tap);
        EXPECT_EQ (selectedTaps (parts)[(size_t) tap], true);
    }

    pressAndDrain (*parts.buttons[1]);
    ASSERT_TRUE (parts.bypassSwitch.isVisible());
    pressAndDrain (parts.bypassSwitch);
    EXPECT_TRUE ((bool) console.output()[ids::recordingProcessingBypass]);
    EXPECT_TRUE (parts.bypassSwitch.isActive());
    pressAndDrain (parts.bypassSwitch);
    EXPECT_FALSE ((bool) console.output()[ids::recordingProcessingBypass]);

    EXPECT_EQ (container.asked, 0);
    EXPECT_TRUE (container.titles.isEmpty());
    EXPECT_FALSE (container.configRequest.get().second);
    EXPECT_EQ (console.writesOf (ids::outputMultiMode), 0);
}

TEST (MultitrackTapPanels, ShowWhatTheConsoleHoldsWithTheirTextsAndDescriptions)
{
    const juce::String preText = "Fader positions will be excluded from multitrack.";
    const juce::String bypassText = "Processing, effects and fader positions will be excluded from multitrack.";
    const juce::String postText = "All processing, effects and fader positions will be included in multitrack.  Warning! Fader positions will "
                                  "determine recording level.";

    struct Case
    {
        int usbValue;
        bool bypass;
        std::vector<bool> taps;
        bool notice, bypassSwitch;
        size_t texts;
        juce::String description;
    };

    const Case cases[] {
        { 0, false, { true, false, false }, true, false, 0, {} },
        { 3, true, { true, false, false }, true, false, 0, {} },
        { 1, false, { false, true, false }, false, true, 1, preText },
        { 4, true, { false, true, false }, false, true, 2, bypassText },
        { 2, false, { false, false, true }, false, false, 2, postText },
        { 5, true, { false, false, true }, false, false, 2, postText },
        // Outside 0 to 5: nothing chosen, nothing shown.
        { 7, false, { false, false, false }, false, false, 0, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.usbValue);
        MultitrackConsole console (c.usbValue);
        console.consoleSets (console.output(), ids::outputMultiBypass, c.bypass);
        FakeSettingsContainer container;
        auto page = container.makePage (console);
        auto& panel = page->getUSBOutPanel();
        auto& parts = panel.getParts();

        EXPECT_EQ (selectedTaps (parts), c.taps);
        EXPECT_EQ (parts.offNotice.isVisible(), c.notice);
        EXPECT_EQ (parts.bypassSwitch.isVisible(), c.bypassSwitch);
        EXPECT_EQ (parts.switchCaption.isVisible(), c.bypassSwitch);
        EXPECT_EQ (parts.bypassSwitch.isActive(), c.bypass);
        EXPECT_EQ (parts.drawnTexts().size(), c.texts);
        EXPECT_EQ (panel.getDescription(), c.description);
        EXPECT_TRUE (console.tree.sent.empty());
    }

    // Bypass on and off on the console: two texts, then one; the recorder has its own notice.
    MultitrackConsole console (4);
    FakeSettingsContainer container;
    auto page = container.makePage (console);
    auto& parts = page->getUSBOutPanel().getParts();
    EXPECT_EQ (parts.offNotice.getText(), "Multitrack for USB is disabled");
    EXPECT_EQ (page->getRecorderPanel().getParts().offNotice.getText(), "Multitrack recording is disabled");
    EXPECT_TRUE (page->getRecorderPanel().getParts().offNotice.isVisible());

    console.consoleSets (console.output(), ids::outputMultiBypass, true);
    EXPECT_EQ (parts.drawnTexts(), (std::vector<const juce::AttributedString*> { &parts.bypassText, &parts.microphoneWarning }));
    console.consoleSets (console.output(), ids::outputMultiBypass, false);
    EXPECT_EQ (parts.drawnTexts(), (std::vector<const juce::AttributedString*> { &parts.preFaderText }));
    EXPECT_EQ (page->getUSBOutPanel().getDescription(), preText);

    // Only the middle part is bold (equal neighbours merge), all in the warning colour.
    ASSERT_EQ (parts.faderWarning.getNumAttributes(), 3);
    EXPECT_EQ (parts.faderWarning.getAttribute (1).range, juce::Range<int> (1, 9));
    EXPECT_EQ (parts.faderWarning.getAttribute (1).font, getFontWithPointHeight (18.0f, true));
    EXPECT_EQ (parts.faderWarning.getAttribute (2).font, getFontWithPointHeight (18.0f, false));
    EXPECT_EQ (parts.faderWarning.getAttribute (2).colour, getColour (67));

    // The input layout's explanation follows the value.
    auto& input = page->getUSBInPanel();
    EXPECT_TRUE (input.getExplanation().getText().contains ("four additional channels"));
    EXPECT_EQ (input.getDescription(), input.getExplanation().getText());
    console.consoleSets (console.output(), ids::outputMultiMode, 1);
    EXPECT_EQ (input.getExplanation().getText(), "USB 1 will feature Main and Chat inputs that can be assigned to\nindividual faders.");
    EXPECT_TRUE (input.getStandardButton().isSelectedChoice());
    EXPECT_TRUE (console.tree.sent.empty());
}

TEST (MultitrackConfig, AnnouncesChoicesOnScreenOnly)
{
    MultitrackConsole console (1);
    FakeSettingsContainer container;
    auto page = container.makePage (console);
    testsupport::AnnouncementLog log;

    // Off screen, nothing is said.
    console.consoleSets (console.output(), ids::recordingMultitrackMode, 1);
    EXPECT_TRUE (log.texts.isEmpty());

    testsupport::OnScreen screen (*page);
    ASSERT_TRUE (page->isShowing());

    console.consoleSets (console.output(), ids::recordingMultitrackMode, 2);
    EXPECT_EQ (log.texts, juce::StringArray ({ "Post-Fader selected", "Post-Fader selected. All processing, effects and fader positions will be "
                                                                      "included in multitrack.  Warning! Fader positions will determine "
                                                                      "recording level." }));

    log.texts.clear();
    pressAndDrain (page->getDestinationButton (1));
    EXPECT_EQ (page->destination.get(), MultitrackConfig::usbOutput);
    EXPECT_EQ (log.texts, juce::StringArray ({ "USB Output selected" }));

    // The selected destination again: nothing.
    log.texts.clear();
    pressAndDrain (page->getDestinationButton (1));
    EXPECT_TRUE (log.texts.isEmpty());

    console.consoleSets (console.output(), ids::outputMultiBypass, true);
    EXPECT_EQ (log.texts, juce::StringArray ({ "Bypass Processing active. Processing, effects and fader positions will be excluded from "
                                               "multitrack." }));
    log.texts.clear();
    console.consoleSets (console.output(), ids::outputMultiBypass, false);
    EXPECT_EQ (log.texts, juce::StringArray ({ "Bypass Processing inactive. Fader positions will be excluded from multitrack." }));
    EXPECT_TRUE (console.tree.sent.empty());
}

TEST (MultitrackConfig, DestinationStripShowsOnePanelAndFollowsTheFirmwareGate)
{
    struct Case
    {
        const char* firmware;
        bool offered;
    };

    const Case cases[] {
        { "", true },
        { "1.3.9", false },
        { "1.4.0", true },
        { "x", true },
        { "11.0.2", true },
        { "21.3.0", true },
        { "2.1.0.5", true },
        { "1.0.0", false },
        { "1.10.2", true },
        { "1.3", true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (MultitrackConfig::offersInputLayout (c.firmware), c.offered) << c.firmware;

    MultitrackConsole console (0, "1.3.0");
    FakeSettingsContainer container;
    auto page = container.makePage (console);

    EXPECT_FALSE (page->getDestinationButton (2).isVisible());
    EXPECT_EQ (page->getDestinationButton (0).getBounds(), juce::Rectangle<int> (35, 31, 278, 50));
    EXPECT_EQ (page->getDestinationButton (1).getBounds(), juce::Rectangle<int> (327, 31, 278, 50));
    EXPECT_TRUE (page->getRecorderPanel().isVisible());
    EXPECT_TRUE (page->getDestinationButton (0).isSelectedChoice());
    EXPECT_EQ (page->getRecorderPanel().getBounds(), juce::Rectangle<int> (0, 81, 640, 419));

    // A later firmware brings the third destination back and lays the strip out again.
    console.consoleSets (console.tree.deviceNode (ids::SYSTEM), ids::systemFirmwareVersion, "1.4.0");
    ASSERT_TRUE (page->getDestinationButton (2).isVisible());
    const int xs[] { 35, 229, 423 };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (page->getDestinationButton (i).getBounds(), juce::Rectangle<int> (xs[i], 31, 180, 50)) << i;
    EXPECT_EQ (page->getUSBInPanel().getBounds(), juce::Rectangle<int> (0, 81, 640, 419));

    pressAndDrain (page->getDestinationButton (2));
    EXPECT_TRUE (page->getUSBInPanel().isVisible());
    EXPECT_FALSE (page->getRecorderPanel().isVisible());
    EXPECT_FALSE (page->getUSBOutPanel().isVisible());
    EXPECT_TRUE (page->getDestinationButton (2).isSelectedChoice());
    EXPECT_FALSE (page->getDestinationButton (0).isSelectedChoice());

    // Hidden again, the destination stays.
    console.consoleSets (console.tree.deviceNode (ids::SYSTEM), ids::systemFirmwareVersion, "1.2.7");
    EXPECT_FALSE (page->getDestinationButton (2).isVisible());
    EXPECT_EQ (page->destination.get(), MultitrackConfig::usbInput);

    // The page follows the container's accessibility.
    container.accessible.set (false);
    EXPECT_FALSE (page->isAccessible());
    container.accessible.set (true);
    EXPECT_TRUE (page->isAccessible());
}

TEST (MultitrackConfig, LaysOutThePanels)
{
    MultitrackConsole console (1);
    FakeSettingsContainer container;
    auto page = container.makePage (console);
    auto& parts = page->getUSBOutPanel().getParts();

    // The panel is 640 x 419: top 22, band 95.
    EXPECT_EQ (parts.buttons[0]->getBounds(), juce::Rectangle<int> (58, 44, 169, 50));
    EXPECT_EQ (parts.buttons[1]->getBounds(), juce::Rectangle<int> (236, 44, 169, 50));
    EXPECT_EQ (parts.buttons[2]->getBounds(), juce::Rectangle<int> (414, 44, 169, 50));
    EXPECT_EQ (parts.bypassSwitch.getBounds(), juce::Rectangle<int> (289, 146, 62, 62));
    EXPECT_EQ (parts.switchCaption.getBounds(), juce::Rectangle<int> (0, 213, 640, 26));
    EXPECT_EQ (parts.upperPreFaderArea, juce::Rectangle<int> (0, 280, 640, 26));
    EXPECT_EQ (parts.upperPostFaderArea, juce::Rectangle<int> (0, 169, 640, 26));
    EXPECT_EQ (parts.lowerArea, juce::Rectangle<int> (0, 314, 640, 26));
    EXPECT_EQ (parts.warningIconArea, juce::Rectangle<int> (291, 241, 58, 50));
    EXPECT_EQ (parts.offNotice.getBounds(), juce::Rectangle<int> (0, 169, 640, 26));

    auto& input = page->getUSBInPanel();
    EXPECT_EQ (input.getStandardButton().getBounds(), juce::Rectangle<int> (52, 44, 250, 50));
    EXPECT_EQ (input.getExpandedButton().getBounds(), juce::Rectangle<int> (337, 44, 250, 50));
    EXPECT_EQ (input.getExplanationArea(), juce::Rectangle<int> (0, 132, 640, 100));

    // A short page: what is left, nothing negative.
    page->setSize (300, 100);
    EXPECT_EQ (input.getHeight(), 19);
    EXPECT_EQ (input.getExplanationArea().getHeight(), 0);
    EXPECT_GE (page->getDestinationButton (0).getHeight(), 0);
}

TEST (MultitrackConfig, RendersEveryPanelState)
{
    MultitrackConsole console (0);
    FakeSettingsContainer container;
    auto page = container.makePage (console);
    const auto output = console.output();
    SettingsBackdrop backdrop (*page);

    struct Shot
    {
        MultitrackConfig::MultiModeType destination;
        int recorder, usb;
        bool bypass;
        const char* name;
    };

    const Shot shots[] {
        { MultitrackConfig::recording, 0, 0, false, "settings-multitrack-recorder-off.png" },
        { MultitrackConfig::recording, 1, 0, false, "settings-multitrack-recorder-pre.png" },
        { MultitrackConfig::recording, 1, 0, true, "settings-multitrack-recorder-pre-bypass.png" },
        { MultitrackConfig::recording, 2, 0, false, "settings-multitrack-recorder-post.png" },
        { MultitrackConfig::usbOutput, 0, 3, false, "settings-multitrack-usb-out-off.png" },
        { MultitrackConfig::usbOutput, 0, 1, false, "settings-multitrack-usb-out-pre.png" },
        { MultitrackConfig::usbOutput, 0, 4, true, "settings-multitrack-usb-out-pre-bypass.png" },
        { MultitrackConfig::usbOutput, 0, 2, false, "settings-multitrack-usb-out-post.png" },
        { MultitrackConfig::usbInput, 0, 1, false, "settings-multitrack-usb-in-standard.png" },
        { MultitrackConfig::usbInput, 0, 5, false, "settings-multitrack-usb-in-expanded.png" },
    };

    for (const auto& s : shots)
    {
        console.consoleSets (output, ids::recordingMultitrackMode, s.recorder);
        console.consoleSets (output, ids::recordingProcessingBypass, s.bypass);
        console.consoleSets (output, ids::outputMultiMode, s.usb);
        console.consoleSets (output, ids::outputMultiBypass, s.bypass);
        page->destination.set (s.destination);
        EXPECT_TRUE (testsupport::renderToPng (backdrop, s.name).existsAsFile());
    }
}

//==============================================================================
TEST (MasterProcessingConfig, OneRequestPerPressAndBothButtonsFollowAccessibility)
{
    sigslot::signal_st<MasterProcType> request;
    std::vector<MasterProcType> requested;
    sigslot::scoped_connection c = request.connect ([&] (MasterProcType t) { requested.push_back (t); });
    Property<bool> accessible { true };
    MasterProcessingConfig page (request, accessible);

    EXPECT_EQ (page.getZazorudazButton().getCaption().getText(), "Master Zazorudaz");
    EXPECT_EQ (page.getDelayButton().getDescription(), "Output Delay");
    EXPECT_FALSE (page.getDelayButton().getCaption().isAccessible());

    page.getDelayButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (requested, std::vector<MasterProcType> { MasterProcType::outputDelay });
    page.getZazorudazButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (requested, (std::vector<MasterProcType> { MasterProcType::outputDelay, MasterProcType::zazorudaz }));

    accessible.set (false);
    EXPECT_FALSE (page.getZazorudazButton().isAccessible());
    EXPECT_FALSE (page.getDelayButton().isAccessible());
    accessible.set (true);
    EXPECT_TRUE (page.getZazorudazButton().isAccessible());
    EXPECT_TRUE (page.getDelayButton().isAccessible());

    // Pressed, both gradient colours are darker; the rim stays.
    const auto up = MasterProcessingConfig::ProcButton::getGradient (false);
    const auto down = MasterProcessingConfig::ProcButton::getGradient (true);
    EXPECT_EQ (down.first, up.first.darker (0.4f));
    EXPECT_EQ (down.second, up.second.darker (0.4f));
}

TEST (MasterProcessingConfig, CentresAColumnOfTwoButtons)
{
    sigslot::signal_st<MasterProcType> request;
    Property<bool> accessible { true };
    MasterProcessingConfig page (request, accessible);

    page.setSize (700, 500);
    EXPECT_EQ (page.getZazorudazButton().getBounds(), juce::Rectangle<int> (206, 83, 288, 53));
    EXPECT_EQ (page.getDelayButton().getBounds(), juce::Rectangle<int> (206, 173, 288, 53));
    {
        SettingsBackdrop backdrop (page);
        testsupport::renderToPng (backdrop, "settings-master-processing.png");
    }

    page.setSize (700, 80);
    EXPECT_EQ (page.getZazorudazButton().getBounds(), juce::Rectangle<int> (206, 80, 288, 0));
    EXPECT_EQ (page.getDelayButton().getBounds(), juce::Rectangle<int> (206, 80, 288, 0));

    page.setSize (601, 150);
    EXPECT_EQ (page.getZazorudazButton().getBounds(), juce::Rectangle<int> (157, 83, 287, 53));
    EXPECT_EQ (page.getDelayButton().getBounds(), juce::Rectangle<int> (157, 150, 287, 0));
}
