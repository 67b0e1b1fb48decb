#include "audio/export/AudioExporter.h"

#include "audio/formats/WavFormat.h"
#include "audio/AudioTestSupport.h"
#include "peers/KpxFiles.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

TEST (KpxExport, APcmRecordingExportsToWavWithItsSamplesIntact)
{
    audiotest::TempFolder temp;
    juce::AudioFormatManager formats;
    zorv::registerRecordingFormats (formats);

    const auto file = peers::kpx::encode (peers::kpx::Kind::pcm, peers::kpx::makeSignal (48000, 48000.0, 0.7, 8));
    const auto source = temp.file ("REC0001.KPX");
    ASSERT_TRUE (peers::kpx::writeFile (source, file.bytes));

    juce::TimeSliceThread thread ("KPX export test");
    thread.startThread();

    {
        AudioExporter exporter (thread, formats);
        AudioExporter::ExportSettings settings;
        settings.extension = ".wav";
        settings.sampleRate = 48000.0;
        settings.bitDepth = 24;
        exporter.settings.set (settings);

        std::vector<AudioExporter::State> finished;
        exporter.exportFinished.connect ([&finished] (AudioExporter::State s) { finished.push_back (s); });

        ExportItem item;
        item.sourceFiles.add (source.getFullPathName());
        item.destination = temp.file ("take").getFullPathName();
        exporter.exportFile ({ item });

        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! finished.empty(); }, 30s));
        ASSERT_EQ (finished.back(), AudioExporter::Finished) << exporter.getFailureReason();
    }

    thread.stopThread (10000);

    juce::WavAudioFormat wav;
    auto reader = audiotest::openReader (wav, temp.file ("take.wav"));
    ASSERT_NE (reader, nullptr);
    ASSERT_EQ (reader->lengthInSamples, file.length);
    EXPECT_EQ (reader->bitsPerSample, 24u);

    std::vector<int> samples ((size_t) file.length);
    int* channels[] = { samples.data() };
    ASSERT_TRUE (reader->read (channels, 1, 0, (int) file.length, false));

    // The 24-bit samples come back as they were, but for JUCE's float conversions (by
    // 2^31 - 1 one way and 2^23 - 1 the other), which may move a large sample by one step,
    // as they do for a WAV source.
    int moved = 0;

    for (size_t i = 0; i < samples.size(); ++i)
    {
        ASSERT_LE (std::abs ((int64_t) samples[i] - file.expected[i]), 256) << i;
        moved += samples[i] != file.expected[i] ? 1 : 0;
    }

    EXPECT_LT (moved, (int) samples.size() / 10);
}
