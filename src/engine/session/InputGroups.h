#pragma once

#include "core/Property_Base.h"
#include "core/RecordMembers.h"

#include <juce_core/juce_core.h>

#include <array>
#include <tuple>

class CommsInputDevice;

/** The mirror of one capture endpoint (a slot's input device): its level in dB, its range
    and step, and whether the endpoint has a usable volume. */
struct EndpointVolumeState
{
    EndpointVolumeState() = default;

    Property<float> level { 0.0f };
    Property<float> minimum { 0.0f };
    Property<float> maximum { 0.0f };
    Property<float> step { 1.0f };
    Property<bool> available { false };

    template <typename Self>
    static auto membersOf (Self& s) { return std::tie (s.level, s.minimum, s.maximum, s.step, s.available); }

    EndpointVolumeState (const EndpointVolumeState&) = delete;
    EndpointVolumeState& operator= (const EndpointVolumeState&) = delete;
};

static_assert (RecordMembers::listsEveryMember<EndpointVolumeState>());

/** Joins the five values both ways to the input device's (which is the source: the record
    takes its values now). */
void bindEndpointVolume (EndpointVolumeState& record, CommsInputDevice& device);
/** Undoes bindEndpointVolume; other connections of either side stay. */
void unbindEndpointVolume (EndpointVolumeState& record, CommsInputDevice& device);

/** One input channel's level setting of a USB microphone: its switch and its level. */
struct InputLevelPair
{
    InputLevelPair() = default;

    Property<bool> enabled { false };
    Property<juce::uint8> level { 0 };

    template <typename Self>
    static auto membersOf (Self& s) { return std::tie (s.enabled, s.level); }

    InputLevelPair (const InputLevelPair&) = delete;
    InputLevelPair& operator= (const InputLevelPair&) = delete;
};

static_assert (RecordMembers::listsEveryMember<InputLevelPair>());

/** The switches of the USB microphone models, one group per model, each mirroring the flags
    of the same place in its model. */
struct MicrophoneFlagGroups
{
    MicrophoneFlagGroups() = default;

    std::array<Property<bool>, 3> clLumo2;
    std::array<Property<bool>, 2> crell50;
    /** The first is the input mute. */
    std::array<Property<bool>, 2> korrin50;
    /** The first is the input mute. */
    std::array<Property<bool>, 2> bensa100;

    struct KvUsbPlusControls
    {
        std::array<Property<bool>, 2> flags;
        /** Relayed to the model's request of the same place. */
        sigslot::signal_st<> request;
        /** Holds the relay. */
        sigslot::scoped_connection requestConnection;

        template <typename Self>
        static auto membersOf (Self& s) { return std::tie (s.flags); }

        template <typename Self>
        static auto eventsOf (Self& s) { return std::tie (s.request); }

        template <typename Self>
        static auto otherMembersOf (Self& s) { return std::tie (s.requestConnection); }
    };

    KvUsbPlusControls kvUsbPlus;
    std::array<Property<bool>, 2> talvoUsb;
    Property<bool> kv1FifthGen { false };
    /** The microphone shows itself while true; the tiles switch it. */
    Property<bool> microphoneIdentify { false };

    /** The switches, in the order above; the save request stays with the slot's own group. */
    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tie (s.clLumo2, s.crell50, s.korrin50, s.bensa100, s.kvUsbPlus, s.talvoUsb, s.kv1FifthGen, s.microphoneIdentify);
    }

    MicrophoneFlagGroups (const MicrophoneFlagGroups&) = delete;
    MicrophoneFlagGroups& operator= (const MicrophoneFlagGroups&) = delete;
};

static_assert (RecordMembers::listsEveryMember<MicrophoneFlagGroups::KvUsbPlusControls>());
static_assert (RecordMembers::listsEveryMember<MicrophoneFlagGroups>());
