// The headphone, monitor and listen pages on a simulated console tree: what a press writes
// (and when it asks first), what a console change shows and announces, the colour strip,
// the layouts, and pictures of each page.

#include "console/settings/HeadphonesConfig.h"
#include "console/settings/ListenConfig.h"
#include "console/settings/MonitorConfig.h"
#include "peers/SimulatedConsoleTree.h"
#include "peers/SyncChanges.h"
#include "support/AnnouncementLog.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/OnScreen.h"
#include "support/PropertyEmissions.h"
#include "support/Snapshot.h"
#include "ui/toolkit/dialogs/VLDialog.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace
{
    namespace ids = ConsoleIds;

    /** A console with four headphone outputs (types 0, 1, 2, 1; the first four palette
        colours) and its output node, and the console's output records on the mirror. */
    struct OutputsConsole
    {
        OutputsConsole()
        {
            const int types[] { 0, 1, 2, 1 };
            const juce::uint32 colours[] { 0xffd43580u, 0xff59dd20u, 0xff00c0e0u, 0xfffdba0eu };

            for (int i = 0; i < 4; ++i)
            {
                juce::ValueTree h (ids::HEADPHONE);
                h.setProperty (ids::headphoneType, types[i], nullptr);
                h.setProperty (ids::headphoneColour, juce::String::toHexString (colours[i]), nullptr);
                tree.deviceTree.appendChild (h, nullptr);
            }

            juce::ValueTree output (ids::OUTPUT);
            for (auto* id : { &ids::outputMonAutoMute, &ids::outputBTAutoMute, &ids::outputMonFixed, &ids::outputPrefader })
                output.setProperty (*id, false, nullptr);
            tree.deviceTree.appendChild (output, nullptr);

            tree.receiveFullState();
            state = std::make_unique<DeviceStateProperties> (&tree);
            testsupport::drainMessageLoop();
            tree.sent.clear();
        }

        ~OutputsConsole() { state.reset(); }

        juce::ValueTree headphone (int i) const { return tree.deviceNode (ids::HEADPHONE, i); }
        juce::ValueTree output() const { return tree.deviceNode (ids::OUTPUT); }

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

    using testsupport::AnnouncementLog;

    using testsupport::OnScreen;

    int typeOf (OutputsConsole& c, int output) { return (int) c.headphone (output)[ids::headphoneType]; }

    juce::Colour colourOf (OutputsConsole& c, int output)
    {
        return juce::Colour ((juce::uint32) c.headphone (output)[ids::headphoneColour].toString().getHexValue32());
    }

    std::vector<bool> selectedTypes (HeadphonesConfig& page, int output)
    {
        return { page.getTypeButton (0, output).isSelectedType(), page.getTypeButton (1, output).isSelectedType(),
                 page.getTypeButton (2, output).isSelectedType() };
    }
}

//==============================================================================
TEST (HeadphonesConfig, LeavingHighSensitivityAsksFirstEverythingElseWritesAtOnce)
{
    OutputsConsole console;
    Property<bool> accessible { true };
    HeadphonesConfigVLT2 watched (console.state->headphones, accessible);
    watched.setSize (640, 500);
    auto& warning = watched.getWarningDialog();

    // High (output 1) to low: the warning, the console untouched until "OK".
    testsupport::triggerClickAndDrain (watched.getTypeButton (2, 1));
    EXPECT_TRUE (warning.isVisible());
    EXPECT_FALSE (accessible.get());
    EXPECT_EQ (warning.component->getTitle(), "This will increase the headphone output. Please turn down your headphones first.");
    EXPECT_EQ (warning.component->getNumButtons(), 1);
    EXPECT_EQ (typeOf (console, 1), 1);
    EXPECT_EQ (console.writesOf (ids::headphoneType), 0);

    testsupport::triggerClickAndDrain (warning.component->getFirstButton());
    EXPECT_FALSE (warning.isVisible());
    EXPECT_TRUE (accessible.get());
    EXPECT_EQ (typeOf (console, 1), 2);
    EXPECT_EQ (console.writesOf (ids::headphoneType), 1);
    EXPECT_EQ (selectedTypes (watched, 1), (std::vector<bool> { false, false, true }));

    // Low (output 2) to the maker's headphones: at once.
    testsupport::triggerClickAndDrain (watched.getTypeButton (0, 2));
    EXPECT_FALSE (warning.isVisible());
    EXPECT_EQ (typeOf (console, 2), 0);

    // The selected high-sensitivity button on output 3 writes the same value, without a warning.
    console.tree.sent.clear();
    testsupport::triggerClickAndDrain (watched.getTypeButton (1, 3));
    EXPECT_FALSE (warning.isVisible());
    EXPECT_EQ (typeOf (console, 3), 1);

    // Moving to high sensitivity never asks; leaving it by Escape writes nothing.
    testsupport::triggerClickAndDrain (watched.getTypeButton (1, 0));
    EXPECT_FALSE (warning.isVisible());
    EXPECT_EQ (typeOf (console, 0), 1);
    testsupport::triggerClickAndDrain (watched.getTypeButton (0, 0));
    EXPECT_TRUE (warning.isVisible());
    static_cast<juce::Component&> (warning).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    testsupport::drainMessageLoop();
    EXPECT_FALSE (warning.isVisible());
    EXPECT_TRUE (accessible.get());
    EXPECT_EQ (typeOf (console, 0), 1);
}

TEST (HeadphonesConfig, FollowsTheConsolesTypesAndColoursAndAnnouncesTypes)
{
    OutputsConsole console;
    Property<bool> accessible { true };
    HeadphonesConfigVLT2 page (console.state->headphones, accessible);
    page.setSize (640, 500);

    EXPECT_EQ (selectedTypes (page, 0), (std::vector<bool> { true, false, false }));
    EXPECT_EQ (selectedTypes (page, 2), (std::vector<bool> { false, false, true }));
    EXPECT_EQ (page.getNumberLabel (1).findColour (juce::Label::textColourId), juce::Colour (0xff59dd20u));
    // The sensitivity pictures are black at 0.8 while selected, dark grey otherwise.
    EXPECT_EQ (page.getTypeButton (1, 1).topColour, getColour (113));
    EXPECT_EQ (page.getTypeButton (1, 0).topColour, getColour (120));

    AnnouncementLog log;
    console.consoleSets (console.headphone (0), ids::headphoneType, 2);   // not showing: no announcement
    EXPECT_TRUE (log.texts.isEmpty());
    EXPECT_EQ (selectedTypes (page, 0), (std::vector<bool> { false, false, true }));

    OnScreen screen (page);
    ASSERT_TRUE (page.isShowing());

    struct Case
    {
        int value;
        std::vector<bool> selected;
        const char* announced;
    };

    for (const auto& [value, selected, announced] : { Case { 0, { true, false, false }, "Headphones channel 2 ZORV K V H 100  selected" },
                                                      Case { 1, { false, true, false }, "Headphones channel 2 high sensitivity  selected" },
                                                      Case { 7, { false, false, false }, "Headphones channel 2 selected" },
                                                      Case { -1, { false, false, false }, "Headphones channel 2 selected" } })
    {
        log.texts.clear();
        console.consoleSets (console.headphone (1), ids::headphoneType, value);
        EXPECT_EQ (selectedTypes (page, 1), selected) << value;
        EXPECT_EQ (log.texts, juce::StringArray (announced)) << value;
    }

    // Following the console never writes back.
    console.consoleSets (console.headphone (3), ids::headphoneColour, "ff0047ff");
    EXPECT_EQ (page.getNumberLabel (3).findColour (juce::Label::textColourId), juce::Colour (0xff0047ffu));
    EXPECT_TRUE (console.tree.sent.empty());
}

TEST (HeadphonesConfig, TheColourStripWritesThePickedOutputsColour)
{
    OutputsConsole console;
    Property<bool> accessible { true };
    HeadphonesConfigVLT2 page (console.state->headphones, accessible);
    page.setSize (640, 500);
    auto& popup = page.getColourPopup();
    auto& slider = popup.picker.slider;

    // The slider's value to a palette index.
    for (auto [value, index] : { std::pair { -3.0, 0 }, std::pair { 0.0, 0 }, std::pair { 0.99, 0 }, std::pair { 4.5, 4 },
                                 std::pair { 15.9, 15 }, std::pair { 16.0, 15 } })
        EXPECT_EQ (HeadphoneColorPicker::colourIndexOf (value), index) << value;

    // Output 3's picker opens the strip under its row, on its colour.
    testsupport::triggerClickAndDrain (page.getPickerButton (2));
    EXPECT_EQ (page.pickerOutput.get(), 2);
    EXPECT_TRUE (popup.isVisible());
    EXPECT_EQ (popup.getBounds(), juce::Rectangle<int> (0, 295 + 89 - 22, 640, 35));
    testsupport::drainMessageLoop();
    EXPECT_DOUBLE_EQ (slider.getValue(), 2.5);
    EXPECT_EQ (console.writesOf (ids::headphoneColour), 0);

    // Sliding writes that output's colour once; the top end is the last colour.
    slider.setValue (16.0, juce::sendNotificationSync);
    testsupport::drainMessageLoop();
    EXPECT_EQ (colourOf (console, 2), juce::Colour (0xffff00e5u));
    EXPECT_EQ (console.writesOf (ids::headphoneColour), 1);
    EXPECT_EQ (colourOf (console, 1), juce::Colour (0xff59dd20u));

    // A colour outside the palette arriving for the edited output moves the strip to the first
    // colour, which is then written back (kept as the console's rule).
    console.consoleSets (console.headphone (2), ids::headphoneColour, "ff123456");
    testsupport::drainMessageLoop();
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.5);
    EXPECT_EQ (colourOf (console, 2), juce::Colour (0xffd43580u));

    // A press outside the strip, or a type button, closes it.
    testsupport::click (page, { 600, 40 });
    EXPECT_FALSE (popup.isVisible());
    testsupport::triggerClickAndDrain (page.getPickerButton (0));
    EXPECT_TRUE (popup.isVisible());
    testsupport::triggerClickAndDrain (page.getTypeButton (1, 0));
    EXPECT_FALSE (popup.isVisible());
}

TEST (HeadphonesConfig, LaysOutFourOrTwoRowsAndHidesButtonsUnderTheWarning)
{
    OutputsConsole console;
    Property<bool> accessible { true };
    HeadphonesConfigVLT2 main (console.state->headphones, accessible);
    main.setSize (640, 500);

    const int rowTops[] { 77, 186, 295, 404 };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (main.getPickerButton (i).getBounds(), juce::Rectangle<int> (23, rowTops[i], 46, 89)) << i;
        EXPECT_EQ (main.getNumberLabel (i).getBounds(), juce::Rectangle<int> (69, rowTops[i], 46, 89));
        EXPECT_EQ (main.getNumberLabel (i).getText(), juce::String (i + 1));
        EXPECT_EQ (main.getTypeButton (2, i).getBounds(), juce::Rectangle<int> (444, rowTops[i], 130, 89));
    }
    EXPECT_EQ (main.getTitleArea (0), juce::Rectangle<int> (148, 0, 110, 77));
    EXPECT_EQ (main.getTitleArea (1), juce::Rectangle<int> (301, 0, 110, 77));
    EXPECT_EQ (main.getTypeButton (1, 0).getX(), 291);
    EXPECT_EQ (main.getPickerButton (0).getDescription(), "Headphones channel 1 color picker");
    EXPECT_EQ (main.getTypeButton (0, 3).getDescription(), "Headphones channel 4 ZORV K V H 100");

    HeadphonesConfigBrisa compact (console.state->headphones, accessible);
    compact.setSize (351, 417);
    EXPECT_EQ (compact.getNumOutputs(), 2);
    EXPECT_FALSE (compact.getNumberLabel (2).isVisible());
    EXPECT_EQ (compact.getTypeButton (0, 1).getBounds(), juce::Rectangle<int> (138, 186, 130, 89));
    // The narrow page gives what is left to the later columns.
    EXPECT_EQ (compact.getTypeButton (1, 1).getBounds(), juce::Rectangle<int> (291, 186, 60, 89));
    EXPECT_EQ (compact.getTypeButton (2, 1).getWidth(), 0);

    // The compact page ignores outputs 3 and 4.
    console.consoleSets (console.headphone (3), ids::headphoneType, 0);
    EXPECT_EQ (compact.getNumOutputs(), 2);

    // While the warning shows, no type or picker button is reachable by assistive technology.
    testsupport::triggerClickAndDrain (main.getTypeButton (0, 1));
    EXPECT_FALSE (main.getTypeButton (2, 3).isAccessible());
    EXPECT_FALSE (compact.getPickerButton (0).isAccessible());
    testsupport::triggerClickAndDrain (main.getWarningDialog().component->getFirstButton());
    EXPECT_TRUE (main.getTypeButton (2, 3).isAccessible());

    testsupport::renderToPng (main, "settings-headphones-main.png");
    compact.setSize (500, 300);
    testsupport::triggerClickAndDrain (compact.getPickerButton (1));
    testsupport::renderToPng (compact, "settings-headphones-compact-picker.png");
}

//==============================================================================
TEST (MonitorConfig, ButtonsFlipTheConsolesSwitchesAndFollowThem)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    OutputsConsole console;
    MonitorConfig page (*console.state);
    page.setSize (351, 600);

    const juce::Identifier* ids3[] { &ids::outputMonAutoMute, &ids::outputBTAutoMute, &ids::outputMonFixed };

    EXPECT_EQ (page.getCaption (2).getText(), "Fixed Output Level");
    EXPECT_TRUE (page.getButton (0).getDescription().startsWith ("Auto-mute Output. When enabled, monitor output will be muted"));

    for (int row = 0; row < 3; ++row)
    {
        testsupport::triggerClickAndDrain (page.getButton (row));
        EXPECT_TRUE ((bool) console.output()[*ids3[row]]) << row;
        EXPECT_TRUE (page.getButton (row).isActive());
    }

    // Two presses before the console answers: each flips what the property holds then, so
    // the second undoes the first.
    page.getButton (0).onClick();
    page.getButton (0).onClick();
    testsupport::drainMessageLoop();
    EXPECT_TRUE ((bool) console.output()[ids::outputMonAutoMute]);
    EXPECT_TRUE (page.getButton (0).isActive());

    // The console's own change shows without a write, and announces only while showing.
    AnnouncementLog log;
    console.tree.sent.clear();
    console.consoleSets (console.output(), ids::outputMonFixed, false);
    EXPECT_FALSE (page.getButton (2).isActive());
    EXPECT_TRUE (log.texts.isEmpty());
    EXPECT_TRUE (console.tree.sent.empty());

    OnScreen screen (page);
    ASSERT_TRUE (page.isShowing());
    console.consoleSets (console.output(), ids::outputMonFixed, true);
    console.consoleSets (console.output(), ids::outputBTAutoMute, false);
    EXPECT_EQ (log.texts, juce::StringArray ({ "button on", "button off" }));
    EXPECT_TRUE (page.getButton (2).isActive());
    EXPECT_FALSE (page.getButton (1).isActive());
}

TEST (MonitorConfig, LaysOutThreeRowsAndNarrowsTheTexts)
{
    OutputsConsole console;
    MonitorConfig page (*console.state);

    page.setSize (351, 600);
    const int tops[] { 20, 202, 384 };
    for (int row = 0; row < 3; ++row)
    {
        EXPECT_EQ (page.getButton (row).getBounds(), juce::Rectangle<int> (144, tops[row], 63, 62)) << row;
        EXPECT_EQ (page.getCaption (row).getBounds(), juce::Rectangle<int> (0, tops[row] + 62, 351, 40));
    }
    EXPECT_EQ (page.getExplanationArea (0), juce::Rectangle<int> (50, 122, 251, 60));
    EXPECT_EQ (page.getExplanationArea (2), juce::Rectangle<int> (75, 486, 201, 60));

    page.setSize (100, 300);
    EXPECT_EQ (page.getExplanationArea (0).getWidth(), 0);
    EXPECT_EQ (page.getExplanationArea (1).getWidth(), 0);
    EXPECT_EQ (page.getExplanationArea (2).getWidth(), 0);
    EXPECT_EQ (page.getButton (0).getBounds(), juce::Rectangle<int> (19, 20, 62, 62));
    // Heights run out from the bottom: the third row gets what is left.
    EXPECT_EQ (page.getButton (2).getHeight(), 0);

    page.setSize (351, 600);
    console.consoleSets (console.output(), ids::outputMonAutoMute, true);
    testsupport::renderToPng (page, "settings-monitor.png");
}

//==============================================================================
TEST (ListenConfig, ChoosesBeforeOrAfterTheFaderAndSwapsTheDiagram)
{
    OutputsConsole console;
    ListenConfig page (*console.state);
    page.setSize (640, 500);

    EXPECT_FALSE (page.showsPrefaderDiagram());
    EXPECT_TRUE (page.afterFaderButton.isSelectedChoice());
    EXPECT_EQ (page.preFaderButton.caption.findColour (juce::Label::textColourId), getColour (64).withAlpha ((juce::uint8) 128));
    EXPECT_EQ (page.preFaderButton.getDescription(),
               "Pre-fader Listen. When solo is engaged, the host\nwill hear the channel at unity\nregardless of the fader level.");

    testsupport::triggerClickAndDrain (page.preFaderButton);
    EXPECT_TRUE ((bool) console.output()[ids::outputPrefader]);
    EXPECT_TRUE (page.showsPrefaderDiagram());
    EXPECT_TRUE (page.preFaderButton.isSelectedChoice());
    EXPECT_FALSE (page.afterFaderButton.isSelectedChoice());

    // The selected button writes the same value again; nothing changes.
    console.tree.sent.clear();
    testsupport::triggerClickAndDrain (page.preFaderButton);
    EXPECT_TRUE (page.showsPrefaderDiagram());
    EXPECT_TRUE (console.tree.sent.empty());

    AnnouncementLog log;
    OnScreen screen (page);
    ASSERT_TRUE (page.isShowing());
    console.consoleSets (console.output(), ids::outputPrefader, false);
    EXPECT_FALSE (page.showsPrefaderDiagram());
    EXPECT_TRUE (page.afterFaderButton.isSelectedChoice());
    EXPECT_EQ (log.texts, juce::StringArray ("post fader selected"));
    console.consoleSets (console.output(), ids::outputPrefader, true);
    EXPECT_EQ (log.texts, juce::StringArray ({ "post fader selected", "pre fader selected" }));
    EXPECT_TRUE (console.tree.sent.empty());
}

TEST (ListenConfig, LaysOutTheButtonsTheTileAndTheDiagram)
{
    OutputsConsole console;
    ListenConfig page (*console.state);

    page.setSize (640, 500);
    EXPECT_EQ (page.preFaderButton.getBounds(), juce::Rectangle<int> (26, 294, 252, 206));
    EXPECT_EQ (page.afterFaderButton.getBounds(), juce::Rectangle<int> (362, 294, 252, 206));
    EXPECT_EQ (page.tileArea, juce::Rectangle<int> (298, 321, 44, 44));
    EXPECT_EQ (page.diagramArea, juce::Rectangle<int> (186, 39, 268, 255));
    EXPECT_EQ (page.preFaderButton.caption.getBounds(), juce::Rectangle<int> (0, 16, 252, 38));
    EXPECT_EQ (page.preFaderButton.explanationArea, juce::Rectangle<int> (0, 69, 252, 100));

    page.setSize (100, 500);
    EXPECT_EQ (page.preFaderButton.getBounds().withY (0).withHeight (0), juce::Rectangle<int> (26, 0, 48, 0));
    EXPECT_EQ (page.afterFaderButton.getX(), 74);
    EXPECT_EQ (page.afterFaderButton.getWidth(), 0);
    EXPECT_EQ (page.tileArea.getX(), 52);
    EXPECT_EQ (page.tileArea.getWidth(), 44);

    // An odd gap makes the tile one wider.
    page.setSize (641, 500);
    EXPECT_EQ (page.tileArea.getWidth(), 45);

    page.setSize (640, 500);
    testsupport::renderToPng (page, "settings-listen-after-fader.png");
    console.consoleSets (console.output(), ids::outputPrefader, true);
    testsupport::renderToPng (page, "settings-listen-pre-fader.png");
}
