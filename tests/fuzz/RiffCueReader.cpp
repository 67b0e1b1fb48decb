// libFuzzer target: the RIFF chunk reader, the WAV reader's chunk checks and its cue
// handling, marker loading from the reported cues, and appending cues to such a file.

#include "audio/formats/RecordingFiles.h"
#include "audio/formats/RiffFile.h"
#include "audio/formats/WavFormat.h"

#include <unistd.h>

namespace
{
    const juce::File& scratchFile()
    {
        static const juce::File file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                           .getChildFile ("velmaro-fuzz-" + juce::String ((int) getpid()) + ".wav");
        return file;
    }

    void readThroughFormat (const uint8_t* data, size_t size)
    {
        juce::MemoryInputStream probe (data, size, false);
        zorv::WaveLayout layout;
        zorv::inspectWave (probe, layout);

        zorv::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatReader> reader (
            format.createReaderFor (new juce::MemoryInputStream (data, size, false), true));

        if (reader == nullptr)
            return;

        juce::AudioBuffer<float> buffer ((int) juce::jlimit (1u, 8u, reader->numChannels), 256);
        reader->read (&buffer, 0, 256, 0, true, true);

        for (const bool labelled : { false, true })
        {
            MarkerLists lists;
            uint64_t offset = 0;
            appendMarkersFromReader (*reader, lists, offset, labelled, true);
            appendMarkersFromReader (*reader, lists, offset, labelled, true);
            buildDropoutRanges (lists);
        }
    }

    void readThroughChunkFile (const juce::String& path)
    {
        CWaveFile wave (path);
        wave.getSampleRate();

        uint8_t body[64];

        for (const auto id : { riff::fourCC ("cue "), riff::fourCC ("LIST"), riff::fourCC ("data"), riff::fourCC ("fmt ") })
        {
            if (wave.findChunk (id))
            {
                wave.readChunkData (sizeof (body), body);
                wave.seekToChunkData();
                wave.fitsInChunk (wave.tell(), 8);

                // Look inside a list or a cue chunk as a nested chunk walk would.
                if (id == riff::fourCC ("LIST"))
                {
                    wave.seek (wave.getCurrentChunk()->start + 12);

                    for (int i = 0; i < 16 && wave.readChunkHeader(); ++i)
                        wave.endChunk();
                }

                while (wave.getNumOpenChunks() > 0)
                    wave.endChunk();
            }
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    readThroughFormat (data, size);

    const auto& file = scratchFile();

    if (! file.replaceWithData (data, size))
        return 0;

    readThroughChunkFile (file.getFullPathName());

    MarkerLists lists;
    lists.sampleRate = 48000.0;
    lists.markers.push_back ({ false, true, 1000.0 });
    lists.markers.push_back ({ false, false, 1.0e12 });
    writeWaveWithCues (file.getFullPathName(), lists);

    return 0;
}
