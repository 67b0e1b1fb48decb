#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The small pictures of the media library, drawn from our own SVG text at their sizes and
    colours. */
namespace MediaGlyphs
{
    std::unique_ptr<juce::Drawable> memoryCard();   // 15 x 12, cyan
    std::unique_ptr<juce::Drawable> waveform();     // 94 x 53, purple
    std::unique_ptr<juce::Drawable> picture();      // 35 x 25, pink with a black outline
    std::unique_ptr<juce::Drawable> dustbin();      // 13 x 16, red
    std::unique_ptr<juce::Drawable> magnifier();    // 10 x 11, light grey
    std::unique_ptr<juce::Drawable> funnel();       // 12 x 11, white
    std::unique_ptr<juce::Drawable> cross();        // 8 x 7, white
    std::unique_ptr<juce::Drawable> tick();         // 9 x 7, green
    std::unique_ptr<juce::Drawable> clapper();      // 26 x 17, grey
}
