#include "console/setup/ConfigRotarySlider.h"

#include "resources/VelmaroResources.h"

namespace
{
    struct Picture
    {
        const char* resource;
        float width, height;
    };

    Picture pictureFor (int type)
    {
        switch (type)
        {
            case 0: return { "processors/depth.svg", 35.0f, 27.0f };
            case 1: return { "processors/sparkle.svg", 33.0f, 30.0f };
            case 2: return { "processors/punch.svg", 26.0f, 26.0f };
            default: return { nullptr, 1.0f, 1.0f };
        }
    }
}

ConfigRotarySlider::ImageOverlay::ImageOverlay (int pictureType)
{
    const auto p = pictureFor (pictureType);

    if (p.resource != nullptr)
        picture = VelmaroResources::createDrawable (p.resource);

    nominalWidth = p.width;
    nominalHeight = p.height;
    setInterceptsMouseClicks (false, false);
}

void ConfigRotarySlider::ImageOverlay::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const juce::Rectangle<float> box (w * 0.29f, h * 0.29f, w * 0.42f, h * 0.42f);

    // A wide picture fills the box's width, a tall one its height.
    scale = nominalWidth >= nominalHeight ? box.getWidth() / nominalWidth : box.getHeight() / nominalHeight;
    pictureArea = juce::Rectangle<float> (nominalWidth * scale, nominalHeight * scale).withCentre (box.getCentre());
}

void ConfigRotarySlider::ImageOverlay::paint (juce::Graphics& g)
{
    if (picture != nullptr)
        picture->drawWithin (g, pictureArea, juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
ConfigRotarySlider::ConfigRotarySlider (int pictureType) : overlay (pictureType)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setRange (0.0, 1.0, 0.0);
    slider.setRotaryParameters (juce::MathConstants<float>::pi, 3.0f * juce::MathConstants<float>::pi, true);
    slider.addListener (this);

    addAndMakeVisible (slider);
    addAndMakeVisible (overlay);

    valueConnection = value.changed.connect ([this] (unsigned char v) {
        if (slider.getValue() != (double) v)
            slider.setValue ((double) v, juce::sendNotificationAsync);
    });

    if (slider.getValue() != (double) value.get())
        slider.setValue ((double) value.get(), juce::sendNotificationAsync);
}

ConfigRotarySlider::~ConfigRotarySlider()
{
    valueConnection.disconnect();
    slider.removeListener (this);
}

void ConfigRotarySlider::setRange (double minimum, double maximum, double interval)
{
    slider.setRange (minimum, maximum, interval);
}

void ConfigRotarySlider::sliderValueChanged (juce::Slider*)
{
    // A value from outside the knob's range is shown at the nearer end: showing it is no turn
    // of the knob, and nothing is written back.
    if (slider.getValue() == juce::jlimit (slider.getMinimum(), slider.getMaximum(), (double) value.get()))
        return;

    const auto v = (unsigned char) juce::jlimit (0.0, 255.0, slider.getValue());

    if (v != value.get())
        value.set (v);
}

void ConfigRotarySlider::resized()
{
    slider.setBounds (getLocalBounds());
    overlay.setBounds (getLocalBounds());
    repaint();
}
