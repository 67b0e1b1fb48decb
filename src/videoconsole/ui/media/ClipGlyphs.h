#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The pictures of the media slot editor, drawn in black from our own SVG text at their
    sizes; the panels recolour them. */
namespace ClipGlyphs
{
    std::unique_ptr<juce::Drawable> clip();       // 26 x 17, a film clapper
    std::unique_ptr<juce::Drawable> toggle();     // 62 x 52, press on, press off
    std::unique_ptr<juce::Drawable> hold();       // 20 x 19, a held press
    std::unique_ptr<juce::Drawable> oneShot();    // 44 x 47, one press, one play
    std::unique_ptr<juce::Drawable> loop();       // 31 x 15
    std::unique_ptr<juce::Drawable> loopOff();    // 59 x 52, a crossed loop
    std::unique_ptr<juce::Drawable> replay();     // 17 x 14
    std::unique_ptr<juce::Drawable> arrow();      // 26 x 18, play on
    std::unique_ptr<juce::Drawable> switchTo();   // 20 x 20
}
