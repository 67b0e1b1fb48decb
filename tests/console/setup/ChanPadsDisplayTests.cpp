// The channel dialog's pads display on a mirrored console tree: which pads a bank shows, how
// each slot looks, what redraws it, its layout, and its way out to the pad editor.

#include "console/setup/ChanPadsDisplay.h"
#include "console/setup/ChannelConfigButtons.h"
#include "engine/CorvaneEngine.h"
#include "model/ConsoleIds.h"
#include "peers/ConsoleTreeShape.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"
#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <gtest/gtest.h>

namespace
{
    namespace ids = ConsoleIds;

    /** 24 pads numbered 0 to 23, named "Pad_<n>", of type n mod 6, coloured n mod 13; pad 20
        is missing; the console's bank 2. */
    juce::ValueTree makeTree()
    {
        auto shape = peers::ConsoleTreeShape::small();
        shape.pads = 24;
        auto tree = peers::buildConsoleTree (shape);
        auto pads = tree.getChildWithName (ids::SOUNDPADS);

        for (int i = pads.getNumChildren(); --i >= 0;)
        {
            auto pad = pads.getChild (i);
            const auto n = (int) pad[ids::padIdx];

            if (n == 20)
            {
                pads.removeChild (i, nullptr);
                continue;
            }

            pad.setProperty (ids::padName, "Pad_" + juce::String (n), nullptr);
            pad.setProperty (ids::padType, n % 6, nullptr);
            pad.setProperty (ids::padColourIndex, n % 13, nullptr);
        }

        tree.getChildWithName (ids::GUI).setProperty (ids::selectedBank, 2, nullptr);
        return tree;
    }

    struct PadsDisplayTest : public ::testing::Test
    {
        PadsDisplayTest()
        {
            console.receiveFullState();
            testsupport::drainMessageLoop();
        }

        juce::ValueTree padNode (int n)
        {
            for (auto pad : console.deviceNode (ids::SOUNDPADS))
                if ((int) pad[ids::padIdx] == n)
                    return pad;

            return {};
        }

        void consoleSets (juce::ValueTree node, const juce::Identifier& property, const juce::var& value)
        {
            node.setProperty (property, value, nullptr);
            testsupport::drainMessageLoop();
        }

        peers::SimulatedConsoleTree console { makeTree() };
        VlSyncTypes::SoundPads pads { &console };
        SyncProperty<int> selectedBank { &console, { ids::GUI }, ids::selectedBank, 0 };
        sigslot::signal_st<bool> channelConfigShowSignal;
        Property<VLT2UIMode> uiMode { (VLT2UIMode) 1 };
    };
}

TEST_F (PadsDisplayTest, ABankShowsItsPadsWithTheirNamesAndGapsAsEmptySlots)
{
    ChanPadsDisplayVLT2 main (pads, selectedBank, channelConfigShowSignal, uiMode);
    ChanPadsDisplayBrisa compact (pads, selectedBank, channelConfigShowSignal, uiMode);
    main.setSize (344, 317);
    compact.setSize (344, 317);

    // Bank 2: pads 16 to 23 on the main console, 12 to 17 on the compact one.
    for (int s = 0; s < 8; ++s)
    {
        const auto n = 16 + s;
        EXPECT_EQ (main.getLabel (s).getText(), n == 20 ? juce::String() : "Pad " + juce::String (n)) << s;
        // Type 0 (empty) has no icon; the missing pad neither.
        EXPECT_EQ (main.getIcon (s) != nullptr, n != 20 && n % 6 != 0) << s;
    }

    for (int s = 0; s < 6; ++s)
        EXPECT_EQ (compact.getLabel (s).getText(), "Pad " + juce::String (12 + s)) << s;

    // The missing pad's slot is nearer the theme colour than a present pad's.
    const auto base = getColour (72);
    EXPECT_EQ (main.getSlotColour (0), lightenedColour (base));
    EXPECT_EQ (main.getSlotColour (4), lightenedColour (base, 0.9090909f));

    // Labels of the left half lean towards the pads, those of the right half too.
    EXPECT_EQ (main.getLabel (3).getJustificationType(), juce::Justification::centredRight);
    EXPECT_EQ (main.getLabel (4).getJustificationType(), juce::Justification::centredLeft);
    EXPECT_EQ (compact.getLabel (2).getJustificationType(), juce::Justification::centredRight);
    EXPECT_EQ (compact.getLabel (3).getJustificationType(), juce::Justification::centredLeft);

    // The compact console's last two labels stay empty and unplaced.
    EXPECT_TRUE (compact.getLabel (6).getText().isEmpty());
    EXPECT_TRUE (compact.getLabel (7).getBounds().isEmpty());

    testsupport::renderToPng (main, "channel-pads-display-main.png");
    testsupport::renderToPng (compact, "channel-pads-display-compact.png");
}

TEST_F (PadsDisplayTest, RedrawsOnTheConsolesChangesAndIgnoresANegativeBank)
{
    ChanPadsDisplayVLT2 display (pads, selectedBank, channelConfigShowSignal, uiMode);
    display.setSize (344, 317);

    consoleSets (padNode (17), ids::padName, "Intro_Music_Loud");
    EXPECT_EQ (display.getLabel (1).getText(), "Intro Music Loud");

    // A type change redraws the icon: a MIDI pad's is wider than high.
    consoleSets (padNode (17), ids::padType, 4);
    ASSERT_NE (display.getIcon (1), nullptr);
    EXPECT_GT (display.getIconBounds (1).getWidth(), display.getIconBounds (1).getHeight());
    consoleSets (padNode (17), ids::padType, 0);
    EXPECT_EQ (display.getIcon (1), nullptr);

    consoleSets (console.deviceNode (ids::GUI), ids::selectedBank, 0);
    EXPECT_EQ (display.getLabel (3).getText(), "Pad 3");

    // A pad added while shown is followed from then on.
    auto added = padNode (0).createCopy();
    added.setProperty (ids::padIdx, 20, nullptr);
    console.deviceNode (ids::SOUNDPADS).appendChild (added, nullptr);
    testsupport::drainMessageLoop();
    consoleSets (console.deviceNode (ids::GUI), ids::selectedBank, 2);
    consoleSets (padNode (20), ids::padName, "Late_Pad");
    EXPECT_EQ (display.getLabel (4).getText(), "Late Pad");

    consoleSets (console.deviceNode (ids::GUI), ids::selectedBank, -1);

    for (int s = 0; s < 8; ++s)
        EXPECT_TRUE (display.getLabel (s).getText().isEmpty()) << s;
}

TEST_F (PadsDisplayTest, LaysOutTwoColumnsOfSlotsAndTheConfigureButton)
{
    ChanPadsDisplayVLT2 display (pads, selectedBank, channelConfigShowSignal, uiMode);
    display.setSize (344, 317);

    // Pad area 317 - 6 - 39 - 11 - 10 = 251 high from y 10; columns 114, 114, 116.
    EXPECT_EQ (display.getConfigureButton().getBounds(), juce::Rectangle<int> (57, 272, 229, 38));
    EXPECT_EQ (display.getSlotBounds (0), juce::Rectangle<int> (114, 10, 54, 59));
    EXPECT_EQ (display.getSlotBounds (1), juce::Rectangle<int> (114, 74, 54, 59));
    EXPECT_EQ (display.getSlotBounds (4), juce::Rectangle<int> (174, 10, 54, 59));
    EXPECT_EQ (display.getLabel (0).getBounds(), juce::Rectangle<int> (0, 10, 114, 62));
    EXPECT_EQ (display.getLabel (5).getBounds(), juce::Rectangle<int> (228, 72, 116, 62));
    // A square of 0.335 x 59 = 19 in the middle of its slot.
    EXPECT_EQ (display.getIconBounds (1), juce::Rectangle<int> (19, 19).withCentre (display.getSlotBounds (1).getCentre()));
}

TEST_F (PadsDisplayTest, TheConfigureButtonClosesTheDialogAndOpensThePadEditor)
{
    ChanPadsDisplayVLT2 display (pads, selectedBank, channelConfigShowSignal, uiMode);
    std::vector<bool> shows;
    sigslot::scoped_connection c = channelConfigShowSignal.connect ([&] (bool shown) { shows.push_back (shown); });

    display.getConfigureButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (shows, std::vector<bool> { false });
    EXPECT_EQ ((int) uiMode.get(), 3);
}
