#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The console pages' gradient style for combo boxes, popup menus and linear sliders, set on
    the components that want it (never the application's default look-and-feel). Its colours
    are taken from the theme once, when it is made. Message thread only. */
class VLT2LookAndFeel : public juce::LookAndFeel_V4
{
public:
    VLT2LookAndFeel();

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

    void drawResizableFrame (juce::Graphics&, int, int, const juce::BorderSize<int>&) override {}

    /** The arrow drawn by the last drawComboBox (null before the first, or if it could not be made). */
    const juce::Drawable* getComboArrowImage() const noexcept { return comboArrowImage.get(); }

private:
    std::unique_ptr<juce::Drawable> comboArrowImage;
    juce::Colour comboTopColour, comboBottomColour;
    juce::Colour menuTopColour, menuBottomColour;
};
