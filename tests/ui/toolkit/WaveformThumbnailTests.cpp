#include "ui/toolkit/widgets/WaveformThumbnail.h"

#include "audio/formats/WavFormat.h"
#include "audio/recordings/RecordingScans.h"
#include "peers/KpxFiles.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"
#include "support/TempFolder.h"
#include "support/WavFiles.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace std::chrono_literals;

namespace
{
    constexpr double rate = 48000.0;

    // A speech-like test signal: syllables of a few hundred milliseconds under a slow
    // envelope, with pauses, so that the bars vary from near silence to full scale.
    float speechLike (int channel, juce::int64 i)
    {
        const auto t = (double) i / rate;
        const auto syllable = std::pow (std::abs (std::sin (juce::MathConstants<double>::pi * t * 3.1)), 3.0);
        const auto phrase = 0.5 + 0.5 * std::sin (juce::MathConstants<double>::twoPi * t * 0.23);
        const auto pause = std::fmod (t, 4.0) > 3.4 ? 0.02 : 1.0;
        const auto carrier = std::sin (juce::MathConstants<double>::twoPi * (180.0 + 40.0 * channel) * t);
        return (float) (0.95 * syllable * phrase * pause * carrier);
    }

    float heightOf (float amplitude)
    {
        return PiecewiseLinearCurve (WaveformThumbnail::defaultLevelCurve()).getValue (20.0f * std::log10 (amplitude));
    }

    struct WaveformFixture : public ::testing::Test
    {
        WaveformFixture()
        {
            formats.registerBasicFormats();
            folder.createDirectory();
        }

        juce::File wav (const juce::String& name, double seconds, std::function<float (int, juce::int64)> gen,
                        double sampleRate = rate, int channels = 1)
        {
            auto f = folder.getChildFile (name);
            EXPECT_TRUE (testsupport::writeWav (f, sampleRate, channels, (juce::int64) (seconds * sampleRate), gen));
            return f;
        }

        std::unique_ptr<WaveformThumbnail> makeThumbnail (int width = 600, int barStep = 6, double ppms = 0.3)
        {
            auto t = std::make_unique<WaveformThumbnail> (formats, WaveformThumbnail::defaultLevelCurve());
            t->unitsPerSecond = 1000.0;   // position in milliseconds
            t->barStep = barStep;
            t->pixelsPerMillisecond = ppms;
            t->setSize (width, 80);
            return t;
        }

        static std::vector<double> starts (const WaveformThumbnail& t)
        {
            std::vector<double> s;
            for (const auto& b : t.getBlockStates())
                s.push_back (b.start);
            return s;
        }

        static bool startsAre (const WaveformThumbnail& t, std::vector<double> expected)
        {
            const auto s = starts (t);
            if (s.size() != expected.size())
                return false;
            for (size_t i = 0; i < s.size(); ++i)
                if (std::abs (s[i] - expected[i]) > 1.0e-6)
                    return false;
            return true;
        }

        static bool computed (const WaveformThumbnail& t)
        {
            return testsupport::runMessageLoopUntil ([&] { return t.isFullyComputed(); }, 10s);
        }

        juce::AudioFormatManager formats;
        juce::File folder { testsupport::createUniqueTempFolder ("velmaro-waveform") };

        ~WaveformFixture() override { folder.deleteRecursively(); }
    };
}

TEST_F (WaveformFixture, BlocksCoverTheWindowsAroundThePositionAndZoomHalvesUnitsPerBar)
{
    auto t = makeThumbnail();
    t->file = wav ("ten.wav", 10.0, speechLike).getFullPathName();

    // 600 px at 0.3 px/ms show 2000 ms; 100 bars of 20 ms each.
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return startsAre (*t, { 0, 2000, 4000 }); }));
    EXPECT_DOUBLE_EQ (t->getUnitsPerBar(), 20.0);
    for (const auto& b : t->getBlockStates())
        EXPECT_EQ (b.peaks.size(), 100u);
    EXPECT_EQ (t->getTotalUnits(), 10000u);

    t->pixelsPerMillisecond = 0.6;
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return t->getUnitsPerBar() == 10.0; }));
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return startsAre (*t, { 0, 1000, 2000 }); }));
}

TEST_F (WaveformFixture, PositionRecyclesBlocksForwardAndBackAndRelaysOutOnAJump)
{
    auto t = makeThumbnail();
    t->file = wav ("ten.wav", 10.0, speechLike).getFullPathName();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return startsAre (*t, { 0, 2000, 4000 }); }));

    struct Step
    {
        juce::uint64 position;
        std::vector<double> expected;
        const char* why;
    };
    const Step steps[] = {
        { 4500, { 2000, 4000, 6000 }, "position in the last block moves the first to the back" },
        { 4800, { 2000, 4000, 6000 }, "a position inside a middle block moves nothing" },
        { 9000, { 6000, 8000, 10000 }, "a jump lays the blocks out afresh" },
        { 6500, { 4000, 6000, 8000 }, "position in the first block moves the last to the front" },
        { 2100, { 0, 2000, 4000 }, "a jump back lays out again" },
    };

    for (const auto& s : steps)
    {
        t->position = s.position;
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return startsAre (*t, s.expected); })) << s.why;
    }

    EXPECT_TRUE (computed (*t));
    EXPECT_EQ (t->getVisibleRange(), juce::Range<double> (0.0, 6000.0));
}

TEST_F (WaveformFixture, LevelCurveGivesFlatBarsForSilenceAndFullHeightForFullScale)
{
    // One second each: silence, a tiny signal at -106 dB, full scale, a positive-only burst.
    auto gen = [] (int, juce::int64 i) -> float {
        const auto second = i / 48000;
        if (second == 1) return (i % 2 == 0) ? 0.000005f : -0.000005f;
        if (second == 2) return (i % 2 == 0) ? 1.0f : -1.0f;
        if (second == 3) return 0.5f;
        return 0.0f;
    };

    // 24 bits, so that the tiny signal survives quantisation.
    const auto levels = folder.getChildFile ("levels.wav");
    ASSERT_TRUE (testsupport::writeWav (levels, rate, 1, 4 * 48000, gen, 24));
    const auto path = levels.getFullPathName();

    for (const bool isMirrored : { false, true })
    {
        auto t = makeThumbnail (400, 4, 0.1);   // 4000 ms on screen, 100 bars of 40 ms
        t->mirrored = isMirrored;
        t->file = path;
        ASSERT_TRUE (computed (*t));

        const auto peaks = t->getBlockStates().front().peaks;
        ASSERT_EQ (peaks.size(), 100u);

        const auto expectBar = [&] (size_t bar, float lo, float hi, const char* what) {
            EXPECT_NEAR (peaks[bar].first, lo, 1.0e-3f) << what << " (mirrored " << isMirrored << ")";
            EXPECT_NEAR (peaks[bar].second, hi, 1.0e-3f) << what << " (mirrored " << isMirrored << ")";
        };

        const auto half = heightOf (0.5f);

        expectBar (10, 0.0f, 0.0f, "silence");
        expectBar (35, 0.0f, 0.0f, "below -100 dB");
        expectBar (60, -1.0f, 1.0f, "full scale");

        if (isMirrored)
            expectBar (85, -half, half, "positive burst, mirrored");
        else
            expectBar (85, half, half, "positive burst");
    }
}

TEST_F (WaveformFixture, ADeviceRecordingIsDrawnFromTheLevelsOfItsStatusFile)
{
    // 640 level steps (40.96 s at 15.625 a second): quiet, then loud.
    peers::kpx::Bytes levels (640, 0x20);
    std::fill (levels.begin() + 320, levels.end(), (uint8_t) 0xFF);
    peers::kpx::KpzBuilder kpz;
    kpz.addPage (0, levels);
    kpz.addPage (1, peers::kpx::statusRecord (1, 996));
    ASSERT_TRUE (peers::kpx::writeFile (folder.getChildFile ("PEA0001.KPZ"), kpz.bytes));

    const auto statusFile = RecordingScans::getStatusFile (folder.getChildFile ("REC0001.KPX").getFullPathName());
    ASSERT_EQ (statusFile, folder.getChildFile ("PEA0001.KPZ").getFullPathName());

    juce::AudioFormatManager deviceFormats;
    zorv::registerRecordingFormats (deviceFormats);
    WaveformThumbnail t (deviceFormats, WaveformThumbnail::defaultLevelCurve());
    t.unitsPerSecond = 1000.0;
    t.barStep = 4;
    t.pixelsPerMillisecond = 0.01;   // 40 s on screen, 100 bars of 400 ms
    t.setSize (400, 80);
    t.file = statusFile;

    ASSERT_TRUE (computed (t));
    EXPECT_EQ (t.getTotalUnits(), 40960u);

    // A level byte L is the sample L / 256 of full scale.
    const auto peaks = t.getBlockStates().front().peaks;
    ASSERT_EQ (peaks.size(), 100u);
    EXPECT_NEAR (peaks[10].first, heightOf (0x20 / 256.0f), 1.0e-3f);
    EXPECT_NEAR (peaks[10].second, heightOf (0x20 / 256.0f), 1.0e-3f);
    EXPECT_NEAR (peaks[80].second, heightOf (0xFF / 256.0f), 1.0e-3f);
    EXPECT_GT (peaks[80].second, peaks[10].second);
}

TEST_F (WaveformFixture, FilesOfDifferentRatesAreReadInOrderAtTheFirstFilesRate)
{
    const auto a = wav (
        "a.wav", 1.0, [] (int, juce::int64) { return 0.0f; }, 48000.0);
    const auto b = wav (
        "b.wav", 1.0, [] (int, juce::int64 i) { return (i % 2 == 0) ? 1.0f : -1.0f; }, 24000.0);

    auto t = makeThumbnail (300, 3, 0.1);   // 3000 ms on screen, 100 bars of 30 ms
    t->files = juce::StringArray { a.getFullPathName(), b.getFullPathName() };

    ASSERT_TRUE (computed (*t));
    EXPECT_EQ (t->getTotalUnits(), 1500u);   // 72000 samples at 48 samples per millisecond

    const auto peaks = t->getBlockStates().front().peaks;
    EXPECT_FLOAT_EQ (peaks[10].second, 0.0f);                       // in the first file
    EXPECT_NEAR (peaks[40].second, 1.0f, 1.0e-3f);                  // in the second, read on at the first file's rate
    EXPECT_EQ (peaks[60].second, WaveformThumbnail::notComputed);   // past the end
}

TEST_F (WaveformFixture, UnreadableFileListsLeaveOnlyTheBackground)
{
    const auto good = wav ("good.wav", 1.0, speechLike).getFullPathName();
    const auto text = folder.getChildFile ("notes.wav");
    text.replaceWithText ("not audio at all");

    const juce::StringArray lists[] = {
        { folder.getChildFile ("missing.wav").getFullPathName() },
        { folder.getFullPathName() },
        { text.getFullPathName() },
        { "relative/path.wav" },
        { good, folder.getChildFile ("missing.wav").getFullPathName() },
        { good, text.getFullPathName() },
    };

    for (const auto& list : lists)
    {
        auto t = makeThumbnail();
        t->backgroundColour = juce::Colours::white;
        t->files = list;
        testsupport::runMessageLoopFor (50ms);

        EXPECT_FALSE (t->hasReaders()) << list.joinIntoString (", ");
        EXPECT_EQ (t->getUnitsPerBar(), 0.0);

        t->position = 3000;   // nothing to scroll, nothing breaks
        const auto image = t->createComponentSnapshot (t->getLocalBounds());
        EXPECT_EQ (image.getPixelAt (300, 40), juce::Colours::white);
    }
}

TEST_F (WaveformFixture, ALayoutThatCannotBeMadeYetIsMadeOnceItCan)
{
    // Until a layout is made the thumbnail keeps trying, so it follows even a change that
    // does not ask for a layout itself (the bar step).
    struct Case
    {
        const char* name;
        int width, barStep;
        std::function<void (WaveformThumbnail&)> remedy;
    };

    const Case cases[] = {
        { "width 0, then a width", 0, 6, [] (WaveformThumbnail& t) { t.setSize (600, 80); } },
        { "no whole bar, then a smaller bar step", 600, 700, [] (WaveformThumbnail& t) { t.barStep = 6; } },
    };

    const auto path = wav ("one.wav", 1.0, speechLike).getFullPathName();

    for (const auto& c : cases)
    {
        auto t = makeThumbnail (c.width, c.barStep);
        t->file = path;
        testsupport::runMessageLoopFor (50ms);
        EXPECT_EQ (t->getUnitsPerBar(), 0.0) << c.name;

        c.remedy (*t);
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return t->getUnitsPerBar() == 20.0; })) << c.name;
        EXPECT_TRUE (computed (*t)) << c.name;
    }
}

TEST_F (WaveformFixture, FilesSetBeforeTheTimeScaleAppearOnceTheScaleArrives)
{
    auto t = std::make_unique<WaveformThumbnail> (formats, WaveformThumbnail::defaultLevelCurve());
    t->barStep = 6;
    t->pixelsPerMillisecond = 0.3;
    t->setSize (600, 80);
    t->file = wav ("one.wav", 1.0, speechLike).getFullPathName();
    testsupport::runMessageLoopFor (50ms);
    EXPECT_EQ (t->getTotalUnits(), 0u);

    t->unitsPerSecond = 1000.0;
    EXPECT_TRUE (computed (*t));
    EXPECT_EQ (t->getTotalUnits(), 1000u);
}

TEST_F (WaveformFixture, BarStepsThatLeaveNoWholeBarDoNotDivideByZero)
{
    const auto path = wav ("one.wav", 1.0, speechLike).getFullPathName();

    for (const int step : { 0, -3, 700 })
    {
        auto t = makeThumbnail (600, step);
        t->file = path;
        testsupport::runMessageLoopFor (30ms);

        if (step > 600)
            EXPECT_EQ (t->getUnitsPerBar(), 0.0) << step;
        else
            EXPECT_TRUE (computed (*t)) << step;   // a step below 1 counts as 1

        t->position = 500;
        (void) t->createComponentSnapshot (t->getLocalBounds());
        EXPECT_TRUE (std::isfinite (t->getUnitsPerBar()));
    }
}

TEST_F (WaveformFixture, ScrollingAndZoomingWhileTheWorkerFillsEndsConsistent)
{
    // Constant amplitude: every computed bar must come out the same, wherever the blocks went.
    auto t = makeThumbnail (600, 2, 0.3);   // 300 bars per block
    t->file = wav (
                  "long.wav", 30.0, [] (int c, juce::int64 i) { return (i % 2 == c % 2) ? 0.25f : -0.25f; },
                  rate, 2)
                  .getFullPathName();

    juce::Random random (42);

    for (int i = 0; i < 200; ++i)
    {
        t->position = (juce::uint64) random.nextInt (30000);

        if (i % 40 == 0)
            t->pixelsPerMillisecond = i % 80 == 0 ? 0.6 : 0.3;

        testsupport::runMessageLoopFor (1ms);
    }

    t->position = 15000;
    ASSERT_TRUE (computed (*t));

    const auto expected = heightOf (0.25f);

    for (const auto& b : t->getBlockStates())
        for (const auto& p : b.peaks)
            if (p.first != WaveformThumbnail::notComputed)
            {
                EXPECT_NEAR (p.second, expected, 1.0e-3f);
                EXPECT_NEAR (p.first, -p.second, 1.0e-5f);
            }

    // Destroying the thumbnail while it works stops the worker cleanly.
    t->pixelsPerMillisecond = 0.05;
    testsupport::runMessageLoopFor (2ms);
    t.reset();
}

TEST_F (WaveformFixture, RendersAtTwoZoomLevelsAndAfterAScroll)
{
    auto t = makeThumbnail (720, 4, 0.12);   // 6 s on screen
    t->backgroundColour = juce::Colour (0xff1e1f24);
    t->waveformColour = juce::Colour (0xff00c0e0);
    t->mirrored = true;
    t->playheadX = 360;
    t->setSize (720, 120);
    t->file = wav ("speech.wav", 40.0, speechLike, rate, 2).getFullPathName();
    t->position = 3000;

    ASSERT_TRUE (computed (*t));
    testsupport::renderToPng (*t, "waveform-zoom-6s.png");

    t->pixelsPerMillisecond = 0.36;   // 2 s on screen
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return std::abs (t->getUnitsPerBar() - 2000.0 / 180.0) < 1e-9; }));
    ASSERT_TRUE (computed (*t));
    testsupport::renderToPng (*t, "waveform-zoom-2s.png");

    // Scroll on at the play head: the bars move left and new ones arrive at the right.
    t->position = 5200;
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return startsAre (*t, { 2000, 4000, 6000 }); }));
    ASSERT_TRUE (computed (*t));
    testsupport::renderToPng (*t, "waveform-zoom-2s-scrolled.png");

    // Sanity of the picture itself: left of the play head, bars reach well above the centre.
    const auto image = t->createComponentSnapshot (t->getLocalBounds());
    int lit = 0;
    for (int x = 0; x < 720; ++x)
        for (int y = 0; y < 40; ++y)
            lit += image.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;
    EXPECT_GT (lit, 100);
}
