#pragma once

#include "transport/osc/OscTcpConnection.h"
#include "videoconsole/model/QuenlorInfo.h"
#include "videoconsole/osc/MediaSlotBridges.h"
#include "videoconsole/osc/NetworkSettingsBridge.h"
#include "videoconsole/osc/OscPropertyBridge.h"
#include "videoconsole/osc/QuenlorAudioOscBridges.h"
#include "videoconsole/osc/QuenlorAudioSettingsBridges.h"
#include "videoconsole/osc/SceneBridges.h"
#include "videoconsole/osc/ShowLogoBridges.h"
#include "videoconsole/osc/StreamProfileBridges.h"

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

    /** "/device/button" with the button number and 1 (pressed) or 0 (released). */
    bool sendButton (int button, bool pressed);

    /** Routes one message from the console by its address. True when a family took it. */
    bool handleOscMessage (const juce::OSCMessage& message);

    /** The number "/factoryReset" carries; the console resets only when it matches its own.
        A setting (SettingsDefaults::videoConsoleFactoryResetCode); the owner sets it. */
    int factoryResetCode;

    //==============================================================================
    // Device and network state.

    /** Every address beginning with "/device/"; the address loses its keys as they are read.
        False for a button key other than "colour" and "flash" and for a layout element number
        below 1. */
    bool handleDeviceMessage (juce::String& address, const juce::OSCMessage& message);

    //==============================================================================
    // Stream profiles, media and overlay slots.

    /** A sub-address beginning with "stream/". False for "add", "delete" and profile numbers
        outside 1 to 25, which touch nothing. */
    bool handleStreamMessage (const juce::String& subAddress, const juce::OSCMessage& message);

    bool sendMediaFileCommand (int slot, const juce::String& key, const juce::String& value);

    /** Sub-addresses beginning with "MediaFiles/" and "OverlayFiles/". Always handled; slot
        numbers outside 1 to 7 and unknown keys apply nothing. */
    bool handleMediaFilesMessage (const juce::String& subAddress, const juce::OSCMessage& message);
    bool handleOverlayFilesMessage (const juce::String& subAddress, const juce::OSCMessage& message);

    /** One media slot key with its text value, applied without echo; false for other keys. */
    bool applyMediaFileKey (int slot, const juce::String& key, const juce::String& value);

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

    // The single device and show bridges, first group. The fan speed is only received.
    Bridge<juce::String> showNameBridge;
    Bridge<juce::String> deviceNameBridge;
    Bridge<juce::Time> timeDateTimeBridge;
    Bridge<bool> time24HBridge;
    Bridge<int> timeZoneBridge;
    Bridge<float> brightnessBridge;
    Bridge<int> fanBridge;
    Bridge<UsbRoleType> usb1RoleBridge;
    Bridge<int> pipLayoutTypeBridge;
    Bridge<VlzUpdateMode> updateModeBridge;

    // The video input bridge sets come here, before the scenes.
    std::vector<std::unique_ptr<SceneBridgeSet>> sceneBridges;

    /** The model's scratch scene, sent as scene number 1000. */
    std::unique_ptr<SceneBridgeSet> extraSceneBridges;

    std::vector<std::unique_ptr<MediaSlotBridgeSet>> mediaSlotBridges;
    std::vector<std::unique_ptr<OverlaySlotBridgeSet>> overlaySlotBridges;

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

    /** The audio sources, their sends and processing, the master compressor and delay. */
    std::unique_ptr<QuenlorAudioOscBridges> audioBridges;
    std::unique_ptr<QuenlorAudioSettingsBridges> audioSettingsBridges;

    // The auto switching and logs holders come here.

    std::vector<std::unique_ptr<StreamProfileBridgeSet>> streamBridges;

    // The network bridges; the two link states are only received.
    Bridge<bool> wifiEnabledBridge;
    Bridge<ConnectionStatus> wifiStatusBridge;
    Bridge<ConnectionStatus> wiredStatusBridge;
    Bridge<bool> btDiscoverBridge;

    std::unique_ptr<MediaMetaDataBridge> mediaMetaDataBridge;
    std::unique_ptr<ShowLogoBridges> showLogoBridges;

    // The NDI holders come here.

    std::unique_ptr<NetworkSettingsBridge> networkSettingsBridge;

    /** The console's host for the next connect. */
    juce::String host;

    float defaultLayerScale = 0.25f;
    int defaultLayerX = 96;
    int defaultLayerY = 756;

private:
    Bridge<juce::String> makeShowNameBridge();
    void createShowLevelBridges();
    void createSceneBridges();
    void createDeviceBridges();
    void createMediaSlotBridges();
    void createOverlaySlotBridges();
    void createStreamBridges();
    void createNetworkBridges();

    // The command slots, in the groups the constructor connects them in.
    void connectPipLayoutElementCommand();
    void connectSceneCommands();
    void connectMediaCommands();
    void connectOverlayCommands();
    void connectStreamCommands();
    void connectRequestCommands();
    void connectNetworkCommands();
    void connectStorageCommands();
    void connectShowCommands();

    void addTwoLayerScene (int scene);
    void addOneLayerScene (int scene);
    void assignMediaFileToSlot (int slot, const juce::String& fileName);
    void assignOverlayToSlot (int slot, const MultiLayerSource& source);
    void applyWiredStatus (const juce::OSCMessage& message);
    void applyWifiStatus (const juce::OSCMessage& message);
    void handleWifiAccessPointMessage (const juce::String& rest, const juce::OSCMessage& message);
    void clearSceneLayers (int scene);
    SceneBridgeSet* sceneBridgesOf (int scene) const;
    QuenlorInfo::SceneInfo* sceneRecordOf (int scene);

    //==============================================================================
    // Address families built later. Each declines what it is given (the show document and
    // the show list are taken and ignored) until its family is built.
    bool handleNdiStreamsMessage (const juce::OSCMessage&) { return false; }
    void handleShowDocument (const juce::String&) {}
    void handleShowListMessage (const juce::String&, const juce::OSCMessage&) {}
    bool handleDiskStatusMessage (const juce::String&, const juce::OSCMessage&) { return false; }
    bool handleVideoInMessage (const juce::String&, const juce::OSCMessage&) { return false; }
    bool handleLogsMessage (const juce::OSCMessage&) { return false; }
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
