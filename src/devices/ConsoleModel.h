#pragma once

#include "devices/ConsoleTreeBridges.h"
#include "devices/SyncTreeDevice.h"

#include <array>
#include <functional>
#include <memory>

/** What the console models share: the application-side records of their inputs, channels
    and GUI settings, the hosted second-USB source and the extra channel, and the bridges
    that keep those records in step with the console tree while it is synchronised. A model
    names how many source and channel records it has and where each source sits in the tree.

    By default every change of `synchronised`, even a repeated true, switches every bridge
    off and on again, so the records take the tree's values afresh; a model that mirrors
    more of its own overrides onSynchronisedChanged.

    Message thread only. */
template <int sourceCount, int channelCount>
class ConsoleModel : public SyncTreeDevice
{
public:
    static constexpr int numSources = sourceCount;
    static constexpr int numChannels = channelCount;
    /** Where the hosted second-USB source and the extra channel sit in the tree. */
    static constexpr int hostedSourceIndex = 9;
    static constexpr int extraChannelIndex = 9;

    ~ConsoleModel() override
    {
        synchronisedConnection.disconnect();
    }

    std::array<SourceState, numSources> sources;
    SourceState hostedSource;
    std::array<ChannelState, numChannels> channels;
    ChannelState extraChannel;
    GuiState gui;

protected:
    /** inputIndexOf gives the console input of each source record; a tenMixLayout console
        keeps 10 mixes per input in its tree, any other 13. */
    ConsoleModel (SyncMultiClient* client, HidDevices* hid, const std::function<int (int)>& inputIndexOf, bool tenMixLayout)
        : SyncTreeDevice (client, hid)
    {
        hostedSourceBridge = std::make_unique<Usb2HostedSyncTreeBridge> (syncClient, &hostedSource, hostedSourceIndex);
        extraChannelBridge = std::make_unique<ChannelSyncTreeBridge> (syncClient, &extraChannel, extraChannelIndex);
        guiBridge = std::make_unique<GuiSyncTreeBridge> (syncClient, &gui);

        for (int i = 0; i < numSources; ++i)
            sourceBridges[(size_t) i] = std::make_unique<SourceSyncTreeBridge> (syncClient, &sources[(size_t) i],
                                                                                inputIndexOf (i), tenMixLayout);

        for (int i = 0; i < numChannels; ++i)
            channelBridges[(size_t) i] = std::make_unique<ChannelSyncTreeBridge> (syncClient, &channels[(size_t) i], i);

        synchronisedConnection = synchronised.changed.connect ([this] (bool s) { onSynchronisedChanged (s); });
    }

    virtual void onSynchronisedChanged (bool isSynchronised)
    {
        setBridgesActive (false);

        if (isSynchronised)
            setBridgesActive (true);
    }

    void setBridgesActive (bool on)
    {
        for (auto& b : sourceBridges)
            b->active.set (on);

        for (auto& b : channelBridges)
            b->active.set (on);

        hostedSourceBridge->active.set (on);
        extraChannelBridge->active.set (on);
        guiBridge->active.set (on);
    }

    sigslot::scoped_connection synchronisedConnection;

private:
    std::array<std::unique_ptr<SourceSyncTreeBridge>, numSources> sourceBridges;
    std::unique_ptr<Usb2HostedSyncTreeBridge> hostedSourceBridge;
    std::array<std::unique_ptr<ChannelSyncTreeBridge>, numChannels> channelBridges;
    std::unique_ptr<ChannelSyncTreeBridge> extraChannelBridge;
    std::unique_ptr<GuiSyncTreeBridge> guiBridge;

    JUCE_DECLARE_NON_COPYABLE (ConsoleModel)
};
