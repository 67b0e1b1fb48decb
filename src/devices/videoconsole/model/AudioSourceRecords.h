#pragma once

#include "core/RecordMembers.h"
#include "devices/videoconsole/model/AudioProcessingGroups.h"
#include "devices/videoconsole/model/ModelEvent.h"
#include "model/ConsoleTypes.h"
#include "model/WirelessTypes.h"

#include <array>
#include <string>
#include <tuple>
#include <vector>

/** One send of an audio source into one output mix. */
struct SubmixSend
{
    Property<float> level { 0.0f };
    Property<bool> mute { false };
    Property<bool> disabled { false };

    /** A linked send follows the main send's (send 0's) mute. */
    Property<bool> link { true };

    template <typename Self>
    static auto membersOf (Self& s) { return std::tie (s.level, s.mute, s.disabled, s.link); }
};

/** An audio input of the video console with its sends into the NumMixes output mixes and its
    processing.

    Send 0, the stream mix, leads: muting or unmuting it first sets the mute of every other
    send that is linked, and a send that becomes linked takes send 0's level and mute (one that
    becomes unlinked is muted exactly when it is disabled). The source makes these links when
    it is built; a copy copies every value but makes no links, so nothing follows inside a copy
    (a document is read into copies, send by send). Assignment stores member by member, each
    only where it differs, in declaration order. */
template <int NumMixes>
struct AudioInputSource
{
    AudioInputSource();
    AudioInputSource (const AudioInputSource&) = default;
    AudioInputSource& operator= (const AudioInputSource&) = default;
    virtual ~AudioInputSource() = default;

    /** Sets the input, every send and the processing back to their defaults (each only where
        it differs); version, sceneMuteMs and sceneMute stay. */
    virtual void resetToDefaults();

    /** Binds every member both ways to the same member of another source (this one's values
        win): the input values, each send, then the processing groups. Not bound: version and
        the high-pass spare flags. */
    void bindTo (AudioInputSource& to);

    /** Undoes bindTo with the same source. */
    void unbindFrom (AudioInputSource& to);

    int version = 2;
    Property<bool> enabled { false };
    Property<int> position { -1 };
    Property<std::string> name;
    Property<int> level { 0 };
    Property<bool> listen { false };
    Property<InputComboType> type { inputComboNone };
    Property<bool> p48 { false };
    Property<std::uint32_t> sceneMuteMs { 0 };
    Property<bool> sceneMute { false };
    std::array<SubmixSend, NumMixes> submixes;
    ChannelProcessingProperties processing;

    /** The input values, which resetToDefaults sets back with the sends. */
    template <typename Self>
    static auto inputMembers (Self& s) { return std::tie (s.enabled, s.position, s.name, s.level, s.listen, s.type, s.p48); }

    /** What bindTo joins, in this order. */
    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tuple_cat (inputMembers (s), std::tie (s.sceneMute, s.sceneMuteMs, s.submixes, s.processing));
    }

    template <typename Self>
    static auto otherMembersOf (Self& s) { return std::tie (s.version, s.sendLinks); }

private:
    void propagateMainMute (bool muted);
    void applySendLink (int send, bool linked);

    /** The send links of this source; a copy starts without any. */
    struct SendLinks
    {
        SendLinks() = default;
        SendLinks (const SendLinks&) {}
        SendLinks& operator= (const SendLinks&) { return *this; }

        std::vector<sigslot::scoped_connection> connections;
    };

    SendLinks sendLinks;
};

extern template struct AudioInputSource<14>;

static_assert (RecordMembers::listsEveryMember<SubmixSend>());
static_assert (RecordMembers::listsEveryMember<AudioInputSource<14>>());

namespace QuenlorTypes
{
    /** A wireless receiver channel's state as the console reports it. */
    struct WirelessAudioSourceInfo
    {
        /** The two-way link to the same record of the mirror model (this record's values win). */
        void bindTo (WirelessAudioSourceInfo& target);
        void unbindFrom (WirelessAudioSourceInfo& target);

        Property<WirelessDeviceTypes::PairingState> state { WirelessDeviceTypes::notPaired };
        Property<WirelessMicrophoneType> type { WirelessMicrophoneType (7) };
        Property<bool> connected { false };
        Property<int> signalQuality { 0 };
        Property<int> spareValue { 0 };
        Property<int> batteryLevel { 0 };
        Property<bool> charging { false };
        Property<bool> record { false };
        Property<bool> remoteMute { false };
        Property<WirelessDeviceTypes::GainAssistMode> autoGainMode { WirelessDeviceTypes::gainAssistManualFirst };
        Property<bool> pad { false };

        /** Every member back to its initial value, in member order. */
        void resetToDefaults() { RecordMembers::resetToDefaults (*this); }

        /** What the binding joins: every member but spareValue. */
        template <typename Self>
        static auto membersOf (Self& s)
        {
            return std::tie (s.state, s.type, s.connected, s.signalQuality, s.batteryLevel, s.charging, s.record,
                             s.remoteMute, s.autoGainMode, s.pad);
        }

        template <typename Self>
        static auto otherMembersOf (Self& s) { return std::tie (s.spareValue); }
    };

    /** A device hosted on one of the console's USB ports. */
    struct UsbHostingAudioSourceInfo
    {
        Property<std::uint16_t> pid { 0 };
        Property<bool> updateRequired { false };
        Property<HighPassFiltrable> hpf { HighPassFiltrable (0) };
        Property<bool> pad { false };
        Property<bool> hfboost { false };

        template <typename Self>
        static auto membersOf (Self& s) { return std::tie (s.pid, s.updateRequired, s.hpf, s.pad, s.hfboost); }
    };

    /** One of the video console's 33 audio sources. */
    struct AudioSource : public AudioInputSource<14>
    {
        /** The source's place in the model (0 to 32), written once by the model. */
        Property<int> index { 0 };

        ModelEvent<> link;
        ModelEvent<> unlink;
        ModelEvent<> reset;

        WirelessAudioSourceInfo wireless;
        UsbHostingAudioSourceInfo usbHosting;

        /** The paired wireless transmitter's identifier (settings section "nonvolatilewireless"). */
        Property<std::string> txRfId;

        /** The input part, then the wireless and USB-hosting states and txRfId; index and the
            events stay. */
        void resetToDefaults() override;

        /** The source's own members that the binding joins (the input part has its list). */
        template <typename Self>
        static auto membersOf (Self& s) { return std::tie (s.wireless, s.usbHosting); }

        /** Requests of the mirror that reach the console. */
        template <typename Self>
        static auto commandsOf (Self& s) { return std::tie (s.link, s.unlink, s.reset); }

        template <typename Self>
        static auto eventsOf (Self& s) { return commandsOf (s); }

        template <typename Self>
        static auto otherMembersOf (Self& s)
        {
            return std::tie (static_cast<AudioInputSource<14>&> (s), s.index, s.txRfId);
        }
    };

    static_assert (RecordMembers::listsEveryMember<WirelessAudioSourceInfo>());
    static_assert (RecordMembers::listsEveryMember<UsbHostingAudioSourceInfo>());
    static_assert (RecordMembers::listsEveryMember<AudioSource>());
}
