#include "resources/VelmaroResources.h"

const VelmaroResources::Resource* VelmaroResources::find (juce::StringRef name)
{
    for (auto* r = all(); r->name != nullptr; ++r)
        if (juce::String (r->name) == name)
            return r;

    return nullptr;
}

juce::String VelmaroResources::getText (juce::StringRef name)
{
    if (auto* r = find (name))
        return juce::String::fromUTF8 (reinterpret_cast<const char*> (r->data), (int) r->size);

    return {};
}

std::unique_ptr<juce::Drawable> VelmaroResources::createDrawable (juce::StringRef name)
{
    if (auto* r = find (name))
        return juce::Drawable::createFromImageData (r->data, r->size);

    return nullptr;
}
