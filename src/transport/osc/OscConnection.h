#pragma once

#include "core/sigslot/signal.hpp"
#include "transport/osc/OscLogger.h"

#include <atomic>

namespace Osc
{
    /** An OSC link to one video console: send messages and bundles, and learn through
        signals what arrives. Slots run on the thread that emits; the TCP transport emits on
        the message thread. */
    class Connection : public Logger
    {
    public:
        enum class Status
        {
            Disconnected = 0,
            Connected = 1
        };

        Connection();
        ~Connection() override;

        sigslot::signal<Status> statusChanged;
        sigslot::signal<const juce::OSCMessage&> messageReceived;
        sigslot::signal<const juce::OSCBundle&> bundleReceived;

        /** The raw bytes of a received packet that could not be decoded. */
        sigslot::signal<const juce::MemoryBlock&> formatErrorReceived;

        /** While false every send returns false and writes nothing (used while a whole show
            is loaded into the model, so that nothing echoes back). */
        std::atomic<bool> sendingEnabled { true };

        virtual bool send (const juce::OSCBundle& bundle) = 0;
        virtual bool send (const juce::OSCMessage& message) = 0;

    private:
        JUCE_DECLARE_NON_COPYABLE (Connection)
    };
}
