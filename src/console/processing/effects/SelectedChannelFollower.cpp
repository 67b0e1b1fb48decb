#include "console/processing/effects/SelectedChannelFollower.h"

#include "engine/groups/ChannelGroups.h"

SelectedChannelFollower::SelectedChannelFollower (VlSyncTypes::CurrentChannel& c, std::function<void (int)> bind)
    : current (c), bindToChannel (std::move (bind))
{
    current.systemChannelSelected.addListener (this);
    follow();
}

SelectedChannelFollower::~SelectedChannelFollower()
{
    current.systemChannelSelected.removeListener (this);
}

bool SelectedChannelFollower::hasEffectsNode (int channel) noexcept
{
    return channel >= 0 && channel < VlSyncTypes::numConsoleChannels;
}

void SelectedChannelFollower::syncPropertyChanged (SyncPropertyBase<int>* p)
{
    if (p == &current.systemChannelSelected)
        follow();
}

void SelectedChannelFollower::follow()
{
    // Binding past the last channel would make the properties create a node the console
    // does not have.
    if (const auto channel = current.systemChannelSelected.getValue(); hasEffectsNode (channel))
        bindToChannel (channel);
}
