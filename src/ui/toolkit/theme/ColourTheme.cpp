#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/theme/ThemePaletteData.h"

namespace
{
    constexpr std::array<juce::uint32, numFourColours> fourColourList {
        0xffd43580u,   // pink
        0xff59dd20u,   // green
        0xff00c0e0u,   // cyan
        0xfffdba0eu,   // amber
    };

    constexpr std::array<juce::uint32, numChannelColours> channelColourList {
        0xffdd1919u,   // red
        0xffff7a00u,   // orange
        0xffffb800u,   // amber
        0xffffe600u,   // yellow
        0xff7ecc00u,   // lime
        0xff00b800u,   // green
        0xff00daa6u,   // teal
        0xff00cbf8u,   // cyan
        0xff0047ffu,   // blue
        0xff7000ffu,   // violet
        0xffad00ffu,   // purple
        0xffff00e5u,   // magenta
    };

    // The palette is constant data, so it is valid before any constructor runs; the lookup
    // reads it through this pointer, which nothing but a reset ever points elsewhere.
    constinit ThemePalette defaultPalette = ThemeColours::darkTheme;
    constinit const ThemePalette* currentPalette = &defaultPalette;

    juce::Colour fourColours[numFourColours];
    juce::Colour channelColours[numChannelColours];

    template <std::size_t N>
    void copyColours (const std::array<juce::uint32, N>& from, juce::Colour (&to)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            to[i] = juce::Colour (from[i]);
    }

    // Sets the theme up during static initialisation, before the application object exists.
    const bool themeInitialised = [] { initialiseColourTheme(); return true; }();
}

juce::Colour getColour (int colourId) noexcept
{
    if (colourId < 0 || colourId >= ThemePalette::numColours)
        return juce::Colour();

    return juce::Colour (currentPalette->colours[(std::size_t) colourId]);
}

juce::Colour getChannelColour (int index) noexcept
{
    if (index < 0 || index >= numChannelColours)
        return juce::Colour();

    return channelColours[index];
}

juce::Colour* getChannelColourTable() noexcept
{
    return channelColours;
}

juce::Colour* getFourColourTable() noexcept
{
    return fourColours;
}

void initialiseThemePalette (ThemePalette& palette) noexcept
{
    palette = ThemeColours::darkTheme;
}

void initialiseColourTheme()
{
    juce::ignoreUnused (themeInitialised);
    initialiseThemePalette (defaultPalette);
    resetColourTables();
}

void resetColourTables()
{
    copyColours (fourColourList, fourColours);
    copyColours (channelColourList, channelColours);
    currentPalette = &defaultPalette;
}

//==============================================================================
namespace
{
    GradientStops solid (juce::uint32 colour)
    {
        return { { juce::Colour (colour), 0.0f } };
    }

    GradientStops twoStops (juce::uint32 top, juce::uint32 bottom)
    {
        return { { juce::Colour (top), 0.0f }, { juce::Colour (bottom), 1.0f } };
    }

    const GradientStops& gradientList (int listId)
    {
        // Each list is made on first use and kept until exit.
        // clang-format off
        switch (listId)
        {
            case 0:  { static const auto l = solid (0xff000000u); return l; }
            case 1:  { static const auto l = solid (0xff1a1a1au); return l; }
            case 2:  { static const auto l = solid (0xff414141u); return l; }
            case 3:  { static const auto l = twoStops (0xff1f1f1fu, 0xff4b4b4bu); return l; }
            case 4:  { static const auto l = twoStops (0xff565656u, 0xff292929u); return l; }
            case 5:  { static const auto l = twoStops (0xffe64185u, 0xffc1287bu); return l; }
            case 6:  { static const auto l = twoStops (0xff86dd51u, 0xff42bd2bu); return l; }
            case 7:  { static const auto l = twoStops (0xff00c0e0u, 0xff0098c3u); return l; }
            case 8:  { static const auto l = twoStops (0xffffc839u, 0xffff9533u); return l; }
            case 9:  { static const auto l = twoStops (0xff2b55eau, 0xff002ed2u); return l; }
            case 10: { static const auto l = twoStops (0xffcf3232u, 0xff941717u); return l; }
            case 11: { static const auto l = twoStops (0xff404040u, 0xff0b0b0bu); return l; }
            case 12: { static const auto l = twoStops (0xffff0000u, 0xffbc0000u); return l; }
            case 13: { static const auto l = twoStops (0xffff8a00u, 0xffb96400u); return l; }
            case 14: { static const auto l = twoStops (0xffffc700u, 0xffc29800u); return l; }
            case 15: { static const auto l = twoStops (0xffffe600u, 0xffddc700u); return l; }
            case 16: { static const auto l = twoStops (0xff9eff00u, 0xff76be00u); return l; }
            case 17: { static const auto l = twoStops (0xff24ff00u, 0xff1abd00u); return l; }
            case 18: { static const auto l = twoStops (0xff00ffc2u, 0xff00c294u); return l; }
            case 19: { static const auto l = twoStops (0xff00d1ffu, 0xff009abcu); return l; }
            case 20: { static const auto l = twoStops (0xff000affu, 0xff0008bfu); return l; }
            case 21: { static const auto l = twoStops (0xff7000ffu, 0xff4f00b5u); return l; }
            case 22: { static const auto l = twoStops (0xffad00ffu, 0xff7c00b7u); return l; }
            case 23: { static const auto l = twoStops (0xffff00f5u, 0xffb700afu); return l; }
            case 24: { static const auto l = solid (0xff151515u); return l; }
            case 25:
            {
                // The level meter's scale: green, then yellow, then red at the top end.
                static const GradientStops l { { juce::Colour (0xff24ff00u), 0.0f },
                                               { juce::Colour (0xff24ff00u), 0.69f },
                                               { juce::Colour (0xffffe600u), 0.77f },
                                               { juce::Colour (0xffffe600u), 0.91f },
                                               { juce::Colour (0xffff0000u), 1.0f } };
                return l;
            }
            default: break;
        }
        // clang-format on

        static const GradientStops empty;
        return empty;
    }
}

const GradientStops& getGradientColours (int listId)
{
    return gradientList (listId);
}

juce::ColourGradient makeColourGradient (GradientStops stops, juce::Rectangle<float> area, bool reversed)
{
    if (stops.empty())
        return juce::ColourGradient (juce::Colour(), area.getTopLeft(), juce::Colour(), area.getBottomRight(), false);

    if (stops.size() == 1)
        return juce::ColourGradient (stops.front().colour, area.getTopLeft(),
                                     stops.front().colour, area.getBottomRight(), false);

    const auto cx = area.getX() + area.getWidth() * 0.5f;
    const auto& first = stops.front();
    const auto& last = stops.back();

    juce::ColourGradient gradient (reversed ? last.colour : first.colour, cx, area.getY(),
                                   reversed ? first.colour : last.colour, cx, area.getBottom(),
                                   false);

    for (std::size_t i = 1; i + 1 < stops.size(); ++i)
        // Mirrored positions are worked out in single precision, as the stops store them.
        gradient.addColour (reversed ? (double) (1.0f - stops[i].position) : (double) stops[i].position,
                            stops[i].colour);

    return gradient;
}
