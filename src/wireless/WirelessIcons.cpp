#include "wireless/WirelessIcons.h"

#include "resources/VelmaroResources.h"

namespace WirelessIcons
{
    std::unique_ptr<juce::Drawable> load (const juce::String& name)
    {
        if (auto drawable = VelmaroResources::createDrawable ("wireless/" + name + ".svg"))
            return drawable;

        jassertfalse;
        return std::make_unique<juce::DrawableComposite>();
    }

    std::unique_ptr<juce::Drawable> recoloured (const juce::String& name, juce::Colour from, juce::Colour to)
    {
        auto drawable = load (name);
        drawable->replaceColour (from, to);
        return drawable;
    }
}
