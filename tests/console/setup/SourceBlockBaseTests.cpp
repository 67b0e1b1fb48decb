#include "console/setup/SourceBlockBase.h"
#include "support/MouseEvents.h"
#include "ui/toolkit/widgets/InputGainSetup.h"

#include <gtest/gtest.h>

namespace
{
    /** A block whose input's gain runs from -24 to 0. */
    struct StepBlock : public SourceBlockBase
    {
        StepBlock()
        {
            addAndMakeVisible (*gainSetup);
            connectGainButtons();
        }

        void refreshGain() override { setGainDisplay (gain.get(), -24, 0); }
        void stepGain (int delta) override { stepClamped (gain, delta, -24, 0); }

        Property<int> gain { -2 };
    };
}

TEST (SourceBlockBase, TheBandsAreButtonRowGapGainAndTheRestOnTop)
{
    StepBlock block;

    struct Case
    {
        int height;
        juce::Rectangle<int> buttons, gain, top;
    };

    const std::vector<Case> cases {
        { 400, { 0, 355, 300, 39 }, { 0, 244, 300, 100 }, { 0, 0, 300, 244 } },
        { 100, { 0, 55, 300, 39 }, { 0, 0, 300, 44 }, { 0, 0, 300, 0 } },
        { 30, { 0, 0, 300, 24 }, { 0, 0, 300, 0 }, { 0, 0, 300, 0 } },
    };

    for (auto& c : cases)
    {
        block.setSize (300, c.height);
        EXPECT_EQ (block.getButtonRow(), c.buttons) << c.height;
        EXPECT_EQ (block.getGainArea(), c.gain) << c.height;
        EXPECT_EQ (block.getTopArea(), c.top) << c.height;
    }
}

TEST (SourceBlockBase, GainButtonsStepTheModelWithinItsRangeAndZeroIsAlwaysRedrawn)
{
    StepBlock block;
    std::vector<int> changes;
    sigslot::scoped_connection watch = block.gain.changed.connect ([&] (int v) { changes.push_back (v); });

    block.gainSetup->increaseRequested();
    block.gainSetup->increaseRequested();
    block.gainSetup->increaseRequested();   // at the top: nothing
    EXPECT_EQ (changes, (std::vector<int> { -1, 0 }));
    EXPECT_EQ (block.gainSetup->gain.get(), 0) << "the display follows the model, not the button";

    block.gain.set (-24);
    changes.clear();
    block.gainSetup->decreaseRequested();
    EXPECT_TRUE (changes.empty());

    // Showing 0 twice redraws twice; another equal value does not.
    int redraws = 0;
    sigslot::scoped_connection shown = block.gainSetup->gain.changed.connect ([&] (int) { ++redraws; });
    block.setGainDisplay (0, -24, 0);
    block.setGainDisplay (0, -24, 0);
    EXPECT_EQ (redraws, 2);
    block.setGainDisplay (-5, -24, 0);
    block.setGainDisplay (-5, -24, 0);
    EXPECT_EQ (redraws, 3);
}
