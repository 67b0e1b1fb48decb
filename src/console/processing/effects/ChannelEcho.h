#pragma once

#include "console/processors/EchoFace.h"
#include "console/processing/effects/SelectedChannelFollower.h"

class SyncTree;

/** The echo of the console's selected channel: the echo face bound to that channel's echo
    set, made afresh whenever the console selects another channel, and kept bound while
    hidden so it is current whenever it is shown. The current channel must outlive it. */
class ChannelEcho : public EchoFace
{
public:
    ChannelEcho (SyncTree* tree, VlSyncTypes::CurrentChannel* currentChannel);
    ~ChannelEcho() override;

private:
    void bindToChannel (int channel);

    SyncTree* const source;
    SelectedChannelFollower follower;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelEcho)
};
