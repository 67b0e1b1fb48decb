#include "videoconsole/ui/settings/QuenlorDisplayPanel.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"

#include <cmath>

QuenlorDisplayPanel::QuenlorDisplayPanel (const VideoConsoleHandle& s)
    : console (s), current (console.info()),
      brightnessIcon (VelmaroResources::createDrawable ("video/settings/system/brightness.svg")),
      smallSun (VelmaroResources::createDrawable ("video/settings/system/sun-small.svg")),
      largeSun (VelmaroResources::createDrawable ("video/settings/system/sun-large.svg"))
{
    label.setText (juce::translate ("Level"), juce::dontSendNotification);
    label.setFont (getFontWithPointHeight (16.0f, false));
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setJustificationType (juce::Justification::centred);

    slider.setRange (0.0, 100.0, 1.0);
    slider.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff2d2d2du));
    slider.setColour (juce::Slider::trackColourId, juce::Colours::white);
    slider.setColour (juce::Slider::thumbColourId, juce::Colours::white);

    for (auto* d : { brightnessIcon.get(), smallSun.get(), largeSun.get() })
        if (d != nullptr)
            addAndMakeVisible (d);

    addAndMakeVisible (label);
    addAndMakeVisible (slider);

    // The window's current console, bound once: it announces what differs when it moves.
    auto& brightness = current.deviceSettings.brightness;
    brightnessConnection = brightness.changed.connect ([this] (float v) { brightnessChanged (v); });
    slider.setValue (brightness.get(), juce::dontSendNotification);

    // Only the polling is started again at each move: it runs while a console is named.
    identityConnection = console.moved().connect ([this] { deviceChanged (console.key()); });
}

QuenlorDisplayPanel::~QuenlorDisplayPanel()
{
    identityConnection.disconnect();
    brightnessConnection.disconnect();
    stopTimer();
}

void QuenlorDisplayPanel::deviceChanged (DeviceUID uid)
{
    // A drag not yet written was meant for the console shown before: the slider takes the
    // next one's level, which the model announces only when it differs.
    stopTimer();
    slider.setValue (current.deviceSettings.brightness.get(), juce::dontSendNotification);

    if (uid.isDevice())
        startTimer (100);
}

void QuenlorDisplayPanel::brightnessChanged (float value)
{
    slider.setValue (value, juce::dontSendNotification);
}

void QuenlorDisplayPanel::timerCallback()
{
    // The slider is polled rather than listened to: a drag reaches the console at most one
    // tick late, and only the values it settled on in between.
    const auto value = (float) slider.getValue();
    auto& brightness = current.deviceSettings.brightness;

    if (std::isnan (value) || std::isnan (brightness.get()) || value != brightness.get())
        brightness.forceSet (value);
}

void QuenlorDisplayPanel::resized()
{
    auto area = getLocalBounds();
    const auto take = [&area] (int w) { return area.removeFromLeft (juce::jmin (w, area.getWidth())); };

    area.removeFromTop (juce::jmin (64, area.getHeight()));
    area.setHeight (juce::jmin (37, area.getHeight()));
    take (44);

    if (brightnessIcon != nullptr)
        brightnessIcon->setTransformToFit (take (58).toFloat(), juce::RectanglePlacement::centred);

    take (51);
    const auto sunBox = take (17);

    if (smallSun != nullptr)
        smallSun->setTransformToFit (sunBox.withSizeKeepingCentre (sunBox.getWidth(), juce::jmin (17, sunBox.getHeight())).toFloat(),
                                     juce::RectanglePlacement::centred);

    area.removeFromLeft (juce::jmax (0, juce::jmin (170 - area.getX(), area.getWidth())));
    slider.setBounds (take (388));
    take (9);

    if (largeSun != nullptr)
        largeSun->setTransformToFit (take (37).toFloat(), juce::RectanglePlacement::centred);

    label.setBounds (5, 109, juce::jmin (137, juce::jmax (0, getWidth() - 5)), juce::jmin (27, juce::jmax (0, getHeight() - 109)));
}
