#pragma once

#include "ui/toolkit/lookandfeel/CorvaneLookAndFeel.h"

/** Fills text buttons with a vertical two-colour gradient whose colours the page stores in
    the button's properties (CorvaneStyles::gradientTop/BottomOn/OffKey, ARGB as integers),
    the "On" pair while the button is toggled on. A button without both colours of its state
    is drawn by CorvaneLookAndFeel. Pressed text is not darkened. */
class LookAndFeelWithGradients : public CorvaneLookAndFeel
{
public:
    LookAndFeelWithGradients();
    ~LookAndFeelWithGradients() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelWithGradients)
};
