#pragma once

#include "core/Property_Base.h"
#include "core/RecordMembers.h"

#include <tuple>

/** The range of one media envelope: the clip's bounds (minimum, maximum) and the two handles
    of the part kept (low, high). Starting from minimum <= low <= high <= maximum, every setter
    keeps that order, moving the neighbouring values it pushes against. Each store goes
    through Property::set, so only a real change notifies. A value that is not finite changes
    nothing: a stored NaN would never compare equal and would be re-sent without end. */
struct RangedFloatProperty
{
    Property<float> minimum { 0.0f };
    Property<float> low { 0.0f };
    Property<float> high { 0.0f };
    Property<float> maximum { 0.0f };

    /** Moves the lower bound, first raising the upper one when the value passes it; with
        keepMargin the low handle follows at its old distance from the bound. */
    void setMinimum (float value, bool keepMargin);

    /** Moves the upper bound, first lowering the lower one when the value passes it; with
        keepMargin the high handle follows at its old distance from the bound. */
    void setMaximum (float value, bool keepMargin);

    /** The low handle, held within the bounds; the high handle is pushed up to it. */
    void setLow (float value);

    /** The high handle, held within the bounds; the low handle is pushed down to it. */
    void setHigh (float value);

    template <typename Self>
    static auto membersOf (Self& s) { return std::tie (s.minimum, s.low, s.high, s.maximum); }
};

static_assert (RecordMembers::listsEveryMember<RangedFloatProperty>());
