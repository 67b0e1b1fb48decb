#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The wireless pages' icons, embedded as SVG under resources/wireless/. Icons that a page
    recolours are drawn in opaque black or in the grey the page replaces. */
namespace WirelessIcons
{
    /** "wireless/<name>.svg" as a new drawable; an empty one when the artwork is missing, so
        callers always get an object to hand on. */
    std::unique_ptr<juce::Drawable> load (const juce::String& name);

    /** The same with one colour replaced. */
    std::unique_ptr<juce::Drawable> recoloured (const juce::String& name, juce::Colour from, juce::Colour to);

    inline const juce::Colour black { 0xff000000u };
    inline const juce::Colour grey { 0xff848484u };
}
