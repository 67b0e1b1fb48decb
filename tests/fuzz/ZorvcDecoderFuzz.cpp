// libFuzzer target: the ZORVC decoder fed a run of payloads. Each payload is one length byte
// (its number of units) and then its units; a length byte with its top bit set gives a
// payload one byte short, which the decoder must refuse.

#include "audio/codecs/ZorvcDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    zorv::ZorvcContext context;
    std::memset (static_cast<void*> (&context), 0, sizeof (context));

    zorv::ZorvcConfig config;
    config.sampleRate = size % 2 == 0 ? 48000 : 44100;
    config.mode = size % 3 == 0 ? 3 : 4;

    if (zorv::initZorvcDecoder (&config, &context) != 0)
        return 0;

    std::vector<int32_t> out;

    for (size_t at = 0; at < size;)
    {
        const int units = (data[at] & 0x3F) + 1;
        const bool cut = (data[at] & 0x80) != 0;
        ++at;

        const auto bytes = (int) std::min<size_t> (size - at, (size_t) units * zorv::zorvcUnitBytes) - (cut ? 1 : 0);

        if (bytes <= 0)
            break;

        out.resize ((size_t) zorv::maxZorvcSamples (bytes) + 1);
        const auto n = zorv::decodeZorvcPayload (out.data(), data + at, bytes, &context);

        if (n > zorv::maxZorvcSamples (bytes))
            __builtin_trap();

        at += (size_t) bytes;
    }

    return 0;
}
