#include "support/MessageLoop.h"
#include "support/RepaintRecorder.h"
#include "ui/toolkit/widgets/MeterComponent.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    juce::Image render (MeterComponent& meter)
    {
        juce::Image image (juce::Image::ARGB, meter.getWidth(), meter.getHeight(), true);
        juce::Graphics g (image);
        meter.paint (g);
        return image;
    }
}

TEST (MeterLevels, LinearLevelsMapThroughDecibelsIntoTheRange)
{
    MeterComponent meter (MeterComponent::vertical);
    meter.setSize (20, 200);

    struct Case
    {
        float level;
        std::pair<float, float> range;
        float proportion;
    };

    for (const auto& c : { Case { 1.0f, { -60.0f, 6.0f }, 60.0f / 66.0f }, Case { 1.0f, { -60.0f, 0.0f }, 1.0f },
                           Case { 0.001f, { -60.0f, 0.0f }, 0.0f }, Case { 0.0f, { -60.0f, 0.0f }, 0.0f },
                           Case { 0.000009f, { -120.0f, 0.0f }, 20.0f / 120.0f }, Case { 0.1f, { -60.0f, 0.0f }, 40.0f / 60.0f } })
    {
        meter.rangeDb.set (c.range);
        meter.setLevels ({ 0.5f, 0.0f });   // somewhere else first, so every case moves the bar
        meter.setLevels ({ c.level, 0.0f });
        EXPECT_NEAR (meter.getLevel (0), c.proportion, 1e-5f) << c.level;
    }

    // Silence leaves the bar dark: only the track is drawn.
    meter.rangeDb.set ({ -60.0f, 0.0f });
    meter.setLevels ({ 0.0f, 0.0f });
    const auto image = render (meter);
    EXPECT_EQ (image.getPixelAt (10, 199), juce::Colour (0xff282828u));

    meter.setLevels ({ 1.0f, 0.0f });
    const auto lit = render (meter);
    EXPECT_EQ (lit.getPixelAt (10, 199), juce::Colour (0xff24ff00u));
    EXPECT_GT (lit.getPixelAt (10, 0).getRed(), 240);
    EXPECT_LT (lit.getPixelAt (10, 0).getGreen(), 15);
}

TEST (MeterLevels, MonoShowsTheLouderChannelOnlyWhenAsked)
{
    MeterComponent meter (MeterComponent::horizontal);
    meter.setSize (300, 10);

    meter.setLevels ({ 0.01f, 0.5f });
    const auto first = meter.getLevel (0);
    EXPECT_NEAR (first, 20.0f / 60.0f, 1e-5f);

    meter.monoShowsLouderChannel.set (true);
    meter.setLevels ({ 0.01f, 0.5f });
    EXPECT_NEAR (meter.getLevel (0), (60.0f + 20.0f * std::log10 (0.5f)) / 60.0f, 1e-5f);

    // A stereo meter shows each channel on its own bar, whatever the flag.
    meter.isStereo.set (true);
    meter.setLevels ({ 0.01f, 0.5f });
    EXPECT_NEAR (meter.getLevel (0), 20.0f / 60.0f, 1e-5f);
}

TEST (MeterLayout, StereoBarsSplitAroundTheGapAndRelayoutAtOnce)
{
    MeterComponent meter (MeterComponent::vertical);
    meter.setSize (21, 100);
    EXPECT_EQ (meter.getBar (0), juce::Rectangle<int> (0, 0, 21, 100));

    meter.isStereo.set (true);
    EXPECT_EQ (meter.getChannelCount(), 2);
    EXPECT_EQ (meter.getBar (0), juce::Rectangle<int> (0, 0, 8, 100));
    EXPECT_EQ (meter.getBar (1), juce::Rectangle<int> (13, 0, 8, 100));

    meter.barGap.set (1);
    EXPECT_EQ (meter.getBar (0), juce::Rectangle<int> (0, 0, 10, 100));
    EXPECT_EQ (meter.getBar (1), juce::Rectangle<int> (11, 0, 10, 100));

    MeterComponent horizontal (MeterComponent::horizontal);
    horizontal.isStereo.set (true);
    horizontal.barGap.set (4);
    horizontal.setSize (200, 20);
    EXPECT_EQ (horizontal.getBar (0), juce::Rectangle<int> (0, 0, 200, 8));
    EXPECT_EQ (horizontal.getBar (1), juce::Rectangle<int> (0, 12, 200, 8));
}

TEST (MeterLevels, UpdatesBeforeTheFirstLayoutAreNeverStored)
{
    MeterComponent meter (MeterComponent::vertical);
    EXPECT_EQ (meter.getBarImage(), nullptr);
    EXPECT_EQ (meter.getBackgroundImage(), nullptr);

    meter.setLevels ({ 1.0f, 1.0f });
    meter.setNormalisedLevels ({ 1.0f, 1.0f });
    EXPECT_EQ (meter.getLevel (0), 0.0f);
    EXPECT_EQ (meter.getPeakLevel (0), 0.0f);

    // Under a pixel of movement is not stored either.
    meter.setSize (10, 100);
    meter.setLevels ({ std::pow (10.0f, -59.5f / 20.0f), 0.0f });
    EXPECT_EQ (meter.getLevel (0), 0.0f);
}

TEST (MeterPeaks, LinesBelowTheRangeOrAtTheEndDrawNothing)
{
    MeterComponent meter (MeterComponent::horizontal);
    meter.setSize (100, 10);

    meter.setNormalisedLevels ({ 0.0001f, 0.0f });   // -80 dB: below the range
    EXPECT_LT (meter.getPeakLevel (0), 0.0f);
    auto image = render (meter);
    EXPECT_EQ (image.getPixelAt (0, 5), juce::Colour (0xff282828u));

    meter.setNormalisedLevels ({ 1.0f, 0.0f });
    EXPECT_EQ (meter.getPeakLevel (0), 1.0f);
    EXPECT_EQ (meter.getPeakRectangle (meter.getBar (0), 1.0f), juce::Rectangle<int> (100, 0, 2, 10));
    image = render (meter);

    for (int x = 0; x < 100; ++x)
        ASSERT_EQ (image.getPixelAt (x, 5), juce::Colour (0xff282828u)) << x;

    // Half way: a two-pixel line in the gradient's colour there; the thickness applies at the next paint.
    meter.setNormalisedLevels ({ std::pow (10.0f, -30.0f / 20.0f), 0.0f });
    image = render (meter);
    EXPECT_NE (image.getPixelAt (50, 5), juce::Colour (0xff282828u));
    EXPECT_NE (image.getPixelAt (51, 5), juce::Colour (0xff282828u));
    EXPECT_EQ (image.getPixelAt (52, 5), juce::Colour (0xff282828u));

    meter.peakLineThickness.set (4);
    image = render (meter);
    EXPECT_NE (image.getPixelAt (53, 5), juce::Colour (0xff282828u));

    // The line is measured from the low end even on an inverted meter.
    MeterComponent vertical (MeterComponent::vertical);
    vertical.setSize (10, 100);
    vertical.isInverted.set (true);
    vertical.setNormalisedLevels ({ std::pow (10.0f, -30.0f / 20.0f), 0.0f });
    EXPECT_EQ (vertical.getPeakRectangle (vertical.getBar (0), vertical.getPeakLevel (0)), juce::Rectangle<int> (0, 50, 10, 2));
}

TEST (MeterColours, OpaqueBackgroundMakesTheMeterOpaqueAndItsImageRgb)
{
    MeterComponent meter (MeterComponent::vertical);
    meter.setSize (10, 50);
    EXPECT_FALSE (meter.isOpaque());
    ASSERT_NE (meter.getBackgroundImage(), nullptr);
    EXPECT_EQ (meter.getBackgroundImage()->getFormat(), juce::Image::ARGB);

    auto colours = meter.colours.value;
    colours.background = juce::Colour (0xff171717u);
    meter.colours.set (colours);
    EXPECT_TRUE (meter.isOpaque());
    EXPECT_EQ (meter.getBackgroundImage()->getFormat(), juce::Image::RGB);

    colours.background = juce::Colour (0x00000000u);
    meter.colours.set (colours);
    EXPECT_FALSE (meter.isOpaque());
    EXPECT_EQ (meter.getBackgroundImage()->getFormat(), juce::Image::ARGB);
}

TEST (MeterLevels, InvertedMetersGrowFromTheOtherEnd)
{
    MeterComponent meter (MeterComponent::horizontal);
    meter.setSize (100, 10);
    meter.isInverted.set (true);
    meter.rangeDb.set ({ -60.0f, 6.0f });

    // Inversion adds the maximum before limiting: -6 dB becomes 0 dB.
    meter.setLevels ({ std::pow (10.0f, -6.0f / 20.0f), 0.0f });
    EXPECT_NEAR (meter.getLevel (0), 60.0f / 66.0f, 1e-4f);
    EXPECT_EQ (meter.getLevelRectangle (meter.getBar (0), meter.getLevel (0)), juce::Rectangle<int> (10, 0, 90, 10));
}

//==============================================================================
namespace
{
    /** A page with a stereo meter and a neighbour, both watched. */
    struct MeterPage : public juce::Component
    {
        MeterPage()
        {
            meter.isStereo.set (true);
            addAndMakeVisible (meter);
            addAndMakeVisible (neighbour);
            meter.setBounds (40, 20, 30, 200);
            neighbour.setBounds (100, 20, 100, 200);
            setSize (240, 260);
            setVisible (true);

            // Installed last, the page's after the neighbour's (whose installing repaints it):
            // only what happens from now on is recorded.
            next = &testsupport::RepaintRecorder::attachTo (neighbour);
            page = &testsupport::RepaintRecorder::attachTo (*this);
        }

        MeterComponent meter { MeterComponent::vertical };
        juce::Component neighbour;
        testsupport::RepaintRecorder* page = nullptr;   // owned by the components
        testsupport::RepaintRecorder* next = nullptr;
    };
}

TEST (MeterRepaint, ThirtyThreeMillisecondFeedRepaintsOnlyTheMeter)
{
    MeterPage page;

    struct Feed : public juce::Timer
    {
        explicit Feed (MeterComponent& m) : meter (m) {}

        void timerCallback() override
        {
            ++ticks;
            const auto phase = (float) (ticks % 10) / 10.0f;
            meter.setLevels ({ 0.05f + phase * 0.9f, 0.9f - phase * 0.8f });
            meter.setNormalisedLevels ({ 0.1f + phase * 0.9f, 0.95f - phase * 0.8f });
        }

        MeterComponent& meter;
        int ticks = 0;
    };

    Feed feed (page.meter);
    feed.startTimer (33);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return feed.ticks >= 12; }));
    feed.stopTimer();

    // Every tick moved both bars: repaints were asked for, each within the meter.
    EXPECT_GE (page.page->areas.size(), (size_t) feed.ticks);
    EXPECT_EQ (page.page->wholeRepaints, 0);
    EXPECT_TRUE (page.meter.getBounds().contains (page.page->getUnion())) << page.page->getUnion().toString();
    EXPECT_TRUE (page.next->areas.empty());
    EXPECT_EQ (page.next->wholeRepaints, 0);
}

TEST (MeterRepaint, OnlyTheBarThatMovedIsRepainted)
{
    MeterPage page;
    auto& meter = page.meter;
    meter.setLevels ({ 0.5f, 0.5f });
    page.page->clear();

    // Only the second channel moves: only the second bar.
    meter.setLevels ({ 0.5f, 0.9f });
    ASSERT_EQ (page.page->areas.size(), (size_t) 1);
    EXPECT_EQ (page.page->areas[0], meter.getBar (1) + meter.getPosition());

    // Only the first: the first bar. Both: the two bars together.
    page.page->clear();
    meter.setLevels ({ 0.1f, 0.9f });
    ASSERT_EQ (page.page->areas.size(), (size_t) 1);
    EXPECT_EQ (page.page->areas[0], meter.getBar (0) + meter.getPosition());

    page.page->clear();
    meter.setNormalisedLevels ({ 0.3f, 0.6f });
    ASSERT_EQ (page.page->areas.size(), (size_t) 1);
    EXPECT_EQ (page.page->areas[0], meter.getLocalBounds() + meter.getPosition());

    // Less than a pixel: nothing at all.
    page.page->clear();
    meter.setLevels ({ 0.1f, 0.9001f });
    EXPECT_TRUE (page.page->areas.empty());
}
