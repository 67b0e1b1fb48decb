#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>

/** Files embedded from src/resources at build time, named by their path below it. */
namespace VelmaroResources
{
    struct Resource
    {
        const char* name;
        const unsigned char* data;
        std::size_t size;
    };

    /** Every resource, ending with an entry whose name is null. */
    const Resource* all();

    /** The resource of that name, or null. */
    const Resource* find (juce::StringRef name);

    /** The resource as text (empty when missing). */
    juce::String getText (juce::StringRef name);

    /** An SVG resource parsed into a drawable, or null when missing or unreadable. */
    std::unique_ptr<juce::Drawable> createDrawable (juce::StringRef name);
}
