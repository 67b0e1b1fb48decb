#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The pictures the processor views share: the power glyph, the power lamp in its two states
    and the APHEX word mark. Each call parses a new drawable. */
namespace ProcessorArtwork
{
    /** 27 x 26: a black ring open at the top with a bar through it. */
    std::unique_ptr<juce::Drawable> makePowerGlyph();
    /** 33 x 33: a lit green disc, or a dark one. */
    std::unique_ptr<juce::Drawable> makePowerLamp (bool on);
    /** 136 x 16: the five letters of the word mark. */
    std::unique_ptr<juce::Drawable> makeAphexWordmark();
}

/** The light plate the processor page and the master-processing dialog are drawn on: a dark
    rounded background, a light band and body, two rails between the columns, bolts where the
    band and the bottom edge meet them, the word mark and the dark graph panel. The plate's
    columns are 277 (graph), 109 (power) and the rest (selector over the editor).

    The owner lays it out for its width with the band's top and its own height, then paints
    it first in its paint routine. Message thread only. */
class ProcessorFaceplate
{
public:
    ProcessorFaceplate();

    /** The band starts at `bandTop`; the body below it ends 32 pixels above `height`. */
    void layOut (int width, int height, int bandTop);
    void paint (juce::Graphics&, juce::Rectangle<int> wholeArea) const;

    static constexpr int bandHeight = 8;
    static constexpr int graphColumnWidth = 277;
    static constexpr int powerColumnWidth = 109;

    juce::Rectangle<int> band, body, logoArea, graphArea, powerColumn, rightColumn;
    juce::Path leftRail, rightRail, leftTopBolt, rightTopBolt, bottomBolts;

private:
    std::unique_ptr<juce::Drawable> logo;
};
