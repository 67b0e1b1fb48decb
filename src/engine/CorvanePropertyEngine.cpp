#include "engine/CorvanePropertyEngine.h"

#include "core/RecordMembers.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/MirrorBinding.h"
#include "engine/session/Session.h"

namespace
{
    constexpr int streamerKind = 3;

    bool isCallSource (int source) noexcept { return VlSyncTypes::callSlotIndexOfSource (source) >= 0; }
}

CorvanePropertyEngine::CorvanePropertyEngine (SyncMultiClient& client, Session& s,
                                              Property<BaseSessionInfo::UID>& selectedDevice,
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

    ownConnections.emplace_back (selectedDevice.changing.connect ([this] (BaseSessionInfo::UID k) { onSelectedDeviceChanging (k); }));
    ownConnections.emplace_back (selectedDevice.changed.connect ([this] (BaseSessionInfo::UID k) { onSelectedDeviceChanged (k); }));
    onSelectedDeviceChanging (selectedDevice.get());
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
    ownConnections.emplace_back (currentColour.changed.connect ([this] (juce::Colour c) { onColourChanged (c); }));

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
    inputSource.reset();
    currentChannel.reset();
    channels.reset();
}

//==============================================================================
void CorvanePropertyEngine::clearBindings()
{
    for (auto& c : bindings)
        c.disconnect();

    bindings.clear();
}

void CorvanePropertyEngine::onSelectedDeviceChanging (BaseSessionInfo::UID key)
{
    if (isConsoleKind (key.kind))
        clearBindings();

    boundDevice = noDeviceUID;
}

void CorvanePropertyEngine::onSelectedDeviceChanged (BaseSessionInfo::UID key)
{
    // A device that is not a console leaves the earlier bindings as they were.
    if (! isConsoleKind (key.kind))
        return;

    boundDevice = key;

    if (key.kind == streamerKind)
        bindStreamer();
    else
        bindMainConsole();
}

//==============================================================================
void CorvanePropertyEngine::replaceInputSource (int source)
{
    // The record of the same source would be bound to the same node: keep it. (A channel
    // switch hears the new channel's source first, then the switch itself.)
    if (inputSource != nullptr && inputSourceIndex == source)
    {
        currentColour.set (inputSource->inputColour.getValue());
        applyInputMode();
        return;
    }

    if (inputSource != nullptr)
    {
        inputSource->inputType.removeListener (this);
        inputSource->inputColour.removeListener (this);
    }

    // A channel without a source gets no source record: a record for -1 would stand for
    // the first input, show its colour and mode, and write the user's colour into it. A record
    // moves to the new source rather than being built again (each property built registers
    // with the whole mirror). The record holds only the colour and the type: the source's
    // gains and switches reach the pages through the channel records.
    inputSourceIndex = source;

    if (source < 0)
        inputSource.reset();
    else if (inputSource != nullptr)
        inputSource->rebind (source);
    else
        inputSource = std::make_unique<VlSyncTypes::SourceColourAndType> (&syncClient, source);

    if (inputSource != nullptr)
    {
        inputSource->inputType.addListener (this);
        inputSource->inputColour.addListener (this);
        currentColour.set (inputSource->inputColour.getValue());
    }
    else
    {
        currentColour.set (juce::Colour());
    }

    applyInputMode();
}

void CorvanePropertyEngine::applyInputMode()
{
    currentInputMode.set (inputSource != nullptr ? inputSource->inputType.getValue() : inputModeUnknown);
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

    if (kind == streamerKind)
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

void CorvanePropertyEngine::onColourChanged (juce::Colour colour)
{
    if (inputSource != nullptr && colour != inputSource->inputColour.getValue())
        inputSource->inputColour.setValue (colour);
}

//==============================================================================
void CorvanePropertyEngine::syncPropertyChanged (SyncPropertyBase<int>* property)
{
    if (property == &currentChannel->systemChannelSelected)
        onCurrentChannelChanged();
}

void CorvanePropertyEngine::syncPropertyChanged (SyncPropertyBase<InputModeType>*)
{
    applyInputMode();
}

void CorvanePropertyEngine::syncPropertyChanged (SyncPropertyBase<juce::Colour>* property)
{
    if (inputSource != nullptr && property == &inputSource->inputColour)
        currentColour.set (property->getValue());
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
    using Connections = std::vector<sigslot::scoped_connection>;

    /** The processing part of a record with a mirror's channel: the four processing blocks,
        then the high-pass switch, frequency and slope. */
    void bindProcessingBlocks (ChannelState& mirror, ChannelState& engine, Connections& b)
    {
        bindProperties (mirror.noiseGate, engine.noiseGate, &b);
        bindProperties (mirror.compressor, engine.compressor, &b);
        bindProperties (mirror.auralExciter, engine.auralExciter, &b);
        bindProperties (mirror.bigBottom, engine.bigBottom, &b);
        MirrorGroups::bindGateProperties (mirror, engine, &b);
    }

    void bindGroups (ChannelState& mirror, ChannelState& engine, Connections& b)
    {
        MirrorGroups::bindEqProperties (mirror, engine, &b);
        MirrorGroups::bindProcessorProperties (mirror, engine, &b);
        MirrorGroups::bindCompressorProperties (mirror, engine, &b);
    }

    /** The hosted channel's processing with the mirror's extra channel. */
    void bindHostedProcessing (ChannelState& mirror, SelectedChannelProperties& hosted, Connections& b)
    {
        auto& p = hosted.processing;

        bindProcessingBlocks (mirror, p, b);
        bindProperties (mirror.hpf.spareFlag1, p.hpf.spareFlag1, &b);
        bindProperties (mirror.hpf.spareFlag2, p.hpf.spareFlag2, &b);
        bindGroups (mirror, p, b);

        // The voice controls take the mirror's values, then lead.
        p.advancedProcessing.set (mirror.advancedProcessing.get());
        p.depth.set (mirror.depth.get());
        p.sparkle.set (mirror.sparkle.get());
        p.punch.set (mirror.punch.get());
        p.processingOn.set (mirror.processingOn.get());
        p.bindTo (mirror, b);
    }

    template <typename Mirror>
    void bindHostedEntry (Mirror& m, SelectedChannelProperties& hosted, Connections& b)
    {
        bindProperties (m.hostedChannel.inputDigitalGain, hosted.inputDigitalGain, &b);
        bindProperties (m.hostedChannel.inputMicrophoneGain, hosted.inputMicrophoneGain, &b);
        bindProperties (m.hostedChannel.inputInstrumentGain, hosted.inputInstrumentGain, &b);
        // The pad switch of a hosted device (the USB 2 blocks bind it) reaches the console.
        bindProperties (m.hostedChannel.inputPower, hosted.inputPower, &b);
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

    void bindCurrentProcessing (ChannelState& mirror, SelectedChannelProperties& current, Connections& b)
    {
        auto& p = current.processing;

        bindProperties (mirror.depth, p.depth, &b);
        bindProperties (mirror.sparkle, p.sparkle, &b);
        bindProperties (mirror.punch, p.punch, &b);
        bindProperties (mirror.processingOn, p.processingOn, &b);
        bindProperties (mirror.advancedProcessing, p.advancedProcessing, &b);
        bindProcessingBlocks (mirror, p, b);
        bindGroups (mirror, p, b);
    }

    void bindEqModes (GuiState& mirror, GuiState& engine, Connections& b) { RecordMembers::bind (mirror, engine, &b); }
}

namespace
{
    /** Which console family a binding is for: the streamer binds the channel's own entry
        and its link flag, the main and compact consoles the source's entry without it. */
    enum class Family
    {
        mainConsole,
        streamer
    };

    /** Steps 1 to 8 of binding to a console's mirror, `entry` being the entry's index. */
    template <typename Mirror>
    void bindMirror (Mirror& m, Family family, int entry, int channel, CorvanePropertyEngine& e, Connections& b)
    {
        bindProperties (m.hostedChannel.usbHostOnUsb2, e.hostedProductCode, &b);
        bindHostedProcessing (m.extraProcessing, e.hostedChannelProperties, b);
        bindHostedEntry (m, e.hostedChannelProperties, b);
        switchHostedProcessingOn (e.hostedChannelProperties, e.hostedProductCode.get());

        // A source or channel number the console does not have binds nothing for it.
        if (entry >= 0 && entry < (int) m.channels.size())
        {
            auto& source = m.channels[(size_t) entry];
            auto& cur = e.currentChannelProperties;
            bindProperties (source.mixLevelWithAnchor, cur.mixLevelWithAnchor, &b);

            if (family == Family::streamer)
                bindProperties (source.mixLink, cur.mixLink, &b);

            bindProperties (source.inputPhaseFlip, cur.inputPhaseFlip, &b);
            RecordMembers::bind (SourceState::inputMembersOf (source), SourceState::inputMembersOf (cur), &b);
        }

        if (channel >= 0 && channel < (int) m.processing.size())
            bindCurrentProcessing (m.processing[(size_t) channel], e.currentChannelProperties, b);

        bindEqModes (m.eqModes, e.eqModes, b);
    }
}

void CorvanePropertyEngine::bindMainConsole()
{
    const int c = currentChannel->systemChannelSelected.getValue();
    const int s = currentSourceType.get();

    if (c == -1 || s == -1)
        return;

    bindMirror (session.getConsoleMixer (boundDevice), Family::mainConsole, s, c, *this, bindings);
}

void CorvanePropertyEngine::bindStreamer()
{
    const int c = currentChannel->systemChannelSelected.getValue();

    if (c == -1)
        return;

    bindMirror (session.getMiscSystem (boundDevice), Family::streamer, c, c, *this, bindings);
}
