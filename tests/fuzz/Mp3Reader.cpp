// libFuzzer target for the MP3 reader: the frame scan that builds the seek table, the tag
// frame check, the check of a table against a file, and decoding from the start and after a
// seek, as players and waveform views read.

#include "audio/formats/LameAudioFormat.h"
#include "audio/formats/Mp3SeekTable.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    {
        juce::MemoryInputStream in (data, size, false);
        std::vector<uint32_t> table;
        buildSeekTable (table, in, true);
        seekTableMatchesStream (table, in, (uint32_t) table.size());

        if (! table.empty())
            isTagFrame (in, table.front());
    }

    zorv::LAMEEncoderAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (new juce::MemoryInputStream (data, size, false), true));

    if (reader == nullptr)
        return 0;

    juce::AudioBuffer<float> buffer ((int) reader->numChannels, 1500);
    reader->read (&buffer, 0, 1500, 0, true, true);
    reader->read (&buffer, 0, 1500, juce::jmax ((juce::int64) 0, reader->lengthInSamples / 2), true, true);
    reader->read (&buffer, 0, 700, 100, true, true);
    return 0;
}
