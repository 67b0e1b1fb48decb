#include "devices/videoconsole/discovery/NetworkAdapters.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace NetworkAdapters
{
    namespace
    {
        juce::String dotted (const sockaddr* a)
        {
            if (a == nullptr || a->sa_family != AF_INET)
                return {};

            char text[INET_ADDRSTRLEN] {};
            const auto* in = reinterpret_cast<const sockaddr_in*> (a);

            if (::inet_ntop (AF_INET, &in->sin_addr, text, sizeof (text)) == nullptr)
                return {};

            return juce::String (text);
        }

        bool isOnePathComponent (const juce::String& name)
        {
            return name.isNotEmpty() && name != "." && name != ".." && ! name.containsChar ('/');
        }
    }

    std::vector<InterfaceAddress> listSystemInterfaces()
    {
        std::vector<InterfaceAddress> list;
        ifaddrs* all = nullptr;

        if (::getifaddrs (&all) != 0)
            return list;

        for (auto* a = all; a != nullptr; a = a->ifa_next)
        {
            if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET || (a->ifa_flags & IFF_UP) == 0)
                continue;

            const juce::String name (a->ifa_name);

            // The first IPv4 address of each interface only.
            if (std::any_of (list.begin(), list.end(), [&] (const InterfaceAddress& i) { return i.name == name; }))
                continue;

            list.push_back ({ name, dotted (a->ifa_addr), dotted (a->ifa_netmask) });
        }

        ::freeifaddrs (all);
        return list;
    }

    juce::File defaultSysfsRoot()
    {
        return juce::File ("/sys/class/net");
    }

    Kind kindOf (const juce::File& sysfsRoot, const juce::String& interfaceName)
    {
        if (! isOnePathComponent (interfaceName))
            return other;

        const auto folder = sysfsRoot.getChildFile (interfaceName);

        if (folder.getChildFile ("wireless").exists() || folder.getChildFile ("phy80211").exists())
            return wifi;

        if (folder.getChildFile ("type").loadFileAsString().trim() == "1")
            return ethernet;

        return other;
    }

    juce::StringArray listInterfaceNames()
    {
        juce::StringArray names;

        if (auto* list = ::if_nameindex())
        {
            for (auto* i = list; i->if_index != 0 && i->if_name != nullptr; ++i)
                names.add (i->if_name);

            ::if_freenameindex (list);
        }

        return names;
    }
}
