#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A round window button of the video windows' title bar: its icon fills the button, drawn
    at 70 % opacity while pressed. Owners attach the action to onClick. Message thread. */
class VLZWindowButton : public juce::Button
{
public:
    ~VLZWindowButton() override;

    /** The opacity the icon is drawn at in that state. */
    static float iconOpacity (bool down) noexcept { return down ? 0.7f : 1.0f; }

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

protected:
    explicit VLZWindowButton (const char* iconResource);

private:
    std::unique_ptr<juce::Drawable> icon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VLZWindowButton)
};

/** The red close circle with its cross. */
class VLZCloseButton : public VLZWindowButton
{
public:
    VLZCloseButton();
};

/** The yellow minimise circle with its bar. */
class VLZMinimiseButton : public VLZWindowButton
{
public:
    VLZMinimiseButton();
};
