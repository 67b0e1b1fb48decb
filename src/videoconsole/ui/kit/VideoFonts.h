#pragma once

#include <juce_graphics/juce_graphics.h>

/** The one typeface of the video console's pages, embedded in the program, and the fonts made
    from it. Every font comes from the typeface object itself, never from its family name: JUCE
    lists only the fonts it finds in the system's font folders, and this one is in memory. */

/** The shared typeface, made from the embedded font file on the first call (from any thread);
    it lives until the process ends. */
juce::Typeface::Ptr getVideoTypeface();

/** A font on the video typeface whose size is `points` typographic points. */
juce::Font makeVideoFont (float points);

/** A font on the video typeface of that height in JUCE's units (clamped by JUCE). */
juce::Font makeVideoFontWithHeight (float height);
