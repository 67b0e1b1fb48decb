#pragma once

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/osc/QuenlorAudioOscBridges.h"
#include "devices/videoconsole/osc/QuenlorAudioSettingsBridges.h"
#include "transport/osc/OscTcpConnection.h"

#include <array>
#include <atomic>
#include <initializer_list>
#include <memory>
#include <vector>

struct AutoSwitchingBridges;
class LogsOscBridges;
class NDIGeneralBridges;
class NDIReceiverBridges;
class NDISenderBridges;
class NDISourceBridges;
class VideoInputBridgeSet;
class NDIStreamMapBridge;
class VlzShow;

namespace VideoConsoleOsc
{
    class DeviceAddresses;
    class RemoteCommands;
    class SceneAddresses;
    class ShowLevelAddresses;
    class SlotAddresses;
}

/** The application's end of the OSC link to one video console.

    It works on one model of the console, the one it is given (a slot's, which the pages read
    and write) or its own when it is given none, and owns the link and one handler per
    address family: the device, the scenes, the numbered slots, the show level,
    the one-shot commands, the audio holders, automatic switching and the logs. Each family owns the bridges of its model
    values, so a real change of a bridged value is sent at once; every message the console
    sends is matched here by its address and handed to the handler of its family, which
    checks it and writes the model without sending anything back.

    Nothing is sent when it is built or when the link opens: the console's state arrives
    through the replies to the requests its owner makes after connecting, and the model's
    state reaches the console through later changes. A closed link drops what is sent; nothing
    reconnects by itself. The given model outlives it; once it is gone it holds no connection
    to that model. Message thread only. */
class QuenlorOscRemoteControl
{
private:
    /** Set only when built without a model; declared before the reference to it. */
    std::unique_ptr<QuenlorInfo> ownModel;

public:
    /** Works on `sharedModel`, or (null) on a model of its own. */
    explicit QuenlorOscRemoteControl (QuenlorInfo* sharedModel = nullptr);
    virtual ~QuenlorOscRemoteControl();

    /** The console's model: the given one or its own. */
    QuenlorInfo& model;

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
        and its top-left corner in pixels of that frame. A placement that cannot be placed in
        the frame (a scale that is not above 0 and at most 1, or a corner outside the frame)
        is refused with a log line, and the one before stays; false then. */
    bool setDefaultLayerTransform (float scale, int x, int y);

    /** Sends one message with the arguments in the order given; false when the link is
        closed. */
    bool sendMessage (const juce::String& address, std::initializer_list<juce::OSCArgument> arguments = {});

    /** "/device/button" with the button number and 1 (pressed) or 0 (released). */
    bool sendButton (int button, bool pressed);

    /** Routes one message from the console by its address. True when a family took it. */
    bool handleOscMessage (const juce::OSCMessage& message);

    /** The console's name as it tells it outside the link (its discovery answer): taken as
        the console's report of "/device/name", so it is not sent back. */
    void applyReportedName (const juce::String& name);

    /** The number "/factoryReset" carries; the console resets only when it matches its own.
        A setting (SettingsDefaults::videoConsoleFactoryResetCode); the owner sets it. */
    int factoryResetCode;

    //==============================================================================
    Osc::TcpConnection oscConnection;

    /** The audio sources, their sends and processing, the master compressor and delay. */
    std::unique_ptr<QuenlorAudioOscBridges> audioBridges;
    std::unique_ptr<QuenlorAudioSettingsBridges> audioSettingsBridges;

    /** Automatic switching (sent only) and the logs. */
    std::unique_ptr<AutoSwitchingBridges> autoSwitchingBridges;
    std::unique_ptr<LogsOscBridges> logsBridges;

    /** The six video inputs (0 to 5). */
    std::vector<std::unique_ptr<VideoInputBridgeSet>> videoInputBridges;

    /** The NDI streams found, the four NDI sources (0 to 3), the sender, the receiver and
        discovery with the NDI bridge. */
    std::unique_ptr<NDIStreamMapBridge> ndiStreamMapBridge;
    std::vector<std::unique_ptr<NDISourceBridges>> ndiSourceBridges;
    std::unique_ptr<NDISenderBridges> ndiSenderBridges;
    std::unique_ptr<NDIReceiverBridges> ndiReceiverBridges;
    std::unique_ptr<NDIGeneralBridges> ndiGeneralBridges;

    /** The console's host for the next connect. */
    juce::String host;

    float defaultLayerScale = 0.25f;
    int defaultLayerX = 96;
    int defaultLayerY = 756;

    /** False while a received show document is being applied, true once one has been; a
        document that is refused leaves it as it was. Readable from any thread. */
    std::atomic<bool> showDocumentApplied { false };

    /** The longest show list kept, in bytes of text: tens of thousands of shows. */
    static constexpr size_t maxShowListBytes = (size_t) 2 << 20;

    /** The settings sections of a show document, in the order the settings reader takes
        them. */
    static constexpr std::array<const char*, 9> showDocumentSections { "version", "VideoInputs", "Overlays", "NDISources", "NDISender",
                                                                       "NDIReceiver", "NDIGeneral", "Developer", "AudioMixer" };

    /** Writes a loaded show into the model through the bridges of its families: the show's
        name, its scenes and their layers, the first seven media files, the show attributes,
        the stream profiles and the logo. */
    void applyShowDocument (const VlzShow& show);

private:
    // Built in this order, after the connection, and destroyed backwards.
    std::unique_ptr<VideoConsoleOsc::DeviceAddresses> deviceAddresses;
    std::unique_ptr<VideoConsoleOsc::SceneAddresses> sceneAddresses;
    std::unique_ptr<VideoConsoleOsc::SlotAddresses> slotAddresses;
    std::unique_ptr<VideoConsoleOsc::ShowLevelAddresses> showLevelAddresses;
    std::unique_ptr<VideoConsoleOsc::RemoteCommands> remoteCommands;

    class ShowListGathering;
    std::unique_ptr<ShowListGathering> showListGathering;

    //==============================================================================
    bool handleNdiStreamsMessage (const juce::OSCMessage&);

    /** "/show": the whole show as XML text, applied with nothing sent back. The empty text
        applies an empty show; any other text that is not a show document is refused whole. */
    void handleShowDocument (const juce::String& text);

    /** "/showlist/clear" empties the list; "/showlist/<n>" with n of 1 or more adds a line.
        The list reaches showList once the burst of messages that carried it has been routed
        (one message per show, so per-message publication would walk the whole list each
        time), and holds at most maxShowListBytes of text: the shows past it are left out,
        with a log line. */
    void handleShowListMessage (const juce::String& address, const juce::OSCMessage& message);

    /** "/videoIn/<n>/<key>" for n = 1 to 6 with one string argument. */
    bool handleVideoInMessage (const juce::String& address, const juce::OSCMessage& message);

    /** "/diskStatus/clear" empties both storage records; "/diskStatus/<n>/disk" (n not 0)
        with the kind, name, total and used texts fills the media storage ("uSD", "EMMC") or
        the recordings storage ("USB"). Any other address below the prefix is declined. */
    bool handleDiskStatusMessage (const juce::String& address, const juce::OSCMessage& message);

    JUCE_DECLARE_NON_COPYABLE (QuenlorOscRemoteControl)
};
