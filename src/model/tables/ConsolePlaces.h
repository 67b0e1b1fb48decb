#pragma once

/** How many elements of each keyed list a console has room for: the most the application
    mirrors of each, whatever a console sends (SyncArray::Indexed keeps the first that many
    distinct keys and ignores the rest). */
namespace ConsolePlaces
{
    /** The most pads any console has: 8 banks of 8 on the main console (64 on the streamer
        too, 48 on the compact one). */
    inline constexpr int pads = 64;

    /** One effect parameter set per pad. */
    inline constexpr int padEffectSets = pads;

    /** The three factory presets and the user's own, far more than a console stores. */
    inline constexpr int fxPresets = 256;

    /** The shows a console keeps, again far more than it stores. */
    inline constexpr int shows = 256;

    /** The phone book: the pages show its eight quick-dial entries (indices 0 to 7); a
        console may keep more, so there is room for them. */
    inline constexpr int phoneBookEntries = 64;
}
