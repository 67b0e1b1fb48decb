#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The round icon button of the console's settings rows: a disc whose outer band shows the
    active colour, a thin ring, a shaded inner disc and an icon on top. It does not toggle by
    itself; clicks reach the owner through the usual button callbacks. Message thread only. */
class DeviceConfigButton : public juce::Button
{
public:
    DeviceConfigButton();
    ~DeviceConfigButton() override;

    /** Takes the icon with its nominal size (the aspect it is drawn at), e.g. its viewbox. */
    void setIcon (std::unique_ptr<juce::Drawable> icon, float width, float height);

    void setActive (bool);
    void setActiveColour (juce::Colour);
    void setInactiveColour (juce::Colour);

    bool isActive() const noexcept { return active; }
    juce::Rectangle<float> getOuterDisc() const noexcept { return outerDisc; }
    juce::Rectangle<float> getRingDisc() const noexcept { return ringDisc; }
    juce::Rectangle<float> getInnerDisc() const noexcept { return innerDisc; }
    juce::Rectangle<float> getIconBox() const noexcept { return iconBox; }

    void resized() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Rectangle<float> outerDisc, ringDisc, innerDisc, iconBox;
    juce::Colour activeColour, inactiveColour;
    bool active = false;
    std::unique_ptr<juce::Drawable> icon;
    float iconWidth = 0.0f, iconHeight = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceConfigButton)
};

/** A DeviceConfigButton bound to a choice: a click sets `selected` to true, and the ring
    lights whenever it is true. Several bound to the values of one choice act as radio
    buttons; the owner deselects by setting `selected` to false. */
class DeviceConfigPropertyButton : public DeviceConfigButton
{
public:
    DeviceConfigPropertyButton();
    ~DeviceConfigPropertyButton() override;

    Property<bool> selected { false };

private:
    sigslot::scoped_connection selectedConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceConfigPropertyButton)
};
