#include "console/processing/lists/ChannelPresets.h"

#include "console/processing/lists/HostedProducts.h"
#include "engine/groups/ChannelGroups.h"
#include "model/ConsoleArrays.h"
#include "model/ConsoleIds.h"

#include <algorithm>
#include <cmath>

namespace ChannelPresets
{
    namespace
    {
        using Preset = VlSyncEffects::ChannelProcessingPreset;

        /** The channel's properties that presets hold, found by their tree names. */
        struct Targets
        {
            std::vector<std::pair<juce::Identifier, SyncProperty<bool>*>> switches;
            std::vector<std::pair<juce::Identifier, SyncProperty<float>*>> positions;

            SyncProperty<bool>* switchNamed (const juce::Identifier& name) const
            {
                for (const auto& [n, p] : switches)
                    if (n == name)
                        return p;

                return nullptr;
            }

            SyncProperty<float>* positionNamed (const juce::Identifier& name) const
            {
                for (const auto& [n, p] : positions)
                    if (n == name)
                        return p;

                return nullptr;
            }
        };

        Targets targetsOf (VlSyncTypes::Channel& channel)
        {
            Targets t;
            t.positions = { { channel.channelDepth.getName(), &channel.channelDepth },
                            { channel.channelSparkle.getName(), &channel.channelSparkle },
                            { channel.channelPunch.getName(), &channel.channelPunch } };
            t.switches = { { channel.channelAdvancedProcessing.getName(), &channel.channelAdvancedProcessing } };

            channel.processing.forEachMember ([&t] (auto& member) {
                using M = std::decay_t<decltype (member)>;

                if constexpr (std::is_base_of_v<SyncProperty<bool>, M>)
                    t.switches.emplace_back (member.getName(), &member);
                else if constexpr (std::is_base_of_v<SyncProperty<float>, M>)
                    t.positions.emplace_back (member.getName(), &member);
            });

            return t;
        }

        float positionAt (const Preset& p, int slot) { return std::get<float> (p.values[(size_t) slot]); }

        /** The gains that basic mode derives from the knobs: their slots, in writing order. */
        constexpr std::array<int, 10> basicGainSlots { 36, 40, 44, 11, 9, 13, 17, 20, 26, 30 };

        bool isBasicGainSlot (int slot)
        {
            return std::find (basicGainSlots.begin(), basicGainSlots.end(), slot) != basicGainSlots.end();
        }

        /** The basic-mode gains for the knob positions, in the order of basicGainSlots; single
            precision, as the console computes them. */
        std::array<float, 10> derivedGains (float d, float k, float p)
        {
            return { 0.125f * d + 0.5f,
                     0.5f - 0.0625f * d,
                     0.125f * d + 0.5f,
                     0.9f * d,
                     0.9f * k,
                     0.76666665f - 0.26666665f * p,
                     0.33333334f * p,
                     0.5833333f - 0.08333331f * p,
                     0.16666666f * p + 0.25f,
                     std::sqrt (0.13f * p) };
        }

        /** The knob set for the channel's source: microphones of some types, sources above 6
            and no source take the first set. */
        bool usesFirstKnobSet (SyncTree* device, VlSyncTypes::Channel& channel)
        {
            const auto s = (int) channel.channelInputSource.getValue();

            if (s > 6 || s < 0)
                return true;

            const VlSyncTypes::InputSource source (device, s);
            return HostedProducts::isOneOf ((int) source.inputMicrophoneType.getValue(), { 0, 1, 2, 4, 6, 9, 10 });
        }
    }

    std::vector<int> presetIds (const VlSyncTypes::FxPresets& presets)
    {
        std::vector<int> ids;
        const auto& tree = presets.getArrayTree();

        for (const auto& child : tree)
        {
            const auto& index = child[ConsoleIds::fxPresetIdx];

            if (child.hasType (ConsoleIds::FXPRESET) && index.isInt() && presets.contains ((int) index))
                ids.push_back ((int) index);
        }

        std::sort (ids.begin(), ids.end());
        ids.erase (std::unique (ids.begin(), ids.end()), ids.end());
        return ids;
    }

    int findIdByName (const VlSyncTypes::FxPresets& presets, const juce::String& name)
    {
        for (auto id : presetIds (presets))
            if (auto element = presets.get (id); element != nullptr && element->fxPresetContents.getValue().name == name)
                return id;

        return -1;
    }

    juce::String makeUniquePresetName (const VlSyncTypes::FxPresets& presets, const juce::String& stem)
    {
        auto candidate = stem;

        for (int counter = 1; findIdByName (presets, candidate) >= 0; ++counter)
            candidate = stem + juce::String (counter);

        return candidate;
    }

    int nextPresetId (const VlSyncTypes::FxPresets& presets)
    {
        const auto ids = presetIds (presets);
        return ids.empty() ? 0 : ids.back() + 1;
    }

    Preset capture (VlSyncTypes::Channel& channel)
    {
        Preset preset;
        const auto targets = targetsOf (channel);

        for (int slot = 0; slot < Preset::numValues; ++slot)
        {
            const auto& name = Preset::propertyAt (slot);
            auto& value = preset.values[(size_t) slot];

            if (std::holds_alternative<bool> (value))
            {
                if (auto* p = targets.switchNamed (name))
                    value = p->getValue();
            }
            else if (auto* p = targets.positionNamed (name))
            {
                value = p->getValue();
            }
        }

        return preset;
    }

    bool hasValidKinds (const Preset& preset)
    {
        const Preset reference;

        for (size_t i = 0; i < preset.values.size(); ++i)
            if (preset.values[i].index() != reference.values[i].index())
                return false;

        return true;
    }

    bool applyToChannel (SyncTree* device, VlSyncTypes::Channel& channel, const Preset& preset, int id, Purpose purpose)
    {
        if (! hasValidKinds (preset))
            return false;

        const auto targets = targetsOf (channel);
        const auto first = usesFirstKnobSet (device, channel) ? 0 : 3;
        const auto d = positionAt (preset, first);
        const auto k = positionAt (preset, first + 1);
        const auto p = positionAt (preset, first + 2);
        const auto advanced = std::get<bool> (preset.values[6]);

        channel.channelAdvancedProcessing.setValueNow (advanced);

        const auto gains = derivedGains (d, k, p);

        for (size_t i = 0; i < basicGainSlots.size(); ++i)
        {
            const auto slot = basicGainSlots[i];

            if (auto* target = targets.positionNamed (Preset::propertyAt (slot)))
                target->setValueNow (advanced ? positionAt (preset, slot) : gains[i]);
        }

        for (int slot = 7; slot < Preset::numValues; ++slot)
        {
            if (isBasicGainSlot (slot))
                continue;

            const auto& name = Preset::propertyAt (slot);
            const auto& value = preset.values[(size_t) slot];

            if (const auto* flag = std::get_if<bool> (&value))
            {
                if (auto* target = targets.switchNamed (name))
                    target->setValueNow (*flag);
            }
            else if (auto* target = targets.positionNamed (name))
            {
                target->setValueNow (std::get<float> (value));
            }
        }

        if (purpose == Purpose::reset)
            channel.channelBypassProcessing.setValueNow (false);

        channel.channelDepth.setValue (d);
        channel.channelSparkle.setValue (k);
        channel.channelPunch.setValue (p);
        channel.channelCurrentFxPreset.setValueNow (purpose == Purpose::reset ? defaultPresetId : id);
        return true;
    }
}
