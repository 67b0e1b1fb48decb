#pragma once

#include "model/SyncProperty.h"

#include <functional>

namespace VlSyncTypes
{
    class CurrentChannel;
}

/** Keeps a channel effect editor on the console's selected channel: it hands the editor the
    selected channel now and after every change of the selection, heard on the selection's
    ordinary listener list, so the current channel's own members have already moved. No
    channel (a negative number) and a number past the last channel, which has no effects node,
    are not handed on: the editor keeps the channel it has. Message thread only. */
class SelectedChannelFollower : private SyncPropertyBase<int>::Listener
{
public:
    SelectedChannelFollower (VlSyncTypes::CurrentChannel& currentChannel, std::function<void (int)> bindToChannel);
    ~SelectedChannelFollower() override;

    static bool hasEffectsNode (int channel) noexcept;

private:
    void syncPropertyChanged (SyncPropertyBase<int>*) override;
    void follow();

    VlSyncTypes::CurrentChannel& current;
    std::function<void (int)> bindToChannel;

    JUCE_DECLARE_NON_COPYABLE (SelectedChannelFollower)
};
