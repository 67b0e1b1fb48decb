#pragma once

#include "audio/formats/LameAudioFormat.h"
#include "audio/formats/OggPages.h"
#include "audio/formats/RecordingMetadataKeys.h"
#include "audio/formats/WavFormat.h"
#include "audio/recordings/RecordingEntry.h"
#include "peers/KpxFiles.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

/** Recording folders as devices and users leave them, generated small: WAVs with cue markers
    and broadcast-wave time references, MP3s with seek tables, device KPX recordings with their
    KPZ status files, console folders with Meta.xml and shows. */
namespace recordingfolders
{
    /** A fresh folder, deleted with its contents. */
    struct TempFolder
    {
        TempFolder() : folder (testsupport::createUniqueTempFolder ("velmaro-recordings-test")) {}
        ~TempFolder() { folder.deleteRecursively(); }

        juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

        juce::File folder;
    };

    struct Cue
    {
        int identifier;   // negative: the recorder marked a dropout
        juce::int64 offset;
        juce::String label;
    };

    /** The metadata with the cues added, as a WAV writer takes them. */
    inline juce::StringPairArray withCues (juce::StringPairArray metadata, const std::vector<Cue>& cues)
    {
        if (! cues.empty())
        {
            using namespace CueMetadataKeys;
            metadata.set (numCuePoints, juce::String ((int) cues.size()));
            metadata.set (numCueLabels, juce::String ((int) cues.size()));

            for (size_t i = 0; i < cues.size(); ++i)
            {
                const auto n = (int) i;
                metadata.set (cuePointKey (n, cueIdentifier), juce::String (cues[i].identifier));
                metadata.set (cuePointKey (n, cueOffset), juce::String (cues[i].offset));
                metadata.set (cueLabelKey (n, cueLabelIdentifier), juce::String (cues[i].identifier));
                metadata.set (cueLabelKey (n, cueLabelText), cues[i].label);
            }
        }

        return metadata;
    }

    /** A mono WAV, silent unless a sample function is given; cues and broadcast-wave values
        through the writer's metadata. */
    inline juce::File writeWave (const juce::File& file, double rate, juce::int64 numSamples, std::vector<Cue> cues = {},
                                 juce::StringPairArray metadata = {}, int bits = 16,
                                 const std::function<float (juce::int64)>& sample = {})
    {
        metadata = withCues (metadata, cues);

        file.deleteFile();
        auto stream = file.createOutputStream();
        zorv::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), rate, 1, bits, metadata, 0));
        EXPECT_NE (writer, nullptr) << file.getFullPathName();

        if (writer == nullptr)
            return file;

        stream.release();
        juce::AudioBuffer<float> audio (1, (int) numSamples);
        audio.clear();

        if (sample)
            for (int i = 0; i < (int) numSamples; ++i)
                audio.setSample (0, i, sample (i));

        EXPECT_TRUE (writer->writeFromAudioSampleBuffer (audio, 0, (int) numSamples));
        return file;
    }

    /** An MP3 of a short tone, with its seek table beside it. */
    inline juce::File writeMp3 (const juce::File& file, double rate, int numSamples)
    {
        file.deleteFile();
        auto stream = file.createOutputStream();
        zorv::LAMEEncoderAudioFormat mp3;
        std::unique_ptr<juce::AudioFormatWriter> writer (mp3.createWriterFor (stream.get(), rate, 1, 16, {}, 5));
        EXPECT_NE (writer, nullptr) << file.getFullPathName();

        if (writer == nullptr)
            return file;

        stream.release();
        juce::AudioBuffer<float> tone (1, numSamples);

        for (int i = 0; i < numSamples; ++i)
            tone.setSample (0, i, 0.3f * (float) std::sin (0.05 * i));

        EXPECT_TRUE (writer->writeFromAudioSampleBuffer (tone, 0, numSamples));
        return file;
    }

    /** A KPX recording of a signal of pages × 4096 samples (PCM pages hold 1360 of them, cut to
        whole pages of the kind). */
    inline juce::int64 writeKpx (const juce::File& file, int pages = 4, peers::kpx::Kind kind = peers::kpx::Kind::pcm)
    {
        peers::kpx::Options options;
        options.sampleRate = 48000;
        const auto encoded = peers::kpx::encode (kind, peers::kpx::makeSignal (pages * 4096, 48000.0), options);
        EXPECT_TRUE (peers::kpx::writeFile (file, encoded.bytes));
        return encoded.length;
    }

    struct StatusMark
    {
        int second;   // status records come once a second
        bool dropout;
    };

    /** A KPZ status file whose first and last pages carry the given granules, with marks. */
    inline void writeKpz (const juce::File& file, uint64_t firstGranule, uint64_t lastGranule, std::vector<StatusMark> marks = {})
    {
        using peers::kpx::Bytes;
        int last = 0;

        for (const auto& m : marks)
            last = std::max (last, m.second);

        Bytes records;

        for (int n = 1; n <= last; ++n)
        {
            uint16_t word = 996;

            for (const auto& m : marks)
                if (m.second == n)
                    word = m.dropout ? (uint16_t) 995 : (uint16_t) (0x400 | 996);

            const auto r = peers::kpx::statusRecord (1, word);
            records.insert (records.end(), r.begin(), r.end());
        }

        peers::kpx::KpzBuilder kpz;
        kpz.addPage (0, Bytes (4, 9), zorv::ogg::firstPage, firstGranule);

        if (! records.empty())
            kpz.addPage (1, records);

        kpz.addPage (0, Bytes (4, 9), zorv::ogg::lastPage, lastGranule);
        EXPECT_TRUE (peers::kpx::writeFile (file, kpz.bytes));
    }

    inline void writeText (const juce::File& file, const juce::String& text)
    {
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithText (text));
    }

    /** A console recording folder: its stereo mix (".wav" and/or ".mp3") and a Meta.xml whose
        value0 holds the given children (none: no Meta.xml). */
    struct ConsoleRecording
    {
        juce::String folder;
        bool wav = true;
        bool mp3 = false;
        juce::String metaChildren;   // e.g. "<name>Intro</name><colour>3</colour>"
        bool writeMeta = true;
        double seconds = 1.0;
        std::vector<Cue> cues;
    };

    inline juce::File writeConsoleRecording (const juce::File& consoleFolder, const ConsoleRecording& r)
    {
        const auto folder = consoleFolder.getChildFile (r.folder);
        folder.createDirectory();

        if (r.wav)
            writeWave (folder.getChildFile ("Stereo Mix.wav"), 48000.0, (juce::int64) (r.seconds * 48000.0), r.cues);

        if (r.mp3)
            writeMp3 (folder.getChildFile ("Stereo Mix.mp3"), 48000.0, (int) (r.seconds * 48000.0));

        if (r.writeMeta)
            writeText (folder.getChildFile (RecordingConstants::metadataFileName), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<cereal>\r\n  <value0>"
                                                                                       + r.metaChildren + "</value0>\r\n</cereal>\r\n");

        return folder;
    }

    inline void writeShow (const juce::File& consoleFolder, const juce::String& name, const juce::String& icon,
                           const juce::String& uuid)
    {
        const auto show = consoleFolder.getChildFile ("shows").getChildFile (name);
        show.createDirectory();

        if (icon.isNotEmpty())
            writeText (show.getChildFile ("icon"), icon);

        if (uuid.isNotEmpty())
            writeText (show.getChildFile ("uuid"), uuid);
    }

    inline void setModified (const juce::File& file, int year, int month, int day, int hour, int minute)
    {
        EXPECT_TRUE (file.setLastModificationTime (juce::Time (year, month - 1, day, hour, minute, 0, 0, false)));
    }

    /** Dates and durations in the C locale and UTC, so identity texts are known. */
    struct PinnedLocale
    {
        testsupport::ScopedEnvironment language { "LC_ALL", "C" };
        testsupport::ScopedEnvironment zone { "TZ", "UTC" };
    };

    inline std::vector<juce::String> namesOf (const std::vector<RecordingEntry>& entries)
    {
        std::vector<juce::String> names;

        for (const auto& e : entries)
            names.push_back (e.name);

        return names;
    }
}
