#pragma once

#include "core/RecordMembers.h"
#include "model/ConsoleState.h"
#include "model/ConsoleStateRecords.h"
#include "model/ConsoleTypes.h"
#include "model/WirelessTypes.h"

#include <array>
#include <tuple>

/** The mixer of the main and compact consoles: the records their model works on. */
using ConsoleMixerMirror = MixerRecords<19, 9>;

/** The streamer console: its own system values, the auxiliary entries nothing joins, and its
    mixer, the records its model works on. */
struct StreamerMixerMirror : public MixerRecords<7, 7>
{
    static constexpr int numSlots = 7;

    StreamerMixerMirror() = default;

    Property<bool> presenterMode { false };
    Property<VlSyncTypes::MiscSystem::PresenterSoftwareType> presenterSoftware { VlSyncTypes::MiscSystem::PresenterSoftwareType {} };
    Property<bool> emergencyMute { false };
    Property<WirelessMicrophoneType> wirelessMicrophone { wirelessMicrophoneNone };
    Property<WirelessDeviceTypes::GainAssistMode> gainAssistMode { WirelessDeviceTypes::gainAssistManualFirst };
    Property<bool> transmitterPad { false };

    std::array<AuxiliaryState, numSlots> buses;

    /** The streamer's own values, joined with its model's values of the same meaning. */
    template <typename Self>
    static auto systemMembersOf (Self& s)
    {
        return std::tie (s.presenterMode, s.presenterSoftware, s.emergencyMute, s.wirelessMicrophone, s.gainAssistMode, s.transmitterPad);
    }

    /** The system values, the auxiliary entries, then the mixer. */
    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tuple_cat (systemMembersOf (s), std::tie (s.buses, RecordMembers::baseOf<MixerRecords<7, 7>> (s)));
    }

    StreamerMixerMirror (const StreamerMixerMirror&) = delete;
    StreamerMixerMirror& operator= (const StreamerMixerMirror&) = delete;
};

static_assert (RecordMembers::listsEveryMember<ConsoleMixerMirror>());
static_assert (RecordMembers::listsEveryMember<StreamerMixerMirror>());
