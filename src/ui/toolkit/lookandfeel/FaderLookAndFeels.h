#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

/** The linear sliders of the console pages: the streamer's channel faders, the routing
    page's mix-strip faders, the colour pickers and the brightness sliders. Each replaces the
    linear slider drawing only; the owner keeps the instance alive as long as its slider.
    Message thread only. */

/** The streamer console's channel fader: a thin track with two side markers and a flat thumb. */
class PlektraLookAndFeel : public juce::LookAndFeel_V4
{
public:
    PlektraLookAndFeel() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
};

/** A mix strip's fader with a marker (its height a proportion of the track from the bottom)
    and, when enabled, a blue span between the marker and the thumb. The fader owns both
    values and repaints when they change; this only reads them. */
class MixStripLookAndFeel : public juce::LookAndFeel_V4
{
public:
    MixStripLookAndFeel (Property<float>& markerPosition, Property<bool>& fillEnabled);

    int getSliderThumbRadius (juce::Slider&) override { return 6; }

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

private:
    Property<float>& markerPosition;
    Property<bool>& fillEnabled;
};

/** A colour chooser drawn as a row of coloured segments with a round thumb in the chosen
    colour. The slider's range is 0 to getColourCount() - 1 with interval 1. */
class ColorsSliderLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** Entries 0 to 3 are the default accent colours, 4 to 15 the default channel colours. */
    // clang-format off
    static constexpr std::array<juce::uint32, 16> sliderColourTable {
        0xffd43580, 0xff59dd20, 0xff00c0e0, 0xfffdba0e,
        0xffdd1919, 0xffff7a00, 0xffffb800, 0xffffe600,
        0xff7ecc00, 0xff00b800, 0xff00daa6, 0xff00cbf8,
        0xff0047ff, 0xff7000ff, 0xffad00ff, 0xffff00e5,
    };
    // clang-format on

    ColorsSliderLookAndFeel();

    /** 0 to 6 puts accent colour (index mod 4) before the 12 channel colours (13 in all);
        any other index (-1 for none) gives the 12 channel colours alone. */
    void setSelectedIndex (int index);

    /** The theme's current four accent colours, then its 12 channel colours. */
    void useAllThemeColours();

    /** The colour at a slider value, clamped to the list. */
    juce::Colour getColourAt (float value) const;

    /** The position of the first equal colour, or 0. */
    int getIndexOfColour (juce::Colour colour) const;

    juce::Range<double> getColourRange() const noexcept { return { 0.0, (double) colourCount }; }
    int getColourCount() const noexcept { return colourCount; }
    int getSelectedIndex() const noexcept { return selectedIndex; }
    const std::vector<juce::Colour>& getColours() const noexcept { return colours; }

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

private:
    int colourCount = 12;
    const std::array<juce::uint32, 16>* table = &sliderColourTable;
    int selectedIndex = -1;
    std::vector<juce::Colour> colours;
};

/** The brightness sliders: a grey track, a white value track and gradient thumbs. Vertical
    and three-value styles draw nothing. */
class BrightnessConfigLookAndFeel : public juce::LookAndFeel_V4
{
public:
    BrightnessConfigLookAndFeel() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
};
