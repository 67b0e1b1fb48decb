#include "devices/videoconsole/osc/NetworkSettingsBridge.h"

#include "transport/osc/OscArguments.h"

#include <cmath>
#include <limits>

NetworkSettingsBridge::NetworkSettingsBridge (Property<DHCPInfo>& settings, Osc::Connection& connection)
    : property (&settings)
{
    auto* c = &connection;
    bridge = std::make_unique<OSCPropertyBridge<DHCPInfo, DHCPInfo>> (settings, [this, c] (const DHCPInfo& info) {
        c->send (makeMessage (info));
    });
}

bool NetworkSettingsBridge::handleMessage (const juce::OSCMessage& message)
{
    const auto address = message.getAddressPattern().toString();

    if (address == prefix + "dhcp")
    {
        auto info = property->value;
        info.mode = 0;
        bridge->setFromWire (info);
        return true;
    }

    if (address == prefix + "static")
    {
        DHCPInfo info;
        info.mode = 1;
        info.address = getOscStringArgument (message, 0);
        info.netmask = getOscStringArgument (message, 1);
        info.gateway = getOscStringArgument (message, 2);
        info.dns1 = getOscStringArgument (message, 3);
        info.dns2 = getOscStringArgument (message, 4);
        bridge->setFromWire (info);
        return true;
    }

    return false;
}

juce::OSCMessage NetworkSettingsBridge::makeMessage (const DHCPInfo& info) const
{
    if (info.mode == 0)
        return juce::OSCMessage { juce::OSCAddressPattern (prefix + "dhcp") };

    return juce::OSCMessage { juce::OSCAddressPattern (prefix + "static"), info.address, info.netmask, info.gateway,
                              info.dns1, info.dns2 };
}

namespace VideoConsoleOsc
{
    juce::String dottedAddress (int address)
    {
        const auto a = (juce::uint32) address;
        return juce::String ((a >> 24) & 0xff) + "." + juce::String ((a >> 16) & 0xff) + "." + juce::String ((a >> 8) & 0xff)
             + "." + juce::String (a & 0xff);
    }

    int truncatedInt (float value) noexcept
    {
        if (std::isnan (value))
            return 0;

        constexpr auto low = (double) std::numeric_limits<int>::min();
        constexpr auto high = (double) std::numeric_limits<int>::max();
        return (int) juce::jlimit (low, high, std::trunc ((double) value));
    }
}
