#include "devices/videoconsole/osc/NDIBridges.h"

#include "devices/videoconsole/model/MemberRecords.h"
#include "devices/videoconsole/model/TextForms.h"
#include "devices/videoconsole/osc/OscSend.h"
#include "model/tables/VideoConsoleKeys.h"

namespace
{
    using VideoConsoleOsc::boolText;
    using VideoConsoleOsc::sendOscMessage;

    /** Sends one text under the address of a key. */
    using NdiTextSender = std::function<void (const juce::String&)>;

    NdiTextSender ndiTextSender (Osc::Connection& connection, const juce::String& prefix, const juce::String& key)
    {
        return [c = &connection, address = prefix + key] (const juce::String& text) { sendOscMessage (*c, address, { text }); };
    }

    OwnedOSCPropertyBridge<bool> ndiFlagBridge (Property<bool>& p, NdiTextSender send)
    {
        return std::make_unique<OSCPropertyBridge<bool, bool>> (p, [send] (const bool& v) { send (boolText (v)); });
    }

    OwnedOSCPropertyBridge<float> ndiFloatBridge (Property<float>& p, NdiTextSender send)
    {
        return std::make_unique<OSCPropertyBridge<float, float>> (p, [send] (const float& v) { send (formatGeneralFloat (v)); });
    }

    OwnedOSCPropertyBridge<juce::String> ndiTextBridge (Property<juce::String>& p, NdiTextSender send)
    {
        return std::make_unique<OSCPropertyBridge<juce::String, juce::String>> (p, [send] (const juce::String& v) { send (v); });
    }

    /** An enumeration sent by its table's text; a value outside the table goes as the text
        of the fallback value. Received texts are looked up in the same table. */
    template <typename E>
    OwnedOSCPropertyBridge<E, juce::String> ndiNamedBridge (Property<E>& p, NdiTextSender send, const ValueTextTable& table, int fallback)
    {
        return std::make_unique<OSCPropertyBridge<E, juce::String>> (
            p,
            [send, t = &table, fallback] (const E& v) { send (t->textOf (t->contains ((int) v) ? (int) v : fallback)); },
            &table);
    }

    /** A flag on the wire is exactly "true"; anything else is false. */
    bool ndiFlagOf (const juce::String& text) { return text == "true"; }
}

//==============================================================================
NDISourceBridges::NDISourceBridges (QuenlorTypes::NDISourceInfo& source, int sourceIndex, Osc::Connection& connection)
    : index (sourceIndex),
      directionKeys { { 0, VideoConsoleKeys::ptzUp }, { 1, VideoConsoleKeys::ptzUpRight }, { 2, VideoConsoleKeys::ptzRight }, { 3, VideoConsoleKeys::ptzDownRight }, { 4, VideoConsoleKeys::ptzDown }, { 5, VideoConsoleKeys::ptzDownLeft }, { 6, VideoConsoleKeys::ptzLeft }, { 7, VideoConsoleKeys::ptzUpLeft } }
{
    namespace K = VideoConsoleKeys;
    auto* c = &connection;
    auto& ptz = source.ptz;
    const auto prefix = "/show/" + K::ndiSourceSection + juce::String::formatted ("%d/", sourceIndex);
    const auto sender = [&connection, &prefix] (const juce::String& key) { return ndiTextSender (connection, prefix, key); };

    nameAndAddress = std::make_unique<OSCPropertyBridge<NameAndAddress, NameAndAddress>> (
        source.nameAndAddress, [c, address = prefix + K::nameAndAddress] (const NameAndAddress& v) {
            sendOscMessage (*c, address, { v.first, v.second });
        });

    ptzEnabled = ndiFlagBridge (source.ptzEnabled, sender (K::ptzEnabled));
    ptzSupported = ndiFlagBridge (ptz.ptzSupported, sender (K::ptzSupported));

    for (size_t i = 0; i < ptz.move.size(); ++i)
        directions.push_back (ndiFlagBridge (ptz.move[i], sender (directionKeys.at ((int) i))));

    ptzAutoFocus = ndiFlagBridge (ptz.ptzAutoFocus, sender (K::ptzAutoFocus));
    ptzFocus = ndiFloatBridge (ptz.ptzFocus, sender (K::ptzFocus));
    ptzZoomIn = ndiFlagBridge (ptz.ptzZoomIn, sender (K::ptzZoomIn));
    ptzZoomOut = ndiFlagBridge (ptz.ptzZoomOut, sender (K::ptzZoomOut));
    ptzZoomSpeed = ndiFloatBridge (ptz.ptzZoomSpeed, sender (K::ptzZoomSpeed));
    ptzWBMode = ndiNamedBridge (ptz.ptzWBMode, sender (K::ptzWBMode), K::wbModeTypeNames, 3);
    ptzWBRed = ndiFloatBridge (ptz.ptzWBRed, sender (K::ptzWBRed));
    ptzWBlue = ndiFloatBridge (ptz.ptzWBlue, sender (K::ptzWBlue));
    ptzWBOneShot = std::make_unique<OSCSignalBridge> (
        ptz.ptzWBOneShot, [send = sender (K::ptzWBOneShot)] { send ({}); }, sigslot::lastGroup);
    ptzExpAuto = ndiFlagBridge (ptz.ptzExpAuto, sender (K::ptzExpAuto));
    ptzExpIris = ndiFloatBridge (ptz.ptzExpIris, sender (K::ptzExpIris));
    ptzExpGain = ndiFloatBridge (ptz.ptzExpGain, sender (K::ptzExpGain));
    ptzExpShutterSpeed = ndiFloatBridge (ptz.ptzExpShutterSpeed, sender (K::ptzExpShutterSpeed));
    ptzPanTiltSpeed = ndiFloatBridge (ptz.ptzPanTiltSpeed, sender (K::ptzPanTiltSpeed));

    ptzLastKnownPreset = std::make_unique<OSCPropertyBridge<int, int>> (
        ptz.ptzLastKnownPreset, [send = sender (K::ptzLastKnownPreset)] (const int& v) { send (juce::String (v)); });

    const auto preset = [&] (ModelEvent<int>& command, const juce::String& key) {
        return std::make_unique<OSCSignalBridgeT<int>> (
            command, [send = sender (key)] (int n) { send (juce::String (n)); },
            sigslot::lastGroup);
    };

    ptzSavePreset = preset (ptz.ptzSavePreset, K::ptzSavePreset);
    ptzLoadPreset = preset (ptz.ptzLoadPreset, K::ptzLoadPreset);
}

void NDISourceBridges::setFromOsc (const juce::String& key, const juce::String& value, const juce::String& secondValue)
{
    namespace K = VideoConsoleKeys;

    const std::pair<const juce::String&, OSCPropertyBridge<bool, bool>*> flags[] = {
        { K::ptzEnabled, ptzEnabled.get() },
        { K::ptzSupported, ptzSupported.get() },
        { K::ptzAutoFocus, ptzAutoFocus.get() },
        { K::ptzZoomIn, ptzZoomIn.get() },
        { K::ptzZoomOut, ptzZoomOut.get() },
        { K::ptzExpAuto, ptzExpAuto.get() },
    };

    const std::pair<const juce::String&, OSCPropertyBridge<float, float>*> numbers[] = {
        { K::ptzFocus, ptzFocus.get() },
        { K::ptzZoomSpeed, ptzZoomSpeed.get() },
        { K::ptzWBRed, ptzWBRed.get() },
        { K::ptzWBlue, ptzWBlue.get() },
        { K::ptzPanTiltSpeed, ptzPanTiltSpeed.get() },
        { K::ptzExpIris, ptzExpIris.get() },
        { K::ptzExpGain, ptzExpGain.get() },
        { K::ptzExpShutterSpeed, ptzExpShutterSpeed.get() },
    };

    if (key == K::nameAndAddress)
        return nameAndAddress->setFromWire ({ value, secondValue });

    for (const auto& [k, bridge] : flags)
        if (key == k)
            return bridge->setFromWire (ndiFlagOf (value));

    // Read by the console's own decimal reader, so "nan" or "inf" reads as 0.
    for (const auto& [k, bridge] : numbers)
        if (key == k)
            return bridge->setFromWire (parseLeadingFloat (value));

    if (key == K::ptzWBMode)
        return ptzWBMode->setFromWire (value);

    if (key == K::ptzLastKnownPreset)
        return ptzLastKnownPreset->setFromWire (parseLeadingInt (value));

    // The console confirms a preset saved or recalled, and a white balance taken, with the
    // command itself. The model's commands are the application's requests, and the pages hear
    // them on the same model: the confirmation is taken and emits nothing, or a page would
    // hear the request twice.
    if (key == K::ptzWBOneShot || key == K::ptzSavePreset || key == K::ptzLoadPreset)
        return;

    for (const auto& [i, k] : directionKeys)
        if (key == k)
            return directions[(size_t) i]->setFromWire (ndiFlagOf (value));
}

//==============================================================================
NDISenderBridges::NDISenderBridges (QuenlorTypes::NDISenderInfo& sender, Osc::Connection& c)
{
    namespace K = VideoConsoleKeys;
    const auto prefix = "/show/" + K::ndiSenderSection;
    const auto to = [&c, &prefix] (const juce::String& key) { return ndiTextSender (c, prefix, key); };

    outputType = ndiNamedBridge (sender.outputType, to (K::outputType), K::videoOutputTypeNames, 0);
    connection = ndiNamedBridge (sender.connection, to (K::connection), K::ndiConnectionTypeNames, 0);
    multicastIP = ndiTextBridge (sender.multicastIP, to (K::multicastIP));
    multicastNetmask = ndiTextBridge (sender.multicastNetmask, to (K::multicastNetmask));
    multicastTTL = ndiTextBridge (sender.multicastTTL, to (K::multicastTTL));
    hx = ndiNamedBridge (sender.hx, to (K::hx), K::ndiSenderHxTypeNames, 0);
    videoCodec = ndiNamedBridge (sender.videoCodec, to (K::videoCodec), K::ndiSenderVideoCodecTypeNames, 0);
    bitrate = ndiNamedBridge (sender.bitrate, to (K::bitrate), K::ndiSenderBitrateTypeNames, 1);
    audioCodec = ndiNamedBridge (sender.audioCodec, to (K::audioCodec), K::ndiSenderAudioCodecTypeNames, 0);
    groupNames = ndiTextBridge (sender.groupNames, to (K::groupNames));
}

void NDISenderBridges::setFromOsc (const juce::String& key, const juce::String& value)
{
    namespace K = VideoConsoleKeys;

    if (key == K::outputType) outputType->setFromWire (value);
    else if (key == K::connection) connection->setFromWire (value);
    else if (key == K::multicastIP) multicastIP->setFromWire (value);
    else if (key == K::multicastNetmask) multicastNetmask->setFromWire (value);
    else if (key == K::multicastTTL) multicastTTL->setFromWire (value);
    else if (key == K::hx) hx->setFromWire (value);
    else if (key == K::videoCodec) videoCodec->setFromWire (value);
    else if (key == K::bitrate) bitrate->setFromWire (value);
    else if (key == K::audioCodec) audioCodec->setFromWire (value);
    else if (key == K::groupNames) groupNames->setFromWire (value);
}

//==============================================================================
NDIReceiverBridges::NDIReceiverBridges (QuenlorTypes::NDIReceiverInfo& receiver, Osc::Connection& c)
{
    namespace K = VideoConsoleKeys;
    const auto prefix = "/show/" + K::ndiReceiverSection;

    connection = ndiNamedBridge (receiver.connection, ndiTextSender (c, prefix, K::connection), K::ndiConnectionTypeNames, 0);
    groupNames = ndiTextBridge (receiver.groupNames, ndiTextSender (c, prefix, K::groupNames));
}

void NDIReceiverBridges::setFromOsc (const juce::String& key, const juce::String& value)
{
    if (key == VideoConsoleKeys::connection)
        connection->setFromWire (value);
    else if (key == VideoConsoleKeys::groupNames)
        groupNames->setFromWire (value);
}

//==============================================================================
NDIGeneralBridges::NDIGeneralBridges (QuenlorTypes::NDIGeneralInfo& general, Osc::Connection& c)
{
    namespace K = VideoConsoleKeys;
    const auto prefix = "/show/" + K::ndiGeneralSection;
    const auto to = [&c, &prefix] (const juce::String& key) { return ndiTextSender (c, prefix, key); };

    discoveryEnable = ndiFlagBridge (general.discoveryEnable, to (K::discoveryEnable));
    discoveryIP = ndiTextBridge (general.discoveryIP, to (K::discoveryIP));
    bridgeEnable = ndiFlagBridge (general.bridgeEnable, to (K::bridgeEnable));
    bridgeName = ndiTextBridge (general.bridgeName, to (K::bridgeName));
    bridgeIP = ndiTextBridge (general.bridgeIP, to (K::bridgeIP));
    bridgePort = ndiTextBridge (general.bridgePort, to (K::bridgePort));
    bridgeEncryptionKey = ndiTextBridge (general.bridgeEncryptionKey, to (K::bridgeEncryptionKey));
    bridgeApply = std::make_unique<OSCSignalBridge> (
        general.bridgeApply, [send = to (K::bridgeApply)] { send ({}); }, sigslot::lastGroup);
}

void NDIGeneralBridges::setFromOsc (const juce::String& key, const juce::String& value)
{
    namespace K = VideoConsoleKeys;

    if (key == K::discoveryEnable) discoveryEnable->setFromWire (ndiFlagOf (value));
    else if (key == K::discoveryIP) discoveryIP->setFromWire (value);
    else if (key == K::bridgeEnable) bridgeEnable->setFromWire (ndiFlagOf (value));
    else if (key == K::bridgeName) bridgeName->setFromWire (value);
    else if (key == K::bridgeIP) bridgeIP->setFromWire (value);
    else if (key == K::bridgePort) bridgePort->setFromWire (value);
    else if (key == K::bridgeEncryptionKey) bridgeEncryptionKey->setFromWire (value);
    // "bridgeApply" from the console is taken and emits nothing: the model's command is the
    // application's request, which the pages hear on the same model.
}

//==============================================================================
NDIStreamMapBridge::NDIStreamMapBridge (Property<Map>& streams, Osc::Connection& connectionToUse)
    : property (&streams), connection (&connectionToUse)
{
    changedConnection = property->changed.connect ([this] (const Map& map) { streamMapChanged (map); });
}

void NDIStreamMapBridge::streamMapChanged (Map map)
{
    connection->send (encode (map));
}

void NDIStreamMapBridge::setFromOsc (const juce::OSCMessage& message)
{
    bool boundReached = false;
    auto map = decode (message, &boundReached);

    if (boundReached)
        juce::Logger::writeToLog ("NDI streams: the console's list goes past " + juce::String ((int) maxStreamNames) + " names or "
                                  + juce::String ((int) maxStreamAddresses) + " addresses; the entries after the last that fits are ignored");

    changedConnection.block();
    property->set (std::move (map));
    changedConnection.unblock();
}

juce::OSCMessage NDIStreamMapBridge::encode (const Map& map)
{
    juce::OSCMessage m { juce::OSCAddressPattern (VideoConsoleKeys::ndiStreamsAddress) };

    for (const auto& [name, addresses] : map)
    {
        m.addString (name);
        m.addInt32 ((juce::int32) addresses.size());

        for (const auto& a : addresses)
            m.addString (a);
    }

    return m;
}

NDIStreamMapBridge::Map NDIStreamMapBridge::decode (const juce::OSCMessage& message, bool* boundReached)
{
    Map result;
    juce::String name;
    std::vector<juce::String> addresses;
    juce::int64 expected = 0;   // wide, so no count compares equal to a size it never reaches
    std::size_t listedAddresses = 0;

    if (boundReached != nullptr)
        *boundReached = false;

    // Keeps a complete entry while the map has room for it; false once it has none.
    const auto keep = [&] (std::vector<juce::String> entryAddresses) {
        const auto previous = result.find (name);
        const auto before = previous != result.end() ? previous->second.size() : 0;

        if ((previous == result.end() && result.size() >= maxStreamNames)
            || listedAddresses - before + entryAddresses.size() > maxStreamAddresses)
        {
            if (boundReached != nullptr)
                *boundReached = true;

            return false;
        }

        listedAddresses = listedAddresses - before + entryAddresses.size();
        result.insert_or_assign (std::exchange (name, {}), std::move (entryAddresses));
        return true;
    };

    for (const auto& arg : message)
    {
        if (name.isEmpty())
        {
            // Between entries only a name counts; anything else is skipped.
            if (arg.isString())
                name = arg.getString();

            continue;
        }

        if (arg.isInt32() && addresses.empty())
        {
            expected = arg.getInt32();

            if (expected == 0 && ! keep ({}))
                break;

            continue;
        }

        // Past the most addresses the map keeps, an entry can only be left out.
        if (addresses.size() >= maxStreamAddresses)
        {
            if (boundReached != nullptr)
                *boundReached = true;

            break;
        }

        addresses.push_back (arg.isString() ? arg.getString() : juce::String());

        if ((juce::int64) addresses.size() == expected && ! keep (std::exchange (addresses, {})))
            break;
    }

    return result;
}
