#pragma once

#include "transport/osc/OscConnection.h"

#include <initializer_list>
#include <limits>

namespace VideoConsoleOsc
{
    /** Builds one message for the address with the arguments in the order given and sends it
        on the connection. Returns the connection's answer: false when the link is closed (the
        message is dropped; nothing is queued or retried). An address that is not a valid OSC
        address pattern is not sent either. */
    bool sendOscMessage (Osc::Connection& connection, const juce::String& address,
                         std::initializer_list<juce::OSCArgument> arguments = {});

    /** A 1-based wire number as a 0-based index (saturating, never overflowing). */
    inline int zeroBased (int number) noexcept
    {
        return number == std::numeric_limits<int>::min() ? number : number - 1;
    }

    /** "true" or "false", as the content families carry a flag. */
    inline juce::String boolText (bool b) { return b ? "true" : "false"; }
}
