#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Small buttons with a fixed look that pages build by hand rather than through a
    look-and-feel. Each paints itself completely; none reacts to the mouse-over state.
    Message thread only. */

//==============================================================================
/** A text button: a rounded plate with a vertical two-colour gradient and centred rich
    text; pressed, a dark veil covers plate and text. */
class BasicVLButton : public juce::Button
{
public:
    /** The text at 16 points, regular, in theme colour 64. */
    BasicVLButton (const juce::String& text, juce::Colour topColour, juce::Colour bottomColour);

    BasicVLButton (const juce::String& text, float pointHeight, bool bold, juce::Colour textColour,
                   juce::Colour topColour, juce::Colour bottomColour);

    ~BasicVLButton() override;

    /** Replaces the text; always in the regular weight. */
    void setText (const juce::String& text, float pointHeight, juce::Colour textColour);
    void setTextColour (juce::Colour);
    void setGradientColours (juce::Colour top, juce::Colour bottom);

    const juce::AttributedString& getAttributedText() const noexcept { return text; }
    juce::Colour getTopColour() const noexcept { return topColour; }
    juce::Colour getBottomColour() const noexcept { return bottomColour; }
    float getCornerSize() const noexcept { return cornerSize; }

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

protected:
    /** The gradient plate alone. */
    void paintPlate (juce::Graphics&);

private:
    juce::Colour topColour, bottomColour;
    float cornerSize = 8.0f;
    juce::AttributedString text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BasicVLButton)
};

//==============================================================================
/** The gradient plate of BasicVLButton with a centred icon instead of text; the icon fades
    while pressed. */
class DrawableVLButton : public BasicVLButton
{
public:
    DrawableVLButton (std::unique_ptr<juce::Drawable> icon, juce::Colour topColour, juce::Colour bottomColour);
    ~DrawableVLButton() override;

    /** The square the icon is drawn into. */
    juce::Rectangle<float> getIconArea() const;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    std::unique_ptr<juce::Drawable> icon;
    float iconProportion = 0.5f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrawableVLButton)
};

//==============================================================================
/** A text button whose two gradient colours are observable: setting either repaints it.
    Equal colours give a flat plate. */
class TextButtonWithGradient : public juce::TextButton
{
public:
    /** The name is also the text. */
    explicit TextButtonWithGradient (const juce::String& name);
    ~TextButtonWithGradient() override;

    Property<juce::Colour> topColour;
    Property<juce::Colour> bottomColour;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextButtonWithGradient)
};

//==============================================================================
/** Shows a bound boolean as a coloured "ON" plate or a grey "OFF" plate. Clicking does not
    change the value: the owner listens to the click, sets the value, and the button follows.
    The bound value must outlive the button. */
class OnOffButton : public juce::Button
{
public:
    explicit OnOffButton (Property<bool>& onState);
    ~OnOffButton() override;

    /** The on fill becomes a theme gradient list, over the button's size now. */
    void setOnGradient (int gradientId);

    /** The on fill becomes the colour shading to its darkening, over the button's height now. */
    void setOnColour (juce::Colour);

    const juce::ColourGradient& getOnGradient() const noexcept { return onGradient; }
    const juce::Label& getLabel() const noexcept { return label; }
    bool usesYellowText() const noexcept { return usesYellow; }

    void resized() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void updateText (bool on);

    Property<bool>& onState;
    float cornerSize = 4.6f;
    float textPointHeight = 16.0f;
    bool usesYellow = false;
    int gradientId = 6;
    juce::ColourGradient onGradient;
    juce::Label label;
    sigslot::scoped_connection onStateConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnOffButton)
};

//==============================================================================
/** A square button with a plus or minus icon on a plate that darkens while pressed. */
class PlusMinusButton : public juce::Button
{
public:
    enum Kind
    {
        plus = 0,
        minus = 1
    };

    /** 0 plus icon, 1 minus icon, anything else no icon. */
    explicit PlusMinusButton (int kind);
    ~PlusMinusButton() override;

    /** The icon keeps half this fraction of the shorter side free on every side. */
    void setIconInsetFactor (float);
    void setCornerSize (float);
    void setPlateColour (juce::Colour);

    bool hasIcon() const noexcept { return icon != nullptr; }
    juce::Rectangle<float> getIconArea() const noexcept { return iconArea; }
    float getCornerSize() const noexcept { return cornerSize; }
    juce::Colour getPlateColour() const noexcept { return plateColour; }

    void resized() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    std::unique_ptr<juce::Drawable> icon;
    float iconInsetFactor = 0.0f;
    float cornerSize = 0.0f;
    juce::Colour plateColour;
    juce::Rectangle<float> iconArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlusMinusButton)
};

//==============================================================================
/** A rounded plate with a chevron pointing left. */
class BackArrowButton : public juce::Button
{
public:
    BackArrowButton();
    ~BackArrowButton() override;

    /** The chevron's outline for a button of that height. */
    static juce::Path createChevron (float height);

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BackArrowButton)
};

//==============================================================================
/** A rounded plate with a small cross; faded while pressed or disabled (itself or through
    a parent). */
class CloseWindowButton : public juce::Button
{
public:
    CloseWindowButton();
    ~CloseWindowButton() override;

    /** The plate colour in the button's current state. */
    juce::Colour getPlateColour (bool isDown) const;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CloseWindowButton)
};
