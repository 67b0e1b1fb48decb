#include "engine/CorvanePropertyEngine.h"

#include "core/RecordMembers.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/KeyFollowOrder.h"
#include "engine/session/MirrorBinding.h"
#include "engine/session/Session.h"

namespace
{
    bool isCallSource (int source) noexcept { return VlSyncTypes::callSlotIndexOfSource (source) >= 0; }
}

CorvanePropertyEngine::CorvanePropertyEngine (SyncMultiClient& client, Session& s,
                                              Property<DeviceUID>& selectedDevice,
                                              sigslot::signal_st<int>& channelSelectedSignal)
    : channels (VlSyncTypes::makeConsoleChannels (&client)),
      currentChannel (VlSyncTypes::makeCurrentChannel (&client)),
      sipCalling (std::make_unique<VlSyncTypes::SIPCalling> (&client)),
      phoneBook (std::make_unique<VlSyncTypes::SIPPhoneBookEntries> (&client)),
      session (s),
      syncClient (client),
      channelSelected (channelSelectedSignal)
{
    syncClient.addListener (this);

    // Before the pages' current records move: a page laid out again for the new console
    // reads its channel and source here.
    ownConnections.emplace_back (
        selectedDevice.changed.connect_in_group (KeyFollowOrder::selectedChannel, [this] (DeviceUID k) { onSelectedDeviceChanged (k); }));
    onSelectedDeviceChanged (selectedDevice.get());

    // A call source already in use switches hosting on.
    for (auto& channel : *channels)
    {
        channel->channelInputSource.addListener (this);
        onChannelSourceChanged (&channel->channelInputSource);
    }

    // Ordinary listeners: the current channel has re-pointed itself when these run.
    currentChannel->systemChannelSelected.addListener (this);
    currentChannel->channelInputSource.addListener (this);
    sipCalling->sipIncomingCallDetails.addListener (this);

    ownConnections.emplace_back (hostedProductCode.changed.connect ([this] (int code) { onHostedProductCodeChanged (code); }));

    onHostedProductCodeChanged (hostedProductCode.get());
    onCurrentChannelChanged();
}

CorvanePropertyEngine::~CorvanePropertyEngine()
{
    ownConnections.clear();
    syncClient.removeListener (this);

    for (auto& channel : *channels)
        channel->channelInputSource.removeListener (this);

    currentChannel->systemChannelSelected.removeListener (this);
    currentChannel->channelInputSource.removeListener (this);
    sipCalling->sipIncomingCallDetails.removeListener (this);

    clearBindings();

    phoneBook.reset();
    sipCalling.reset();
    currentChannel.reset();
    channels.reset();
}

//==============================================================================
void CorvanePropertyEngine::clearBindings()
{
    // Each record keeps the value it showed, and follows no console until the next binding.
    hostedProductCode.stopReferring();
    RecordMembers::stopReferring (currentChannelProperties);
    RecordMembers::stopReferring (hostedChannelProperties);
    RecordMembers::stopReferring (eqModes);
    currentColour.stopReferring();
    currentInputMode.stopReferring();
}

void CorvanePropertyEngine::onSelectedDeviceChanged (DeviceUID key)
{
    boundDevice = noDeviceUID;

    // A device that is not a console leaves the earlier bindings as they were.
    if (! isConsoleKind (key.kind))
        return;

    // The records let go of the last console before they refer to the new one's: a channel
    // or source the new console has not told yet leaves them referring to none.
    clearBindings();
    boundDevice = key;

    if (key.kind == DeviceKind::streamerConsole)
        bindStreamer();
    else
        bindMainConsole();

    replaceInputSource (currentChannel->channelInputSource.getValue());
}

//==============================================================================
namespace
{
    /** The current colour and input mode become names for the colour and input mode of
        source record `entry` of a console's mixer; an entry the console does not have gives
        them no home. */
    template <typename Mirror>
    bool referToSourceLook (Mirror& m, int entry, Property<juce::Colour>& colour, Property<InputModeType>& mode)
    {
        if (entry < 0 || entry >= (int) m.channels.size())
            return false;

        RecordMembers::refer (SourceState::lookMembersOf (m.channels[(size_t) entry]), std::tie (colour, mode));
        return true;
    }
}

void CorvanePropertyEngine::replaceInputSource (int source)
{
    // A console keeps its sources' colour and input mode in the slot's source records, which
    // its model's source bridges keep in step with the tree: the two values become names for
    // the current source's, and a colour set here goes to the console through the record.
    // The current source's record is the channel source's on a main or compact console and,
    // as for the rest of the current source, the channel's own entry on the streamer. A
    // channel without a source refers to no source's record: a colour set then stays here.
    bool referred = false;

    if (source >= 0)
    {
        if (boundDevice.kind == DeviceKind::streamerConsole)
            referred = referToSourceLook (session.getMiscSystem (boundDevice), currentChannel->systemChannelSelected.getValue(),
                                          currentColour, currentInputMode);
        else
            referred = referToSourceLook (session.getConsoleMixer (boundDevice), source, currentColour, currentInputMode);
    }

    if (! referred)
        showNoSource();
}

void CorvanePropertyEngine::showNoSource()
{
    currentColour.stopReferring();
    currentInputMode.stopReferring();
    currentColour.set (juce::Colour());
    currentInputMode.set (inputModeUnknown);
}

void CorvanePropertyEngine::onCurrentChannelChanged()
{
    const auto kind = boundDevice.kind;

    clearBindings();

    const int c = currentChannel->systemChannelSelected.getValue();
    const int s = currentChannel->channelInputSource.getValue();

    replaceInputSource (s);

    if (c == -1)
        sourceCleared();

    sourceAboveThree.set (s > 3);
    sourceIsNine.set (s == 9);
    currentSourceType.set (static_cast<InputSourceType> (s));

    if (kind == DeviceKind::streamerConsole)
    {
        bindStreamer();
    }
    else
    {
        bindMainConsole();

        if (c != -1)
            channelSelected (c);
    }
}

void CorvanePropertyEngine::onChannelSourceChanged (SyncPropertyBase<InputSourceType>* property)
{
    if (property == &currentChannel->channelInputSource)
    {
        // The record follows the new source at once; the bindings and currentSourceType wait
        // for the next channel or device change.
        const int s = property->getValue();

        if (s == -1)
            sourceCleared();

        replaceInputSource (s);
        return;
    }

    int callSources = 0;

    for (auto& channel : *channels)
        if (isCallSource (channel->channelInputSource.getValue()))
            ++callSources;

    if (callSources == 0)
    {
        callSourceInUse = false;
    }
    else if (! callSourceInUse)
    {
        sipCalling->sipCallHostingEnabled.setValue (true);
        callSourceInUse = true;
    }
}

void CorvanePropertyEngine::onHostedProductCodeChanged (int code)
{
    const auto v = code & 0xffff;

    hostedKnownProduct.set (false);
    hostedProduct74.set (false);
    hostedProduct26or28.set (false);

    if (v == 74)
    {
        hostedProduct74.set (true);
        hostedKnownProduct.set (true);
    }
    else
    {
        for (int known : { 21, 26, 28, 42, 51, 53, 62, 70, 84, 88, 97, 106, 112, 125 })
            if (v == known)
                hostedKnownProduct.set (true);
    }

    if (v == 26 || v == 28)
        hostedProduct26or28.set (true);
}

//==============================================================================
void CorvanePropertyEngine::syncPropertyChanged (SyncPropertyBase<int>* property)
{
    if (property == &currentChannel->systemChannelSelected)
        onCurrentChannelChanged();
}

void CorvanePropertyEngine::syncPropertyChanged (SyncPropertyBase<InputSourceType>* property)
{
    onChannelSourceChanged (property);
}

void CorvanePropertyEngine::syncPropertyChanged (SyncPropertyBase<juce::String>* property)
{
    if (property == &sipCalling->sipIncomingCallDetails)
        incomingCallDetails.set (property->getValue());
}

void CorvanePropertyEngine::connectionLost()
{
    // Every entry goes; the next full state brings them back. The client no longer counts as
    // synchronised, so the removals are not sent to any console.
    auto book = phoneBook->getArrayTree();

    if (book.isValid())
        book.removeAllChildren (nullptr);
}

//==============================================================================
namespace
{
    /** What the current channel's processing follows of a channel: all of it but the
        high-pass group's two band switches, which a regular channel leaves to the console. */
    template <typename Self>
    auto currentProcessingMembersOf (Self& s)
    {
        return std::tuple_cat (std::tie (RecordMembers::baseOf<DepthSparklePunchInfo> (s), RecordMembers::baseOf<AphexFxProperties> (s),
                                         s.eq, s.deesser, s.panning),
                               HighPassPropertyGroup::filterMembersOf (s.hpf));
    }

    /** What the hosted record follows of the hosted source: its three gains and its pad
        switch (the USB 2 blocks show the pad of a hosted device, which reaches the console). */
    template <typename Self>
    auto hostedEntryMembersOf (Self& s)
    {
        return std::tie (s.inputDigitalGain, s.inputMicrophoneGain, s.inputInstrumentGain, s.inputPower);
    }

    /** A hosted device's processing is edited directly, and is on, unless the device brings
        its own (74 and 84 keep the basic controls). */
    void switchHostedProcessingOn (SelectedChannelProperties& hosted, int productCode)
    {
        if (productCode != 74 && productCode != 84)
            hosted.processing.advancedProcessing.set (true);

        if (productCode > 0 && ! hosted.processing.processingOn.get())
            hosted.processing.processingOn.set (true);
    }

    /** The engine's records become names for the console's own records in its slot, `entry`
        being the source entry's index: the hosted product and device, the current source and
        channel, and the equaliser's display modes. */
    template <typename Mirror>
    void referToMirror (Mirror& m, ConsoleFamily family, int entry, int channel, CorvanePropertyEngine& e)
    {
        auto& hosted = e.hostedChannelProperties;
        e.hostedProductCode.referTo (m.hostedChannel.usbHostOnUsb2);
        RecordMembers::refer (m.extraProcessing, hosted.processing);
        RecordMembers::refer (hostedEntryMembersOf (m.hostedChannel), hostedEntryMembersOf (hosted));
        switchHostedProcessingOn (hosted, e.hostedProductCode.get());

        // A source or channel number the console does not have gives the records no home. The
        // current source follows what the console follows of it; the flag the family lacks
        // keeps a value of its own.
        auto& cur = e.currentChannelProperties;

        if (entry >= 0 && entry < (int) m.channels.size())
            RecordMembers::refer (followedSourceMembers (m.channels[(size_t) entry], family), followedSourceMembers (cur, family));

        if (channel >= 0 && channel < (int) m.processing.size())
            RecordMembers::refer (currentProcessingMembersOf (m.processing[(size_t) channel]), currentProcessingMembersOf (cur.processing));

        RecordMembers::refer (m.eqModes, e.eqModes);
    }
}

void CorvanePropertyEngine::bindMainConsole()
{
    const int c = currentChannel->systemChannelSelected.getValue();
    const int s = currentSourceType.get();

    if (c == -1 || s == -1)
        return;

    referToMirror (session.getConsoleMixer (boundDevice), ConsoleFamily::mainConsole, s, c, *this);
}

void CorvanePropertyEngine::bindStreamer()
{
    const int c = currentChannel->systemChannelSelected.getValue();

    if (c == -1)
        return;

    referToMirror (session.getMiscSystem (boundDevice), ConsoleFamily::streamer, c, c, *this);
}
