#pragma once

#include "devices/videoconsole/model/QuenlorValueTypes.h"
#include "devices/videoconsole/model/ShowRecords.h"
#include "devices/videoconsole/osc/OscPropertyBridge.h"
#include "transport/osc/OscConnection.h"

#include <cstddef>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace QuenlorTypes
{
    struct NDISenderInfo;
    struct NDIReceiverInfo;
    struct NDIGeneralInfo;
}

// The NDI settings of the console on "/show/ndisource/<n>/<key>", "/show/ndisender/<key>",
// "/show/ndireceiver/<key>" and "/show/ndigeneral/<key>", every value one string argument both
// ways (a source's name and address two), and the streams the console has found on
// "/ndistreams". A model change is sent once; a reported value is applied without echo.
// Nothing is sent when a holder is built. Message thread only.

/** The camera control and the assigned stream of one NDI source (0 to 3, as on the wire). */
class NDISourceBridges
{
public:
    /** The record and the connection must outlive the bridges. */
    NDISourceBridges (QuenlorTypes::NDISourceInfo& source, int sourceIndex, Osc::Connection& connection);

    /** One key after "/show/ndisource/<n>/" with the message's first two arguments as text;
        a key this holder does not know is ignored. */
    void setFromOsc (const juce::String& key, const juce::String& value, const juce::String& secondValue);

    const int index;

    using NameAndAddress = std::pair<juce::String, juce::String>;
    using WBModeType = QuenlorTypes::NDIPtzInfo::WBModeType;

    OwnedOSCPropertyBridge<NameAndAddress> nameAndAddress;
    OwnedOSCPropertyBridge<bool> ptzEnabled;
    OwnedOSCPropertyBridge<bool> ptzSupported;
    /** Element i is ptz.move[i], sent under directionKeys[i]. */
    std::vector<OwnedOSCPropertyBridge<bool>> directions;
    OwnedOSCPropertyBridge<bool> ptzAutoFocus;
    OwnedOSCPropertyBridge<float> ptzFocus;
    OwnedOSCPropertyBridge<bool> ptzZoomIn;
    OwnedOSCPropertyBridge<bool> ptzZoomOut;
    OwnedOSCPropertyBridge<float> ptzZoomSpeed;
    OwnedOSCPropertyBridge<WBModeType, juce::String> ptzWBMode;
    OwnedOSCPropertyBridge<float> ptzWBRed;
    OwnedOSCPropertyBridge<float> ptzWBlue;
    std::unique_ptr<OSCSignalBridge> ptzWBOneShot;
    OwnedOSCPropertyBridge<bool> ptzExpAuto;
    OwnedOSCPropertyBridge<float> ptzExpIris;
    OwnedOSCPropertyBridge<float> ptzExpGain;
    OwnedOSCPropertyBridge<float> ptzExpShutterSpeed;
    OwnedOSCPropertyBridge<float> ptzPanTiltSpeed;
    OwnedOSCPropertyBridge<int> ptzLastKnownPreset;
    std::unique_ptr<OSCSignalBridgeT<int>> ptzSavePreset;
    std::unique_ptr<OSCSignalBridgeT<int>> ptzLoadPreset;

    /** The pan and tilt directions in the order of ptz.move: up, then clockwise. */
    const std::map<int, juce::String> directionKeys;

private:
    JUCE_DECLARE_NON_COPYABLE (NDISourceBridges)
};

/** What the console sends as its NDI stream, and how. */
class NDISenderBridges
{
public:
    NDISenderBridges (QuenlorTypes::NDISenderInfo& sender, Osc::Connection& connection);

    /** One key after "/show/ndisender/" with the first argument as text; others are ignored. */
    void setFromOsc (const juce::String& key, const juce::String& value);

    OwnedOSCPropertyBridge<QuenlorTypes::VideoOutputType, juce::String> outputType;
    OwnedOSCPropertyBridge<QuenlorTypes::NDIConnectionType, juce::String> connection;
    OwnedOSCPropertyBridge<juce::String> multicastIP;
    OwnedOSCPropertyBridge<juce::String> multicastNetmask;
    OwnedOSCPropertyBridge<juce::String> multicastTTL;
    OwnedOSCPropertyBridge<QuenlorTypes::NDISenderHxType, juce::String> hx;
    OwnedOSCPropertyBridge<QuenlorTypes::NDISenderVideoCodecType, juce::String> videoCodec;
    OwnedOSCPropertyBridge<QuenlorTypes::NDISenderBitrateType, juce::String> bitrate;
    OwnedOSCPropertyBridge<QuenlorTypes::NDISenderAudioCodecType, juce::String> audioCodec;
    OwnedOSCPropertyBridge<juce::String> groupNames;

private:
    JUCE_DECLARE_NON_COPYABLE (NDISenderBridges)
};

/** How the console receives NDI streams. */
class NDIReceiverBridges
{
public:
    NDIReceiverBridges (QuenlorTypes::NDIReceiverInfo& receiver, Osc::Connection& connection);

    /** One key after "/show/ndireceiver/" with the first argument as text; others are ignored. */
    void setFromOsc (const juce::String& key, const juce::String& value);

    OwnedOSCPropertyBridge<QuenlorTypes::NDIConnectionType, juce::String> connection;
    OwnedOSCPropertyBridge<juce::String> groupNames;

private:
    JUCE_DECLARE_NON_COPYABLE (NDIReceiverBridges)
};

/** NDI discovery and the NDI bridge. The encryption key travels in the clear because the
    console takes it so; the connection's log redacts it by its address. */
class NDIGeneralBridges
{
public:
    NDIGeneralBridges (QuenlorTypes::NDIGeneralInfo& general, Osc::Connection& connection);

    /** One key after "/show/ndigeneral/" with the first argument as text; others are ignored.
        "bridgeApply" is taken and emits nothing (the model's command is the application's). */
    void setFromOsc (const juce::String& key, const juce::String& value);

    OwnedOSCPropertyBridge<bool> discoveryEnable;
    OwnedOSCPropertyBridge<juce::String> discoveryIP;
    OwnedOSCPropertyBridge<bool> bridgeEnable;
    OwnedOSCPropertyBridge<juce::String> bridgeName;
    OwnedOSCPropertyBridge<juce::String> bridgeIP;
    OwnedOSCPropertyBridge<juce::String> bridgePort;
    OwnedOSCPropertyBridge<juce::String> bridgeEncryptionKey;
    std::unique_ptr<OSCSignalBridge> bridgeApply;

private:
    JUCE_DECLARE_NON_COPYABLE (NDIGeneralBridges)
};

/** The streams the console has found, each name with its addresses, on "/ndistreams": for
    each name in order a string, an int32 count and that many address strings. The whole
    map is sent on every change and replaced whole on receipt. */
class NDIStreamMapBridge
{
public:
    using Map = std::map<juce::String, std::vector<juce::String>>;

    /** The property and the connection must outlive the bridge. Sends nothing. */
    NDIStreamMapBridge (Property<Map>& streams, Osc::Connection& connection);

    /** Sends the whole map. */
    void streamMapChanged (Map map);

    /** Replaces the map by the one received, without sending it back. */
    void setFromOsc (const juce::OSCMessage& message);

    /** The map a message carries. An entry is complete once it holds as many addresses as its
        count says (a count stays in force for the entries after it); an entry still open at
        the end is dropped, so one with a negative count always is. The arguments received
        are walked one by one: the counts never size anything.

        The map keeps at most maxStreamNames names and maxStreamAddresses addresses in all,
        each a row of the source pickers: the entries before the first that does not fit are
        kept, that one and every one after it are left out, and `boundReached` (when given)
        says so. */
    static Map decode (const juce::OSCMessage& message, bool* boundReached = nullptr);

    /** Far more senders and addresses than a production network shows. */
    static constexpr std::size_t maxStreamNames = 512;
    static constexpr std::size_t maxStreamAddresses = 1024;

    /** The message that carries a map. */
    static juce::OSCMessage encode (const Map& map);

private:
    Property<Map>* const property;
    Osc::Connection* const connection;
    sigslot::scoped_connection changedConnection;

    JUCE_DECLARE_NON_COPYABLE (NDIStreamMapBridge)
};
