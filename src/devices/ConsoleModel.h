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

    The records are the ones it is given (a slot's, which the pages edit), or its own when it
    is given none; so are its console-wide values (SyncTreeDevice). It holds no connection to
    them once it is gone.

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

    using Records = MixerRecords<sourceCount, channelCount>;

    ~ConsoleModel() override
    {
        leaveState();
    }

private:
    /** Set only for a model built without records; declared before the references to them. */
    std::unique_ptr<Records> ownRecords;

    Records& given (Records* shared) { return shared != nullptr ? *shared : *ownRecords; }

public:
    /** The records the bridges work on, under the model's names. */
    std::array<SourceState, numSources>& sources;
    SourceState& hostedSource;
    std::array<ChannelState, numChannels>& channels;
    ChannelState& extraChannel;
    GuiState& gui;

protected:
    /** inputIndexOf gives the console input of each source record; a tenMixLayout console
        keeps 10 mixes per input in its tree, any other 13. sourceFields names the fields
        every source record follows in the tree beyond its level and its input's controls.
        The records and the console-wide values are the given ones, or (null) the model's own. */
    ConsoleModel (SyncMultiClient* client, HidDevices* hid, const std::function<int (int)>& inputIndexOf, bool tenMixLayout,
                  SourceSyncTreeBridge::Fields sourceFields, Records* sharedRecords, ConsoleState* sharedState)
        : SyncTreeDevice (client, hid, sharedState),
          ownRecords (sharedRecords == nullptr ? std::make_unique<Records>() : nullptr),
          sources (given (sharedRecords).channels),
          hostedSource (given (sharedRecords).hostedChannel),
          channels (given (sharedRecords).processing),
          extraChannel (given (sharedRecords).extraProcessing),
          gui (given (sharedRecords).eqModes)
    {
        hostedSourceBridge = std::make_unique<Usb2HostedSyncTreeBridge> (syncClient, &hostedSource, hostedSourceIndex);
        extraChannelBridge = std::make_unique<ChannelSyncTreeBridge> (syncClient, &extraChannel, extraChannelIndex);
        guiBridge = std::make_unique<GuiSyncTreeBridge> (syncClient, &gui);

        for (int i = 0; i < numSources; ++i)
            sourceBridges[(size_t) i] = std::make_unique<SourceSyncTreeBridge> (syncClient, &sources[(size_t) i],
                                                                                inputIndexOf (i), tenMixLayout, sourceFields);

        // The regular channels leave their high-pass band switches to the console alone.
        for (int i = 0; i < numChannels; ++i)
            channelBridges[(size_t) i] = std::make_unique<ChannelSyncTreeBridge> (syncClient, &channels[(size_t) i], i,
                                                                                  ChannelSyncTreeBridge::HighPass::filterOnly);

        keepStateConnection (synchronised.changed.connect ([this] (bool s) { onSynchronisedChanged (s); }));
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

private:
    std::array<std::unique_ptr<SourceSyncTreeBridge>, numSources> sourceBridges;
    std::unique_ptr<Usb2HostedSyncTreeBridge> hostedSourceBridge;
    std::array<std::unique_ptr<ChannelSyncTreeBridge>, numChannels> channelBridges;
    std::unique_ptr<ChannelSyncTreeBridge> extraChannelBridge;
    std::unique_ptr<GuiSyncTreeBridge> guiBridge;

    JUCE_DECLARE_NON_COPYABLE (ConsoleModel)
};
