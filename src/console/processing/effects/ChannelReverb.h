#pragma once

#include "console/processors/ReverbFace.h"
#include "console/processing/effects/SelectedChannelFollower.h"

class SyncTree;

/** The reverb of the console's selected channel: the reverb face bound to that channel's
    reverb set, made afresh whenever the console selects another channel, and kept bound while
    hidden. The current channel must outlive it. */
class ChannelReverb : public ReverbFace
{
public:
    ChannelReverb (SyncTree* tree, VlSyncTypes::CurrentChannel* currentChannel);
    ~ChannelReverb() override;

private:
    void bindToChannel (int channel);

    SyncTree* const source;
    SelectedChannelFollower follower;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelReverb)
};
