#include "devices/videoconsole/osc/OscSend.h"

namespace VideoConsoleOsc
{
    bool sendOscMessage (Osc::Connection& connection, const juce::String& address,
                         std::initializer_list<juce::OSCArgument> arguments)
    {
        try
        {
            // The pattern splits itself at "/" and marks itself as a wildcard pattern when it
            // holds any of "*?{}[]".
            juce::OSCMessage message { juce::OSCAddressPattern (address) };

            for (const auto& a : arguments)
                message.addArgument (a);

            return connection.send (message);
        }
        catch (const juce::OSCFormatError&)
        {
            return false;
        }
    }
}
