// libFuzzer target for the NDI stream map the video console sends on "/ndistreams": any run of
// string, int32, float and blob arguments, counts included that are negative, huge or wrong,
// decoded into a map. Besides memory safety and undefined behaviour it checks that the map
// never holds more than the message carried nor more than its bound, and that a map sent and
// read back is the same.

#include "devices/videoconsole/osc/NDIBridges.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>

namespace
{
    void require (bool condition)
    {
        if (! condition)
            __builtin_trap();
    }

    const std::int32_t counts[] = { 0, 1, 2, 3, 4, -1, -2, 64, std::numeric_limits<std::int32_t>::max(),
                                    std::numeric_limits<std::int32_t>::min() };

    const char* const names[] = { "", "A", "B", "Studio (Cam 1)", "10.0.0.5:5961", "A" };

    juce::String text (FuzzedDataProvider& in)
    {
        if (in.ConsumeBool())
            return juce::String::fromUTF8 (names[in.ConsumeIntegralInRange<size_t> (0, std::size (names) - 1)]);

        // Only text the connection could deliver: its packet reader refuses malformed UTF-8.
        auto s = in.ConsumeRandomLengthString (32);

        if (! juce::CharPointer_UTF8::isValidString (s.data(), (int) s.size()))
            for (auto& c : s)
                c = (char) (c & 0x7f);

        return juce::String::fromUTF8 (s.data(), (int) s.size());
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in (data, size);
    juce::OSCMessage message { juce::OSCAddressPattern ("/ndistreams") };

    while (in.remaining_bytes() > 0 && message.size() < 4096)
    {
        switch (in.ConsumeIntegralInRange (0, 4))
        {
            case 0:
            case 1:
                message.addString (text (in));
                break;
            case 2:
                message.addInt32 (in.ConsumeBool() ? counts[in.ConsumeIntegralInRange<size_t> (0, std::size (counts) - 1)]
                                                   : in.ConsumeIntegral<std::int32_t>());
                break;
            case 3:
                message.addFloat32 (in.ConsumeFloatingPoint<float>());
                break;
            default:
            {
                const auto bytes = in.ConsumeBytes<char> (in.ConsumeIntegralInRange (0, 8));
                message.addBlob (juce::MemoryBlock (bytes.data(), bytes.size()));
                break;
            }
        }
    }

    const auto map = NDIStreamMapBridge::decode (message);

    // Every name took a string argument, every address an argument of its own.
    size_t addresses = 0;

    for (const auto& [name, list] : map)
    {
        require (name.isNotEmpty());
        addresses += list.size();
    }

    require (map.size() + addresses <= (size_t) message.size());
    require (map.size() <= NDIStreamMapBridge::maxStreamNames && addresses <= NDIStreamMapBridge::maxStreamAddresses);
    require (NDIStreamMapBridge::decode (NDIStreamMapBridge::encode (map)) == map);
    return 0;
}
