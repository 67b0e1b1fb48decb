#pragma once

#include "transport/osc/OscTcpConnection.h"
#include "videoconsole/model/QuenlorInfo.h"
#include "videoconsole/osc/OscPropertyBridge.h"
#include "videoconsole/osc/SceneBridges.h"
#include "videoconsole/osc/ShowLogoBridges.h"

#include <initializer_list>
#include <memory>
#include <vector>

/** The application's end of the OSC link to one video console.

    It is the console's model (its QuenlorInfo base), the owner of the link, and the owner of
    a bridge for every model value that has an address: a real change of a bridged value is
    sent at once, and every message the console sends is routed by its address to the handler
    of its family, which writes the model without sending anything back.

    Nothing is sent when it is built or when the link opens: the console's state arrives
    through the replies to the requests its owner makes after connecting, and the model's
    state reaches the console through later changes. A closed link drops what is sent; nothing
    reconnects by itself. Message thread only. */
class QuenlorOscRemoteControl : public QuenlorInfo
{
public:
    QuenlorOscRemoteControl();
    virtual ~QuenlorOscRemoteControl();

    //==============================================================================
    /** False when no host is set; true at once while the link is open; otherwise opens the
        link (keep-alives on) and returns whether it opened. */
    bool connect();

    /** Closes the link, announcing it on the connection's status signal. */
    void disconnect();

    /** The console's name (stored without notifying) and its host for the next connect; an
        open link is not touched. */
    void setAddress (const juce::String& deviceText, const juce::String& hostToUse);

    /** Where a new picture-in-picture layer goes: its size relative to the 1920 x 1080 frame
        and its top-left corner in pixels of that frame. */
    void setDefaultLayerTransform (float scale, int x, int y);

    /** Sends one message with the arguments in the order given; false when the link is
        closed. */
    bool sendMessage (const juce::String& address, std::initializer_list<juce::OSCArgument> arguments = {});

    /** Routes one message from the console by its address. True when a family took it. */
    bool handleOscMessage (const juce::OSCMessage& message);

    //==============================================================================
    // Show-level state.

    /** Every address beginning with "/show/"; the address loses its "/show/". False only for
        an NDI source number outside 0 to 3 and for stream messages that are not taken. */
    bool handleShowMessage (juce::String& address, const juce::OSCMessage& message);

    //==============================================================================
    // Scenes and layers.

    bool sendSceneCommand (int scene, const juce::String& key, const juce::String& value);
    bool sendSceneLayerCommand (int scene, int layer, const juce::String& key, const juce::String& value);
    void sendLayerSource (int scene, int layer, int kind, const juce::String& sourceFile);

    /** A sub-address beginning with "scene/" (the part after "/show/"). Always handled; scene
        numbers outside 1 to 7 and layer numbers outside 1 to 10 apply nothing. */
    bool handleSceneMessage (juce::String subAddress, const juce::OSCMessage& message);

    /** One scene key with its text value, applied without echo. False for a key that is not a
        scene key. */
    bool applySceneKey (int scene, const juce::String& key, const juce::String& value);

    /** One layer key with its text value, applied without echo. A "source" is held until the
        next "source_file", which applies both. Every key counts as handled. */
    bool applyLayerKey (int scene, int layer, const juce::String& key, const juce::String& value);

    //==============================================================================
    Osc::TcpConnection oscConnection;

    template <typename M, typename W = M>
    using Bridge = std::unique_ptr<OSCPropertyBridge<M, W>>;

    // The single device and show bridges, first group. The device state's bridges join them
    // here: device name, date and time, 24-hour clock, time zone, brightness, fan, USB 1
    // role, picture-in-picture layout type, update mode.
    Bridge<juce::String> showNameBridge;

    // The video input bridge sets come here, before the scenes.
    std::vector<std::unique_ptr<SceneBridgeSet>> sceneBridges;

    /** The model's scratch scene, sent as scene number 1000. */
    std::unique_ptr<SceneBridgeSet> extraSceneBridges;

    // The media and overlay slot bridge sets come here.

    // The single show bridges, second group.
    Bridge<SwitchingModeType, juce::String> switchingModeBridge;
    Bridge<VideoOutputType, juce::String> hdmiOut1Bridge;
    Bridge<VideoOutputType, juce::String> hdmiOut2Bridge;
    Bridge<VideoOutputType, juce::String> usbOut1Bridge;
    Bridge<int> frameRateBridge;
    Bridge<bool> videoInRecBridge;
    Bridge<bool> ftbEnableBridge;
    Bridge<bool> recordBridge;
    Bridge<bool> liveBridge;
    Bridge<OnAirModeType, juce::String> onAirModeBridge;
    Bridge<TransitionType, juce::String> transitionBridge;
    Bridge<TransitionSubType, juce::String> transitionDataBridge;
    Bridge<bool> invertWipeBridge;
    Bridge<int> transitionTimeBridge;

    // Then the network bridges (Wi-Fi enable, the two link states, Bluetooth discovery), the
    // audio, audio settings, auto switching and logs holders, the 25 stream profiles and the
    // media metadata bridge.

    std::unique_ptr<ShowLogoBridges> showLogoBridges;

    // Then the NDI holders and the wired network settings bridge.

    /** The console's host for the next connect. */
    juce::String host;

    float defaultLayerScale = 0.25f;
    int defaultLayerX = 96;
    int defaultLayerY = 756;

private:
    Bridge<juce::String> makeShowNameBridge();
    void createShowLevelBridges();
    void createSceneBridges();
    void handleWifiAccessPointMessage (const juce::String& rest, const juce::OSCMessage& message);
    void clearSceneLayers (int scene);
    SceneBridgeSet* sceneBridgesOf (int scene) const;
    QuenlorInfo::SceneInfo* sceneRecordOf (int scene);

    //==============================================================================
    // Address families built later. Each declines what it is given (the show document and
    // the show list are taken and ignored) until its family is built.
    bool handleNetworkSettingsMessage (const juce::OSCMessage&) { return false; }
    bool handleNdiStreamsMessage (const juce::OSCMessage&) { return false; }
    void handleShowDocument (const juce::String&) {}
    void handleShowListMessage (const juce::String&, const juce::OSCMessage&) {}
    bool handleDiskStatusMessage (const juce::String&, const juce::OSCMessage&) { return false; }
    bool handleDeviceMessage (juce::String&, const juce::OSCMessage&) { return false; }
    bool handleVideoInMessage (const juce::String&, const juce::OSCMessage&) { return false; }
    bool handleAudioMessage (const juce::OSCMessage&) { return false; }
    bool handleAudioSettingsMessage (const juce::OSCMessage&) { return false; }
    bool handleLogsMessage (const juce::OSCMessage&) { return false; }
    bool handleMediaMetaMessage (const juce::OSCMessage&) { return false; }
    bool handleStreamMessage (const juce::String&, const juce::OSCMessage&) { return false; }
    bool handleMediaFilesMessage (const juce::String&, const juce::OSCMessage&) { return false; }
    bool handleOverlayFilesMessage (const juce::String&, const juce::OSCMessage&) { return false; }
    void applyNdiSourceKey (int, const juce::String&, const juce::String&, const juce::String&) {}
    void applyNdiSenderKey (const juce::String&, const juce::String&) {}
    void applyNdiReceiverKey (const juce::String&, const juce::String&) {}
    void applyNdiGeneralKey (const juce::String&, const juce::String&) {}

    //==============================================================================
    /** The source kind name of the last "source" received, for the next "source_file". One
        per console, not per layer: the console sends the two back to back. */
    juce::String pendingLayerSourceName;

    JUCE_DECLARE_NON_COPYABLE (QuenlorOscRemoteControl)
};
