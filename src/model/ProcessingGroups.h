#pragma once

#include "core/Property_Base.h"
#include "core/RecordMembers.h"

#include <cstdint>
#include <tuple>
#include <vector>

// The processing groups of a channel's chain, one observable per parameter. The consoles'
// channel records, the video console's audio sources and the processor panels all hold these
// same types, so each group's initial values below are the one table of its defaults: every
// record starts from them, and a reset reads them back from a new group.
//
// Each group lists its members once, in `membersOf`, and the RecordMembers walks (bind,
// unbind, copy, reset) take that list. Copying and assignment go member by member in
// declaration order (assignment sets each member, so only a member that differs notifies).
// Values are stored as given: no group applies a range.

/** The five voice controls that begin every processing chain (a console channel, a video
    console audio source, a microphone): depth, sparkle and punch (0 to 100), whether the
    processing blocks are edited directly, and whether processing is on. `version` is the
    block's format number, 1, which the video console's settings documents carry. */
struct DepthSparklePunchInfo
{
    DepthSparklePunchInfo() = default;
    virtual ~DepthSparklePunchInfo() = default;
    DepthSparklePunchInfo (const DepthSparklePunchInfo&) = default;
    DepthSparklePunchInfo& operator= (const DepthSparklePunchInfo&) = default;

    int version = 1;
    Property<std::uint8_t> depth { 0 };
    Property<std::uint8_t> sparkle { 0 };
    Property<std::uint8_t> punch { 0 };
    Property<bool> advancedProcessing { false };
    Property<bool> processingOn { false };

    /** Two-way binding of the five controls, each from this record to the other (which takes
        this record's values now); the connections are appended to `connections`. */
    void bindTo (DepthSparklePunchInfo& other, std::vector<sigslot::scoped_connection>& connections);

    /** Undoes bindTo. */
    void unbindFrom (DepthSparklePunchInfo& other);

    /** The five controls, in the order above; the version is no property. */
    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tie (s.depth, s.sparkle, s.punch, s.advancedProcessing, s.processingOn);
    }

    template <typename Self>
    static auto otherMembersOf (Self& s) { return std::tie (s.version); }
};

inline void DepthSparklePunchInfo::bindTo (DepthSparklePunchInfo& other, std::vector<sigslot::scoped_connection>& connections)
{
    RecordMembers::bind (*this, other, &connections);
}

inline void DepthSparklePunchInfo::unbindFrom (DepthSparklePunchInfo& other) { RecordMembers::unbind (*this, other); }

/** The three-band equaliser: a low shelf and two bells, each with its own switch. */
struct EqPropertyGroup
{
    Property<bool> on { false };
    Property<bool> lowOn { false };
    Property<float> lowShelf { 100.0f };
    Property<float> lowGain { 0.0f };
    Property<float> lowQ { 0.3f };
    Property<bool> midOn { false };
    Property<float> midBell { 400.0f };
    Property<float> midGain { 0.0f };
    Property<float> midQ { 0.5f };
    Property<bool> highOn { false };
    Property<float> highBell { 10000.0f };
    Property<float> highGain { 0.0f };
    Property<float> highQ { 0.3f };

    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tie (s.on, s.lowOn, s.lowShelf, s.lowGain, s.lowQ, s.midOn, s.midBell, s.midGain, s.midQ,
                         s.highOn, s.highBell, s.highGain, s.highQ);
    }
};

/** The high-pass filter; `slope` in dB/Oct. The consoles use the two flags as their fixed
    lower and higher cut-offs; the video console only keeps and copies them. */
struct HighPassPropertyGroup
{
    Property<bool> on { false };
    Property<bool> spareFlag1 { false };
    Property<bool> spareFlag2 { false };
    Property<float> frequency { 70.0f };
    Property<float> slope { 12.0f };

    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tie (s.on, s.spareFlag1, s.spareFlag2, s.frequency, s.slope);
    }

    /** The members that shape the variable filter: the two flags are left out. */
    template <typename Self>
    static auto filterMembersOf (Self& s)
    {
        return std::tie (s.on, s.frequency, s.slope);
    }

    /** The two flags: with filterMembersOf, the whole group. */
    template <typename Self>
    static auto spareFlagsOf (Self& s)
    {
        return std::tie (s.spareFlag1, s.spareFlag2);
    }
};

struct NoiseGatePropertyGroup
{
    Property<bool> on { false };
    Property<float> threshold { -45.0f };
    Property<float> attack { 30.0f };
    Property<float> hold { 50.0f };
    Property<float> release { 200.0f };
    Property<float> range { 9.0f };   // the video console's reset of a source's processing sets 91
    Property<float> hysteresis { 0.2f };

    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tie (s.on, s.threshold, s.attack, s.hold, s.release, s.range, s.hysteresis);
    }
};

struct CompressorPropertyGroup
{
    Property<bool> on { false };
    Property<float> threshold { -20.0f };
    Property<float> ratio { 2.0f };
    Property<float> attack { 1.0f };
    Property<float> release { 20.0f };
    Property<float> gain { 2.0f };

    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tie (s.on, s.threshold, s.ratio, s.attack, s.release, s.gain);
    }
};

struct DeesserPropertyGroup
{
    Property<bool> on { false };
    Property<float> threshold { -20.0f };
    Property<float> ratio { 3.0f };
    Property<float> attack { 0.7f };
    Property<float> release { 210.0f };
    Property<float> gain { 0.0f };
    Property<float> frequency { 5000.0f };

    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tie (s.on, s.threshold, s.ratio, s.attack, s.release, s.gain, s.frequency);
    }
};

/** The aural exciter (`aETune`, `aEMix`) and the big bottom (`bBDrive`, `bBTune`). */
struct ExciterPropertyGroup
{
    Property<bool> on { false };
    Property<float> aETune { 3500.0f };
    Property<float> aEMix { 55.0f };
    Property<float> bBDrive { 55.0f };
    Property<float> bBTune { 90.0f };

    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tie (s.on, s.aETune, s.aEMix, s.bBDrive, s.bBTune);
    }
};

struct PanningPropertyGroup
{
    Property<bool> on { false };
    Property<float> pan { 50.0f };
    Property<float> panL { 0.0f };
    Property<float> panR { 100.0f };

    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tie (s.on, s.pan, s.panL, s.panR);
    }
};

static_assert (RecordMembers::listsEveryMember<DepthSparklePunchInfo>());
static_assert (RecordMembers::listsEveryMember<EqPropertyGroup>());
static_assert (RecordMembers::listsEveryMember<HighPassPropertyGroup>());
static_assert (RecordMembers::listsEveryMember<NoiseGatePropertyGroup>());
static_assert (RecordMembers::listsEveryMember<CompressorPropertyGroup>());
static_assert (RecordMembers::listsEveryMember<DeesserPropertyGroup>());
static_assert (RecordMembers::listsEveryMember<ExciterPropertyGroup>());
static_assert (RecordMembers::listsEveryMember<PanningPropertyGroup>());
