#include "audio/export/AudioExporter.h"

#include "audio/formats/LameAudioFormat.h"
#include "support/MessageLoop.h"
#include "support/TestProgrammes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>

using namespace std::chrono_literals;

namespace
{
    class ExporterFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            folder = juce::File::createTempFile ("velmaro-export");
            ASSERT_TRUE (folder.createDirectory());
            outputs = folder.getChildFile ("out");
            ASSERT_TRUE (outputs.createDirectory());

            formats.registerBasicFormats();
            formats.registerFormat (new zorv::LAMEEncoderAudioFormat(), false);
            thread.startThread();

            exporter = std::make_unique<AudioExporter> (thread, formats);
            exporter->progress.changed.connect ([this] (double p) { progressSteps.push_back (p); });
            exporter->exportStarted.connect ([this] (AudioExporter::State s) { started.push_back (s); });
            exporter->exportFinished.connect ([this] (AudioExporter::State s) { finished.push_back (s); });
        }

        void TearDown() override
        {
            exporter.reset();
            thread.stopThread (10000);
            folder.deleteRecursively();
        }

        juce::File source (const juce::String& name, double seconds, double lufs = -20.0, int bits = 24,
                           int channels = 2, const juce::StringPairArray& metadata = {})
        {
            auto f = folder.getChildFile (name);
            EXPECT_TRUE (testsupport::writeProgrammeWav (f, 48000.0, channels, seconds, lufs, bits, metadata));
            return f;
        }

        ExportItem item (const juce::File& src, const juce::String& destinationName, bool normalise = true)
        {
            ExportItem i;
            i.sourceFiles.add (src.getFullPathName());
            i.destination = outputs.getChildFile (destinationName).getFullPathName();
            i.normaliseLoudness = normalise;
            return i;
        }

        /** Runs an export to its end; returns the reported state. */
        AudioExporter::State run (const std::vector<ExportItem>& items, std::chrono::milliseconds timeout = 30s)
        {
            const auto before = finished.size();
            exporter->exportFile (items);
            EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return finished.size() > before; }, timeout));
            return finished.size() > before ? finished.back() : AudioExporter::Idle;
        }

        juce::StringArray outputNames() const
        {
            juce::StringArray names;

            for (const auto& f : outputs.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no))
                names.add (f.getFileName());

            names.sort (false);
            return names;
        }

        void expectMonotonicProgressToOne() const
        {
            ASSERT_FALSE (progressSteps.empty());

            for (size_t i = 1; i < progressSteps.size(); ++i)
                EXPECT_GE (progressSteps[i], progressSteps[i - 1]);

            EXPECT_DOUBLE_EQ (progressSteps.back(), 1.0);
        }

        std::unique_ptr<juce::AudioFormatReader> open (const juce::File& f)
        {
            return std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (f));
        }

        juce::File folder, outputs;
        juce::AudioFormatManager formats;
        juce::TimeSliceThread thread { "Export test" };
        std::unique_ptr<AudioExporter> exporter;
        std::vector<double> progressSteps;
        std::vector<AudioExporter::State> started, finished;
    };
}

//==============================================================================
TEST (AudioExporterSettings, PresetsAndQualityOptions)
{
    const auto& presets = exportPresets();
    ASSERT_EQ (presets.size(), 7u);

    const char* names[] = { "Spotify", "iTunes", "Himalaya", "SoundCloud", "Buzzsprout", "Blubrry", "Libsyn" };

    for (size_t i = 0; i < presets.size(); ++i)
        EXPECT_EQ (presets[i].name, names[i]);

    EXPECT_EQ (presets[0].settings, (AudioExporter::ExportSettings { ".wav", 48000.0, 0, 24, -14, 1, 0 }));
    EXPECT_EQ (presets[1].settings, (AudioExporter::ExportSettings { ".mp3", 44100.0, 256, 0, -16, 1, 0 }));
    EXPECT_EQ (presets[2].settings, (AudioExporter::ExportSettings { ".mp3", 48000.0, 256, 0, -14, 1, 0 }));
    EXPECT_EQ (presets[6].settings, (AudioExporter::ExportSettings { ".mp3", 44100.0, 192, 0, -16, 1, 0 }));

    struct Case
    {
        const char* extension;
        int bitRate;
        int option;
    };
    const Case cases[] = { { ".wav", 256, 0 }, { ".WAV", 192, 1 }, { ".mp3", 192, 1 }, { ".mp3", 256, 2 }, { ".mp3", 320, 3 }, { ".mp3", 128, 0 } };

    for (const auto& c : cases)
    {
        AudioExporter::ExportSettings s;
        s.extension = c.extension;
        s.bitRate = c.bitRate;
        EXPECT_EQ (AudioExporter::qualityOptionFor (s), c.option) << c.extension << " " << c.bitRate;
    }

    std::int64_t reference = 48000LL * 86400 - 100000 + 480000;
    AudioExporter::wrapToDay (reference, 48000.0);
    EXPECT_EQ (reference, 380000);

    // A file's time reference of any size moves on within the day, never past the largest number.
    const struct
    {
        std::int64_t value, offset;
        double rate;
        std::int64_t shifted;
    } shifts[] = {
        { 48000LL * 86400 - 100000, 480000, 48000.0, 380000 },
        { 1000, 480000, 48000.0, 481000 },
        { std::numeric_limits<std::int64_t>::max(), 480000, 48000.0, 4087255807LL },
        { std::numeric_limits<std::int64_t>::max() - 100, 480000, 48000.0, 4087255707LL },
        { std::numeric_limits<std::int64_t>::max(), 1, 1.0e-6, std::numeric_limits<std::int64_t>::max() },
    };

    for (const auto& c : shifts)
        EXPECT_EQ (AudioExporter::shiftWithinDay (c.value, c.offset, c.rate), c.shifted) << c.value << " + " << c.offset;
}

TEST (AudioExporterSettings, OutputNamesNeverReplaceExistingFilesAndFollowSiblingNaming)
{
    auto folder = juce::File::createTempFile ("velmaro-names");
    ASSERT_TRUE (folder.createDirectory());

    for (const auto* existing : { "show.wav", "show2.wav", "take7.mp3", "show(2).wav", "show (2).wav", "show (live).wav",
                                  "show(live).mp3", "show(live)(2).mp3", "big(2147483647).wav", "huge(99999999999999999999).wav" })
        folder.getChildFile (existing).create();

    const auto dest = [&] (const char* n) { return folder.getChildFile (n).getFullPathName(); };

    struct Case
    {
        const char* destination;
        const char* extension;
        const char* expected;
    };

    const Case cases[] = {
        { "show.kpx", ".wav", "show3.wav" },
        { "show.kpx", ".mp3", "show.mp3" },
        { "take7.wav", ".mp3", "take7_2.mp3" },
        { "show(2).kpx", ".wav", "show(3).wav" },
        { "show (2).kpx", ".wav", "show (3).wav" },
        { "show (live).kpx", ".wav", "show (live)(2).wav" },
        { "show(live).kpx", ".mp3", "show(live)(3).mp3" },
        // Counting on from the largest number a name holds, or from one past any integer.
        { "big(2147483647).kpx", ".wav", "big(2147483648).wav" },
        { "huge(99999999999999999999).kpx", ".wav", "huge(2147483648).wav" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (AudioExporter::chooseOutputFile (dest (c.destination), c.extension).getFileName(), c.expected) << c.destination;

    // Names that another output of the same export will take count as taken.
    const juce::Array<juce::File> taken { folder.getChildFile ("show3.wav"), folder.getChildFile ("show(3).wav") };
    EXPECT_EQ (AudioExporter::chooseOutputFile (dest ("show.wav"), ".wav", taken).getFileName(), "show4.wav");
    EXPECT_EQ (AudioExporter::chooseOutputFile (dest ("show(2).wav"), ".wav", taken).getFileName(), "show(4).wav");

    folder.deleteRecursively();
}

//==============================================================================
namespace
{
    class LoudnessPreset : public ExporterFixture,
                           public ::testing::WithParamInterface<size_t>
    {
    };
}

TEST_P (LoudnessPreset, MeetsItsTargetMeasuredByFfmpeg)
{
    const auto& preset = exportPresets().at (GetParam());
    const auto programme = source ("programme.wav", 6.0, -20.0);

    exporter->settings.set (preset.settings);
    ASSERT_EQ (run ({ item (programme, "programme.kpx") }), AudioExporter::Finished) << exporter->getFailureReason();
    EXPECT_EQ (started.size(), 1u);
    expectMonotonicProgressToOne();

    const auto written = exporter->getWrittenFiles();
    ASSERT_EQ (written.size(), 1);
    const juce::File out (written[0]);
    EXPECT_EQ (out.getFileName(), "programme" + preset.settings.extension);

    const auto analysis = exporter->getAnalysisResults();
    ASSERT_EQ (analysis.size(), 1u);
    ASSERT_TRUE (analysis[0].has_value());
    // Measured after resampling to the preset's rate, which trims a little of the top octave.
    EXPECT_NEAR (analysis[0]->integratedLoudness, -20.0, preset.settings.sampleRate == 48000.0 ? 0.05 : 0.5);
    EXPECT_DOUBLE_EQ (analysis[0]->gainDb, preset.settings.loudnessTarget - analysis[0]->integratedLoudness);

    const auto measured = testsupport::measureWithFfmpeg (out);
    ASSERT_TRUE (measured.ok) << measured.output;
    EXPECT_NEAR (measured.integrated, preset.settings.loudnessTarget, 0.5);
    std::cout << "[ ffmpeg   ] " << preset.name << ": " << measured.integrated << " LUFS (target "
              << preset.settings.loudnessTarget << "), true peak " << measured.truePeak << " dBTP"
              << (analysis[0]->hasLimiter ? ", limited" : "") << std::endl;
    RecordProperty ("truePeak", juce::String (measured.truePeak, 2).toStdString());

    auto reader = open (out);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->sampleRate, preset.settings.sampleRate);
    EXPECT_EQ (reader->numChannels, 2u);

    // The limiter works on sample peaks: none reaches full scale.
    if (preset.settings.extension == ".wav")
    {
        juce::Range<float> ranges[2];
        reader->readMaxLevels (0, reader->lengthInSamples, ranges, 2);

        for (const auto& r : ranges)
            EXPECT_LT (std::max (-r.getStart(), r.getEnd()), 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P (ExportPresets, LoudnessPreset, ::testing::Range<size_t> (0, 7),
                          [] (const ::testing::TestParamInfo<size_t>& row) {
                              return exportPresets().at (row.param).name.toStdString();
                          });

TEST_F (ExporterFixture, FloatSourceAboveFullScaleIsLoweredToZeroDbtpForFixedPointOutput)
{
    // A 32-bit float programme whose peaks pass full scale.
    const auto programme = source ("hot.wav", 3.0, -3.0, 32);

    AudioExporter::ExportSettings s { ".wav", 48000.0, 0, 24, 0, 1, 0 };
    exporter->settings.set (s);
    ASSERT_EQ (run ({ item (programme, "hot.wav", false) }), AudioExporter::Finished) << exporter->getFailureReason();

    const auto analysis = exporter->getAnalysisResults();
    ASSERT_TRUE (analysis.at (0).has_value());
    EXPECT_GT (analysis[0]->truePeakDb, 0.0);
    EXPECT_DOUBLE_EQ (analysis[0]->gainDb, -analysis[0]->truePeakDb);

    auto reader = open (juce::File (exporter->getWrittenFiles()[0]));
    ASSERT_NE (reader, nullptr);
    juce::Range<float> ranges[2];
    reader->readMaxLevels (0, reader->lengthInSamples, ranges, 2);
    const auto peak = std::max ({ -ranges[0].getStart(), ranges[0].getEnd(), -ranges[1].getStart(), ranges[1].getEnd() });
    EXPECT_LT (peak, 1.0f);
    EXPECT_GT (peak, 0.7f);
}

TEST_F (ExporterFixture, RangeMovesMarkersAndTheBroadcastTimeReference)
{
    juce::StringPairArray metadata;
    metadata.set ("NumCuePoints", "2");
    metadata.set ("Cue0Identifier", "0");
    metadata.set ("Cue0Offset", "100000");
    metadata.set ("Cue1Identifier", "1");
    metadata.set ("Cue1Offset", "500000");
    metadata.set ("bwav description", "Interview");
    metadata.set ("bwav time reference", juce::String (48000LL * 86400 - 100000));
    const auto programme = source ("take.wav", 21.0, -20.0, 16, 2, metadata);

    AudioExporter::ExportSettings s { ".wav", 48000.0, 0, 24, 0, 1, 0 };
    exporter->settings.set (s);

    auto i = item (programme, "take.wav", false);
    i.startMs = 10000;
    i.endMs = 20000;
    i.copyMetadata = true;
    ASSERT_EQ (run ({ i }), AudioExporter::Finished) << exporter->getFailureReason();

    auto reader = open (outputs.getChildFile ("take.wav"));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->lengthInSamples, 480000);
    EXPECT_EQ (reader->metadataValues["NumCuePoints"], "1");
    EXPECT_EQ (reader->metadataValues["Cue0Offset"], "20000");
    EXPECT_EQ (reader->metadataValues["bwav time reference"], "380000");
    EXPECT_EQ (reader->metadataValues["bwav description"], "Interview");

    // The audio is the source's, from 10 s on.
    auto original = open (programme);
    juce::AudioBuffer<float> a (2, 1000), b (2, 1000);
    reader->read (&a, 0, 1000, 5000, true, true);
    original->read (&b, 0, 1000, 480000 + 5000, true, true);

    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 1000; ++k)
            ASSERT_EQ (a.getSample (c, k), b.getSample (c, k)) << k;
}

TEST_F (ExporterFixture, FloatCopyIsBitExactAndTakesTheNextFreeName)
{
    const auto programme = source ("mono.wav", 2.0, -20.0, 32, 1);
    outputs.getChildFile ("show.wav").replaceWithText ("first");
    outputs.getChildFile ("show2.wav").replaceWithText ("second");

    // 48000 Hz, 32-bit float and no gain control: the copying pass, no analysis.
    exporter->settings.set ({ ".wav", 48000.0, 0, 32, 0, 1, 0 });
    ASSERT_EQ (run ({ item (programme, "show.wav", false) }), AudioExporter::Finished);
    EXPECT_FALSE (exporter->getAnalysisResults().at (0).has_value());
    EXPECT_EQ (exporter->getWrittenFiles(), juce::StringArray (outputs.getChildFile ("show3.wav").getFullPathName()));
    EXPECT_EQ (outputs.getChildFile ("show.wav").loadFileAsString(), "first");
    EXPECT_EQ (outputs.getChildFile ("show2.wav").loadFileAsString(), "second");

    auto in = open (programme);
    auto out = open (outputs.getChildFile ("show3.wav"));
    ASSERT_NE (out, nullptr);
    ASSERT_EQ (out->lengthInSamples, in->lengthInSamples);
    EXPECT_EQ (out->numChannels, 1u);
    juce::AudioBuffer<float> a (1, (int) in->lengthInSamples), b (1, (int) in->lengthInSamples);
    in->read (&a, 0, a.getNumSamples(), 0, true, false);
    out->read (&b, 0, b.getNumSamples(), 0, true, false);
    EXPECT_EQ (std::memcmp (a.getReadPointer (0), b.getReadPointer (0), sizeof (float) * (size_t) a.getNumSamples()), 0);
}

TEST_F (ExporterFixture, GainControlRunsInTheProcessingPass)
{
    const auto programme = source ("quiet.wav", 2.0, -30.0, 24, 2);
    AudioExporter::ExportSettings s { ".wav", 48000.0, 0, 32, 0, 4, 6 };
    exporter->settings.set (s);
    ASSERT_EQ (run ({ item (programme, "gain.wav", false) }), AudioExporter::Finished);

    auto in = open (programme);
    auto out = open (outputs.getChildFile ("gain.wav"));
    ASSERT_NE (out, nullptr);
    juce::AudioBuffer<float> a (2, 512), b (2, 512);
    in->read (&a, 0, 512, 1000, true, true);
    out->read (&b, 0, 512, 1000, true, true);

    for (int k = 0; k < 512; ++k)
        ASSERT_NEAR (b.getSample (1, k), a.getSample (1, k) * 1.9953f, 1.0e-5f);
}

TEST_F (ExporterFixture, DigitalSilenceGetsNoGain)
{
    const auto silence = folder.getChildFile ("silence.wav");
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (silence), 48000.0, 2, 24, {}, 0));
        ASSERT_NE (writer, nullptr);
        juce::AudioBuffer<float> zeros (2, 48000);
        zeros.clear();
        writer->writeFromAudioSampleBuffer (zeros, 0, 48000);
    }

    exporter->settings.set ({ ".wav", 48000.0, 0, 24, -16, 1, 0 });
    ASSERT_EQ (run ({ item (silence, "silence.wav") }), AudioExporter::Finished);

    const auto analysis = exporter->getAnalysisResults();
    ASSERT_TRUE (analysis.at (0).has_value());
    EXPECT_TRUE (std::isinf (analysis[0]->integratedLoudness));
    EXPECT_EQ (analysis[0]->gainDb, 0.0);
    EXPECT_FALSE (analysis[0]->hasLimiter);

    auto reader = open (outputs.getChildFile ("silence.wav"));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->lengthInSamples, 48000);
}

TEST_F (ExporterFixture, EmptyExportFinishes)
{
    exporter->settings.set ({ ".wav", 48000.0, 0, 24, 0, 1, 0 });
    EXPECT_EQ (run ({}), AudioExporter::Finished);
    EXPECT_TRUE (exporter->getWrittenFiles().isEmpty());
    EXPECT_DOUBLE_EQ (exporter->progress.get(), 1.0);
}

TEST_F (ExporterFixture, FailuresEndTheExportWithAReasonAndLeaveNoFiles)
{
    const auto programme = source ("short.wav", 2.0);
    outputs.getChildFile ("keep.wav").replaceWithText ("not audio");

    struct Case
    {
        const char* name;
        std::function<std::vector<ExportItem>()> items;
        const char* reasonContains;
    };

    const Case cases[] = {
        { "end before start", [&] { auto i = item (programme, "a.wav"); i.startMs = 1500; i.endMs = 500; return std::vector { i }; }, "before it starts" },
        { "end past the recording", [&] { auto i = item (programme, "a.wav"); i.endMs = 5000; return std::vector { i }; }, "after the end" },
        { "start past the recording", [&] { auto i = item (programme, "a.wav"); i.startMs = 9000; return std::vector { i }; }, "after the end" },
        { "missing source", [&] { return std::vector { item (folder.getChildFile ("gone.wav"), "a.wav") }; }, "cannot be opened: The file is not there" },
        { "unreadable source", [&] { return std::vector { item (outputs.getChildFile ("keep.wav"), "b.wav") }; }, "cannot be opened: It is not a readable WAV file" },
        { "output folder missing", [&] { auto i = item (programme, "a.wav"); i.destination = folder.getChildFile ("no/such/a.wav").getFullPathName(); return std::vector { i }; }, "cannot be created" },
        { "no destination", [&] { auto i = item (programme, "a.wav"); i.destination = {}; return std::vector { i }; }, "No output folder" },
        { "second item fails after the first", [&] { auto bad = item (programme, "b.wav"); bad.endMs = 60000; return std::vector { item (programme, "a.wav"), bad }; }, "after the end" },
    };

    for (const auto& settings : { AudioExporter::ExportSettings { ".wav", 48000.0, 0, 24, -16, 1, 0 },
                                  AudioExporter::ExportSettings { ".mp3", 44100.0, 192, 0, 0, 1, 0 } })
    {
        exporter->settings.set (settings);

        for (const auto& c : cases)
        {
            progressSteps.clear();
            EXPECT_EQ (run (c.items()), AudioExporter::Failed) << c.name;
            EXPECT_TRUE (exporter->getFailureReason().contains (c.reasonContains)) << c.name << ": " << exporter->getFailureReason();
            EXPECT_EQ (outputNames(), juce::StringArray ("keep.wav")) << c.name;
            EXPECT_EQ (outputs.getChildFile ("keep.wav").loadFileAsString(), "not audio");
            expectMonotonicProgressToOne();
        }
    }
}

TEST_F (ExporterFixture, CancelMidExportDeletesEveryOutput)
{
    const auto first = source ("one.wav", 2.0);
    const auto second = source ("two.wav", 40.0);

    for (const auto& settings : { AudioExporter::ExportSettings { ".mp3", 48000.0, 256, 0, -14, 1, 0 },
                                  AudioExporter::ExportSettings { ".wav", 44100.0, 0, 16, 0, 3, 0 } })
    {
        exporter->settings.set (settings);
        progressSteps.clear();
        const auto before = finished.size();
        exporter->exportFile ({ item (first, "one.wav"), item (second, "two.wav") });

        // Wait until the export is well under way.
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return exporter->progress.get() > 0.25; }, 30s));
        EXPECT_EQ (finished.size(), before);
        exporter->cancel();

        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return finished.size() > before; }, 30s));
        EXPECT_EQ (finished.back(), AudioExporter::Cancelled);
        EXPECT_TRUE (outputNames().isEmpty()) << outputNames().joinIntoString (", ");
        expectMonotonicProgressToOne();
    }
}

namespace
{
    // A listener between the exporter's slices: it runs each slice itself, on the thread
    // the streams use, and cancels as soon as the export reaches the state.
    struct CancellingDriver : public juce::TimeSliceClient
    {
        CancellingDriver (AudioExporter& e, AudioExporter::State s, std::function<juce::StringArray()> f)
            : exporter (e), cancelAt (s), listOutputs (std::move (f)) {}

        int useTimeSlice() override
        {
            if (! cancelled && exporter.getState() == cancelAt)
            {
                namesAtCancel = listOutputs();
                exporter.cancel();
                cancelled = true;
            }

            return exporter.useTimeSlice();
        }

        AudioExporter& exporter;
        const AudioExporter::State cancelAt;
        std::function<juce::StringArray()> listOutputs;
        bool cancelled = false;
        juce::StringArray namesAtCancel;
    };
}

TEST_F (ExporterFixture, CancelAtAnyStateLeavesNoOutputEvenAfterTheMarkersAreWritten)
{
    // Sources with cue points, so the marker pass really writes into the outputs.
    juce::StringPairArray cues;
    cues.set ("NumCuePoints", "1");
    cues.set ("Cue0Identifier", "0");
    cues.set ("Cue0Offset", "24000");
    const auto first = source ("one.wav", 1.0, -20.0, 24, 2, cues);
    const auto second = source ("two.wav", 1.0, -20.0, 24, 2, cues);
    outputs.getChildFile ("keep.wav").replaceWithText ("the user's own file");

    const AudioExporter::ExportSettings normalising { ".wav", 48000.0, 0, 24, -16, 1, 0 };
    const AudioExporter::ExportSettings copying { ".wav", 48000.0, 0, 32, 0, 1, 0 };

    struct Case
    {
        AudioExporter::State cancelAt;
        AudioExporter::ExportSettings settings;
    };

    const Case cases[] = {
        { AudioExporter::Preparing, normalising },
        { AudioExporter::Analysing, normalising },
        { AudioExporter::Processing, normalising },
        { AudioExporter::Copying, copying },
        { AudioExporter::WritingMarkers, normalising },
        { AudioExporter::Finished, normalising },   // the markers are written, the files complete
        { AudioExporter::Finished, copying },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("cancelled at state " + std::to_string ((int) c.cancelAt) + ", " + std::to_string (c.settings.bitDepth) + " bits");

        juce::TimeSliceThread worker ("Cancel test");
        AudioExporter e (worker, formats);
        std::vector<AudioExporter::State> reported;
        e.exportFinished.connect ([&] (AudioExporter::State s) { reported.push_back (s); });
        e.settings.set (c.settings);
        e.exportFile ({ item (first, "one.wav"), item (second, "two.wav") });

        CancellingDriver driver (e, c.cancelAt, [this] { return outputNames(); });
        worker.removeTimeSliceClient (&e);
        worker.addTimeSliceClient (&driver);
        worker.startThread();

        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! reported.empty(); }, 30s));
        worker.removeTimeSliceClient (&driver);
        worker.stopThread (10000);

        EXPECT_TRUE (driver.cancelled);
        EXPECT_EQ (reported, std::vector { AudioExporter::Cancelled });
        EXPECT_TRUE (e.getWrittenFiles().isEmpty());
        EXPECT_EQ (outputNames(), juce::StringArray ("keep.wav"));
        EXPECT_EQ (outputs.getChildFile ("keep.wav").loadFileAsString(), "the user's own file");

        if (c.cancelAt == AudioExporter::Finished)
        {
            EXPECT_EQ (driver.namesAtCancel, juce::StringArray ("keep.wav", "one.wav", "two.wav"));
        }
    }
}

TEST_F (ExporterFixture, DestroyingTheExporterMidExportLeavesNoFiles)
{
    const auto programme = source ("long.wav", 30.0);
    exporter->settings.set ({ ".wav", 44100.0, 0, 24, -16, 1, 0 });
    exporter->exportFile ({ item (programme, "long.wav") });
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return exporter->progress.get() > 0.6; }, 30s));
    exporter.reset();
    EXPECT_TRUE (outputNames().isEmpty()) << outputNames().joinIntoString (", ");
}
