#pragma once

#include "core/Property_Base.h"
#include "core/RecordMembers.h"
#include "model/ProcessingGroups.h"

#include <cstdint>
#include <tuple>

// The processing chain of a video console audio source: the voice controls, then
// one group per processor (the groups every processing chain holds). Values are stored as
// given; the model applies no ranges. Records copy and assign member by member as values.

/** The whole processing section of an audio source. */
struct ChannelProcessingProperties
{
    DepthSparklePunchInfo dsp;
    EqPropertyGroup eq;
    HighPassPropertyGroup hpf;
    NoiseGatePropertyGroup noiseGate;
    CompressorPropertyGroup compressor;
    DeesserPropertyGroup deesser;
    ExciterPropertyGroup exciter;
    PanningPropertyGroup panning;

    /** The user's "reset processing": every processor but the high-pass filter and the
        panning turned on, their values back to a new group's (the gate's range to 91). The
        dsp block, the high-pass spare flags and the gate's hold and hysteresis stay. Each
        value is set only where it differs, group by group in declaration order. */
    void resetToDefaults();

    /** What binding walks, in its order (not the declaration's); the high-pass spare flags
        are only kept and copied. */
    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tuple_cat (std::tie (s.dsp, s.compressor, s.deesser, s.noiseGate), HighPassPropertyGroup::filterMembersOf (s.hpf),
                               std::tie (s.eq, s.exciter, s.panning));
    }

    template <typename Self>
    static auto otherMembersOf (Self& s) { return HighPassPropertyGroup::spareFlagsOf (s.hpf); }
};

static_assert (RecordMembers::listsEveryMember<ChannelProcessingProperties>());
