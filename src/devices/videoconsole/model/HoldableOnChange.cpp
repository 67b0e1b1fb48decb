#include "devices/videoconsole/model/HoldableOnChange.h"

#include <exception>

HoldableOnChange::ScopedHold::ScopedHold (HoldableOnChange& h)
    : holder (h), exceptionsAtStart (std::uncaught_exceptions())
{
    holder.changed.block();
}

HoldableOnChange::ScopedHold::~ScopedHold() noexcept (false)
{
    holder.changed.unblock();

    if (std::uncaught_exceptions() > exceptionsAtStart)
    {
        // Already unwinding: a slot that throws now cannot be reported, only lost.
        try
        {
            holder.changed();
        }
        catch (...)
        {
        }

        return;
    }

    holder.changed();
}
