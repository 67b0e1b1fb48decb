#pragma once

#include "devices/ConsoleTreeBridges.h"
#include "devices/SyncTreeDevice.h"

#include <array>
#include <memory>

/** The main console (and the compact one): the application-side records of its inputs,
    channels and GUI settings, kept in step with the console tree by bridges that are on
    while the console is synchronised. It mirrors nothing of its own.

    Message thread only. */
class VelmaroTarsen2 : public SyncTreeDevice
{
public:
    static constexpr int numSources = 19;
    static constexpr int numChannels = 9;
    /** Where the hosted second-USB source and the extra channel sit in the tree. */
    static constexpr int hostedSourceIndex = 9;
    static constexpr int extraChannelIndex = 9;

    VelmaroTarsen2 (SyncMultiClient* syncClient, HidDevices* hidDevices);
    ~VelmaroTarsen2() override;

    std::array<SourceState, numSources> sources;
    SourceState hostedSource;
    std::array<ChannelState, numChannels> channels;
    ChannelState extraChannel;
    GuiState gui;

private:
    void onSynchronisedChanged (bool isSynchronised);
    void setBridgesActive (bool on);

    std::array<std::unique_ptr<SourceSyncTreeBridge>, numSources> sourceBridges;
    std::unique_ptr<Usb2HostedSyncTreeBridge> hostedSourceBridge;
    std::array<std::unique_ptr<ChannelSyncTreeBridge>, numChannels> channelBridges;
    std::unique_ptr<ChannelSyncTreeBridge> extraChannelBridge;
    std::unique_ptr<GuiSyncTreeBridge> guiBridge;
    sigslot::scoped_connection synchronisedConnection;

    JUCE_DECLARE_NON_COPYABLE (VelmaroTarsen2)
};
