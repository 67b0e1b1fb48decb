#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** One mix of the streamer console: the levels of its seven sources in the stream mix and
    in the headphone mix, and whether each source's two levels are linked. Profiles are
    plain values, compared by name.

    The sources have fixed indexes: 0 "mics", 1 "hdst", 2 "wifi", 3 "pads", 4 "usb1",
    5 "hdmi", 6 "usb2". */
struct CustomMixProfile
{
    static constexpr int numSources = 7;
    static constexpr int numLevels = 2 * numSources;
    static constexpr float defaultLevel = 0.71f;

    CustomMixProfile() = default;
    CustomMixProfile (juce::String profileName,
                      const std::array<float, numLevels>& profileLevels,
                      const std::array<bool, numSources>& profileLinks);

    /** Levels 0 to 6 are the stream mix, 7 to 13 the headphone mix; any other index gives
        the default level. */
    float getLevel (int index) const noexcept;

    /** The file key of a level: the source's prefix and "Stream" (0..6) or "Hdphn" (7..13);
        empty for any other index. */
    static juce::String customMixLevelKey (int index);

    /** The file key of a source's link flag: its prefix and "Link"; empty out of range. */
    static juce::String customMixLinkKey (int sourceIndex);

    /** "mics", "hdst", ... ; empty out of range. */
    static juce::String sourceKeyPrefix (int sourceIndex);

    /** A level as a profile holds it: limited to 0..1, and the default level for anything
        that is not a finite number (the file could not hold it). */
    static float validLevel (float level) noexcept;

    juce::String name;
    std::array<float, numLevels> levels {};
    std::array<bool, numSources> links {};
};

/** The mix the audio setup page starts from and the store gives for an unknown name: named
    "Custom" (translated), every level at the default and every source linked. */
CustomMixProfile defaultCustomMix();
