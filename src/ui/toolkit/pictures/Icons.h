#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** An embedded SVG icon (its path below src/resources, e.g. "wireless/clock.svg") as a new
    drawable; an empty drawable when the artwork is missing, so callers always get an object to
    hand on. */
std::unique_ptr<juce::Drawable> loadIcon (const juce::String& resourcePath);

/** The same with one colour replaced. */
std::unique_ptr<juce::Drawable> loadIcon (const juce::String& resourcePath, juce::Colour from, juce::Colour to);
