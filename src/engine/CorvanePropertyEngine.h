#pragma once

#include "engine/groups/CallingGroups.h"
#include "engine/groups/ChannelGroups.h"
#include "core/DeviceUID.h"
#include "engine/session/ConsoleGroups.h"
#include "model/ConsoleArrays.h"
#include "transport/sync/SyncMultiClient.h"

class Session;

/** The channel the user works on, as two records the pages bind to: the current channel with
    its source (a source record, then the channel's processing), and the same shape for the
    console's hosted (USB host input) channel. While a console is bound, the fields the engine
    follows refer to that console's own records in its slot and hold no values of their own;
    the hosting value refers to none, as the engine's hostedProductCode carries the hosted
    product. */
struct SelectedChannelProperties : public SourceState
{
    SelectedChannelProperties() = default;

    ChannelState processing;

    template <typename Self>
    static auto membersOf (Self& s) { return std::tie (RecordMembers::baseOf<SourceState> (s), s.processing); }
};

static_assert (RecordMembers::listsEveryMember<SelectedChannelProperties>());

/** The application-side model of the selected console's current channel, and the holder of
    the console's calling model for the whole application.

    It follows the console's selected channel ("systemChannelSelected") and that channel's
    source, publishes what the channel pages need to know of them, and makes its two channel
    records, the hosted product code, the equaliser modes and the current source's colour and
    input mode names for the selected console's records in the session (referTo): a value the
    pages edit is held once, in the slot.
    Everything it builds is on the session's synchronisation client, so it shows whichever
    console that client mirrors. The main component makes one and keeps it. Message thread only. */
class CorvanePropertyEngine : private SyncPropertyBase<int>::Listener,
                              private SyncPropertyBase<InputSourceType>::Listener,
                              private SyncPropertyBase<juce::String>::Listener,
                              private SyncMultiClient::Listener
{
public:
    /** The hosted product codes the pages know. */
    static constexpr int noHostedProduct = 65535;

    /** `channelSelected` is the main component's: emitted with the channel index whenever
        the console selects a channel. */
    CorvanePropertyEngine (SyncMultiClient& syncClient, Session& session, Property<DeviceUID>& selectedDevice,
                           sigslot::signal_st<int>& channelSelected);
    ~CorvanePropertyEngine() override;

    //==============================================================================
    /** The current channel lost its source, or no channel is selected. */
    sigslot::signal_st<> sourceCleared;
    /** The product code of the device on the console's USB host input; 65535: none. */
    Property<int> hostedProductCode { noHostedProduct };
    Property<bool> sourceIsNine { false };
    Property<bool> hostedKnownProduct { false };
    Property<bool> hostedProduct74 { false };
    Property<bool> hostedProduct26or28 { false };
    Property<bool> sourceAboveThree { false };
    /** The current source's colour; setting it colours the source on the console. It refers
        to the slot's source record (`inputColour`): on a main or compact console that of the
        current channel's source, on the streamer the channel's own entry, as for the rest of
        the current source. Transparent, and the engine's own, while there is no source. */
    Property<juce::Colour> currentColour;
    /** The equaliser bands' display modes. */
    GuiState eqModes;
    /** Nothing sets it yet: the pages' stereo pan switch reads false. */
    Property<bool> stereoPan { false };
    SelectedChannelProperties currentChannelProperties;
    SelectedChannelProperties hostedChannelProperties;
    /** The current channel's source as of the last channel or device change. */
    Property<InputSourceType> currentSourceType { inputSourceNone };
    /** "inputType" of the current source; 4 while there is none. Like currentColour it refers
        to the slot's source record (`inputType`). */
    Property<InputModeType> currentInputMode { inputModeUnknown };
    /** The console's last incoming-call notice. */
    Property<juce::String> incomingCallDetails;

    //==============================================================================
    /** The nine channels, 0 to 8. */
    std::unique_ptr<VlSyncTypes::ConsoleChannels> channels;
    /** The channel the console has selected. */
    std::unique_ptr<VlSyncTypes::CurrentChannel> currentChannel;
    std::unique_ptr<VlSyncTypes::SIPCalling> sipCalling;
    std::unique_ptr<VlSyncTypes::SIPPhoneBookEntries> phoneBook;

    /** The console whose records the engine's refer to; noDeviceUID when none is. */
    DeviceUID getBoundDevice() const noexcept { return boundDevice; }

private:
    void syncPropertyChanged (SyncPropertyBase<int>*) override;
    void syncPropertyChanged (SyncPropertyBase<InputSourceType>*) override;
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override;
    void connectionLost() override;

    void onSelectedDeviceChanged (DeviceUID key);
    void onCurrentChannelChanged();
    void onChannelSourceChanged (SyncPropertyBase<InputSourceType>* property);
    void onHostedProductCodeChanged (int code);

    /** Makes the current colour and input mode refer to the bound console's slot record of
        the current channel's source, `source` (none while it is -1). */
    void replaceInputSource (int source);
    /** Refers to no record and shows the values of no source. */
    void showNoSource();
    void bindMainConsole();
    void bindStreamer();
    void clearBindings();

    Session& session;
    SyncMultiClient& syncClient;
    sigslot::signal_st<int>& channelSelected;

    DeviceUID boundDevice = noDeviceUID;
    bool callSourceInUse = false;
    std::vector<sigslot::scoped_connection> ownConnections;

    JUCE_DECLARE_NON_COPYABLE (CorvanePropertyEngine)
};
