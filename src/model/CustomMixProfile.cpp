#include "model/CustomMixProfile.h"

#include "model/ConsoleNames.h"

#include <cmath>

CustomMixProfile::CustomMixProfile (juce::String profileName,
                                    const std::array<float, numLevels>& profileLevels,
                                    const std::array<bool, numSources>& profileLinks)
    : name (std::move (profileName)), levels (profileLevels), links (profileLinks)
{
}

float CustomMixProfile::getLevel (int index) const noexcept
{
    if (index < 0 || index >= numLevels)
        return defaultLevel;

    return levels[(size_t) index];
}

float CustomMixProfile::validLevel (float level) noexcept
{
    if (! std::isfinite (level))
        return defaultLevel;

    return juce::jlimit (0.0f, 1.0f, level);
}

juce::String CustomMixProfile::sourceKeyPrefix (int sourceIndex)
{
    static const char* const prefixes[numSources] = { "mics", "hdst", "wifi", "pads", "usb1", "hdmi", "usb2" };

    if (sourceIndex < 0 || sourceIndex >= numSources)
        return {};

    return prefixes[sourceIndex];
}

juce::String CustomMixProfile::customMixLevelKey (int index)
{
    if (index < 0 || index >= numLevels)
        return {};

    return index < numSources ? sourceKeyPrefix (index) + "Stream"
                              : sourceKeyPrefix (index - numSources) + "Hdphn";
}

juce::String CustomMixProfile::customMixLinkKey (int sourceIndex)
{
    const auto prefix = sourceKeyPrefix (sourceIndex);
    return prefix.isEmpty() ? juce::String() : prefix + "Link";
}

CustomMixProfile defaultCustomMix()
{
    auto profile = StreamerMixPresets::custom();
    profile.name = juce::translate (profile.name);
    return profile;
}
