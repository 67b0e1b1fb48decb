#pragma once

#include "model/ChannelProcessingPreset.h"

#include <vector>

class SyncTree;

namespace VlSyncTypes
{
    struct Channel;
    class FxPresets;
}

/** The preset operations of the channel processing page and its preset list: capturing a
    channel's processing, applying a preset to a channel, and naming new presets. Presets hold
    the tree's normalised positions, so values move between a preset and a channel unchanged.
    Message thread only. */
namespace ChannelPresets
{
    /** The id of the console's default preset. */
    constexpr int defaultPresetId = 1;
    /** Ids up to this one are the console's factory presets: fixed names, never deleted. */
    constexpr int lastFactoryPresetId = 2;

    /** The ids present in the array, ascending. */
    std::vector<int> presetIds (const VlSyncTypes::FxPresets& presets);

    /** The id of the first preset (by ascending id) with exactly that name; -1 for none. */
    int findIdByName (const VlSyncTypes::FxPresets& presets, const juce::String& name);

    /** The stem, or the stem followed by the first counter value (1, 2, ...) that no preset's
        name equals (exact comparison). */
    juce::String makeUniquePresetName (const VlSyncTypes::FxPresets& presets, const juce::String& stem);

    /** One more than the highest id present, 0 for an empty array. */
    int nextPresetId (const VlSyncTypes::FxPresets& presets);

    /** The channel's current processing as a preset without a name: both knob sets hold the
        channel's depth, sparkle and punch. */
    VlSyncEffects::ChannelProcessingPreset capture (VlSyncTypes::Channel& channel);

    /** Every value holds the form (switch or position) of its place. A preset that does not
        is invalid data and is never applied, not even in part. */
    bool hasValidKinds (const VlSyncEffects::ChannelProcessingPreset& preset);

    /** What applying writes besides the preset's values. */
    enum class Purpose
    {
        /** The user picked the preset: the channel's current preset becomes its id. */
        apply,
        /** The user left advanced processing: processing is switched on and the current
            preset becomes the default one. */
        reset
    };

    /** Writes the preset into the channel: the advanced switch, then the basic-mode gains
        (from the preset in advanced mode, derived from the knobs otherwise), then every other
        parameter, each written to the tree at once; then depth, sparkle and punch (written
        later), and the current preset id. The knob set comes from the channel's source: the
        first for sources above 6 or none and for some microphone types, the second
        otherwise. False, with nothing written, when the preset's kinds are invalid. */
    bool applyToChannel (SyncTree* device, VlSyncTypes::Channel& channel, const VlSyncEffects::ChannelProcessingPreset& preset, int id,
                         Purpose purpose);
}
