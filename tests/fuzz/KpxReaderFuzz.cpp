// libFuzzer target: the KPX reader over any bytes. Opening inspects the header and scans for
// the first and last pages; then blocks are read sequentially, at positions derived from the
// input, across the end, and into a float buffer of two channels, as the player and the
// exporter read.

#include "audio/codecs/SheersndDecoder.h"
#include "audio/formats/KpxAudioFormat.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    zorv::setSheersndNoiseState (1);
    zorv::KPXEncoderAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (
        format.createReaderFor (new juce::MemoryInputStream (data, size, false), true));

    if (reader == nullptr)
        return 0;

    const auto length = reader->lengthInSamples;
    std::vector<int> left (4096), right (4096);
    int* channels[] = { left.data(), right.data() };

    // Positions from the input's own bytes, so that every run of one input reads the same.
    uint64_t state = 0x9E3779B97F4A7C15ull ^ size;

    for (size_t i = 0; i < std::min<size_t> (size, 64); ++i)
        state = (state ^ data[i]) * 0x100000001B3ull;

    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };

    for (juce::int64 at = 0; at < std::min<juce::int64> (length, 20000); at += 1500)
        reader->read (channels, 2, at, 1500, false);

    for (int i = 0; i < 12; ++i)
    {
        const auto n = 1 + (int) (next() % 4096);
        const auto span = std::max<juce::int64> (length + 2 * n, 1);
        const auto at = (juce::int64) (next() % (uint64_t) span) - n;
        reader->read (channels, 1 + (int) (i % 2), at, n, false);
    }

    juce::AudioBuffer<float> buffer (2, 1024);
    reader->read (&buffer, 0, 1024, std::max<juce::int64> (0, length - 512), true, true);
    return 0;
}
