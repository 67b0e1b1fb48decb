#pragma once

#include "core/RecordMembers.h"
#include "model/ConsoleState.h"
#include "model/ConsoleStateRecords.h"
#include "model/StreamerSystem.h"

#include <array>
#include <tuple>

/** The mixer of the main and compact consoles: the records their model works on. */
using ConsoleMixerMirror = MixerRecords<19, 9>;

/** The streamer console: its own system values and its mixer, the records its model works
    on, and the auxiliary entries nothing joins. */
struct StreamerMixerMirror : public StreamerSystem,
                             public MixerRecords<7, 7>
{
    static constexpr int numSlots = 7;

    StreamerMixerMirror() = default;

    std::array<AuxiliaryState, numSlots> buses;

    /** The system values, the auxiliary entries, then the mixer. */
    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tie (RecordMembers::baseOf<StreamerSystem> (s), s.buses, RecordMembers::baseOf<MixerRecords<7, 7>> (s));
    }

    StreamerMixerMirror (const StreamerMixerMirror&) = delete;
    StreamerMixerMirror& operator= (const StreamerMixerMirror&) = delete;
};

static_assert (RecordMembers::listsEveryMember<ConsoleMixerMirror>());
static_assert (RecordMembers::listsEveryMember<StreamerMixerMirror>());
