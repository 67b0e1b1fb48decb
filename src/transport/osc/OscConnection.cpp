#include "transport/osc/OscConnection.h"

namespace Osc
{
    Connection::Connection()
    {
        // Connected first, so a received packet is logged before any owner's slot acts on it.
        messageReceived.connect ([this] (const juce::OSCMessage& m) { logMessage (m, false); });
        bundleReceived.connect ([this] (const juce::OSCBundle& b) { logBundle (b, false); });
        formatErrorReceived.connect ([this] (const juce::MemoryBlock&) {
            if (hasLogSink())
                log (describeFormatError());
        });
    }

    Connection::~Connection() = default;
}
