#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

/** The application's colours, asked for by number.

    Colour ids run from 0 to 269; each names one slot of the palette of the (single, dark)
    theme. Ids without a colour, and every id outside that range, give transparent black.
    Beside the numbered colours live the twelve channel colours, four accent colours and the
    numbered gradient stop lists. Everything here is read on the message thread, mostly from
    paint routines. */

/** The 270 colours of a theme, ARGB, indexed by colour id. */
struct ThemePalette
{
    static constexpr int numColours = 270;
    std::array<juce::uint32, numColours> colours {};
};

/** The colour of that id in the current theme; transparent black for an id without a
    colour or outside 0 to 269 (negative ids included). Constant time, no allocation. */
juce::Colour getColour (int colourId) noexcept;

/** The colour of a mixer channel's colour number 0 to 11; transparent black otherwise. */
juce::Colour getChannelColour (int index) noexcept;

/** The first of the 12 channel colours. */
juce::Colour* getChannelColourTable() noexcept;

/** The first of the 4 accent colours (pink, green, cyan, amber). */
juce::Colour* getFourColourTable() noexcept;

inline constexpr int numChannelColours = 12;
inline constexpr int numFourColours = 4;

/** One stop of a gradient: a colour and its place along it, 0 to 1. */
struct GradientStop
{
    juce::Colour colour;
    float position = 0.0f;
};

using GradientStops = std::vector<GradientStop>;

/** The stop list of that id (0 to 25), or a shared empty list for any other id. The same
    id always gives the same list object. */
const GradientStops& getGradientColours (int listId);

/** A vertical gradient over the area from a stop list: top to bottom, or bottom to top when
    reversed. The first and last stops sit at the two ends whatever their positions; inner
    stops keep theirs (mirrored when reversed). One stop gives a solid fill, none a
    transparent one. */
juce::ColourGradient makeColourGradient (GradientStops stops, juce::Rectangle<float> area, bool reversed);

/** Fills the palette with the application's theme colours. */
void initialiseThemePalette (ThemePalette& palette) noexcept;

/** Sets up the palette and the colour tables; runs once during static initialisation. */
void initialiseColourTheme();

/** Copies the accent and channel tables afresh from their constant lists and points the
    lookup back at the default palette. */
void resetColourTables();
