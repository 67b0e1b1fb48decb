#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The knob of a channel's basic processing: a full-turn rotary slider with a small picture
    over its centre (0 depth, 1 sparkle, 2 punch) and a byte `value` that mirrors the knob both
    ways. The owner sets the range, the look-and-feel and binds `value`. Message thread only. */
class ConfigRotarySlider : public juce::Component,
                           private juce::Slider::Listener
{
public:
    /** The picture over the knob's centre; it lets every click through to the slider. */
    class ImageOverlay : public juce::Component
    {
    public:
        explicit ImageOverlay (int pictureType);

        juce::Rectangle<float> getPictureArea() const noexcept { return pictureArea; }
        float getScale() const noexcept { return scale; }

        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        std::unique_ptr<juce::Drawable> picture;
        float nominalWidth = 1.0f, nominalHeight = 1.0f;
        float scale = 0.0f;
        juce::Rectangle<float> pictureArea;
    };

    explicit ConfigRotarySlider (int pictureType);
    ~ConfigRotarySlider() override;

    Property<unsigned char> value { 0 };

    void setRange (double minimum, double maximum, double interval);

    juce::Slider& getSlider() noexcept { return slider; }
    ImageOverlay& getOverlay() noexcept { return overlay; }

    void resized() override;

private:
    void sliderValueChanged (juce::Slider*) override;

    ImageOverlay overlay;
    juce::Slider slider;
    sigslot::scoped_connection valueConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfigRotarySlider)
};
