#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The side of the square close and minimise buttons, in pixels. */
inline constexpr int titleBarButtonSize = 26;

/** The rounded close button of the main window's title bar, also worn by the windows that
    open over it. */
class CloseButton : public juce::Button
{
public:
    CloseButton();
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};

/** The rounded minimise button of the main window's title bar. */
class MinimiseButton : public juce::Button
{
public:
    MinimiseButton();
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
