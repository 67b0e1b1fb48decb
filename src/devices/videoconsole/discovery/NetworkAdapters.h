#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

/** The computer's IPv4 interfaces, as discovery needs them: every interface that is up with
    its first IPv4 address and netmask, and what kind of link it is, read from sysfs. */
namespace NetworkAdapters
{
    /** One interface's first IPv4 address, as dotted texts. */
    struct InterfaceAddress
    {
        juce::String name;      // the interface's name ("eth0", "lo")
        juce::String address;   // "192.168.1.20"
        juce::String netmask;   // "255.255.255.0"
    };

    /** Where the interface list comes from; tests give a list of their own. */
    using Source = std::function<std::vector<InterfaceAddress>()>;

    /** The kinds discovery tells apart. */
    enum Kind
    {
        ethernet = 0,
        wifi = 1,
        other = 2
    };

    /** Every interface that is up, with its first IPv4 address, in the system's order
        (getifaddrs). Empty when the list cannot be read. */
    std::vector<InterfaceAddress> listSystemInterfaces();

    /** The system's interface folder, "/sys/class/net". */
    juce::File defaultSysfsRoot();

    /** An interface with a "wireless" or "phy80211" entry below sysfsRoot/name is Wi-Fi; one
        whose "type" file reads 1 is Ethernet; anything else (loopback is 772, a name that is
        not one path component) is other. */
    Kind kindOf (const juce::File& sysfsRoot, const juce::String& interfaceName);

    /** The names of every interface the system has, up or down. */
    juce::StringArray listInterfaceNames();
}
