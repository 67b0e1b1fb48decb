#pragma once

#include "devices/videoconsole/model/QuenlorValueTypes.h"
#include "devices/videoconsole/osc/OscPropertyBridge.h"
#include "transport/osc/OscConnection.h"

#include <memory>

/** The wired network settings on "/device/wired/": "dhcp" without arguments for an address
    by DHCP, "static" with the address, netmask, gateway and two name servers as five
    strings. The same two messages come back from the console. */
class NetworkSettingsBridge
{
public:
    using DHCPInfo = QuenlorTypes::DHCPInfo;

    /** The property and the connection must outlive the bridge. */
    NetworkSettingsBridge (Property<DHCPInfo>& settings, Osc::Connection& connection);

    /** Takes "/device/wired/dhcp" and "/device/wired/static" (applied without echo) and
        declines every other address. A "dhcp" keeps the stored static texts. */
    bool handleMessage (const juce::OSCMessage& message);

    /** "dhcp" for mode 0, else "static" with the five texts. */
    juce::OSCMessage makeMessage (const DHCPInfo& info) const;

    std::unique_ptr<OSCPropertyBridge<DHCPInfo, DHCPInfo>> bridge;
    Property<DHCPInfo>* const property;
    const juce::String prefix { "/device/wired/" };

private:
    JUCE_DECLARE_NON_COPYABLE (NetworkSettingsBridge)
};

namespace VideoConsoleOsc
{
    /** An IPv4 address carried as one int32, most significant byte first: "192.168.1.2". */
    juce::String dottedAddress (int address);

    /** The float truncated toward zero, clamped to the int32 range; NaN gives 0. */
    int truncatedInt (float value) noexcept;
}
