#pragma once

#include "model/SyncTree.h"

#include <vector>

// Moving input sources between the console's nine mixer channels. Each function works on the
// tree through temporary records and properties, released before it returns (their writes
// reach the tree then), and keeps no state. Message thread only.

namespace VlSyncTypes
{
    /** Channels 0 to 5 have a physical fader on the console; 6 to 8 do not. */
    inline constexpr int physicalChannelCount = 6;

    /** The sources found on the channels, in channel order, that are `type` or overlap it
        (a pair and its inputs, two pairs sharing an input). A value may repeat; callers test
        for emptiness or membership, or hand the list to clearChannelsUsingSources. Empty for
        -1, without reading the tree. */
    std::vector<int> findChannelsUsingSource (SyncTree* tree, int type);

    /** The channels (0 to 8, ascending) whose source is exactly `type`. */
    std::vector<int> channelsCarryingSource (SyncTree* tree, int type);

    /** Exchanges the sources of channels a and b; each channel is written once. */
    void swapChannelSources (SyncTree* tree, int a, int b);

    /** Exchanges everything that belongs to channels a and b: source, channel settings,
        processing, voice effects ("effectsIdx" stays) and, where a channel has no physical
        fader, the fader level. A physical fader keeps its position: between two channels
        with faders the levels stay; a channel without one takes the other's level; two
        channels without exchange theirs. Channels outside 0 to 8 change nothing. */
    void swapChannels (SyncTree* tree, int a, int b);
}
