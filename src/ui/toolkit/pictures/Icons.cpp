#include "ui/toolkit/pictures/Icons.h"

#include "resources/VelmaroResources.h"

std::unique_ptr<juce::Drawable> loadIcon (const juce::String& resourcePath)
{
    if (auto drawable = VelmaroResources::createDrawable (resourcePath))
        return drawable;

    jassertfalse;
    return std::make_unique<juce::DrawableComposite>();
}

std::unique_ptr<juce::Drawable> loadIcon (const juce::String& resourcePath, juce::Colour from, juce::Colour to)
{
    auto drawable = loadIcon (resourcePath);
    drawable->replaceColour (from, to);
    return drawable;
}
