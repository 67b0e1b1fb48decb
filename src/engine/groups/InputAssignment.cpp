#include "engine/groups/InputAssignment.h"

#include "engine/groups/ChannelGroups.h"
#include "model/ConsoleIds.h"
#include "model/EffectsParameters.h"
#include "model/tables/InputSourceNames.h"

namespace VlSyncTypes
{
    namespace
    {
        namespace ids = ConsoleIds;

        bool isChannel (int c) noexcept { return c >= 0 && c < numConsoleChannels; }

        /** Calls fn (channel, source) for channels 0 to 8 through one property moved along
            the channels, never past the last (a node there would be created). */
        template <typename Fn>
        void forEachChannelSource (SyncTree* tree, Fn&& fn)
        {
            const SyncTreePath path { ids::CHANNEL };
            SyncProperty<InputSourceType> source (tree, 0, path, ids::channelInputSource, InputSourceType {});

            for (int i = 0; i < numConsoleChannels; ++i)
            {
                fn (i, (int) source.getValue());

                if (i + 1 < numConsoleChannels)
                    source.rebind (i + 1, path, ids::channelInputSource);
            }
        }
    }

    std::vector<int> findChannelsUsingSource (SyncTree* tree, int type)
    {
        std::vector<int> found;

        if (type == inputSourceNone)
            return found;

        forEachChannelSource (tree, [&] (int, int s) {
            if (s == type)
                found.push_back (s);

            if (InputSources::isPair (s) && InputSources::overlap (s, type))
                found.push_back (s);

            if (InputSources::isPair (type) && InputSources::overlap (s, type))
                found.push_back (s);
        });

        return found;
    }

    std::vector<int> channelsCarryingSource (SyncTree* tree, int type)
    {
        std::vector<int> channels;

        if (type == inputSourceNone)
            return channels;

        forEachChannelSource (tree, [&] (int c, int s) {
            if (s == type)
                channels.push_back (c);
        });

        return channels;
    }

    void swapChannelSources (SyncTree* tree, int a, int b)
    {
        if (! isChannel (a) || ! isChannel (b) || a == b)
            return;

        const SyncTreePath path { ids::CHANNEL };
        SyncProperty<InputSourceType> first (tree, a, path, ids::channelInputSource, InputSourceType {});
        SyncProperty<InputSourceType> second (tree, b, path, ids::channelInputSource, InputSourceType {});

        // Both writes are pending until the properties are released (second, then first).
        first.swapValueWith (second);
    }

    void swapChannels (SyncTree* tree, int a, int b)
    {
        if (! isChannel (a) || ! isChannel (b) || a == b)
            return;

        Channel channelA (tree, a), channelB (tree, b);
        const SyncTreePath effectsPath { ids::EFFECTS_PARAMETERS };
        VlSyncEffects::EffectsParameters<0> effectsA (tree, effectsPath, a, a), effectsB (tree, effectsPath, b, b);

        swapChannelSources (tree, a, b);

        channelA.channelTalkbackEnable.swapValueWith (channelB.channelTalkbackEnable);
        channelA.channelOutputMute.swapValueWith (channelB.channelOutputMute);
        channelA.channelWirelessMute.swapValueWith (channelB.channelWirelessMute);
        channelA.channelCueEnable.swapValueWith (channelB.channelCueEnable);
        channelA.channelListenSource.swapValueWith (channelB.channelListenSource);
        channelA.channelDepth.swapValueWith (channelB.channelDepth);
        channelA.channelSparkle.swapValueWith (channelB.channelSparkle);
        channelA.channelPunch.swapValueWith (channelB.channelPunch);
        channelA.channelBypassProcessing.swapValueWith (channelB.channelBypassProcessing);
        channelA.channelAdvancedProcessing.swapValueWith (channelB.channelAdvancedProcessing);
        channelA.channelCurrentFxPreset.swapValueWith (channelB.channelCurrentFxPreset);
        channelA.processing.swapWith (channelB.processing);
        effectsA.swapWith (effectsB);

        const bool physicalA = a < physicalChannelCount, physicalB = b < physicalChannelCount;

        if (physicalA && physicalB)
            return;

        const SyncTreePath faderPath { ids::PHYSICALINTERFACE, ids::FADER };
        SyncProperty<int> levelA (tree, a, faderPath, ids::faderLevel, 0);
        SyncProperty<int> levelB (tree, b, faderPath, ids::faderLevel, 0);

        if (physicalB)
            levelA.setValue (levelB.getValue());
        else if (physicalA)
            levelB.setValue (levelA.getValue());
        else
            levelA.swapValueWith (levelB);
    }
}
