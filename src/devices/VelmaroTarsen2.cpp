#include "devices/VelmaroTarsen2.h"

VelmaroTarsen2::VelmaroTarsen2 (SyncMultiClient* client, HidDevices* hid)
    : SyncTreeDevice (client, hid)
{
    hostedSourceBridge = std::make_unique<Usb2HostedSyncTreeBridge> (syncClient, &hostedSource, hostedSourceIndex);
    extraChannelBridge = std::make_unique<ChannelSyncTreeBridge> (syncClient, &extraChannel, extraChannelIndex);
    guiBridge = std::make_unique<GuiSyncTreeBridge> (syncClient, &gui);

    for (int i = 0; i < numSources; ++i)
        sourceBridges[(size_t) i] = std::make_unique<SourceSyncTreeBridge> (syncClient, &sources[(size_t) i], i, false);

    for (int i = 0; i < numChannels; ++i)
        channelBridges[(size_t) i] = std::make_unique<ChannelSyncTreeBridge> (syncClient, &channels[(size_t) i], i);

    synchronisedConnection = synchronised.changed.connect ([this] (bool s) { onSynchronisedChanged (s); });
}

VelmaroTarsen2::~VelmaroTarsen2()
{
    synchronisedConnection.disconnect();
}

void VelmaroTarsen2::setBridgesActive (bool on)
{
    for (auto& b : sourceBridges)
        b->active.set (on);

    for (auto& b : channelBridges)
        b->active.set (on);

    hostedSourceBridge->active.set (on);
    extraChannelBridge->active.set (on);
    guiBridge->active.set (on);
}

void VelmaroTarsen2::onSynchronisedChanged (bool isSynchronised)
{
    // Every change, even a repeated true, switches every bridge off and on again, so the
    // records take the tree's values afresh.
    setBridgesActive (false);

    if (isSynchronised)
        setBridgesActive (true);
}
