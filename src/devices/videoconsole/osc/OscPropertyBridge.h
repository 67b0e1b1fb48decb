#pragma once

#include "model/PropertyBridge.h"
#include "model/tables/ValueTextTable.h"

#include <functional>
#include <memory>
#include <type_traits>

// Bridges between the video console model and its OSC addresses. A bridge knows neither the
// address nor the argument types: its sender, written by the owner of the address family,
// builds and sends the message; the family's receive handler reads the message and hands the
// value to setFromWire (or emitFromWire), which applies it without sending it back.

namespace OscBridgeKinds
{
    template <typename M, typename W>
    inline constexpr bool isTextTable = std::is_enum_v<M>&& std::is_same_v<W, juce::String>;

    template <typename M, typename W>
    inline constexpr bool isNumberCast = std::is_enum_v<M>&& std::is_same_v<W, int>;

    template <typename M, typename W>
    inline constexpr bool isCopy = std::is_same_v<M, W>;

    /** The enumerator whose text equals the received one exactly; with two such texts the
        smaller value, with none (or no table) enumerator 0. */
    template <typename M>
    M lookUp (const ValueTextTable* table, const juce::String& text)
    {
        if (table != nullptr)
            if (const auto value = table->valueOf (text))
                return static_cast<M> (*value);

        return static_cast<M> (0);
    }
}

/** Ties a model property to one OSC address: every real change of the property goes to the
    sender, and a value the console reports is applied through setFromWire without echo.

    The converters are fixed by the pair of types: a copy when both are the same, a text
    taken unchanged, a number cast for an enumeration carried as an int, and a table lookup
    for an enumeration carried as text. Senders of the two text kinds convert the model value
    themselves, so toWire stays empty there. Building a bridge sends nothing. */
template <typename M, typename W>
class OSCPropertyBridge : public PropertyBridge<M, W>
{
public:
    using Model = typename PropertyBridge<M, W>::Model;
    using Sender = std::function<void (const M&)>;

    OSCPropertyBridge (Model& m, Sender s) requires (OscBridgeKinds::isCopy<M, W> || OscBridgeKinds::isNumberCast<M, W>)
        : PropertyBridge<M, W> (m), sender (std::move (s))
    {
        if constexpr (std::is_same_v<M, juce::String> && std::is_same_v<W, juce::String>)
        {
            // A text goes out as it is; its sender writes it without asking toWire.
            this->fromWire = [] (const juce::String& v) { return v; };
        }
        else if constexpr (OscBridgeKinds::isCopy<M, W>)
        {
            this->toWire = [] (const M& v) { return v; };
            this->fromWire = [] (const W& v) { return v; };
        }
        else
        {
            this->toWire = [] (const M& v) { return static_cast<int> (v); };
            this->fromWire = [] (const int& v) { return static_cast<M> (v); };
        }
    }

    /** An enumeration received as text. The table is not owned and may be null (every text
        then reads as enumerator 0); it must outlive the bridge. */
    OSCPropertyBridge (Model& m, Sender s, const ValueTextTable* table) requires OscBridgeKinds::isTextTable<M, W>
        : PropertyBridge<M, W> (m), sender (std::move (s))
    {
        this->fromWire = [table] (const juce::String& text) { return OscBridgeKinds::lookUp<M> (table, text); };
    }

    void sendToWire (const M& m) override { sender (m); }

    Sender sender;
};

/** How a holder keeps one bridge of its own. */
template <typename M, typename W = M>
using OwnedOSCPropertyBridge = std::unique_ptr<OSCPropertyBridge<M, W>>;

/** Ties a model event to one OSC command: every emission goes to the sender, and an event
    the console reports is re-emitted through emitFromWire without being sent back. The event
    must outlive the bridge. OSCSignalBridge is the form without arguments. */
template <typename... Args>
class OSCSignalBridgeT
{
public:
    using Signal = sigslot::signal_base<sigslot::detail::null_mutex, Args...>;
    using Sender = std::function<void (Args...)>;

    /** Sends on every emission of s; in `group` (sigslot::lastGroup: after every other slot). */
    OSCSignalBridgeT (Signal& s, Sender senderToUse, int group = sigslot::defaultGroup)
        : signal (&s), sender (std::move (senderToUse))
    {
        connection = signal->connect_in_group (group, [this] (Args... args) { send (args...); });
    }

    ~OSCSignalBridgeT()
    {
        // First, so no emission reaches a half-destroyed bridge.
        connection.disconnect();
    }

    void send (Args... args) { sender (args...); }

    /** Emits the event to every other listener; nothing goes back to the console. */
    void emitFromWire (Args... args)
    {
        connection.block();
        (*signal) (args...);
        connection.unblock();
    }

    Signal* const signal;
    Sender sender;
    sigslot::scoped_connection connection;

    JUCE_DECLARE_NON_COPYABLE (OSCSignalBridgeT)
};

using OSCSignalBridge = OSCSignalBridgeT<>;
