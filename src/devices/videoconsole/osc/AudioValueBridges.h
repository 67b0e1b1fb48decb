#pragma once

#include "devices/videoconsole/osc/OscPropertyBridge.h"
#include "transport/osc/OscArguments.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// The bridges of the video console's audio families. Every value travels as one argument:
// flags, numbers and enumerations as an int32, levels and processing values as a float32
// unscaled, names as a string, events as a float32 0. A received argument of another type
// reads as the type's zero (false, 0, 0.0, the empty name); nothing is clamped or scaled,
// except that bytes and 16-bit numbers keep the low bits of the int32.

namespace AudioWire
{
    /** The value an argument gives a model value of type T, by the rules above. */
    template <typename T>
    T read (const juce::OSCMessage& message, int position)
    {
        const bool present = juce::isPositiveAndBelow (position, message.size());

        if constexpr (std::is_same_v<T, float>)
        {
            return present && message[position].isFloat32() ? message[position].getFloat32() : 0.0f;
        }
        else if constexpr (std::is_same_v<T, std::string>)
        {
            return present && message[position].isString() ? message[position].getString().toStdString() : std::string();
        }
        else
        {
            const auto i = present && message[position].isInt32() ? message[position].getInt32() : 0;

            if constexpr (std::is_same_v<T, bool>)
                return i != 0;
            else
                return static_cast<T> (static_cast<std::make_unsigned_t<std::int32_t>> (i));
        }
    }

    /** The var a model value of type T is sent as (addOscArgumentFromVar writes it). */
    template <typename T>
    juce::var toVar (const T& value)
    {
        if constexpr (std::is_same_v<T, bool>)
            return value;
        else if constexpr (std::is_same_v<T, float>)
            return (double) value;
        else if constexpr (std::is_same_v<T, std::string>)
            return juce::String::fromUTF8 (value.data(), (int) value.size());
        else
            return (int) static_cast<std::uint32_t> (value);
    }
}

/** One model value of a bridge set tied to its row's address: a change made in the
    application is sent, a value read from a message is applied without being sent back.

    Thousands of these live per console, each on its own model value, so a bridge holds no
    more than it must: its row id, the value, its connection to the value, and a reference to
    the set's sender, which builds the message of any of the set's rows. */
class AudioValueBridge
{
public:
    explicit AudioValueBridge (int rowId) : id (rowId) {}
    virtual ~AudioValueBridge() = default;

    /** Applies the argument at the position, read as the value's type requires. */
    virtual void setFromMessage (const juce::OSCMessage& message, int position) = 0;

    /** The row of the family's key table. */
    const int id;

    JUCE_DECLARE_NON_COPYABLE (AudioValueBridge)
};

/** Sends the message of one row of a set, built by the family from the row's id and the var.
    Its captures fit the function's own storage (an object pointer and one packed int), so a
    set allocates nothing for it. */
using AudioMessageSender = std::function<void (int id, const juce::var&)>;

template <typename T>
class TypedAudioValueBridge final : public AudioValueBridge
{
public:
    /** The value and the sender must outlive the bridge. */
    TypedAudioValueBridge (int rowId, Property<T>& valueToBridge, const AudioMessageSender& sender)
        : AudioValueBridge (rowId), value (valueToBridge), send (sender)
    {
        connection = value.changed.connect ([this] (const T& v) { send (id, AudioWire::toVar (v)); });
    }

    ~TypedAudioValueBridge() override
    {
        // First, so no change reaches a half-destroyed bridge.
        connection.disconnect();
    }

    void setFromMessage (const juce::OSCMessage& message, int position) override
    {
        const auto received = AudioWire::read<T> (message, position);

        if (value.value == received)
            return;

        // Every other listener hears of it; this bridge's own connection does not send it back.
        connection.block();
        value.set (received);
        connection.unblock();
    }

private:
    Property<T>& value;
    const AudioMessageSender& send;
    sigslot::scoped_connection connection;
};

/** An event without a value: emitted in the application, it is sent as a float32 0; received
    with any arguments, it is emitted once and not sent back. */
class AudioEventBridge final : public AudioValueBridge
{
public:
    using Signal = sigslot::signal_st<>;

    /** The event and the sender must outlive the bridge. */
    AudioEventBridge (int rowId, Signal& eventToBridge, const AudioMessageSender& sender)
        : AudioValueBridge (rowId), event (eventToBridge), send (sender)
    {
        connection = event.connect ([this] { send (id, juce::var()); });
    }

    ~AudioEventBridge() override { connection.disconnect(); }

    void setFromMessage (const juce::OSCMessage&, int) override
    {
        connection.block();
        event();
        connection.unblock();
    }

private:
    Signal& event;
    const AudioMessageSender& send;
    sigslot::scoped_connection connection;
};

/** The bridges of one group of values (a processor, a source's settings, a send), by the id
    of their row in the family's key table, with the one sender that builds their messages.
    Destroyed last row first. */
class AudioBridgeSet
{
public:
    AudioBridgeSet() = default;
    ~AudioBridgeSet()
    {
        while (! rows.empty())
            rows.pop_back();
    }

    /** Given before the first row, with the number of rows to come. */
    void prepare (AudioMessageSender senderToUse, size_t numRows)
    {
        jassert (rows.empty());
        send = std::move (senderToUse);
        rows.reserve (numRows);
    }

    template <typename T>
    void add (int id, Property<T>& property)
    {
        rows.push_back (std::make_unique<TypedAudioValueBridge<T>> (id, property, send));
    }

    void addEvent (int id, AudioEventBridge::Signal& event)
    {
        rows.push_back (std::make_unique<AudioEventBridge> (id, event, send));
    }

    /** The bridge of the row; an id the set does not have does nothing. */
    void setFromMessage (int id, const juce::OSCMessage& message, int position)
    {
        for (auto& bridge : rows)
            if (bridge->id == id)
                bridge->setFromMessage (message, position);
    }

    size_t size() const noexcept { return rows.size(); }

private:
    // Declared first: the rows hold references to it.
    AudioMessageSender send;
    std::vector<std::unique_ptr<AudioValueBridge>> rows;

    JUCE_DECLARE_NON_COPYABLE (AudioBridgeSet)
};
