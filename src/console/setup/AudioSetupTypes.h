#pragma once

#include "core/Property_Base.h"
#include "engine/groups/ChannelGroups.h"
#include "model/ConsoleStateRecords.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <optional>
#include <vector>

/** Whether a pair of neighbouring inputs is linked: the audio setup page keeps one per pair
    (inputs 1 + 2, 2 + 3, 3 + 4). */
enum ChannelLinkModes : int
{
    channelNotLinked = 0,
    channelLinked = 1
};

using ChannelLinkStates = std::vector<ChannelLinkModes>;

/** A re-assignment the page asks the user to confirm: the sources to take off every channel
    carrying them, the source to give to the channel, and the link states to store. */
struct ReassignDialogVals
{
    juce::String message;
    std::vector<int> sourcesToUnassign;
    int newSource = -1;
    juce::int64 channel = -1;
    ChannelLinkStates linkStates;
};

namespace AudioSetup
{
    /** The console's nineteen source records, indexed by source type: the slot's own, which
        the console model keeps in step with the console's tree. The page holds none of its
        own. */
    using SourceRecords = std::array<SourceState, 19>;

    /** The record of a source in the list; null for a source outside 0 to 18. */
    SourceState* findSource (SourceRecords& sources, int type) noexcept;

    /** A source colour that was never chosen: black (the console's blank) or transparent (a
        record that has not heard from the console). */
    bool isUnsetColour (juce::Colour colour) noexcept;

    /** The first of the twelve channel colours that no source uses; none when all are taken. */
    std::optional<juce::Colour> firstFreeColour (const SourceRecords& sources);

    /** Gives the source the first free channel colour when its colour is unset; otherwise, or
        when every colour is taken, writes nothing. */
    void giveFreeColourIfUnset (SourceRecords& sources, int type);

    /** Has the console apply a source's microphone type afresh: writes no type (-1), then the
        first type, each to the console's tree at once. A request, not a value: the source's
        record takes both back from the tree as it takes any other change. */
    void reapplyMicrophoneType (SyncTree* tree, int type);

    /** The number of the source a channel carries, as the page reads it. */
    inline int sourceOf (const VlSyncTypes::Channel& channel) { return (int) channel.channelInputSource.getValue(); }

    /** True when some channel carries exactly that source. */
    bool isCarried (const VlSyncTypes::ConsoleChannels& channels, int type);
}
