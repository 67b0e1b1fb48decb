#pragma once

#include "core/RecordMembers.h"
#include "devices/videoconsole/model/AudioSourceRecords.h"
#include "devices/videoconsole/model/MemberRecords.h"
#include "devices/videoconsole/model/ShowRecords.h"
#include "devices/videoconsole/model/VideoInputRecord.h"

#include <tuple>
#include <unordered_map>
#include <vector>

/** Everything the application knows about one video console, as observable values: device
    settings, show, scenes, media, inputs, audio mixer, network, NDI and storage.

    Members are properties (set notifies only a real change), events (requests and notices
    without a stored value), settings-document versions and change holds, arranged as the
    console arranges them. A new model holds the console's defaults. A slot of the session
    holds one per video console; the console's device object works on it, its OSC link keeping
    it in step with the console, and the video pages read and write the same model.

    The model is large (several thousand properties): keep it on the heap or in a static
    object, never on the stack. It is not copied or assigned as a whole. Message thread
    only. */
class QuenlorInfo
{
public:
    // The record and value types, as the rest of the program names them.
    using OnAirModeType = QuenlorTypes::OnAirModeType;
    using SwitchingModeType = QuenlorTypes::SwitchingModeType;
    using TransitionType = QuenlorTypes::TransitionType;
    using TransitionSubType = QuenlorTypes::TransitionSubType;
    using VideoOutputType = QuenlorTypes::VideoOutputType;
    using KeyModeType = QuenlorTypes::KeyModeType;
    using NDIConnectionType = QuenlorTypes::NDIConnectionType;
    using NDISenderHxType = QuenlorTypes::NDISenderHxType;
    using NDISenderVideoCodecType = QuenlorTypes::NDISenderVideoCodecType;
    using NDISenderBitrateType = QuenlorTypes::NDISenderBitrateType;
    using NDISenderAudioCodecType = QuenlorTypes::NDISenderAudioCodecType;
    using VideoSourceType = QuenlorTypes::VideoSourceType;
    using LanguageType = QuenlorTypes::LanguageType;
    using VlzUpdateMode = QuenlorTypes::VlzUpdateMode;
    using UsbRoleType = QuenlorTypes::UsbRoleType;
    using HeadphoneType = QuenlorTypes::HeadphoneType;
    using MultitrackType = QuenlorTypes::MultitrackType;
    using PgmRecordQuality = QuenlorTypes::PgmRecordQuality;
    using OutputMixSelection = QuenlorTypes::OutputMixSelection;
    using TransitionMode = QuenlorTypes::TransitionMode;
    using AudioDelayUnit = QuenlorTypes::AudioDelayUnit;
    using LogsStateType = QuenlorTypes::LogsStateType;
    using LockType = QuenlorTypes::LockType;
    using ConnectionStatus = QuenlorTypes::ConnectionStatus;
    using WifiOpMode = QuenlorTypes::WifiOpMode;
    using AutoSwitchingMinHold = QuenlorTypes::AutoSwitchingMinHold;
    using AutoSwitchingPriority = QuenlorTypes::AutoSwitchingPriority;
    using StreamQuality = QuenlorTypes::StreamQuality;
    using LogoJustification = QuenlorTypes::LogoJustification;
    using MixType = QuenlorTypes::MixType;
    using AudioSourceType = QuenlorTypes::AudioSourceType;

    using TransformInfo = QuenlorTypes::TransformInfo;
    using DHCPInfo = QuenlorTypes::DHCPInfo;
    using ColumnInfo = QuenlorTypes::ColumnInfo;
    using TransitionStatusInfo = QuenlorTypes::TransitionStatusInfo;
    using PipLayoutElement = QuenlorTypes::PipLayoutElement;
    using WifiAccessPoint = QuenlorTypes::WifiAccessPoint;
    using WifiHotspot = QuenlorTypes::WifiHotspot;

    using StreamEntry = QuenlorTypes::StreamEntry;
    using AutoSwitchingItem = QuenlorTypes::AutoSwitchingItem;
    using FlagValuePair = QuenlorTypes::FlagValuePair;
    using ButtonState = QuenlorTypes::ButtonState;
    using DateTimeSettings = QuenlorTypes::DateTimeSettings;
    using PipLayoutSettings = QuenlorTypes::PipLayoutSettings;
    using DeviceSettings = QuenlorTypes::DeviceSettings;
    using AudioSettings = QuenlorTypes::AudioSettings;
    using StorageInfo = QuenlorTypes::StorageInfo;
    using MediaStorageInfo = QuenlorTypes::MediaStorageInfo;
    using RecordingsStorageInfo = QuenlorTypes::RecordingsStorageInfo;
    using InputList = QuenlorTypes::InputList;
    using StreamList = QuenlorTypes::StreamList;
    using NDISenderInfo = QuenlorTypes::NDISenderInfo;
    using NDIReceiverInfo = QuenlorTypes::NDIReceiverInfo;
    using NDIGeneralInfo = QuenlorTypes::NDIGeneralInfo;
    using DeveloperInfo = QuenlorTypes::DeveloperInfo;

    using LayerInfo = QuenlorTypes::LayerInfo;
    using SceneInfo = QuenlorTypes::SceneInfo;
    using MediaFileInfo = QuenlorTypes::MediaFileInfo;
    using OverlayInfo = QuenlorTypes::OverlayInfo;
    using NDIPtzInfo = QuenlorTypes::NDIPtzInfo;
    using NDISourceInfo = QuenlorTypes::NDISourceInfo;
    using VideoInput = QuenlorTypes::VideoInput;

    using WirelessAudioSourceInfo = QuenlorTypes::WirelessAudioSourceInfo;
    using UsbHostingAudioSourceInfo = QuenlorTypes::UsbHostingAudioSourceInfo;
    using AudioSource = QuenlorTypes::AudioSource;

    //==============================================================================
    /** Every member with its default; then each video input and audio source is numbered by
        its place (notifying, into signals nobody has connected yet). */
    QuenlorInfo();
    ~QuenlorInfo();

    QuenlorInfo (const QuenlorInfo&) = delete;
    QuenlorInfo& operator= (const QuenlorInfo&) = delete;

    //==============================================================================
    /** Every value the console writes (the listed members and the console's own, not the
        application's selection) takes the defaults of a new model, each only where it
        differs: a console placed on a model that served another starts as a new model. */
    void resetConsoleState();

    /** The console's device object has left the model: every value the console wrote takes
        a new model's values (as resetConsoleState, so no page shows the console that left;
        the application's selection stays) and every slot of the command events (commandsOf,
        in every record) goes, so pages connect to them again when the next console comes. */
    void releaseConsole();

    /** From now on this model is another name for `home`: every member the two share with a
        page (the listed members, the console's own and the application's selection) refers
        to the same member of home (Property_Base::referTo: each value that differs from the
        one shown is announced), each command made here reaches home's, and each notice of
        home's reaches the listeners here. The relays go into `relays`; a model that referred
        elsewhere drops them first (the caller's list) and refers again. The settings version
        stays this model's own. */
    void referTo (QuenlorInfo& home, std::vector<sigslot::scoped_connection>& relays);

    /** Ends referTo: every member keeps the value its home holds now as its own, without
        announcing it. The caller drops the relays. */
    void stopReferring();

    //==============================================================================
    /** The settings document version this model corresponds to. */
    int version = 11;

    DeviceSettings deviceSettings;
    AudioSettings audioSettings;

    //==============================================================================
    // Outputs and show control.
    Property<SwitchingModeType> switchingMode { SwitchingModeType (0) };
    Property<VideoOutputType> hdmiOut1 { VideoOutputType (1) };
    Property<VideoOutputType> hdmiOut2 { VideoOutputType (1) };
    Property<VideoOutputType> usbOut1 { VideoOutputType (1) };
    Property<int> frameRate { 30 };
    Property<bool> videoInRec { false };
    Property<bool> ftbEnable { false };
    Property<OnAirModeType> onAirMode { OnAirModeType (0) };
    Property<bool> record { false };
    Property<bool> recordEnabled { false };
    Property<bool> live { false };
    Property<bool> liveEnabled { false };
    Property<juce::String> auxText;

    /** The live time and the recording time, as the console reports them. */
    Property<std::pair<juce::String, juce::String>> activeTimes;
    Property<TransitionMode> transitionMode { TransitionMode (0) };
    Property<TransitionType> transition { TransitionType (1) };   // fade
    Property<TransitionSubType> transitionData { TransitionSubType (0) };
    Property<bool> invertWipe { false };
    Property<int> transitionTime { 100 };
    Property<bool> masterAudioDelayEnabled { false };
    Property<AudioDelayUnit> masterAudioDelayDisplayUnit { AudioDelayUnit (1) };
    Property<int> masterAudioDelayValueMs { 0 };
    CompressorPropertyGroup masterZazorudaz;

    //==============================================================================
    // Scenes: the OSC link addresses scenes[i] as i + 1 and scratchScene as 1000.
    std::array<SceneInfo, 7> scenes;
    SceneInfo scratchScene;
    Property<bool> unsavedScene { false };
    ModelEvent<int> addCustomScene;
    ModelEvent<int> addTemplateScene;
    ModelEvent<int> clearScene;
    ModelEvent<std::pair<int, int>> moveScene;   // from, to

    //==============================================================================
    // Media and overlays.
    std::array<MediaFileInfo, 7> mediaFiles;
    ModelEvent<std::pair<int, juce::String>> assignMediaFile;   // slot, file
    ModelEvent<int> clearMediaFile;
    ModelEvent<std::pair<int, int>> moveMediaFile;
    std::array<OverlayInfo, 7> overlays;
    ModelEvent<std::pair<int, MultiLayerSource>> assignOverlay;   // slot, source
    ModelEvent<int> clearOverlay;
    ModelEvent<std::pair<int, int>> moveOverlay;

    //==============================================================================
    std::array<VideoInput, 6> videoInputs;
    std::array<AudioSource, 33> audioSources;
    std::array<FlagValuePair, 3> flagValuePairs;

    //==============================================================================
    // The console's own user interface.
    Property<eButtonMode> uiButtonMode { eButtonMode (0) };
    Property<juce::String> menuSelected;

    /** What the scene builder edits: scene s (0 to 6) as s, video input i as i - 65, media slot
        m as m - 1065, overlay o as o - 2065; -1 for nothing. The application's own: never sent,
        and kept when a console's state is reset. */
    Property<int> selectedItem { -1 };
    std::array<ButtonState, 112> buttons;

    //==============================================================================
    // Show state.
    Property<int> programCurrent { -1 };
    Property<int> previewCurrent { -1 };
    Property<juce::String> mediaPath;
    Property<bool> mediaPathState { false };
    Property<TransitionStatusInfo> sceneTransitionStatus;

    /** The console's shows, one line each. */
    Property<juce::String> showList;
    Property<ColumnInfo> columnInfo;
    Property<juce::String> showName;
    Property<juce::String> showFile;
    /** Whether the console lets this show's media be changed (the "showfile" report). */
    Property<bool> showFileEditable { false };
    ModelEvent<> requestShow;
    ModelEvent<> requestPipLayouts;

    /** The console's layout catalogue as text (deviceSettings.pipLayout.pipLayouts is the
        current layout's element map). */
    Property<juce::String> pipLayoutsText;
    Property<int> auxIndex { -1 };
    ModelEvent<> logsPrepare;
    Property<LogsStateType> logsState { LogsStateType (0) };
    Property<bool> crashlogsPresent { false };
    Property<LockType> targetLocked { LockType (0) };

    //==============================================================================
    // Storage.
    MediaStorageInfo mediaStorage;
    RecordingsStorageInfo recordingsStorage;

    //==============================================================================
    // Network.
    Property<ConnectionStatus> wiredStatus { QuenlorTypes::notConnected };
    Property<juce::String> wiredAddress;
    Property<juce::String> wiredNetmask;
    Property<juce::String> wiredGateway;
    Property<DHCPInfo> dhcpInfo;
    ModelEvent<> networkAuxEvent;
    Property<bool> wifiEnabled { false };
    Property<ConnectionStatus> wifiStatus { QuenlorTypes::notConnected };
    Property<juce::String> wifiSsid;
    Property<juce::String> wifiAddress;
    Property<juce::String> wifiAuxText;
    Property<std::vector<WifiAccessPoint>> wifiAccessPoints;
    ModelEvent<> wifiAuxSignal;
    ModelEvent<> wifiScan;
    ModelEvent<> wifiScanComplete;
    ModelEvent<std::pair<juce::String, juce::String>> wifiConnect;   // network, password
    ModelEvent<> wifiDelete;
    Property<bool> wifiAuxFlag { false };
    Property<WifiHotspot> wifiHotspot;
    Property<WifiOpMode> wifiOpMode { WifiOpMode (1) };
    Property<ConnectionStatus> usbTetherStatus { QuenlorTypes::notConnected };
    Property<ConnectionStatus> usb2Status { QuenlorTypes::notConnected };
    Property<juce::String> usbTetherInfo;
    Property<juce::String> usb2Info;
    Property<bool> btAuxFlag { false };
    Property<bool> btDiscover { false };
    Property<juce::String> btName;
    Property<juce::String> btPin;
    Property<bool> btAuxFlag2 { false };
    ModelEvent<> btUnpair;

    //==============================================================================
    InputList autoSwitching;
    StreamList streamList;

    //==============================================================================
    // Show logo and media metadata.
    Property<std::unordered_map<juce::String, juce::var>> mediaMetaData;
    Property<juce::String> logoFile;
    Property<bool> logoEnable { false };
    Property<LogoJustification> logoPosition { LogoJustification (0) };
    ModelEvent<> factoryReset;

    //==============================================================================
    // NDI.
    std::array<NDISourceInfo, 4> ndiSources;
    Property<std::map<juce::String, std::vector<juce::String>>> ndiStreams;
    NDISenderInfo ndiSender;
    NDIReceiverInfo ndiReceiver;
    NDIGeneralInfo ndiGeneral;

    DeveloperInfo developer;

    //==============================================================================
    /** What the console and the pages share, in this order: the show and output state, the logs,
        the device and audio settings, the sources, inputs, show records and buttons, the
        transition and master values, the network, storage and Bluetooth, the auto switching
        and streaming, the logo and the NDI groups. */
    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tie (s.uiButtonMode, s.menuSelected, s.programCurrent, s.previewCurrent, s.mediaPath, s.mediaPathState,
                         s.showName, s.showFile, s.showFileEditable, s.hdmiOut1, s.hdmiOut2, s.usbOut1, s.switchingMode,
                         s.frameRate, s.videoInRec, s.ftbEnable, s.sceneTransitionStatus, s.activeTimes, s.onAirMode, s.record,
                         s.recordEnabled, s.live, s.liveEnabled, s.logsState, s.crashlogsPresent, s.targetLocked,
                         s.deviceSettings, s.audioSettings, s.audioSources, s.videoInputs, s.scenes, s.unsavedScene,
                         s.mediaFiles, s.overlays, s.buttons, s.transition, s.transitionData, s.invertWipe, s.transitionTime,
                         s.masterZazorudaz, s.masterAudioDelayEnabled, s.masterAudioDelayDisplayUnit,
                         s.masterAudioDelayValueMs, s.wiredStatus, s.wiredAddress, s.wiredNetmask, s.wiredGateway, s.dhcpInfo,
                         s.wifiEnabled, s.wifiStatus, s.wifiSsid, s.wifiAddress, s.wifiAuxText, s.wifiAccessPoints,
                         s.usbTetherStatus, s.usb2Status, s.mediaStorage, s.recordingsStorage, s.btDiscover, s.btName, s.btPin,
                         s.autoSwitching, s.streamList, s.mediaMetaData, s.logoFile, s.logoEnable, s.logoPosition,
                         s.ndiSources, s.ndiStreams, s.ndiSender, s.ndiReceiver, s.ndiGeneral, s.developer);
    }

    template <typename Self>
    static auto commandsOf (Self& s)
    {
        return std::tie (s.logsPrepare, s.addCustomScene, s.addTemplateScene, s.clearScene, s.moveScene, s.assignMediaFile,
                         s.clearMediaFile, s.moveMediaFile, s.assignOverlay, s.clearOverlay, s.moveOverlay, s.wifiScan,
                         s.wifiConnect, s.wifiDelete, s.btUnpair);
    }

    template <typename Self>
    static auto noticesOf (Self& s) { return std::tie (s.wifiAuxSignal, s.wifiScanComplete); }

    template <typename Self>
    static auto lastCommandsOf (Self& s) { return std::tie (s.factoryReset); }

    /** The three requests after the groups are the device object's own of its console. */
    template <typename Self>
    static auto eventsOf (Self& s)
    {
        return std::tuple_cat (commandsOf (s), noticesOf (s), lastCommandsOf (s),
                               std::tie (s.requestShow, s.requestPipLayouts, s.networkAuxEvent));
    }

    /** What the console writes for itself beside the listed members: the auxiliary values,
        the scratch scene, the show list and the layout catalogue's text, the Wi-Fi mode and
        hot spot, the USB information texts. */
    template <typename Self>
    static auto consoleOwnMembersOf (Self& s)
    {
        return std::tie (s.auxText, s.transitionMode, s.scratchScene, s.flagValuePairs, s.showList, s.columnInfo, s.pipLayoutsText,
                         s.auxIndex, s.wifiAuxFlag, s.wifiHotspot, s.wifiOpMode, s.usbTetherInfo, s.usb2Info, s.btAuxFlag,
                         s.btAuxFlag2);
    }

    /** Neither listed nor the console's own: the settings version and the application's own
        selection. */
    template <typename Self>
    static auto otherMembersOf (Self& s)
    {
        return std::tuple_cat (consoleOwnMembersOf (s), std::tie (s.version, s.selectedItem));
    }
};

static_assert (RecordMembers::listsEveryMember<QuenlorInfo>());
