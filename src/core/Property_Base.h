#pragma once

#include "core/sigslot/signal.hpp"

#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

/** The application-side observable value.

    Setting a different value emits `changing` with the new value (the property still holds
    the old one), stores it, then emits `changed` with the stored value; setting an equal
    value does nothing. A NaN never equals anything, so it always counts as a change.

    With Lockable = sigslot::detail::null_mutex nothing is locked: use it on one thread.
    With std::recursive_mutex the value lock is held across the comparison, the store and
    both emissions, so a slot may set the same property again on its own thread.

    A plain property may refer to another (referTo): it is then a second name for that one's
    value and holds none of its own, so a page can follow whichever record is current without
    keeping a copy of it. */
template <typename Lockable, typename T>
class Property_Base;

/** Where the properties that refer to another keep what they need for it: a property that
    refers to none (almost every one) carries only a flag. Any thread; each entry is used by
    its property's own thread only. */
namespace PropertyReferences
{
    struct Reference
    {
        void* home = nullptr;
        sigslot::scoped_connection changing, changed;
    };

    /** The entry of a property, made empty if it had none. */
    Reference& add (const void* property);
    /** The entry of a property that refers. */
    Reference& of (const void* property);
    void remove (const void* property);
}

template <typename Lockable, typename T>
class Property_Base
{
    static constexpr bool isLocking = ! std::is_same_v<Lockable, sigslot::detail::null_mutex>;
    using SignalLock = std::conditional_t<isLocking, std::recursive_mutex, sigslot::detail::null_mutex>;

public:
    using ValueType = T;

    Property_Base() = default;
    explicit Property_Base (const T& initialValue) : value (initialValue) {}

    /** A copy takes the value only: its signals start empty, with none of the original's
        slots, so records holding properties copy as values. */
    Property_Base (const Property_Base& other) : value (other.get()) {}

    /** Takes the other's value through set, so only a real change notifies. */
    Property_Base& operator= (const Property_Base& other)
    {
        if (this != &other)
            set (other.get());

        return *this;
    }

    ~Property_Base()
    {
        if (referring)
            PropertyReferences::remove (this);

        // Released in this order, without emitting.
        changing.disconnect_all();
        changed.disconnect_all();
    }

    /** Assigning from another property goes through set. */
    Property_Base& operator= (const T& newValue)
    {
        set (newValue);
        return *this;
    }

    sigslot::signal_base<SignalLock, T> changed;
    sigslot::signal_base<SignalLock, T> changing;

    void set (const T& newValue)
    {
        if (referring) [[unlikely]]
        {
            setHome (newValue, false);
            return;
        }

        std::scoped_lock sl (valueLock);

        if (newValue == value)
            return;

        store (newValue);
    }

    /** The same notification without the comparison. */
    void forceSet (const T& newValue)
    {
        if (referring) [[unlikely]]
        {
            setHome (newValue, true);
            return;
        }

        std::scoped_lock sl (valueLock);
        store (newValue);
    }

    /** The current value (a copy, taken under the lock in the locking form). */
    T get() const
    {
        if (referring) [[unlikely]]
            return homeValue();

        std::scoped_lock sl (valueLock);
        return value;
    }

    operator T() const { return get(); }

    /** One-way binding: other takes this value now (through its set), then follows every
        later change of this one. The connection lasts as long as the two signals. */
    void bindTo (Property_Base& other)
    {
        other.set (get());
        changed.connect (&Property_Base::forceSet, &other);
    }

    /** From now on this property is another name for `home`: it reads and writes home's
        value and announces each of home's changes (changing, then changed) as its own. A
        property that referred elsewhere lets go of that home first; where the new home's
        value differs from the one this property showed, it announces the new one. The home
        must outlive the reference: stopReferring ends it. Plain form only. */
    void referTo (Property_Base& newHome)
    {
        static_assert (! isLocking, "a locking property keeps its own value");

        if (&newHome == this || (referring && &home() == &newHome))
            return;

        stopReferring();

        T incoming = newHome.get();
        const bool differs = ! (incoming == value);

        if (differs)
            changing (incoming);

        auto& r = PropertyReferences::add (this);
        r.home = &newHome;
        r.changing = newHome.changing.connect ([this] (const T& v) { changing (v); });
        r.changed = newHome.changed.connect ([this] (const T& v) { changed (v); });
        referring = true;

        if (differs)
            changed (incoming);
    }

    /** Ends a reference: the property keeps the value its home holds now as its own, without
        announcing it (it shows the same value). A home already gone leaves the property with
        the value it held before it referred. */
    void stopReferring()
    {
        if (! referring)
            return;

        auto& r = PropertyReferences::of (this);

        if (r.changed.connected())
            value = home().get();

        referring = false;
        PropertyReferences::remove (this);
    }

    bool isReferring() const noexcept { return referring; }

private:
    Property_Base& home() const { return *static_cast<Property_Base*> (PropertyReferences::of (this).home); }

    // Out of line, so that get and set stay small enough to inline where nothing refers.
    [[gnu::noinline]] T homeValue() const { return home().get(); }

    [[gnu::noinline]] void setHome (const T& newValue, bool force)
    {
        auto& h = home();

        // A forced value the home already holds is announced by this name alone, as a
        // property bound to the home would have announced it without the home taking it again.
        if (force && h.get() == newValue)
        {
            T incoming (newValue);
            changing (incoming);
            changed (incoming);
        }
        else
        {
            h.set (newValue);
        }
    }

    void store (const T& newValue)
    {
        // Copy first: the argument may be a reference into a slot's own state.
        T incoming (newValue);
        changing (incoming);
        value = std::move (incoming);
        changed (value);
    }

    mutable std::conditional_t<isLocking, std::recursive_mutex, sigslot::detail::null_mutex> valueLock;
    // Beside the lock, in what would be padding: the flag costs a property no space.
    bool referring = false;

public:
    /** The stored value; the plain form reads it directly (a property that refers to another
        holds none: read it through get). */
    T value {};
};

template <typename T>
using Property = Property_Base<sigslot::detail::null_mutex, T>;

namespace PropertyBinding
{
    // One change crosses each direction of a binding at most once. Without this, a value
    // that never equals itself (NaN, or a record with a NaN field) would bounce between the
    // two properties until the stack overflows.
    struct Crossing
    {
        bool firstToSecond = false;
        bool secondToFirst = false;
    };

    struct Guard
    {
        explicit Guard (bool& f) : flag (f) { flag = true; }
        ~Guard() { flag = false; }
        bool& flag;
    };
}

/** Two-way binding: second takes first's value now, then each follows the other. A change
    of either is announced once by each (first's follows through forceSet): the value coming
    back from the other side is the one it already holds, and is not announced again, so
    whatever listens to either (a link to a device) hears one change for one write. A side
    that answers with another value (a clamp) still moves the other. With a vector, the two
    connections go into it as scoped connections (clear it to unbind); otherwise they last
    as long as the signals. */
template <typename Lockable, typename T>
void bindProperties (Property_Base<Lockable, T>& first,
                     Property_Base<Lockable, T>& second,
                     std::vector<sigslot::scoped_connection>* connections = nullptr)
{
    using P = Property_Base<Lockable, T>;

    second.set (first.get());

    auto crossing = std::make_shared<PropertyBinding::Crossing>();

    auto toFirst = second.changed.connect_identified (
        [&first, crossing] (const T& v) {
            // Second followed first: this is first's own value coming back.
            if (crossing->secondToFirst || (crossing->firstToSecond && first.get() == v))
                return;

            PropertyBinding::Guard g (crossing->secondToFirst);
            first.forceSet (v);
        },
        sigslot::detail::SlotIdentity::of (&first, &P::forceSet));

    auto toSecond = first.changed.connect_identified (
        [&second, crossing] (const T& v) {
            if (crossing->firstToSecond || (crossing->secondToFirst && second.get() == v))
                return;

            PropertyBinding::Guard g (crossing->firstToSecond);
            second.set (v);
        },
        sigslot::detail::SlotIdentity::of (&second, &P::set));

    if (connections != nullptr)
    {
        connections->emplace_back (std::move (toFirst));
        connections->emplace_back (std::move (toSecond));
    }
}

/** Undoes bindProperties: removes from second's changed every slot that is first's forceSet,
    and from first's changed every slot that is second's set. Other slots stay. */
template <typename Lockable, typename T>
void unbindProperties (Property_Base<Lockable, T>& first, Property_Base<Lockable, T>& second)
{
    using P = Property_Base<Lockable, T>;
    second.changed.disconnect (&P::forceSet, &first);
    first.changed.disconnect (&P::set, &second);
}
