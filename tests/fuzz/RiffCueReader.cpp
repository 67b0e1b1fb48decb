// libFuzzer target: the RIFF chunk reader, the WAV reader's chunk checks and its cue
// handling, the iXML time stamps, marker loading from the reported cues, and appending cues
// to such a file.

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

        // As the file streams read: every channel of the reader, from its start.
        juce::AudioBuffer<float> buffer ((int) reader->numChannels, 256);
        reader->read (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), 0, 256);

        // The iXML document goes through the time-stamp functions, as an export does.
        auto ixml = reader->metadataValues.getValue (RecordingConstants::ixmlKey, {});
        uint64_t midnight = 0, reference = 0;
        readIxmlTimestamps (ixml, midnight, reference);
        writeIxmlTimestamps (ixml, midnight + 1, reference + 1);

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
