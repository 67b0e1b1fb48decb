// The SARN page's gain-mode list: its rows by routing, the selected mark, and a click that
// reports the mode and closes the call-out box lending the list.

#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"

#include "wireless/WSarnSettings.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace
{
    using GainMode = WirelessDeviceTypes::OutputGainMode;
    using Routing = WirelessDeviceTypes::RoutingType;

    std::vector<int> selectedModes (const WSarnSettings::GainModePopover& popover)
    {
        std::vector<int> modes;

        for (auto& row : popover.getRows())
            if (row->selected.get())
                modes.push_back (row->mode);

        return modes;
    }
}

TEST (WSarnGainModePopover, TheFirstAndLastTimeCodeRoutingsOfferOnlyManualAndPreset)
{
    struct Case
    {
        int routing, rows, height;
    };

    WSarnSettings::GainModePopover popover;

    for (auto c : { Case { 3, 2, 78 }, Case { 7, 2, 78 }, Case { 0, 4, 156 }, Case { 4, 4, 156 }, Case { 8, 4, 156 } })
    {
        SCOPED_TRACE (c.routing);
        popover.routing.set (Routing (c.routing));
        popover.rebuild();
        ASSERT_EQ ((int) popover.getRows().size(), c.rows);
        EXPECT_EQ (popover.getHeight(), c.height);
        EXPECT_EQ (popover.getWidth(), 126);
        EXPECT_EQ (popover.getChildren().size(), c.rows);

        for (int n = 0; n < c.rows; ++n)
        {
            EXPECT_EQ (popover.getRows()[(size_t) n]->mode, n + 1);
            EXPECT_EQ (popover.getRows()[(size_t) n]->getBounds(), juce::Rectangle<int> (0, 39 * n, 126, 38));
        }
    }

    EXPECT_EQ (WSarnSettings::GainModePopover::modeText (1), "Manual");
    EXPECT_EQ (WSarnSettings::GainModePopover::modeText (4), "Headset");
    EXPECT_EQ (WSarnSettings::GainModePopover::modeText (5), "");
    EXPECT_EQ (WSarnSettings::GainModePopover::modeIcon (0), nullptr);
    testsupport::renderToPng (popover, "sarn-gain-mode-popover-four.png", 2.0f);

    popover.routing.set (Routing (3));
    popover.rebuild();
    testsupport::renderToPng (popover, "sarn-gain-mode-popover-two.png", 2.0f);
}

TEST (WSarnGainModePopover, OnlyTheCurrentModeIsMarked)
{
    WSarnSettings::GainModePopover popover;
    popover.gainMode.set (GainMode (3));
    popover.rebuild();
    EXPECT_EQ (selectedModes (popover), std::vector<int> { 3 });

    popover.gainMode.set (GainMode (1));
    EXPECT_EQ (selectedModes (popover), std::vector<int> { 1 });

    // A mode outside the list marks nothing.
    for (int m : { 0, 5, 9 })
    {
        popover.gainMode.set (GainMode (m));
        EXPECT_TRUE (selectedModes (popover).empty()) << m;
    }

    // Mode 4 is not offered on routing 7.
    popover.gainMode.set (GainMode (4));
    popover.routing.set (Routing (7));
    popover.rebuild();
    EXPECT_TRUE (selectedModes (popover).empty());
}

TEST (WSarnGainModePopover, AClickReportsTheModeEvenWhenSelectedAndClosesTheBoxLendingTheList)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    WSarnSettings::GainModePopover popover;
    popover.gainMode.set (GainMode (2));
    popover.rebuild();

    std::vector<int> chosen;
    sigslot::scoped_connection watch = popover.modeChosen.connect ([&] (GainMode m) { chosen.push_back ((int) m); });

    // Outside a box a click still reports.
    auto& second = *popover.getRows()[1];
    testsupport::click (second, second.getLocalBounds().getCentre());
    EXPECT_EQ (chosen, std::vector<int> { 2 });

    // Lent to a box through a plain holder: the box closes, the list stays with its owner.
    auto holder = std::make_unique<juce::Component>();
    holder->setSize (popover.getWidth(), popover.getHeight());
    holder->addAndMakeVisible (popover);
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (holder), { 100, 100, 10, 10 }, nullptr);
    juce::Component::SafePointer<juce::CallOutBox> open (&box);

    auto& fourth = *popover.getRows()[3];
    testsupport::click (fourth, fourth.getLocalBounds().getCentre());
    EXPECT_EQ (chosen, (std::vector<int> { 2, 4 }));
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return open == nullptr; }));
    EXPECT_EQ (popover.getParentComponent(), nullptr);
    EXPECT_EQ (popover.getRows().size(), 4u);

    // A blocked signal reports nothing.
    popover.modeChosen.block();
    testsupport::click (fourth, fourth.getLocalBounds().getCentre());
    EXPECT_EQ (chosen.size(), 2u);
}
