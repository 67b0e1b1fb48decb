#include "wireless/WirelessIcons.h"

#include "ui/toolkit/pictures/Icons.h"

namespace WirelessIcons
{
    std::unique_ptr<juce::Drawable> load (const juce::String& name)
    {
        return loadIcon ("wireless/" + name + ".svg");
    }

    std::unique_ptr<juce::Drawable> recoloured (const juce::String& name, juce::Colour from, juce::Colour to)
    {
        return loadIcon ("wireless/" + name + ".svg", from, to);
    }
}
