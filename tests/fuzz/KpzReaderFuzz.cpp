// libFuzzer target: the KPZ reader over any bytes: the page scan with its byte-wise
// resynchronisation, the status records, the levels, the markers the recordings take from
// its events, and the cue texts made of them.

#include "audio/formats/KpzAudioFormat.h"
#include "audio/formats/RecordingFiles.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    zorv::KPZEncoderAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (
        format.createReaderFor (new juce::MemoryInputStream (data, size, false), true));

    if (reader == nullptr)
        return 0;

    std::vector<int> levels (512);
    int* channels[] = { levels.data() };
    reader->read (channels, 1, -5, 512, false);
    reader->read (channels, 1, std::max<juce::int64> (0, reader->lengthInSamples - 100), 512, false);

    MarkerLists lists;
    lists.sampleRate = 48000.0;
    uint64_t offset = 0;
    appendMarkersFromReader (*reader, lists, offset, true, true);
    buildDropoutRanges (lists);

    if (auto* kpz = dynamic_cast<zorv::KPZEncoderAudioFormat::Reader*> (reader.get()))
        if (kpz->getCueMetadata().size()
            != (kpz->getEvents().empty() ? 0 : 2 + 5 * (int) std::min (kpz->getEvents().size(), zorv::KPZEncoderAudioFormat::Reader::maxCueTextEvents)))
            __builtin_trap();

    return 0;
}
