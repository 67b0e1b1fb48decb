#include "videoconsole/ui/kit/SettingsLook.h"

#include "resources/VelmaroResources.h"
#include "ui/toolkit/lookandfeel/AlertWindowLookAndFeel.h"

std::unique_ptr<AlertWindowLookAndFeel> makeSettingsAlertLookAndFeel()
{
    return std::make_unique<AlertWindowLookAndFeel> (VelmaroResources::createDrawable ("video/settings/warning.svg"), 54, 47);
}

void fillSettingsBackground (juce::Graphics& g, const juce::Component& page)
{
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff212121u), 0.0f, juce::Colours::black, (float) page.getHeight()));
    g.fillRect (page.getLocalBounds());
}

juce::Colour scaledWhilePressed (juce::Colour c, bool down)
{
    if (! down)
        return c;

    return juce::Colour::fromRGBA ((juce::uint8) (c.getRed() * 5 / 7), (juce::uint8) (c.getGreen() * 5 / 7), (juce::uint8) (c.getBlue() * 5 / 7),
                                   c.getAlpha());
}
