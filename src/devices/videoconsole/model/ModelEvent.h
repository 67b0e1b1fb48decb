#pragma once

#include "core/sigslot/signal.hpp"

#include <vector>

/** An event of the video console model: a request or a notice, a signal with no stored value.

    Records copy as values, and an event has no value: a copy of a record starts with its own,
    unconnected events, and assigning one record to another leaves the target's slots as they
    are. Otherwise it is the signal itself. */
template <typename Lockable, typename... Args>
class ModelEventBase : public sigslot::signal_base<Lockable, Args...>
{
public:
    ModelEventBase() = default;
    ModelEventBase (const ModelEventBase&) : sigslot::signal_base<Lockable, Args...>() {}
    ModelEventBase& operator= (const ModelEventBase&) { return *this; }
};

/** The model's events: single-threaded, like every other signal of the model. */
template <typename... Args>
using ModelEvent = ModelEventBase<sigslot::detail::null_mutex, Args...>;

/** An event whose slot list a recursive mutex guards. */
template <typename... Args>
using LockedModelEvent = ModelEventBase<std::recursive_mutex, Args...>;

/** Emits `emit` whenever `listenTo` is emitted, after every other slot of `listenTo` (the
    forwarder sits in the last slot group). With a list the connection goes into it; without,
    it lasts until that group of `listenTo` is disconnected. */
inline void forwardEvent (ModelEvent<>& listenTo, ModelEvent<>& emit, std::vector<sigslot::scoped_connection>* list)
{
    auto c = listenTo.connect_in_group (sigslot::lastGroup, [&emit] { emit(); });

    if (list != nullptr)
        list->emplace_back (std::move (c));
}

/** forwardEvent for an event carrying a number, which is passed on. */
inline void forwardChanges (ModelEvent<int>& source, ModelEvent<int>& target, std::vector<sigslot::scoped_connection>* list)
{
    auto c = source.connect_in_group (sigslot::lastGroup, [&target] (int value) { target (value); });

    if (list != nullptr)
        list->emplace_back (std::move (c));
}
