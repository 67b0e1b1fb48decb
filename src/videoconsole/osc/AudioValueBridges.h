#pragma once

#include "transport/osc/OscArguments.h"
#include "videoconsole/osc/OscPropertyBridge.h"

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

/** One model value tied to its address: a change made in the application is sent, a value
    read from a message is applied without being sent back. */
class AudioValueBridge
{
public:
    virtual ~AudioValueBridge() = default;

    /** Applies the argument at the position, read as the value's type requires. */
    virtual void setFromMessage (const juce::OSCMessage& message, int position) = 0;
};

/** The message a value or an event goes out as, built by the family from the var. Its
    captures fit the function's own storage (an object pointer and one packed int), so a
    bridge allocates nothing for it. */
using AudioMessageSender = std::function<void (const juce::var&)>;

template <typename T>
class TypedAudioValueBridge final : public AudioValueBridge
{
public:
    TypedAudioValueBridge (Property<T>& property, AudioMessageSender sendToUse)
        : send (std::move (sendToUse)),
          bridge (property, [this] (const T& v) { send (AudioWire::toVar (v)); })
    {
    }

    void setFromMessage (const juce::OSCMessage& message, int position) override
    {
        bridge.setFromWire (AudioWire::read<T> (message, position));
    }

    // Thousands of these live per console: the bridge's own sender holds only this.
    AudioMessageSender send;
    OSCPropertyBridge<T, T> bridge;
};

/** An event without a value: emitted in the application, it is sent as a float32 0; received
    with any arguments, it is emitted once and not sent back. */
class AudioEventBridge final : public AudioValueBridge
{
public:
    AudioEventBridge (OSCSignalBridge::Signal& event, AudioMessageSender sendToUse)
        : send (std::move (sendToUse)),
          bridge (event, [this] { send (juce::var()); })
    {
    }

    void setFromMessage (const juce::OSCMessage&, int) override { bridge.emitFromWire(); }

    AudioMessageSender send;
    OSCSignalBridge bridge;
};

/** The bridges of one group of values (a processor, a source's settings, a send), by the id
    of their row in the family's key table. Destroyed last row first. */
class AudioBridgeSet
{
public:
    AudioBridgeSet() = default;
    ~AudioBridgeSet()
    {
        while (! rows.empty())
            rows.pop_back();
    }

    template <typename T>
    void add (int id, Property<T>& property, AudioMessageSender send)
    {
        rows.emplace_back (id, std::make_unique<TypedAudioValueBridge<T>> (property, std::move (send)));
    }

    void addEvent (int id, OSCSignalBridge::Signal& event, AudioMessageSender send)
    {
        rows.emplace_back (id, std::make_unique<AudioEventBridge> (event, std::move (send)));
    }

    /** The bridge of the row; an id the set does not have does nothing. */
    void setFromMessage (int id, const juce::OSCMessage& message, int position)
    {
        for (auto& [rowId, bridge] : rows)
            if (rowId == id)
                bridge->setFromMessage (message, position);
    }

    size_t size() const noexcept { return rows.size(); }

private:
    std::vector<std::pair<int, std::unique_ptr<AudioValueBridge>>> rows;

    JUCE_DECLARE_NON_COPYABLE (AudioBridgeSet)
};
