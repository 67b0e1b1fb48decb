// The wireless pages' stepper: its limits, which half a press steps, the press-and-hold
// repeat of its glyphs, and what a disabled control shows.

#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"

#include "ui/toolkit/theme/ColourTheme.h"
#include "wireless/WirelessVolumeButton.h"

#include <gtest/gtest.h>

namespace
{
    using namespace std::chrono_literals;

    struct VolumeOnParent
    {
        VolumeOnParent()
        {
            parent.setSize (100, 100);
            parent.addAndMakeVisible (control);
            control.setBounds (10, 10, 56, 56);
        }

        void press (int x)
        {
            pressedAt = { x, 28 };
            const auto now = juce::Time::getCurrentTime();
            control.mouseDown (testsupport::mouseEventAt (control, control, pressedAt, now, now));
        }

        void release()
        {
            const auto now = juce::Time::getCurrentTime();
            control.mouseUp (testsupport::mouseEventAt (control, control, pressedAt, now, now));
            testsupport::drainMessageLoop();
        }

        void tap (int x)
        {
            press (x);
            release();
        }

        juce::Component parent;
        WirelessVolumeButton control { "dB", 0, 30 };
        juce::Point<int> pressedAt;
    };
}

TEST (WirelessVolumeButton, StepsWithinItsLimitsByTheHalfPressed)
{
    VolumeOnParent f;
    auto& v = f.control.value;
    v.set (30);
    EXPECT_EQ (f.control.getValueLabel().getText(), "30");
    EXPECT_FALSE (f.control.getPlusButton().isEnabled());
    EXPECT_TRUE (f.control.getMinusButton().isEnabled());
    EXPECT_EQ (f.control.getDescription(), "Volume 30");
    testsupport::renderToPng (f.control, "volume-button-30.png", 4.0f);

    struct Case
    {
        int from, x, to;
    };

    // x = w / 2 is the left half; beyond it the right one.
    for (auto c : { Case { 30, 40, 30 }, Case { 30, 10, 29 }, Case { 29, 28, 28 }, Case { 28, 29, 29 }, Case { 0, 5, 0 }, Case { 0, 50, 1 } })
    {
        SCOPED_TRACE (juce::String (c.from) + " at " + juce::String (c.x));
        v.set (c.from);
        f.tap (c.x);
        EXPECT_EQ (v.get(), c.to);
        EXPECT_EQ (f.control.getValueLabel().getText(), juce::String (c.to));
        EXPECT_EQ (f.control.getPlusButton().isEnabled(), c.to < 30);
        EXPECT_EQ (f.control.getMinusButton().isEnabled(), c.to > 0);
    }

    // From outside above the maximum: shown as it is, one step down brings it to the maximum.
    v.set (31);
    EXPECT_EQ (f.control.getValueLabel().getText(), "31");
    EXPECT_FALSE (f.control.getPlusButton().isEnabled());
    f.tap (10);
    EXPECT_EQ (v.get(), 30);

    EXPECT_EQ (f.control.getMinusButton().getBounds(), juce::Rectangle<int> (3, 43, 10, 10));
    EXPECT_EQ (f.control.getPlusButton().getBounds(), juce::Rectangle<int> (43, 43, 10, 10));
    EXPECT_EQ (f.control.getValueLabel().getBounds(), juce::Rectangle<int> (0, 12, 56, 18));
    EXPECT_EQ (f.control.getTitleLabel().getBounds(), juce::Rectangle<int> (0, 32, 56, 12));
}

TEST (WirelessVolumeButton, HoldingStepsAfter440MsThenEvery140AndEvery60AfterTheEleventhAndStopsAtTheMinimum)
{
    VolumeOnParent f;
    auto& v = f.control.value;
    v.set (30);

    std::vector<double> stepTimes;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    sigslot::scoped_connection steps = v.changed.connect ([&] (int) { stepTimes.push_back (juce::Time::getMillisecondCounterHiRes() - start); });

    f.press (10);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return v.get() == 0; }, 30s));
    ASSERT_EQ (stepTimes.size(), 30u);

    // Timers never fire early (though a late one may shorten the next gap): each step is
    // measured from the press. The twelfth step and later come at the fast interval.
    EXPECT_GE (stepTimes[0], 440.0 - 5.0);
    EXPECT_GE (stepTimes[1], 440.0 + 140.0 - 5.0);
    EXPECT_GE (stepTimes[10], 440.0 + 10 * 140.0 - 5.0);
    EXPECT_EQ (f.control.getMinusButton().getTimerInterval (ColouredDrawableButton::repeatTimer), ColouredDrawableButton::fastRepeatMs);
    EXPECT_FALSE (f.control.getMinusButton().isEnabled());

    // At the minimum the disabled glyph delivers nothing more, held or released.
    testsupport::runMessageLoopFor (200ms);
    f.release();
    EXPECT_EQ (v.get(), 0);
    EXPECT_EQ (stepTimes.size(), 30u);
    EXPECT_FALSE (f.control.getMinusButton().isTimerRunning (ColouredDrawableButton::repeatTimer));

    // Released early, the press completes with one more step.
    v.set (10);
    stepTimes.clear();
    f.press (50);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return v.get() == 11; }, 30s));
    f.release();
    EXPECT_EQ (v.get(), 12);
    EXPECT_FALSE (f.control.getPlusButton().isTimerRunning (ColouredDrawableButton::holdDelayTimer));
    EXPECT_FALSE (f.control.getPlusButton().isTimerRunning (ColouredDrawableButton::repeatTimer));
}

TEST (WirelessVolumeButton, ADisabledControlShowsOnlyItsFrame)
{
    VolumeOnParent f;
    f.control.value.set (12);
    f.parent.setEnabled (false);

    for (juce::Component* c : { (juce::Component*) &f.control.getValueLabel(), (juce::Component*) &f.control.getTitleLabel(),
                                (juce::Component*) &f.control.getMinusButton(), (juce::Component*) &f.control.getPlusButton() })
        EXPECT_FALSE (c->isVisible());

    const auto image = f.control.createComponentSnapshot (f.control.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (image.getPixelAt (28, 20), getColour (14));
    EXPECT_EQ (image.getPixelAt (28, 0), getColour (22));
    EXPECT_EQ (image.getPixelAt (7, 48), getColour (14));
    testsupport::renderToPng (f.control, "volume-button-disabled.png", 4.0f);

    f.parent.setEnabled (true);
    EXPECT_TRUE (f.control.getValueLabel().isVisible());
    EXPECT_TRUE (f.control.getMinusButton().isVisible());
}
