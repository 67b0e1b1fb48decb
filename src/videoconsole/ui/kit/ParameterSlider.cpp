#include "videoconsole/ui/kit/ParameterSlider.h"

#include "videoconsole/ui/kit/VideoFonts.h"

#include <algorithm>
#include <cmath>

ParameterSlider::ParameterSlider (juce::String captionText, float min, float max, juce::uint64 numberOfSteps, bool invert)
    : minimum (min),
      maximum (max),
      inverted (invert)
{
    caption.setText (captionText, juce::dontSendNotification);
    caption.setBorderSize ({});
    caption.setFont (makeVideoFont (16.0f));
    addAndMakeVisible (caption);

    const auto steps = std::max<juce::uint64> (1, numberOfSteps);
    slider.setRange (min, max, ((double) max - (double) min) / (double) steps);
    slider.setColour (juce::Slider::thumbColourId, juce::Colours::white);
    slider.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff2c2c2cu));
    slider.setColour (juce::Slider::trackColourId, juce::Colour (0xff1fef81u));
    slider.setScrollWheelEnabled (false);
    slider.addListener (this);
    addAndMakeVisible (slider);

    readout.setBorderSize ({});
    readout.setFont (makeVideoFont (16.0f));
    readout.setJustificationType (juce::Justification::centredRight);
    addAndMakeVisible (readout);

    connections.emplace_back (value.changed.connect ([this] (float v) { onValueChanged (v); }));
    onValueChanged (value.get());
}

ParameterSlider::~ParameterSlider()
{
    slider.removeListener (this);
}

void ParameterSlider::sliderValueChanged (juce::Slider*)
{
    auto v = (float) slider.getValue();

    if (inverted)
        v = -v;

    // A NaN never equals itself: compared this way it is not a change.
    if (! (v == value.get() || (std::isnan (v) && std::isnan (value.get()))))
        value.set (v);
}

void ParameterSlider::onValueChanged (float x)
{
    if (inverted)
        x = -x;

    slider.setValue (x, juce::dontSendNotification);
    const auto span = maximum - minimum;
    const auto percent = span != 0.0f ? (x - minimum) / span * 100.0f : 0.0f;
    readout.setText (juce::String (std::isfinite (percent) ? (int) percent : 0), juce::dontSendNotification);
}

void ParameterSlider::resized()
{
    const auto width = getWidth(), height = getHeight();
    const auto captionHeight = std::min (height, 18);
    caption.setBounds (0, 0, width, captionHeight);
    const auto gap = std::min (height - captionHeight, 6);
    const auto rowY = captionHeight + gap;
    const auto rowHeight = std::min (height - captionHeight - gap, 18);
    const auto readoutWidth = std::min (width, 29);
    readout.setBounds (width - readoutWidth, rowY, readoutWidth, rowHeight);
    slider.setBounds (-7, rowY, std::max (0, width + 14 - readoutWidth), rowHeight);
}
