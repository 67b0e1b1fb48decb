#pragma once

#include "core/Property_Base.h"

#include <memory>
#include <tuple>
#include <vector>

/** One signal fed by a group of a record's properties, which a bulk update can hold so that
    the group is announced once, after all its members have been written.

    A record owns its holds through std::shared_ptr, made when the record is built; a copy of
    a record makes its own and never shares one. The observing connections live in the hold,
    so they end when its last owner lets go. Message thread only. */
class HoldableOnChange
{
public:
    HoldableOnChange() = default;
    ~HoldableOnChange() = default;

    /** Emitted after any observed property changed; blocked while the group is held. */
    sigslot::signal_st<> changed;

    /** The connections from the observed properties to `changed`. */
    std::vector<sigslot::scoped_connection> connections;

    /** Blocks `changed` for its lifetime. However the scope is left, an exception included,
        it unblocks `changed` and then emits it once, whether or not anything changed. */
    class [[nodiscard]] ScopedHold
    {
    public:
        explicit ScopedHold (HoldableOnChange& h);
        ~ScopedHold() noexcept (false);

        ScopedHold (const ScopedHold&) = delete;
        ScopedHold& operator= (const ScopedHold&) = delete;

    private:
        HoldableOnChange& holder;
        int exceptionsAtStart;
    };

    ScopedHold hold() { return ScopedHold (*this); }

    HoldableOnChange (const HoldableOnChange&) = delete;
    HoldableOnChange& operator= (const HoldableOnChange&) = delete;
};

/** Makes a property feed a hold: every change of the property (after its store) emits the
    hold's `changed`, unless the hold is held. */
template <typename T>
void connectToHold (HoldableOnChange& holder, Property<T>& property)
{
    holder.connections.emplace_back (property.changed.connect ([h = &holder] (const T&) { h->changed(); }));
}

/** connectToHold for each property of a member list, in list order. */
template <typename... T>
void connectToHold (HoldableOnChange& holder, std::tuple<Property<T>&...> properties)
{
    std::apply ([&holder] (auto&... p) { (connectToHold (holder, p), ...); }, properties);
}
