#pragma once

#include "core/RecordMembers.h"
#include "engine/session/InputGroups.h"
#include "model/ProcessingParams.h"
#include "model/ProcessingGroups.h"
#include "model/WirelessTypes.h"

#include <array>
#include <tuple>

/** The USB microphones' and the two-channel interface's side of a slot record: the input
    side, per input channel, and the per-model settings. A wireless receiver with an input
    filter (the SARN receiver) keeps it in the first high-pass entry. The microphone pages and
    the microphones' processing panels bind to this record (MicrophoneHandle), never to the
    model; it keeps its defaults in the slots of the other families.

    Built in place and never moved or copied: pages keep pointers to its members. Message
    thread only. */
struct MicrophoneRecord
{
    MicrophoneRecord() = default;

    std::array<Property<HighPassFiltrable>, 2> highPassFilter;
    std::array<AphexFxProperties, 2> aphexFx;
    std::array<EndpointVolumeState, 2> endpointVolume;
    std::array<InputLevelPair, 2> inputLevel;
    DepthSparklePunchInfo depthSparklePunch;
    /** The two-channel interface's channel mode. */
    Property<MicrophoneTypes::ChannelModeType> channelMode { {} };
    MicrophoneFlagGroups modelFlags;

    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tie (s.highPassFilter, s.aphexFx, s.endpointVolume, s.inputLevel, s.depthSparklePunch, s.channelMode, s.modelFlags);
    }

    MicrophoneRecord (const MicrophoneRecord&) = delete;
    MicrophoneRecord& operator= (const MicrophoneRecord&) = delete;
};

static_assert (RecordMembers::listsEveryMember<MicrophoneRecord>());
