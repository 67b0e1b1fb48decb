#pragma once

#include "model/SyncValueTraits.h"

#include <array>
#include <variant>

namespace VlSyncEffects
{
    /** One parameter of a preset: a switch or a normalised position (0 to 1). The form a
        value holds decides how it is written as text. */
    using ParameterValue = std::variant<bool, float>;

    /** A snapshot of everything a console channel's processing can be set to: the basic
        controls (two sets of depth, sparkle and punch), the advanced-processing switch, the
        exciter and big-bottom stage, compressor, de-esser, noise gate, equaliser, high-pass
        filter and pan. Every float is the normalised position the console tree holds for the
        channel property at that place (propertyAt).

        The console keeps presets as text: the name, then the 52 values ("1" or "0" for a
        switch, a float with at most six significant digits), joined by "|". Reading takes
        every value in the form of its default, whatever the text looks like, and never
        fails: missing values keep their defaults, a text without "|" is the default preset. */
    struct ChannelProcessingPreset
    {
        static constexpr int numValues = 52;

        ChannelProcessingPreset();

        juce::String name;
        std::array<ParameterValue, numValues> values;

        juce::String toString() const;
        static ChannelProcessingPreset fromString (const juce::String& text);

        /** The channel property whose position a value holds (0 to 2 and 3 to 5 are two sets
            of the same three controls). */
        static const juce::Identifier& propertyAt (int position);
    };
}

template <>
struct SyncValueTraits<VlSyncEffects::ChannelProcessingPreset>
{
    static juce::var toVar (const VlSyncEffects::ChannelProcessingPreset& p) { return p.toString(); }
    static VlSyncEffects::ChannelProcessingPreset fromVar (const juce::var& v)
    {
        return VlSyncEffects::ChannelProcessingPreset::fromString (v.toString());
    }
};
