#pragma once

#include "transport/osc/OscConnection.h"

#include <vector>

namespace testsupport
{
    /** An OSC connection without a network: what is sent is kept in order, and a closed link
        drops it as the real one does. */
    class RecordingOscConnection final : public Osc::Connection
    {
    public:
        bool send (const juce::OSCMessage& message) override
        {
            if (! open || ! sendingEnabled)
                return false;

            sent.push_back (message);
            return true;
        }

        bool send (const juce::OSCBundle&) override { return false; }

        bool open = true;
        std::vector<juce::OSCMessage> sent;
    };
}
