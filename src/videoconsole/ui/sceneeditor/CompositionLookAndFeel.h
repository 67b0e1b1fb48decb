#pragma once

#include "videoconsole/ui/kit/VLZephanLookAndFeel.h"

#include <memory>

/** The composition section's look: layout template menus whose rows are pictures (a 48 x 27
    icon box, a yellow tick, a white submenu arrow) and sliders with a dark track and a narrow
    white thumb. Everything else is the video look. */
class CompositionLookAndFeel : public VLZephanLookAndFeel
{
public:
    CompositionLookAndFeel();
    ~CompositionLookAndFeel() override;

    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                     float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;

    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted,
                            bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth,
                                    int& idealHeight) override;

    /** Where a menu row draws its icon: after a 17 px inset for a row with text, centred in
        the row for a picture-only row. */
    static juce::Rectangle<int> iconBoxOf (juce::Rectangle<int> area, bool hasText);

private:
    std::unique_ptr<juce::Drawable> submenuArrow;
};
