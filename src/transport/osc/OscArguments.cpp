#include "transport/osc/OscArguments.h"

#include "core/BoundedNumbers.h"
#include "core/TextUtilities.h"

#include <limits>

namespace
{
    const juce::OSCArgument* argumentAt (const juce::OSCMessage& message, int index)
    {
        return juce::isPositiveAndBelow (index, message.size()) ? &message[index] : nullptr;
    }
}

juce::String getOscStringArgument (const juce::OSCMessage& message, int index)
{
    if (auto* a = argumentAt (message, index); a != nullptr && a->getType() == juce::OSCTypes::string)
        return a->getString();

    return {};
}

int getOscIntArgument (const juce::OSCMessage& message, int index)
{
    if (auto* a = argumentAt (message, index); a != nullptr && a->getType() == juce::OSCTypes::int32)
        return a->getInt32();

    return 0;
}

void addOscArgumentFromVar (juce::OSCMessage& message, juce::var value)
{
    if (value.isBool())
    {
        message.addInt32 ((bool) value ? 1 : 0);
    }
    else if (value.isInt())
    {
        message.addInt32 ((int) value);
    }
    else if (value.isInt64())
    {
        const auto v = (juce::int64) value;
        message.addInt32 ((juce::int32) (juce::uint32) ((juce::uint64) v & 0xffffffffu));
        message.addInt32 ((juce::int32) (v >> 32));
    }
    else if (value.isString())
    {
        message.addString (value.toString());
    }
    else
    {
        // A double past the float range goes as the infinity of its sign, not an undefined cast.
        message.addFloat32 (Bounded::toFloat ((double) value));
    }
}

int takeLeadingIndex (juce::String& address)
{
    const auto slash = address.indexOfChar ('/');
    const auto n = slash < 0 ? address.length() : slash;
    // Clamped, so that a huge number never wraps round to a small valid one.
    const auto index = (int) juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                                        parseLeadingInteger (address.substring (0, n)));
    address = slash < 0 ? juce::String() : address.substring (n + 1);
    return index;
}
