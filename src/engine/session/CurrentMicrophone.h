#pragma once

#include "engine/session/CurrentSlotRecord.h"
#include "engine/session/InputGroups.h"
#include "engine/session/MicrophoneHandle.h"
#include "model/ProcessingGroups.h"
#include "model/ProcessingParams.h"
#include "model/WirelessTypes.h"

#include <array>
#include <tuple>

/** The microphone side of a slot as a page shows it, per input channel where the
    two-channel interface has two: the high-pass filters, the processing chains, the capture
    endpoints and the level settings; then the voice controls, the interface's channel mode and
    the models' switches. The same members, in the same order, as the slot record's. */
struct MicrophoneSide
{
    MicrophoneSide() = default;

    std::array<Property<HighPassFiltrable>, 2> highPassFilter;
    std::array<AphexFxProperties, 2> aphexFx;
    std::array<EndpointVolumeState, 2> endpointVolume;
    std::array<InputLevelPair, 2> inputLevel;
    DepthSparklePunchInfo depthSparklePunch;
    Property<MicrophoneTypes::ChannelModeType> channelMode { {} };
    MicrophoneFlagGroups modelFlags;

    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tie (s.highPassFilter, s.aphexFx, s.endpointVolume, s.inputLevel, s.depthSparklePunch, s.channelMode, s.modelFlags);
    }

    MicrophoneSide (const MicrophoneSide&) = delete;
    MicrophoneSide& operator= (const MicrophoneSide&) = delete;
};

static_assert (RecordMembers::listsEveryMember<MicrophoneSide>());

/** Where the microphone side of a slot lives: the slot record holding the key, or the
    microphones' own default record while none does. */
struct MicrophoneSlotPart
{
    using Handle = MicrophoneHandle;
    using Record = MicrophoneSide;
    using Home = BaseSessionInfo;

    static BaseSessionInfo& homeOf (const MicrophoneHandle& records, DeviceUID key) { return records.recordOf (key); }
    static BaseSessionInfo& partOf (BaseSessionInfo& slot) noexcept { return slot; }
    /** The slot record's microphone members, in MicrophoneSide's order. */
    static auto membersOf (BaseSessionInfo& slot);
};

extern template class CurrentSlotRecord<MicrophoneSlotPart>;

/** The microphone a page or window shows (CurrentSlotRecord): state() for reading and
    following, held() for writing, slot() for the slot's own events (the save request). */
class CurrentMicrophone : public CurrentSlotRecord<MicrophoneSlotPart>
{
public:
    using CurrentSlotRecord::CurrentSlotRecord;
};
