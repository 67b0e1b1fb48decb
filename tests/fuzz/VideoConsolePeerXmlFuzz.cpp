// libFuzzer target for the XML a video console sends: its discovery reply (read as the
// discovery thread reads a datagram) and its layout catalogue. Besides memory safety it
// checks that a reply the parser refuses never yields a record with an address, and that
// every icon is a complete SVG text.

#include "devices/videoconsole/device/QuenlorLayouts.h"
#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "devices/videoconsole/model/PeerXml.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
    void require (bool condition)
    {
        if (! condition)
            __builtin_trap();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto* bytes = reinterpret_cast<const char*> (data);
    const auto length = (int) ::strnlen (bytes, std::min<std::size_t> (size, QuenlorDevices::maxReplySize));

    if (QuenlorDevices::isWellBuiltUtf8 (bytes, length))
    {
        const QuenlorDevices::Reply reply { "192.168.1.20", PeerXml::decodeUtf8 (bytes, (std::size_t) length), 0 };
        const auto record = QuenlorDevices::parseDeviceReply (reply);
        pugi::xml_document document;
        const auto parsed = PeerXml::parse (document, reply.text);

        require (parsed == record.ipAddress.isNotEmpty());
        require (record.deviceModel >= 0 && record.deviceModel <= 3);
        require (record.updateMode.isNotEmpty() || ! parsed);
        juce::ignoreUnused (QuenlorDevices::getReplyName (reply), QuenlorDevices::getReplyUpdateMode (reply));
    }

    QuenlorLayouts layouts;
    layouts.parseLayouts (PeerXml::decodeUtf8 (bytes, size));

    for (const auto& group : layouts.groups)
        for (const auto& layout : group.layouts)
            require (layout.iconSvg.startsWith ("<svg ") && layout.iconSvg.endsWith ("</svg>\r\n"));

    return 0;
}
