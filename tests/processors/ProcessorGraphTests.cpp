#include "processors/ProcessorGraphs.h"

#include "support/MessageLoop.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    constexpr juce::uint32 accent = 0xffbdff00u;
    const juce::Colour background { 0xff1a1a1au };

    /** The graph painted over a dark background, as the panels show it. */
    juce::Image paintGraph (juce::Component& graph)
    {
        juce::Image image (juce::Image::ARGB, graph.getWidth(), graph.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (background);
        graph.paintEntireComponent (g, false);
        return image;
    }

    bool isAccent (const juce::Image& image, int x, int y)
    {
        const auto c = image.getPixelAt (x, y);
        return c.getGreen() > 200 && c.getBlue() < 60;
    }

    float distanceToPath (const juce::Path& path, juce::Point<float> p)
    {
        juce::Point<float> nearest;
        path.getNearestPoint (p, nearest, juce::AffineTransform(), 0.1f);
        return nearest.getDistanceFrom (p);
    }

    void setBand (EqGraph& graph, float frequency, float q, float gain)
    {
        graph.lowFrequency.set (frequency);
        graph.lowQ.set (q);
        graph.lowGain.set (gain);
        graph.lowOn.set (true);
    }
}

//==============================================================================
TEST (ProcessorGraphs, DecibelsHaveAFloorOfMinus100)
{
    EXPECT_FLOAT_EQ (processorGraphDecibels (0.0f), -100.0f);
    EXPECT_FLOAT_EQ (processorGraphDecibels (0.000009f), -100.0f);
    EXPECT_NEAR (processorGraphDecibels (0.1f), -20.0f, 1e-4f);
    EXPECT_NEAR (processorGraphDecibels (1.0f), 0.0f, 1e-6f);
}

TEST (ProcessorGraphs, FrequencyAxisRunsFrom20HzTo22kHz)
{
    EXPECT_NEAR (FrequencyAxis::frequencyAt (0.0f, 400.0f), 20.0f, 1e-3f);
    EXPECT_NEAR (FrequencyAxis::frequencyAt (400.0f, 400.0f), 22000.0f, 1.0f);
    EXPECT_NEAR (FrequencyAxis::xOf (FrequencyAxis::frequencyAt (123.0f, 400.0f), 400.0f), 123.0f, 1e-3f);
}

//==============================================================================
TEST (EqGraph, FlatResponseLiesAtHalfHeightWithNoDots)
{
    EqGraph graph (accent);
    graph.setSize (300, 120);
    graph.midOn.set (false);

    const auto image = paintGraph (graph);
    for (int x : { 2, 100, 297 })
    {
        EXPECT_TRUE (isAccent (image, x, 60)) << x;
        EXPECT_FALSE (isAccent (image, x, 50)) << x;
        EXPECT_FALSE (isAccent (image, x, 70)) << x;
    }
}

TEST (EqGraph, PaintedBeforeAnyInputIsFlatEvenWithABandOn)
{
    // The sections start neutral: a band switched on before its values arrive changes nothing.
    EqGraph graph (accent);
    graph.setSize (300, 120);
    graph.lowOn.set (true);
    graph.highOn.set (true);

    for (float f : { 20.0f, 1000.0f, 20000.0f })
        EXPECT_FLOAT_EQ (graph.magnitudeAt (f), 1.0f);

    const auto image = paintGraph (graph);
    EXPECT_TRUE (isAccent (image, 150, 60));
    EXPECT_FALSE (isAccent (image, 150, 45));
}

TEST (EqGraph, TwelveDecibelsTouchTheTopEdgeAtTheBandFrequency)
{
    EqGraph graph (accent);
    graph.setSize (330, 120);
    setBand (graph, 1000.0f, 1.0f, 12.0f);

    EXPECT_NEAR (processorGraphDecibels (graph.magnitudeAt (1000.0f)), 12.0f, 0.01f);
    EXPECT_NEAR (graph.yOf (processorGraphDecibels (graph.magnitudeAt (1000.0f))), 0.0f, 0.1f);
    EXPECT_NEAR (graph.yOf (processorGraphDecibels (graph.magnitudeAt (20.0f))), 60.0f, 1.0f);

    // The dot sits on the curve at the band's column, at the top.
    const auto image = paintGraph (graph);
    const auto x = juce::roundToInt (FrequencyAxis::xOf (1000.0f, 330.0f));
    EXPECT_TRUE (isAccent (image, x, 3));
    EXPECT_TRUE (isAccent (image, x + 6, 3));
    EXPECT_FALSE (isAccent (image, x + 40, 3));
}

TEST (EqGraph, GainsBeyondTheScaleAreCutOffAtTheEdges)
{
    EqGraph graph (accent);
    graph.setSize (330, 120);

    setBand (graph, 1000.0f, 1.0f, -12.0f);
    EXPECT_NEAR (graph.yOf (processorGraphDecibels (graph.magnitudeAt (1000.0f))), 120.0f, 0.1f);

    graph.lowGain.set (-20.0f);
    EXPECT_FLOAT_EQ (graph.yOf (processorGraphDecibels (graph.magnitudeAt (1000.0f))), 120.0f);
    graph.lowGain.set (20.0f);
    EXPECT_FLOAT_EQ (graph.yOf (processorGraphDecibels (graph.magnitudeAt (1000.0f))), 0.0f);
}

TEST (EqGraph, BandsMultiplyAndOffBandsDropOut)
{
    EqGraph graph (accent);
    setBand (graph, 100.0f, 1.0f, 6.0f);
    graph.highFrequency.set (8000.0f);
    graph.highQ.set (1.0f);
    graph.highGain.set (-6.0f);

    const auto lowOnly = graph.magnitudeAt (100.0f);
    graph.highOn.set (true);
    EXPECT_NEAR (graph.magnitudeAt (100.0f), lowOnly * graph.high.magnitudeAt (100.0f), 1e-5f);
    EXPECT_NEAR (processorGraphDecibels (graph.magnitudeAt (8000.0f)), -6.0f, 0.1f);

    graph.lowOn.set (false);
    graph.highOn.set (false);
    EXPECT_FLOAT_EQ (graph.magnitudeAt (100.0f), 1.0f);
}

//==============================================================================
TEST (HighPassGraph, SlopeMultipliesTheAttenuation)
{
    HighPassGraph graph (accent);
    graph.setSize (300, 120);
    graph.frequency.set (150.0f);

    for (float f : { 60.0f, 100.0f, 150.0f, 400.0f })
    {
        graph.slope.set (6.0f);
        const auto six = processorGraphDecibels (graph.magnitudeAt (f));
        graph.slope.set (12.0f);
        EXPECT_NEAR (processorGraphDecibels (graph.magnitudeAt (f)), 2.0f * six, 0.01f) << f;
        graph.slope.set (24.0f);
        EXPECT_NEAR (processorGraphDecibels (graph.magnitudeAt (f)), 4.0f * six, 0.02f) << f;
    }

    graph.slope.set (6.0f);
    EXPECT_NEAR (processorGraphDecibels (graph.magnitudeAt (150.0f)), -3.0f, 0.1f);
    EXPECT_NEAR (processorGraphDecibels (graph.magnitudeAt (10000.0f)), 0.0f, 0.05f);
}

TEST (HighPassGraph, PaintedBeforeItsFrequencyIsFlat)
{
    HighPassGraph graph (accent);
    graph.setSize (300, 120);
    graph.slope.set (24.0f);

    EXPECT_FLOAT_EQ (graph.magnitudeAt (30.0f), 1.0f);
    const auto image = paintGraph (graph);
    EXPECT_TRUE (isAccent (image, 30, 60));
    EXPECT_FALSE (isAccent (image, 30, 80));
}

//==============================================================================
TEST (DeesserGraph, IgnoresChangesWhileOffAndRebuildsWhenSwitchedOn)
{
    DeesserGraph graph (accent);
    graph.setSize (300, 150);
    graph.frequency.set (6000.0f);
    graph.ratio.set (6.0f);
    graph.threshold.set (-30.0f);
    EXPECT_TRUE (graph.curvePath.isEmpty());
    EXPECT_EQ (graph.dotPosition, juce::Point<float>());

    graph.enabled.set (true);
    EXPECT_FALSE (graph.curvePath.isEmpty());
    EXPECT_NEAR (graph.dotPosition.x, FrequencyAxis::xOf (6000.0f, 300.0f), 1e-3f);

    // The cut puts the dot below the flat part of the curve.
    const auto flatY = graph.curvePath.getPointAlongPath (0.0f).y;
    EXPECT_NEAR (graph.dotPosition.y - flatY, 150.0f * 6.0f / 24.0f, 0.5f);

    const auto before = graph.curvePath;
    graph.enabled.set (false);
    graph.ratio.set (12.0f);
    EXPECT_EQ (graph.curvePath, before);
}

TEST (DeesserGraph, ThresholdMovesTheFlatLineThroughTheMiddleThird)
{
    // h = 150: third 50, margin 50. Threshold -60 puts 0 dB at 40 (10 above the middle third),
    // 0 dB threshold at 70 (30 above its bottom at 100). Ratio 0 is flat with the dot on it.
    DeesserGraph graph (accent);
    graph.setSize (300, 150);
    graph.frequency.set (6000.0f);
    graph.enabled.set (true);

    for (auto [threshold, y] : { std::pair { -60.0f, 40.0f }, { 0.0f, 70.0f }, { -30.0f, 55.0f } })
    {
        graph.threshold.set (threshold);
        const auto bounds = graph.curvePath.getBounds();
        EXPECT_NEAR (bounds.getY(), y, 1e-3f) << threshold;
        EXPECT_NEAR (bounds.getHeight(), 0.0f, 1e-3f) << threshold;
        EXPECT_NEAR (graph.dotPosition.y, y, 1e-3f) << threshold;
    }

    // An odd height lies half a pixel lower.
    graph.setSize (300, 151);
    graph.threshold.set (-60.0f);
    EXPECT_NEAR (graph.curvePath.getBounds().getY(), 40.5f, 1e-3f);
}

TEST (DeesserGraph, AResizedGraphKeepsItsCurveUntilAnInputChanges)
{
    DeesserGraph graph (accent);
    graph.setSize (300, 150);
    graph.frequency.set (6000.0f);
    graph.ratio.set (6.0f);
    graph.enabled.set (true);
    const auto before = graph.curvePath;

    graph.setSize (600, 150);
    EXPECT_EQ (graph.curvePath, before);
    graph.ratio.set (7.0f);
    EXPECT_NEAR (graph.curvePath.getBounds().getRight(), 600.0f, 1e-3f);
}

//==============================================================================
namespace
{
    /** 286 x 152: 4 pixels per dB across and 2 up. */
    struct CompressorFixture : public ::testing::Test
    {
        CompressorFixture() { graph.setSize (286, 152); }

        juce::Point<float> at (float in, float out) const { return { graph.xOf (in), graph.yOf (out) }; }

        CompressorGraph graph { accent };
    };
}

TEST_F (CompressorFixture, CurveIsTheDiagonalThenHalfSlopeWithARoundedKnee)
{
    graph.threshold.set (-20.0f);
    graph.ratio.set (2.0f);

    EXPECT_LT (distanceToPath (graph.curvePath, at (-60.0f, -60.0f)), 0.5f);
    EXPECT_LT (distanceToPath (graph.curvePath, at (-40.0f, -40.0f)), 0.5f);
    EXPECT_LT (distanceToPath (graph.curvePath, at (0.0f, -10.0f)), 0.5f);
    EXPECT_LT (distanceToPath (graph.curvePath, at (6.0f, -7.0f)), 0.5f);
    EXPECT_NEAR (graph.curvePath.getBounds().getRight(), graph.xOf (6.0f), 1e-3f);
    EXPECT_NEAR (graph.curvePath.getBounds().getY(), graph.yOf (-7.0f), 1e-3f);

    // The knee itself is cut off by the curve.
    EXPECT_GT (distanceToPath (graph.curvePath, at (-20.0f, -20.0f)), 2.0f);
}

TEST_F (CompressorFixture, DotSitsOnTheLastPointWithinTwoDecibelsOrAtAnEnd)
{
    graph.ratio.set (1.0f);
    graph.level.set (0.1f);
    EXPECT_LT (graph.dotPosition.getDistanceFrom (at (-18.0f, -18.0f)), 1.0f);

    graph.threshold.set (-20.0f);
    graph.ratio.set (4.0f);
    graph.level.set (1.0f);
    EXPECT_LT (graph.dotPosition.getDistanceFrom (at (6.0f, -13.5f)), 1.0f);

    graph.level.set (0.0f);
    EXPECT_LT (graph.dotPosition.getDistanceFrom (at (-60.0f, -60.0f)), 1.0f);
}

TEST_F (CompressorFixture, RatioZeroShowsNoCurveAndKeepsTheDot)
{
    graph.ratio.set (2.0f);
    graph.level.set (0.1f);
    const auto dot = graph.dotPosition;

    graph.ratio.set (0.0f);
    EXPECT_TRUE (graph.curvePath.isEmpty());
    EXPECT_EQ (graph.dotPosition, dot);
}

TEST_F (CompressorFixture, MakeUpGainLiftsTheCurveAndResizeRebuildsIt)
{
    graph.threshold.set (-20.0f);
    graph.ratio.set (2.0f);
    graph.gain.set (6.0f);
    EXPECT_LT (distanceToPath (graph.curvePath, at (-40.0f, -34.0f)), 0.5f);

    graph.setSize (572, 152);
    EXPECT_NEAR (graph.curvePath.getBounds().getRight(), 562.0f, 1e-3f);
}

TEST_F (CompressorFixture, PageWithoutLevelDotLeavesTheDotAlone)
{
    graph.showLevelDot = false;
    graph.ratio.set (1.0f);
    graph.level.set (0.1f);
    EXPECT_EQ (graph.dotPosition, juce::Point<float>());
}

//==============================================================================
TEST (NoiseGateGraph, ActivationFillsTheHistoryAndTimesFiveSeconds)
{
    NoiseGateGraph graph (accent);
    graph.setSize (300, 140);
    graph.threshold.set (-40.0f);
    graph.hysteresis.set (0.5f);
    EXPECT_FALSE (graph.isRunning());
    EXPECT_FLOAT_EQ (graph.thresholdY, 0.0f);

    graph.active.set (true);
    ASSERT_EQ (graph.history.size(), 100u);
    EXPECT_EQ (graph.getTickMilliseconds(), 50);
    for (const auto& entry : graph.history)
        EXPECT_TRUE (entry.y == 140.0f && ! entry.open);

    // Opening at 46 dB down the 70 dB scale, closing 15 dB below that.
    EXPECT_FLOAT_EQ (graph.thresholdY, 2.0f * 46.0f);
    EXPECT_FLOAT_EQ (graph.closeY - graph.thresholdY, 2.0f * 15.0f);

    graph.threshold.set (-20.0f);
    EXPECT_FLOAT_EQ (graph.thresholdY, 2.0f * 26.0f);

    // Off: the lines and the history freeze.
    graph.active.set (false);
    EXPECT_FALSE (graph.isRunning());
    graph.threshold.set (-50.0f);
    EXPECT_FLOAT_EQ (graph.thresholdY, 2.0f * 26.0f);
    EXPECT_EQ (graph.history.size(), 100u);
}

TEST (NoiseGateGraph, GateOpensAboveThresholdAndHoldsBetweenTheLines)
{
    // 66 pixels high: a level of L dB lies at y = 6 - L; the lines lie at 66/70 of a pixel per
    // dB below +6: opening (-40 dB) at 43.4, closing (-55 dB) at 57.5.
    NoiseGateGraph graph (accent);
    graph.setSize (30, 66);
    graph.threshold.set (-40.0f);
    graph.hysteresis.set (0.5f);
    graph.active.set (true);

    const auto gain = [] (float db) { return std::pow (10.0f, db / 20.0f); };

    // The timer drives the history: a loud level opens the gate within a tick or two.
    graph.level.set (gain (-10.0f));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return graph.gateOpen; }));
    EXPECT_TRUE (graph.history.back().open);
    EXPECT_EQ (graph.history.size(), 10u);
    graph.active.set (false);

    // Between the lines (-45 dB): open stays open.
    graph.level.set (gain (-45.0f));
    graph.timerCallback();
    EXPECT_TRUE (graph.gateOpen);

    // Below the closing line, then back between the lines: closed stays closed.
    graph.level.set (gain (-58.0f));
    graph.timerCallback();
    EXPECT_FALSE (graph.gateOpen);
    graph.level.set (gain (-45.0f));
    graph.timerCallback();
    EXPECT_FALSE (graph.gateOpen);
    EXPECT_EQ (graph.history.size(), 10u);
    EXPECT_FALSE (graph.history.back().open);
}

TEST (NoiseGateGraph, NarrowerThanOneStepKeepsOneSample)
{
    for (int width : { 0, 2 })
    {
        NoiseGateGraph graph (accent);
        graph.setSize (width, 60);
        graph.active.set (true);
        ASSERT_EQ (graph.history.size(), 1u);
        EXPECT_EQ (graph.getTickMilliseconds(), 5000);

        graph.level.set (1.0f);
        graph.timerCallback();
        graph.timerCallback();
        EXPECT_EQ (graph.history.size(), 1u);
        paintGraph (graph);
    }
}

//==============================================================================
TEST (AphexExciterGraph, BothPartsOffDrawAStraightMiddleLine)
{
    AphexExciterGraph graph (accent);
    graph.setSize (300, 120);
    graph.bottomDrive.set (1.0f);
    graph.auralHarmonics.set (1.0f);

    const auto bounds = graph.curvePath.getBounds();
    EXPECT_NEAR (bounds.getY(), 60.0f, 1e-3f);
    EXPECT_NEAR (bounds.getHeight(), 0.0f, 1e-3f);
    EXPECT_NEAR (bounds.getRight(), 300.0f, 1e-3f);
}

TEST (AphexExciterGraph, DriveScalesTheSameNoiseAndTuneDrawsNew)
{
    AphexExciterGraph graph (accent);
    graph.setSize (300, 120);
    graph.bottomDrive.set (0.5f);
    graph.bottomTune.set (1.0f);
    graph.bottomOn.set (true);

    const auto noise = graph.noiseValues;
    EXPECT_GT (noise[3], 0.0f);
    EXPECT_FLOAT_EQ (noise[20], 0.0f);
    const auto lowHeight = graph.curvePath.getBounds().getHeight();

    graph.bottomDrive.set (1.0f);
    EXPECT_EQ (graph.noiseValues, noise);
    EXPECT_GT (graph.curvePath.getBounds().getHeight(), lowHeight);

    // A level step under 0.1 dB keeps the wave; a bigger one, or a new tuning, draws new noise.
    graph.level.set (0.01f);
    EXPECT_NE (graph.noiseValues, noise);
    const auto afterLevel = graph.noiseValues;
    graph.level.set (0.01005f);
    EXPECT_EQ (graph.noiseValues, afterLevel);
    graph.bottomTune.set (0.9f);
    EXPECT_NE (graph.noiseValues, afterLevel);
}

TEST (AphexExciterGraph, WiderThan990PixelsGrowsItsNoiseKeepingWhatWasDrawn)
{
    // 1000 wide: the Big Bottom covers points 0 to 40, the Aural Exciter 60 to 100.
    AphexExciterGraph graph (accent);
    graph.setSize (1000, 120);
    graph.bottomTune.set (1.0f);
    graph.bottomDrive.set (1.0f);
    graph.auralHarmonics.set (1.0f);
    graph.bottomOn.set (true);
    graph.auralOn.set (true);
    ASSERT_GE (graph.noiseValues.size(), 101u);
    EXPECT_GT (graph.noiseValues[100], 0.0f);
    const auto drawn = graph.noiseValues;

    // Wider still, a drive change keeps the Big Bottom's wave.
    graph.setSize (2000, 120);
    graph.bottomDrive.set (0.5f);
    ASSERT_GE (graph.noiseValues.size(), 201u);
    EXPECT_TRUE (std::equal (drawn.begin(), drawn.begin() + 41, graph.noiseValues.begin()));
    EXPECT_NEAR (graph.curvePath.getBounds().getRight(), 2000.0f, 1e-3f);
    paintGraph (graph);
}

//==============================================================================
TEST (PanningGraph, PositionsBecomeWholePercents)
{
    struct Case
    {
        float position;
        int percent;
    };

    for (auto [position, percent] : { Case { 0.5f, 0 }, { 0.0f, -100 }, { 1.0f, 100 }, { 0.76f, 52 }, { 0.25f, -50 }, { 0.01f, -98 }, { 0.9f, 80 } })
        EXPECT_EQ (PanningGraph::toPercent (position), percent) << position;
}

TEST (PanningGraph, APositionOfAnySizeStaysWithinTheBar)
{
    struct Case
    {
        float position;
        int percent;
    };

    const auto inf = std::numeric_limits<float>::infinity();

    const Case cases[] = {
        { 1.0e30f, 100 },
        { -1.0e30f, -100 },
        { inf, 100 },
        { -inf, -100 },
        { std::numeric_limits<float>::quiet_NaN(), -100 },
        { 3.0e9f, 100 },
        { 1.5f, 100 },
    };

    for (auto [position, percent] : cases)
        EXPECT_EQ (PanningGraph::toPercent (position), percent) << position;
}

TEST (PanningGraph, MonoBarGrowsOutwardsFromTheCentre)
{
    // 260 wide: W = 230, halves of 114 pixels each side of the two centre pixels (15 + 114 = 129
    // and 131 on). 0.76 fills the 59 leftmost pixels of the right part.
    PanningGraph graph (accent);
    graph.setSize (260, 100);
    const auto row = 50;

    struct Case
    {
        float pan;
        int firstFilled, lastFilled;
    };

    for (auto [pan, firstFilled, lastFilled] : { Case { 0.76f, 131, 189 }, { 1.0f, 131, 244 }, { 0.0f, 15, 128 }, { 0.5f, -1, -1 } })
    {
        graph.pan.set (pan);
        const auto image = paintGraph (graph);

        for (int x = 0; x < 260; ++x)
            EXPECT_EQ (isAccent (image, x, row), firstFilled >= 0 && x >= firstFilled && x <= lastFilled) << pan << " at " << x;

        EXPECT_EQ (image.getPixelAt (129, 20), juce::Colour (0xff414141u));
        EXPECT_EQ (image.getPixelAt (130, 80), juce::Colour (0xff414141u));
    }
}

TEST (PanningGraph, StereoDrawsLeftOverRight)
{
    PanningGraph graph (accent);
    graph.setSize (260, 130);
    graph.stereo.set (true);
    graph.left.set (0.01f);
    graph.right.set (1.0f);

    // H = 100: the bars start at (100 - 70) / 2 + 15 = 30 and 65.
    const auto image = paintGraph (graph);
    EXPECT_TRUE (isAccent (image, 20, 40));
    EXPECT_FALSE (isAccent (image, 240, 40));
    EXPECT_TRUE (isAccent (image, 240, 80));
    EXPECT_FALSE (isAccent (image, 20, 80));
    EXPECT_FALSE (isAccent (image, 20, 25));
    EXPECT_FALSE (isAccent (image, 240, 101));
}

//==============================================================================
TEST (ProcessorGraphs, GalleryRendersEveryGraph)
{
    EqGraph eq (accent);
    eq.setSize (330, 150);
    eq.lowFrequency.set (100.0f);
    eq.lowQ.set (0.7f);
    eq.lowGain.set (6.0f);
    eq.midFrequency.set (1000.0f);
    eq.midQ.set (2.0f);
    eq.midGain.set (-8.0f);
    eq.highFrequency.set (8000.0f);
    eq.highQ.set (1.0f);
    eq.highGain.set (10.0f);
    eq.lowOn.set (true);
    eq.midOn.set (true);
    eq.highOn.set (true);

    HighPassGraph highPass (accent);
    highPass.setSize (330, 150);
    highPass.frequency.set (150.0f);
    highPass.slope.set (18.0f);

    DeesserGraph deesser (accent);
    deesser.setSize (330, 150);
    deesser.frequency.set (6000.0f);
    deesser.ratio.set (8.0f);
    deesser.threshold.set (-30.0f);
    deesser.enabled.set (true);

    CompressorGraph compressor (accent);
    compressor.setSize (330, 150);
    compressor.threshold.set (-20.0f);
    compressor.ratio.set (4.0f);
    compressor.gain.set (3.0f);
    compressor.level.set (0.3f);

    NoiseGateGraph gate (accent);
    gate.setSize (330, 150);
    gate.threshold.set (-30.0f);
    gate.hysteresis.set (0.4f);
    gate.active.set (true);
    gate.active.set (false);
    for (int i = 0; i < 110; ++i)
    {
        const auto db = -55.0f + 45.0f * std::abs (std::sin ((float) i * 0.08f));
        gate.level.set (std::pow (10.0f, db / 20.0f));
        gate.timerCallback();
    }

    AphexExciterGraph exciter (accent);
    exciter.setSize (330, 150);
    exciter.level.set (0.5f);
    exciter.bottomDrive.set (0.7f);
    exciter.bottomTune.set (0.5f);
    exciter.auralHarmonics.set (0.6f);
    exciter.auralTune.set (0.4f);
    exciter.bottomOn.set (true);
    exciter.auralOn.set (true);

    PanningGraph panning (accent);
    panning.setSize (330, 150);
    panning.stereo.set (true);
    panning.left.set (0.2f);
    panning.right.set (0.9f);

    juce::Component* graphs[] = { &eq, &highPass, &deesser, &compressor, &gate, &exciter, &panning };
    juce::Image sheet (juce::Image::ARGB, 2 * 340 + 10, 4 * 160 + 10, true);
    juce::Graphics g (sheet);
    g.fillAll (background);

    for (int i = 0; i < 7; ++i)
    {
        const juce::Point<int> origin (10 + (i % 2) * 340, 10 + (i / 2) * 160);
        g.setColour (juce::Colour (0xff303030u));
        g.drawRect (juce::Rectangle<int> (330, 150) + origin);
        g.drawImageAt (paintGraph (*graphs[i]), origin.x, origin.y);
    }

    EXPECT_TRUE (testsupport::writePng (sheet, "processor-graphs.png").existsAsFile());
}
