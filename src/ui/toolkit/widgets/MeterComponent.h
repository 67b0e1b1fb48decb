#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

/** A one- or two-channel level meter: each bar lit from its low end up to the level with a
    green-yellow-red gradient, and a thin peak line at a second level.

    It does no metering of its own (no averaging, decay or hold): the owner feeds it linear
    levels as often as it likes. An update that moves neither bar by a whole pixel stores and
    repaints nothing; otherwise only the bar that moved is repainted. The gradient and the
    background are drawn into images on layout and colour changes only, so painting is a few
    image blits. Message thread only. */
class MeterComponent : public juce::Component,
                       private juce::Timer
{
public:
    struct GradientStop
    {
        float position = 0.0f;   // proportion of the scale from its low end
        juce::Colour colour;

        bool operator== (const GradientStop& other) const noexcept
        {
            return position == other.position && colour == other.colour;
        }
    };

    struct ColoursInfo
    {
        juce::Colour background { 0x00000000u };
        juce::Colour track { 0xff282828u };
        juce::Colour low { 0xff24ff00u };
        juce::Colour high { 0xffff0000u };
        std::vector<GradientStop> stops { { 0.69f, juce::Colour (0xff24ff00u) },
                                          { 0.76f, juce::Colour (0xffffe600u) },
                                          { 0.9f, juce::Colour (0xffffe600u) } };

        bool operator== (const ColoursInfo& other) const noexcept
        {
            return background == other.background && track == other.track && low == other.low
                && high == other.high && stops == other.stops;
        }
    };

    enum Orientation
    {
        vertical = 0,
        horizontal = 1
    };

    /** 1: bars grow to the right; anything else: bars grow upwards. */
    explicit MeterComponent (int orientation);
    ~MeterComponent() override;

    Property<bool> isStereo { false };
    Property<int> barGap { 5 };
    Property<int> peakLineThickness { 2 };
    Property<bool> isInverted { false };
    Property<std::pair<float, float>> rangeDb { { -60.0f, 0.0f } };
    Property<ColoursInfo> colours;
    Property<bool> monoShowsLouderChannel { false };

    /** Linear levels (1.0 is full scale) of the first and second channel. */
    void setLevels (std::pair<float, float> linearLevels);

    /** Linear peak levels; they place the peak lines. */
    void setNormalisedLevels (std::pair<float, float> linearPeaks);

    /** Decibels of a linear value: -100 below 10^-5. */
    static float toDecibels (float linear) noexcept;

    /** The lit part of a bar for a proportion of the scale. */
    juce::Rectangle<int> getLevelRectangle (juce::Rectangle<int> bar, float proportion) const;

    /** The peak line of a bar for a peak position. */
    juce::Rectangle<int> getPeakRectangle (juce::Rectangle<int> bar, float peak) const;

    juce::Rectangle<int> getBar (int channel) const noexcept { return bars[(size_t) channel]; }
    float getLevel (int channel) const noexcept { return levels[(size_t) channel]; }
    float getPeakLevel (int channel) const noexcept { return peakLevels[(size_t) channel]; }
    int getChannelCount() const noexcept { return channelCount; }
    const juce::Image* getBackgroundImage() const noexcept { return backgroundImage.get(); }
    const juce::Image* getBarImage() const noexcept { return barImage.get(); }

    /** The self-animating demonstration: random bursts that decay, for looking at the meter
        without a source. Pages never run it. */
    void startTestAnimation (int intervalMs) { startTimer (intervalMs); }
    void stopTestAnimation() { stopTimer(); }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void timerCallback() override;
    void updateColours();
    void rebuildImages();
    float toProportion (float linear, bool offsetByMaximum, bool limitBelow) const;
    void applyUpdate (std::array<float, 2>& stored, float first, float second);

    std::unique_ptr<juce::Image> backgroundImage, barImage;
    std::array<juce::Rectangle<int>, 2> bars;
    std::array<float, 2> levels {};
    std::array<float, 2> peakLevels {};
    int channelCount = 1;
    juce::ColourGradient barGradient;
    int testCounter = 0;
    std::array<float, 2> testLevels {};
    const int orientation;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterComponent)
};
