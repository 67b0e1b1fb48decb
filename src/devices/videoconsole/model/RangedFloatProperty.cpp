#include "devices/videoconsole/model/RangedFloatProperty.h"

#include <cmath>

namespace
{
    /** Within the bounds, the upper one tested first, so a range whose bounds have crossed
        still gives one answer. */
    float withinRange (const RangedFloatProperty& r, float value)
    {
        if (value > r.maximum.get())
            return r.maximum.get();

        if (value < r.minimum.get())
            return r.minimum.get();

        return value;
    }

    float notNegative (float distance) { return distance < 0.0f ? 0.0f : distance; }
}

void RangedFloatProperty::setMinimum (float value, bool keepMargin)
{
    if (! std::isfinite (value))
        return;

    const auto oldLow = low.get();
    const auto oldMinimum = minimum.get();

    if (value > maximum.get())
        setMaximum (value, true);

    minimum.set (value);

    if (keepMargin)
        setLow (value + notNegative (oldLow - oldMinimum));
}

void RangedFloatProperty::setMaximum (float value, bool keepMargin)
{
    if (! std::isfinite (value))
        return;

    const auto oldMaximum = maximum.get();
    const auto oldHigh = high.get();

    if (value < minimum.get())
        minimum.set (value);

    maximum.set (value);

    if (keepMargin)
        setHigh (value - notNegative (oldMaximum - oldHigh));
}

void RangedFloatProperty::setLow (float value)
{
    if (! std::isfinite (value))
        return;

    const auto v = withinRange (*this, value);
    low.set (v);

    if (v > high.get())
        high.set (v);
}

void RangedFloatProperty::setHigh (float value)
{
    if (! std::isfinite (value))
        return;

    const auto v = withinRange (*this, value);
    high.set (v);

    if (v < low.get())
        low.set (v);
}
