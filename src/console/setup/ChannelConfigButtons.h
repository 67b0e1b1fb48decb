#pragma once

#include "core/Property_Base.h"
#include "model/ConsoleTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class OnOffButton;

/** Sets up a label that only shows text over its owner: the regular application font at the
    point height, the colour, centred, not editable, letting clicks through to its owner and
    hidden from screen readers (the owner carries the description). */
void setUpPassiveLabel (juce::Label& label, float pointHeight, juce::Colour colour);

/** A labelled on/off switch of the channel configuration whose on-colour follows the colour
    of the channel's source. A press toggles `state`; the owner binds `state` to what the
    switch controls. */
class ConfigToggleBase : public juce::Component
{
public:
    explicit ConfigToggleBase (sigslot::signal_st<juce::Colour>& colourSignal);
    ~ConfigToggleBase() override;

    void setOnColour (juce::Colour colour);
    void setSwitchDescription (const juce::String& text);

    juce::Rectangle<int> getTextArea() const noexcept { return textArea; }

    Property<bool> state { false };
    std::unique_ptr<OnOffButton> switchButton;

    void resized() override;

protected:
    juce::Rectangle<int> textArea;

private:
    juce::Colour onColour;
    sigslot::scoped_connection colourConnection;

    JUCE_DECLARE_NON_COPYABLE (ConfigToggleBase)
};

/** The microphone blocks' toggle (phantom power, phase) with its text left of the switch. */
class MicConfigToggle : public ConfigToggleBase
{
public:
    MicConfigToggle (sigslot::signal_st<juce::Colour>& colourSignal, const juce::String& text);

    juce::Label label;

    void resized() override;
};

/** The switch with an instrument plug that moves an input between the instrument type (1)
    and the condenser type (3). It shows and sets the current input's microphone type (an
    InputComboType number, as the property engine holds it). */
class InstToggle : public juce::Component
{
public:
    explicit InstToggle (Property<int>& micType);
    ~InstToggle() override;

    static constexpr juce::uint32 instrumentColour = 0xff00cbf8;
    static constexpr juce::uint32 otherColour = 0xffd43580;

    juce::Colour getOnColour() const noexcept { return onColour; }
    juce::Rectangle<int> getTextArea() const noexcept { return textArea; }

    Property<bool> state { false };
    std::unique_ptr<OnOffButton> switchButton;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void followMicType (int type);

    Property<int>& micType;
    std::unique_ptr<juce::Drawable> icon;
    juce::Rectangle<int> textArea;
    juce::Colour onColour;
    sigslot::scoped_connection micTypeConnection;

    JUCE_DECLARE_NON_COPYABLE (InstToggle)
};

/** The text buttons of the source blocks: a rounded vertical gradient, darker under the
    pointer, with a centred label. The owners decide what a press does. */
class ConfigTextButton : public juce::Button
{
public:
    /** The button's look: the colours of its gradient for a base colour. */
    enum class Shade
    {
        darkOnHover,     // top c, c x 5/7 under the pointer; bottom top x 5/7
        slightOnHover,   // top c, c x 10/11 under the pointer; bottom top x 5/7
        lightened        // top lighten (c, 5/7), lighten (c, 5/6) under the pointer; bottom top x 5/6
    };

    ConfigTextButton (Shade shade, float pointHeight);
    ~ConfigTextButton() override;

    /** The label's text and the button's accessibility description. */
    void setText (const juce::String& newText);

    /** The top and bottom colours of the gradient as painted now. */
    std::pair<juce::Colour, juce::Colour> getGradientColours (bool highlighted) const;

    juce::Label label;

    void resized() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

protected:
    juce::Colour baseColour;

private:
    const Shade shade;

    JUCE_DECLARE_NON_COPYABLE (ConfigTextButton)
};

class OutputRoutButton : public ConfigTextButton
{
public:
    OutputRoutButton();
};

class ConfigurePadsButton : public ConfigTextButton
{
public:
    ConfigurePadsButton();
};

class PairDeviceButton : public ConfigTextButton
{
public:
    PairDeviceButton();
};

class GainAssistAndPadButton : public ConfigTextButton
{
public:
    GainAssistAndPadButton();

    /** Active: fill colour 113 and label colour 65; otherwise 112 and 64. */
    void setActive (bool active);

    juce::Colour getFillColour() const noexcept { return baseColour; }
};
