#include "model/ChannelProcessingPreset.h"

#include "core/BoundedNumbers.h"
#include "core/TextUtilities.h"
#include "model/ConsoleIds.h"

#include <cmath>

namespace VlSyncEffects
{
    namespace
    {
        // Defaults given as expressions are computed in single precision, as the console does.
        float root (float x) { return std::sqrt (x); }
        float logRatio (float value, float base) { return std::log10 (value) / std::log10 (base); }

        struct Slot
        {
            const juce::Identifier* property;
            ParameterValue defaultValue;
        };

        const std::array<Slot, ChannelProcessingPreset::numValues>& slots()
        {
            namespace ids = ConsoleIds;

            // clang-format off
            static const std::array<Slot, ChannelProcessingPreset::numValues> table {{
                { &ids::channelDepth, 0.75f },
                { &ids::channelSparkle, 0.8f },
                { &ids::channelPunch, 0.7f },
                { &ids::channelDepth, 0.7f },
                { &ids::channelSparkle, 0.75f },
                { &ids::channelPunch, 0.7f },
                { &ids::channelAdvancedProcessing, false },
                { &ids::aphexOn, true },
                { &ids::aphexAETune, root (29.0f / 44.0f) },
                { &ids::aphexAEMix, 0.55f },
                { &ids::aphexBBTune, root (5.0f / 42.0f) },
                { &ids::aphexBBDrive, 0.55f },
                { &ids::compressorOn, true },
                { &ids::compressorThreshold, 2.0f / 3.0f },
                { &ids::compressorRatio, root (1.0f / 6.0f) },
                { &ids::compressorAttack, logRatio (7.0f, 100.0f) },
                { &ids::compressorRelease, logRatio (4.2f, 40.0f) },
                { &ids::compressorGain, 2.0f / 9.0f },
                { &ids::deesserOn, true },
                { &ids::deesserFrequency, root (4.0f / 7.0f) },
                { &ids::deesserThreshold, 2.0f / 3.0f },
                { &ids::deesserRatio, root (2.0f / 9.0f) },
                { &ids::deesserAttack, logRatio (7.0f, 100.0f) },
                { &ids::deesserRelease, logRatio (4.2f, 40.0f) },
                { &ids::deesserGain, 0.0f },
                { &ids::noiseGateOn, true },
                { &ids::noiseGateThreshold, 0.25f },
                { &ids::noiseGateAttack, logRatio (300.0f, 10000.0f) },
                { &ids::noiseGateHold, logRatio (1.0f, 40.0f) },
                { &ids::noiseGateRelease, logRatio (4.0f, 40.0f) },
                { &ids::noiseGateRange, root (0.09f) },
                { &ids::noiseGateHysteresis, 0.2f },
                { &ids::eqOn, true },
                { &ids::eqLowOn, true },
                { &ids::eqLowShelf, root (4.0f / 9.0f) },
                { &ids::eqLowQ, 2.0f / 99.0f },
                { &ids::eqLowGain, 0.5f },
                { &ids::eqMidOn, true },
                { &ids::eqMidBell, root (1.0f / 9.0f) },
                { &ids::eqMidQ, 4.0f / 99.0f },
                { &ids::eqMidGain, 0.5f },
                { &ids::eqHighOn, true },
                { &ids::eqHighBell, root (0.8f) },
                { &ids::eqHighQ, 2.0f / 99.0f },
                { &ids::eqHighGain, 0.5f },
                { &ids::hpfOn, true },
                { &ids::hpfFrequency, root (5.0f / 18.0f) },
                { &ids::hpfSlope, 1.0f / 3.0f },
                { &ids::channelPanOn, true },
                { &ids::channelPan, 0.5f },
                { &ids::channelPanL, 0.0f },
                { &ids::channelPanR, 1.0f },
            }};
            // clang-format on

            return table;
        }

        juce::String valueText (const ParameterValue& v)
        {
            if (const auto* flag = std::get_if<bool> (&v))
                return *flag ? "1" : "0";

            return juce::String (std::get<float> (v));
        }
    }

    ChannelProcessingPreset::ChannelProcessingPreset()
    {
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = slots()[i].defaultValue;
    }

    juce::String ChannelProcessingPreset::toString() const
    {
        juce::StringArray pieces;
        pieces.ensureStorageAllocated (numValues + 1);
        pieces.add (name);

        for (const auto& v : values)
            pieces.add (valueText (v));

        return pieces.joinIntoString ("|");
    }

    ChannelProcessingPreset ChannelProcessingPreset::fromString (const juce::String& text)
    {
        ChannelProcessingPreset preset;

        if (! text.containsChar ('|'))
            return preset;

        // Split at every "|", empty pieces included (no quoting).
        juce::StringArray pieces;
        pieces.addTokens (text, "|", {});

        preset.name = pieces[0];

        for (int p = 0; p < numValues && p + 1 < pieces.size(); ++p)
        {
            const auto& piece = pieces[p + 1];
            auto& v = preset.values[(size_t) p];

            // The default's form decides, never the text's.
            if (std::holds_alternative<bool> (v))
                v = parseLeadingInteger (piece) != 0;   // JUCE's int reading wraps, or negates undefinedly
            else
                v = Bounded::toFloat (piece.getDoubleValue());   // JUCE's float reading casts unchecked
        }

        return preset;
    }

    const juce::Identifier& ChannelProcessingPreset::propertyAt (int position)
    {
        jassert (position >= 0 && position < numValues);
        return *slots()[(size_t) juce::jlimit (0, numValues - 1, position)].property;
    }
}
