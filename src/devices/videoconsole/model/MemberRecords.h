#pragma once

#include "core/RecordMembers.h"
#include "devices/videoconsole/model/HoldableOnChange.h"
#include "devices/videoconsole/model/ModelEvent.h"
#include "devices/videoconsole/model/QuenlorValueTypes.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

// The groups and small records of the video console model besides the show, the video
// inputs and the audio sources. Unless a record says otherwise, copying one copies its values
// (its events start fresh) and assigning one stores member by member in declaration order,
// each value only where it differs. A record with a member list (RecordMembers) is assigned,
// reset and bound in the order of its list.
//
// A record's events are listed by what the link between a device's model and its mirror does
// with them: `commandsOf`, requests made on the mirror that reach the device's model;
// `lastCommandsOf`, the same, reaching it after every other slot there; `noticesOf`, notices
// of the device's model that reach the mirror's listeners. `eventsOf` joins those groups with
// the events nothing links.

namespace QuenlorTypes
{
    /** One streaming profile; `id` -1 marks a free entry. */
    struct StreamEntry
    {
        Property<int> id { -1 };
        Property<bool> enabled { false };
        Property<juce::String> name;
        Property<juce::String> server;
        Property<juce::String> streamKey;
        Property<StreamQuality> bitRate { StreamQuality (1) };

        template <typename Self>
        static auto membersOf (Self& s) { return std::tie (s.id, s.enabled, s.name, s.server, s.streamKey, s.bitRate); }
    };

    struct AutoSwitchingItem
    {
        Property<bool> enabled { false };
        Property<AutoSwitchingPriority> priority { AutoSwitchingPriority (1) };
        Property<std::uint64_t> linksMask { 0 };   // 64 links as bits

        template <typename Self>
        static auto membersOf (Self& s) { return std::tie (s.enabled, s.priority, s.linksMask); }
    };

    struct FlagValuePair
    {
        Property<bool> flag { false };
        Property<int> value { 0 };

        template <typename Self>
        static auto membersOf (Self& s) { return std::tie (s.flag, s.value); }
    };

    struct ButtonState
    {
        Property<int> colour { 0 };
        Property<bool> pressed { false };
        Property<bool> flash { false };

        template <typename Self>
        static auto membersOf (Self& s) { return std::tie (s.colour, s.pressed, s.flash); }
    };

    /** The console's clock. The console's first report sets it; until then the clock reads
        the epoch, a 12-hour display and zone 0. */
    struct DateTimeSettings
    {
        Property<juce::Time> timeDateTime;
        Property<bool> time24H { false };
        Property<int> timeZone { 0 };

        /** Asks the console for its time ("/device/timeGet"). */
        ModelEvent<> timeGet;

        // Listed by DeviceSettings, the one record it is part of.
    };

    /** The console's current picture-in-picture layout. */
    struct PipLayoutSettings
    {
        Property<int> pipLayoutType { 0 };
        Property<int> pipLayoutAux { 0 };

        /** The layout's elements by element number - 1. The layout catalogue's text is
            QuenlorInfo::pipLayoutsText, a different member. */
        Property<std::map<int, PipLayoutElement>> pipLayouts;

        /** Asks the console to change one element. */
        LockedModelEvent<std::pair<int, PipLayoutElement>> pipLayoutElementEdit;

        template <typename Self>
        static auto membersOf (Self& s) { return std::tie (s.pipLayoutType, s.pipLayouts); }

        template <typename Self>
        static auto commandsOf (Self& s) { return std::tie (s.pipLayoutElementEdit); }

        template <typename Self>
        static auto eventsOf (Self& s) { return commandsOf (s); }

        /** The console's auxiliary layout value, which no page reads. */
        template <typename Self>
        static auto otherMembersOf (Self& s) { return std::tie (s.pipLayoutAux); }
    };

    /** The device settings group. Its clock members are reached directly
        (deviceSettings.timeDateTime); its layout members through `pipLayout`. */
    struct DeviceSettings : public DateTimeSettings
    {
        Property<juce::String> deviceName;
        Property<LanguageType> language { LanguageType (0) };
        Property<float> brightness { 0.0f };   // the display's and the buttons'
        PipLayoutSettings pipLayout;

        /** Asks the console to report everything again ("/device/refresh"). */
        ModelEvent<> refresh;
        Property<int> fan { 127 };
        Property<VlzUpdateMode> updateMode { VlzUpdateMode (0) };
        Property<UsbRoleType> usb1Role { UsbRoleType (0) };

        /** The group's own values, then the clock's and the layout. */
        template <typename Self>
        static auto membersOf (Self& s)
        {
            return std::tie (s.deviceName, s.language, s.brightness, s.fan, s.updateMode, s.usb1Role, s.timeDateTime, s.time24H,
                             s.timeZone, s.pipLayout);
        }

        template <typename Self>
        static auto commandsOf (Self& s) { return std::tie (s.timeGet); }

        /** The refresh is the device object's own request of its console. */
        template <typename Self>
        static auto eventsOf (Self& s) { return std::tuple_cat (commandsOf (s), std::tie (s.refresh)); }
    };

    /** The audio settings group. Its three mask lists have one 64-bit mask per scene (7),
        media slot (7) and video input (6), and keep those lengths for the model's life: links
        to their elements stay valid. */
    struct AudioSettings
    {
        AudioSettings() = default;
        AudioSettings (const AudioSettings&) = default;

        /** Every value member by member, each only where it differs, the masks element by
            element; `version` is not copied. */
        AudioSettings& operator= (const AudioSettings& other);

        int version = 9;
        Property<HeadphoneType> phones1type { HeadphoneType (0) };
        Property<HeadphoneType> phones2type { HeadphoneType (0) };
        Property<MultitrackType> recMulti { MultitrackType (0) };
        Property<MultitrackType> usbMulti { MultitrackType (0) };
        Property<bool> recBypassProc { false };
        Property<bool> usbBypassProc { false };
        Property<bool> hdmiOutEnabled { false };
        Property<bool> fixedLevel { false };
        Property<PgmRecordQuality> pgmRecordMode { PgmRecordQuality (0) };
        std::array<Property<OutputMixSelection>, 13> outputMixSelections { outputMixSelectionDefaults() };
        std::array<Property<std::uint64_t>, 7> scenesAudioMasks {};
        std::array<Property<std::uint64_t>, 7> mediaAudioMasks {};
        std::array<Property<std::uint64_t>, 6> inputsAudioMasks {};

        template <typename Self>
        static auto membersOf (Self& s)
        {
            return std::tie (s.phones1type, s.phones2type, s.recMulti, s.usbMulti, s.recBypassProc, s.usbBypassProc,
                             s.hdmiOutEnabled, s.fixedLevel, s.pgmRecordMode, s.outputMixSelections, s.scenesAudioMasks,
                             s.mediaAudioMasks, s.inputsAudioMasks);
        }

        template <typename Self>
        static auto otherMembersOf (Self& s) { return std::tie (s.version); }

    private:
        static std::array<Property<OutputMixSelection>, 13> outputMixSelectionDefaults();
    };

    /** One of the console's two storage places. */
    struct StorageInfo
    {
        Property<bool> present { false };
        Property<juce::String> name;
        Property<std::uint64_t> totalBytes { 0 };
        Property<std::uint64_t> usedBytes { 0 };

        /** Back to absent and empty, each value only where it differs. */
        void clear() { RecordMembers::resetToDefaults (*this); }

        template <typename Self>
        static auto membersOf (Self& s) { return std::tie (s.present, s.name, s.totalBytes, s.usedBytes); }
    };

    struct MediaStorageInfo : public StorageInfo
    {
        ModelEvent<> eraseMedia;
        ModelEvent<> ejectMedia;

        template <typename Self>
        static auto lastCommandsOf (Self& s) { return std::tie (s.eraseMedia, s.ejectMedia); }

        template <typename Self>
        static auto eventsOf (Self& s) { return lastCommandsOf (s); }
    };

    struct RecordingsStorageInfo : public StorageInfo
    {
        ModelEvent<> eraseRecordings;
        ModelEvent<> ejectRecordings;

        template <typename Self>
        static auto lastCommandsOf (Self& s) { return std::tie (s.eraseRecordings, s.ejectRecordings); }

        template <typename Self>
        static auto eventsOf (Self& s) { return lastCommandsOf (s); }
    };

    /** The auto switching group. */
    struct InputList
    {
        /** The two-way link to the same record of the mirror model (this record's values win). */
        void bindTo (InputList& target);
        void unbindFrom (InputList& target);
        int version = 1;
        Property<bool> enabled { false };
        Property<AutoSwitchingMinHold> minHold { AutoSwitchingMinHold (1) };
        std::array<AutoSwitchingItem, 13> items;

        template <typename Self>
        static auto membersOf (Self& s) { return std::tie (s.enabled, s.minHold, s.items); }

        template <typename Self>
        static auto otherMembersOf (Self& s) { return std::tie (s.version); }
    };

    /** The streaming profiles. */
    struct StreamList
    {
        Property<StreamQuality> streamQuality { StreamQuality (1) };
        Property<bool> streamFixedQuality { false };

        /** Asks the console for a new profile. */
        ModelEvent<> addStream;

        /** Asks the console to delete the profile of that index. */
        ModelEvent<int> deleteStream;
        std::array<StreamEntry, 25> streams;

        /** True while the profiles are being refilled (a received clear, a show document). */
        Property<bool> streamClearInProgress { false };

        template <typename Self>
        static auto membersOf (Self& s) { return std::tie (s.streamQuality, s.streamFixedQuality, s.streams); }

        template <typename Self>
        static auto commandsOf (Self& s) { return std::tie (s.addStream, s.deleteStream); }

        template <typename Self>
        static auto eventsOf (Self& s) { return commandsOf (s); }

        /** The refill's own state, kept by each model for itself. */
        template <typename Self>
        static auto otherMembersOf (Self& s) { return std::tie (s.streamClearInProgress); }
    };

    struct NDISenderInfo
    {
        NDISenderInfo();
        NDISenderInfo (const NDISenderInfo& other);

        /** outputType, then the rest under `hold`, which is announced once at the end;
            `version` is not copied. */
        NDISenderInfo& operator= (const NDISenderInfo& other);

        /** Assigns a default group. */
        void resetToDefaults() { RecordMembers::resetToDefaults (*this); }

        int version = 1;
        Property<VideoOutputType> outputType { VideoOutputType (0) };
        Property<NDIConnectionType> connection { NDIConnectionType (0) };
        Property<juce::String> multicastIP { "239.255.0.0" };
        Property<juce::String> multicastNetmask { "255.255.0.0" };
        Property<juce::String> multicastTTL { "64" };

        /** Fed by connection and the three multicast values. */
        std::shared_ptr<HoldableOnChange> hold;
        Property<NDISenderHxType> hx { NDISenderHxType (0) };
        Property<NDISenderVideoCodecType> videoCodec { NDISenderVideoCodecType (0) };
        Property<NDISenderBitrateType> bitrate { NDISenderBitrateType (1) };
        Property<NDISenderAudioCodecType> audioCodec { NDISenderAudioCodecType (0) };
        Property<juce::String> groupNames;

        /** Assigned before the hold is taken. */
        template <typename Self>
        static auto outputMembers (Self& s) { return std::tie (s.outputType); }

        /** Assigned under `hold`. */
        template <typename Self>
        static auto heldMembers (Self& s)
        {
            return std::tie (s.connection, s.multicastIP, s.multicastNetmask, s.multicastTTL, s.hx, s.videoCodec, s.bitrate,
                             s.audioCodec, s.groupNames);
        }

        template <typename Self>
        static auto membersOf (Self& s) { return std::tuple_cat (outputMembers (s), heldMembers (s)); }

        template <typename Self>
        static auto otherMembersOf (Self& s) { return std::tie (s.version, s.hold); }
    };

    struct NDIReceiverInfo
    {
        /** Assigns a default group. */
        void resetToDefaults() { RecordMembers::resetToDefaults (*this); }

        Property<NDIConnectionType> connection { NDIConnectionType (0) };
        Property<juce::String> groupNames;

        template <typename Self>
        static auto membersOf (Self& s) { return std::tie (s.connection, s.groupNames); }
    };

    struct NDIGeneralInfo
    {
        NDIGeneralInfo() = default;
        NDIGeneralInfo (const NDIGeneralInfo&) = default;

        /** discoveryEnable to bridgeEncryptionKey; `version` is not copied. */
        NDIGeneralInfo& operator= (const NDIGeneralInfo& other);

        /** Assigns a default group. */
        void resetToDefaults() { RecordMembers::resetToDefaults (*this); }

        int version = 1;
        Property<bool> discoveryEnable { false };
        Property<juce::String> discoveryIP;
        Property<bool> bridgeEnable { false };
        Property<juce::String> bridgeName;
        Property<juce::String> bridgeIP;
        Property<juce::String> bridgePort { "5990" };
        Property<juce::String> bridgeEncryptionKey;
        ModelEvent<> bridgeApply;

        template <typename Self>
        static auto membersOf (Self& s)
        {
            return std::tie (s.discoveryEnable, s.discoveryIP, s.bridgeEnable, s.bridgeName, s.bridgeIP, s.bridgePort,
                             s.bridgeEncryptionKey);
        }

        /** Asks the console to apply the bridge settings, after every other slot. */
        template <typename Self>
        static auto lastCommandsOf (Self& s) { return std::tie (s.bridgeApply); }

        template <typename Self>
        static auto eventsOf (Self& s) { return lastCommandsOf (s); }

        template <typename Self>
        static auto otherMembersOf (Self& s) { return std::tie (s.version); }
    };

    struct DeveloperInfo
    {
        int version = 2;

        /** Asks the console to load a show by name ("__DefaultShow__": its default show). */
        ModelEvent<juce::String> loadShow;

        /** No values: the group is its command. */
        template <typename Self>
        static auto membersOf (Self&) { return std::tie(); }

        template <typename Self>
        static auto commandsOf (Self& s) { return std::tie (s.loadShow); }

        template <typename Self>
        static auto eventsOf (Self& s) { return commandsOf (s); }

        template <typename Self>
        static auto otherMembersOf (Self& s) { return std::tie (s.version); }
    };

    static_assert (RecordMembers::listsEveryMember<StreamEntry>());
    static_assert (RecordMembers::listsEveryMember<AutoSwitchingItem>());
    static_assert (RecordMembers::listsEveryMember<ButtonState>());
    static_assert (RecordMembers::listsEveryMember<AudioSettings>());
    static_assert (RecordMembers::listsEveryMember<PipLayoutSettings>());
    static_assert (RecordMembers::listsEveryMember<DeviceSettings>());
    static_assert (RecordMembers::listsEveryMember<StorageInfo>());
    static_assert (RecordMembers::listsEveryMember<MediaStorageInfo>());
    static_assert (RecordMembers::listsEveryMember<RecordingsStorageInfo>());
    static_assert (RecordMembers::listsEveryMember<InputList>());
    static_assert (RecordMembers::listsEveryMember<StreamList>());
    static_assert (RecordMembers::listsEveryMember<NDISenderInfo>());
    static_assert (RecordMembers::listsEveryMember<NDIReceiverInfo>());
    static_assert (RecordMembers::listsEveryMember<NDIGeneralInfo>());
    static_assert (RecordMembers::listsEveryMember<DeveloperInfo>());
}
