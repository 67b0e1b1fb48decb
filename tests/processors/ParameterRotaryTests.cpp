#include "processors/AphexDSPPanel.h"
#include "processors/RotaryKinds.h"
#include "support/CaseNames.h"
#include "support/DecimalCommaLocale.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/PropertyEmissions.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace std::chrono_literals;

namespace
{
    struct KindCase
    {
        const char* what;
        std::function<std::unique_ptr<ParameterRotary>()> make;
        /** Set the value (when not NaN) or else move the dial to the position. */
        float value, position;
        float expectedValue, expectedPosition;
        const char* expectedText;
    };

    constexpr float none = std::numeric_limits<float>::quiet_NaN();

    template <typename Kind, typename... Args>
    std::function<std::unique_ptr<ParameterRotary>()> kind (Args... args)
    {
        return [=] { return std::make_unique<Kind> (args...); };
    }

    std::unique_ptr<ParameterRotary> plain (float lo, float hi, const char* suffix)
    {
        return std::make_unique<ParameterRotary> ("KNOB", lo, hi, suffix, ParameterRotary::labelsRight);
    }

    // clang-format off
    const KindCase kindCases[] = {
        { "plain -60..0 at -20",          [] { return plain (-60.0f, 0.0f, "dB"); }, -20.0f, none, -20.0f, 0.67f, "-20.0dB" },
        { "plain keeps -20.26 exactly",   [] { return plain (-60.0f, 0.0f, "dB"); }, -20.26f, none, -20.26f, 0.66f, "-20.3dB" },
        { "plain drags in 0.6 steps",     [] { return plain (-60.0f, 0.0f, "dB"); }, none, 0.01f, -59.4f, 0.01f, "-59.4dB" },
        { "attack position 0.5",          kind<AttackRotary> ("A", 0.1f, 10.0f, "ms"), none, 0.5f, 1.0f, 0.5f, "1.00ms" },
        { "attack value 10",              kind<AttackRotary> ("A", 0.1f, 10.0f, "ms"), 10.0f, none, 10.0f, 1.0f, "10.00ms" },
        { "ratio position 0.5",           kind<RatioRotary> ("R", 1.5f, 4.5f, ":1"), none, 0.5f, 2.25f, 0.5f, "2.2:1" },
        { "ratio value 3",                kind<RatioRotary> ("R", 1.5f, 4.5f, ":1"), 3.0f, none, 3.0f, 0.71f, "3.0:1" },
        { "frequency 100 one decimal",    kind<FrequencyRotary> ("F", 20.0f, 200.0f, "Hz"), 100.0f, none, 100.0f, 0.67f, "100.0Hz" },
        { "frequency narrow two decimals",kind<FrequencyRotary> ("F", 1.0f, 9.0f, "Hz"), 5.0f, none, 5.0f, 0.71f, "5.00Hz" },
        { "slope 6 at detent 0",          kind<SlopeRotary> ("S", 6.0f, 24.0f, "dB/Oct"), 6.0f, none, 6.0f, 0.0f, "6dB/Oct" },
        { "slope detent 1/3",             kind<SlopeRotary> ("S", 6.0f, 24.0f, "dB/Oct"), none, 0.333333f, 12.0f, 0.333333f, "12dB/Oct" },
        { "slope detent 2/3",             kind<SlopeRotary> ("S", 6.0f, 24.0f, "dB/Oct"), none, 0.666666f, 18.0f, 0.666666f, "18dB/Oct" },
        { "slope detent 0.999999",        kind<SlopeRotary> ("S", 6.0f, 24.0f, "dB/Oct"), none, 0.999999f, 24.0f, 0.999999f, "24dB/Oct" },
        { "gate range 100 reads 0",       kind<GateRangeRotary> ("G", 0.0f, 100.0f, "dB", false), 100.0f, none, 100.0f, 1.0f, "0.0dB" },
        { "gate range 0 reads -100",      kind<GateRangeRotary> ("G", 0.0f, 100.0f, "dB", false), 0.0f, none, 0.0f, 0.0f, "-100.0dB" },
        { "gate range position 0.25",     kind<GateRangeRotary> ("G", 0.0f, 100.0f, "dB", false), none, 0.25f, 50.0f, 0.25f, "-50.0dB" },
        { "gate range 91 reads -9",       kind<GateRangeRotary> ("G", 0.0f, 100.0f, "dB", false), 91.0f, none, 91.0f, 0.83f, "-9.0dB" },
        { "inverted range 0 reads 0",     kind<GateRangeRotary> ("G", 0.0f, 100.0f, "dB", true), 0.0f, none, 0.0f, 1.0f, "0.0dB" },
        { "inverted range position 0",    kind<GateRangeRotary> ("G", 0.0f, 100.0f, "dB", true), none, 0.0f, 100.0f, 0.0f, "-100.0dB" },
        { "inverted range 9 reads -9",    kind<GateRangeRotary> ("G", 0.0f, 100.0f, "dB", true), 9.0f, none, 9.0f, 0.7f, "-9.0dB" },
        { "hysteresis 0.2",               kind<HysteresisRotary> ("H", 0.0f, 1.0f, ""), 0.2f, none, 0.2f, 0.2f, "20%" },
        { "hysteresis 0.999",             kind<HysteresisRotary> ("H", 0.0f, 1.0f, ""), 0.999f, none, 0.999f, 1.0f, "99%" },
        { "pan 50",                       kind<PanRotary> ("PAN"), 50.0f, none, 50.0f, 0.5f, "C" },
        { "pan 49.5",                     kind<PanRotary> ("PAN"), 49.5f, none, 49.5f, 0.5f, "C" },
        { "pan 50.4",                     kind<PanRotary> ("PAN"), 50.4f, none, 50.4f, 0.5f, "C" },
        { "pan 0",                        kind<PanRotary> ("PAN"), 0.0f, none, 0.0f, 0.0f, "L: 100%" },
        { "pan 75",                       kind<PanRotary> ("PAN"), 75.0f, none, 75.0f, 0.75f, "R: 50%" },
        { "pan 51",                       kind<PanRotary> ("PAN"), 51.0f, none, 51.0f, 0.51f, "R: 2%" },
        { "pan 49",                       kind<PanRotary> ("PAN"), 49.0f, none, 49.0f, 0.49f, "L: 2%" },
        // Bad input: the dial clamps, the text shows the value as it is.
        { "above the range",              [] { return plain (-60.0f, 0.0f, "dB"); }, 12.0f, none, 12.0f, 1.0f, "12.0dB" },
        { "below the range",              kind<AttackRotary> ("A", 0.1f, 10.0f, "ms"), 0.01f, none, 0.01f, 0.0f, "0.01ms" },
        { "attack at zero",               kind<AttackRotary> ("A", 0.1f, 10.0f, "ms"), 0.0f, none, 0.0f, 0.0f, "0.00ms" },
        // An empty range, or an attack range from 0, has no travel: position 0, the minimum.
        { "empty range value",            [] { return plain (5.0f, 5.0f, "dB"); }, 7.0f, none, 7.0f, 0.0f, "7.0dB" },
        { "empty range drag",             [] { return plain (5.0f, 5.0f, "dB"); }, none, 0.5f, 5.0f, 0.0f, "5.0dB" },
        { "attack from 0 value",          kind<AttackRotary> ("A", 0.0f, 10.0f, "ms"), 3.0f, none, 3.0f, 0.0f, "3.00ms" },
        { "attack from 0 drag",           kind<AttackRotary> ("A", 0.0f, 10.0f, "ms"), none, 0.7f, 0.0f, 0.0f, "0.00ms" },
    };
    // clang-format on

    class RotaryKindTable : public ::testing::TestWithParam<KindCase>
    {};
}

TEST_P (RotaryKindTable, MapsAndReadsItsValue)
{
    const auto& c = GetParam();
    auto knob = c.make();
    testsupport::PropertyEmissions<float> emitted (knob->value);

    if (! std::isnan (c.value))
    {
        knob->value.set (c.value);
        EXPECT_EQ (emitted.count(), c.value == 0.0f ? 0 : 1) << "an owner's set is stored once, without the dial answering";
    }
    else
    {
        knob->setValue (c.position, juce::sendNotificationSync);
    }

    EXPECT_NEAR (knob->value.get(), c.expectedValue, 1.0e-4f);
    EXPECT_NEAR (knob->getValue(), c.expectedPosition, 1.0e-6);
    EXPECT_EQ (knob->valueLabel.getText(), juce::String (c.expectedText));
}

INSTANTIATE_TEST_SUITE_P (Kinds, RotaryKindTable, ::testing::ValuesIn (kindCases),
                          testsupport::namedCases<KindCase> ([] (const KindCase& c) { return juce::String (c.what); }));

//==============================================================================
TEST (ParameterRotary, StartsAtItsValueZeroAndReportsOnlyUserMoves)
{
    ParameterRotary knob ("THRESHOLD", -60.0f, 0.0f, "dB", ParameterRotary::labelsRight);
    EXPECT_EQ (knob.valueLabel.getText(), "0.0dB");
    EXPECT_DOUBLE_EQ (knob.getValue(), 1.0);
    EXPECT_DOUBLE_EQ (knob.getInterval(), 0.01);
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);

    int sliderReports = 0;
    knob.onValueChange = [&] { ++sliderReports; };
    knob.value.set (-20.0f);
    EXPECT_EQ (sliderReports, 0);

    // A NaN cannot be placed: the dial goes to the bottom and the text says so.
    knob.value.set (std::numeric_limits<float>::quiet_NaN());
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.0);
    EXPECT_EQ (knob.valueLabel.getText(), "nan"
                                          "dB");

    // A drag stores a different value once; the same position again stores nothing.
    testsupport::PropertyEmissions<float> emitted (knob.value);
    knob.setValue (0.5, juce::sendNotificationSync);
    knob.setValue (0.5, juce::sendNotificationSync);
    ASSERT_EQ (emitted.count(), 1);
    EXPECT_FLOAT_EQ (emitted.values[0], -30.0f);
}

TEST (ParameterRotary, ValueTextsUseADecimalPointInEveryLocale)
{
    testsupport::DecimalCommaLocale comma;

    if (! comma.isActive())
        GTEST_SKIP() << "no comma locale could be made";

    AttackRotary attack ("ATTACK", 0.1f, 10.0f, "ms");
    attack.value.set (0.7f);
    EXPECT_EQ (attack.valueLabel.getText(), "0.70ms");

    FrequencyRotary frequency ("F", 20.0f, 200.0f, "Hz");
    frequency.value.set (70.0f);
    EXPECT_EQ (frequency.valueLabel.getText(), "70.0Hz");
}

TEST (ParameterRotary, LaysOutItsLabelsForEachKind)
{
    ParameterRotary right ("N", 0.0f, 1.0f, {}, ParameterRotary::labelsRight);
    right.setSize (100, 60);
    EXPECT_EQ (right.nameLabel.getBounds(), juce::Rectangle<int> (65, 2, 35, 25));
    EXPECT_EQ (right.valueLabel.getBounds(), juce::Rectangle<int> (65, 27, 35, 15));
    EXPECT_EQ (right.getKnobArea(), juce::Rectangle<float> (0, 0, 60, 60));

    PanRotary below ("PAN");
    below.setSize (76, 100);
    EXPECT_EQ (below.nameLabel.getBounds(), juce::Rectangle<int> (0, 78, 76, 22));
    EXPECT_EQ (below.valueLabel.getBounds(), juce::Rectangle<int> (0, 100, 76, 0));
    EXPECT_EQ (below.nameLabel.getJustificationType(), juce::Justification::centred);

    ParameterRotary bare ("N", 0.0f, 1.0f, {}, ParameterRotary::noLabels);
    bare.setSize (80, 50);
    EXPECT_FALSE (bare.nameLabel.isVisible());
    EXPECT_FALSE (bare.valueLabel.isVisible());
    EXPECT_EQ (bare.getKnobArea(), juce::Rectangle<float> (0, 0, 80, 50));
}

TEST (ParameterRotary, DisabledKnobsDrawAtHalfAlphaAndStillHideThePointer)
{
    ParameterRotary knob ("N", 0.0f, 1.0f, {}, ParameterRotary::labelsRight);
    knob.setSize (100, 60);
    knob.setEnabled (false);
    EXPECT_NEAR (knob.getAlpha(), 0.5f, 0.01f);

    const auto now = juce::Time::getCurrentTime();
    knob.mouseDown (testsupport::mouseEventAt (knob, knob, { 30, 30 }, now, now));
    EXPECT_EQ (knob.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NoCursor));
    EXPECT_EQ (knob.getSavedMousePosition(), juce::Point<int> (30, 30));
    knob.mouseUp (testsupport::mouseEventAt (knob, knob, { 30, 30 }, now, now));
    EXPECT_EQ (knob.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    knob.setEnabled (true);
    EXPECT_FLOAT_EQ (knob.getAlpha(), 1.0f);
}

//==============================================================================
namespace
{
    /** A press on the knob, then moves by the offsets, each as a drag. */
    void pressAndDrag (juce::Component& c, std::initializer_list<juce::Point<int>> offsets)
    {
        const juce::Point<int> at (30, 30);
        c.mouseDown (testsupport::dragEventAt (c, at, at));

        for (auto o : offsets)
            c.mouseDrag (testsupport::dragEventAt (c, at, at + o));
    }

    void release (juce::Component& c)
    {
        c.mouseUp (testsupport::dragEventAt (c, { 30, 30 }, { 30, 30 }));
    }
}

TEST (ParameterRotaryWithHold, AStillPressFiresOnceAndADragOverFivePixelsCancels)
{
    struct Case
    {
        const char* what;
        std::initializer_list<juce::Point<int>> drags;
        bool armed;
    };

    for (const auto& c : { Case { "still", {}, true }, Case { "5 px", { { 3, 4 } }, true }, Case { "6 px", { { 6, 0 } }, false },
                           Case { "out and back", { { 0, 6 }, { 0, 0 } }, false } })
    {
        ParameterRotaryWithHold knob ("LOW GAIN", -12.0f, 12.0f, "dB");
        knob.setSize (200, 58);
        knob.setVisible (true);
        int fired = 0;
        sigslot::scoped_connection watch = knob.longPress.connect ([&] { ++fired; });

        pressAndDrag (knob, c.drags);
        EXPECT_EQ (knob.isTimerRunning(), c.armed) << c.what;
        EXPECT_EQ (knob.getTimerInterval(), c.armed ? 500 : 0) << c.what;

        if (knob.isTimerRunning())
            knob.timerCallback();

        EXPECT_EQ (fired, c.armed ? 1 : 0) << c.what;
        EXPECT_FALSE (knob.isTimerRunning()) << c.what << ": fires once";
        release (knob);
    }

    ParameterRotaryWithHold disabled ("Q", 0.1f, 10.0f, {});
    disabled.setEnabled (false);
    pressAndDrag (disabled, {});
    EXPECT_FALSE (disabled.isTimerRunning());
    EXPECT_EQ (disabled.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
}

TEST (ToggleWithHold, ShortAndLongPressesAreToldApartAndNeverFlipTheState)
{
    ToggleWithHold button (nullptr, 0);
    button.setSize (40, 40);
    button.setVisible (true);
    int clicks = 0, shorts = 0, longs = 0;
    button.onClick = [&] { ++clicks; };
    sigslot::scoped_connection s = button.shortPress.connect ([&] { ++shorts; });
    sigslot::scoped_connection l = button.longPress.connect ([&] { ++longs; });

    const auto t = juce::Time::getCurrentTime();
    const auto at = [&] (juce::Point<int> p, int afterMs) {
        return testsupport::mouseEventAt (button, button, p, t, t + juce::RelativeTime::milliseconds (afterMs));
    };

    // A short click: the click notification, then shortPress.
    button.mouseDown (at ({ 20, 20 }, 0));
    EXPECT_EQ (button.getTimerInterval(), 500);
    button.mouseUp (at ({ 20, 20 }, 200));
    EXPECT_EQ ((std::array { clicks, shorts, longs }), (std::array { 1, 1, 0 }));
    EXPECT_FALSE (button.getToggleState());

    // Held: longPress at the timer, the click on release, no shortPress.
    button.mouseDown (at ({ 20, 20 }, 1000));
    button.timerCallback();
    EXPECT_EQ (longs, 1);
    button.mouseUp (at ({ 20, 20 }, 1700));
    EXPECT_EQ ((std::array { clicks, shorts, longs }), (std::array { 2, 1, 1 }));

    // Released outside: shortPress, no click.
    button.mouseDown (at ({ 20, 20 }, 2000));
    static_cast<juce::Component&> (button).mouseDrag (at ({ 90, 90 }, 2050));
    button.mouseUp (at ({ 90, 90 }, 2100));
    EXPECT_EQ ((std::array { clicks, shorts, longs }), (std::array { 2, 2, 1 }));
    EXPECT_FALSE (button.getToggleState());

    button.setEnabled (false);
    button.mouseDown (at ({ 20, 20 }, 3000));
    EXPECT_FALSE (button.isTimerRunning());
    button.mouseUp (at ({ 20, 20 }, 3100));
    EXPECT_EQ ((std::array { clicks, shorts, longs }), (std::array { 2, 2, 1 }));

    EXPECT_NE (dynamic_cast<ToggleWithHold*> (ToggleWithHold::create().get()), nullptr);
}

TEST (ToggleWithHold, DrawsItsRingInTheOnColourOnlyWhileOn)
{
    ToggleWithHold button (nullptr, 0);
    button.setSize (40, 40);
    button.onColour = juce::Colour (0xffbdff00);

    const auto ringPixel = [&] { return button.createComponentSnapshot (button.getLocalBounds()).getPixelAt (20, 1); };
    EXPECT_EQ (ringPixel(), juce::Colour (0xff000000));
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (ringPixel(), juce::Colour (0xffbdff00));
}

//==============================================================================
TEST (ParameterRotary, ThumbTurnsOneAndAHalfTurnsAndTheArcClosesAtTheTop)
{
    // A thumb that is a bar from the centre upwards: at position 1 it has turned 540 degrees
    // and points down; the arc then runs all round.
    auto frame = juce::Drawable::createFromSVG (*juce::parseXML (
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><rect x="0" y="0" width="100" height="100" fill="none"/><rect x="45" y="0" width="10" height="50" fill="#ff0000"/></svg>)"));
    ASSERT_NE (frame, nullptr);

    ParameterRotary knob ("N", 0.0f, 1.0f, {}, ParameterRotary::noLabels);
    knob.setSize (100, 100);
    knob.setValueColour (juce::Colours::lime);
    knob.setKnobColour (juce::Colours::darkgrey);
    knob.setOwnedComponent (std::move (frame));

    const auto at = [&] (float v, int x, int y) {
        knob.value.set (v);
        return knob.createComponentSnapshot (knob.getLocalBounds()).getPixelAt (x, y);
    };

    EXPECT_EQ (at (0.0f, 50, 30), juce::Colours::red) << "position 0: points up";
    EXPECT_EQ (at (1.0f, 50, 70), juce::Colours::red) << "position 1: turned 540 degrees";
    EXPECT_EQ (at (1.0f, 50, 30), juce::Colours::darkgrey);
    EXPECT_EQ (at (1.0f, 50, 4), juce::Colours::lime) << "the arc closed over the top";
    EXPECT_NE (at (0.5f, 50, 4), juce::Colours::lime) << "half way the arc ends at twelve o'clock";
    EXPECT_EQ (at (0.5f, 4, 50), juce::Colours::lime);
}

TEST (AphexDSPPanelRotary, DrawsNoArcWhenTooNarrowAndItsCaptionOnlyBelowTheDial)
{
    AphexDSPPanel::Rotary narrow ("Depth", nullptr, juce::Font (12.0f), 0, {});
    EXPECT_DOUBLE_EQ (narrow.getMaximum(), 100.0);
    EXPECT_DOUBLE_EQ (narrow.getInterval(), 1.0);
    narrow.setSize (4, 20);
    narrow.setValue (100.0);
    const auto image = narrow.createComponentSnapshot (narrow.getLocalBounds());

    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_NE (image.getPixelAt (x, y).getRed(), 0xbd);

    AphexDSPPanel::Rotary square ("Punch", nullptr, juce::Font (12.0f), 2, { 1, -1 });
    square.setSize (60, 60);
    const auto s = square.createComponentSnapshot (square.getLocalBounds());
    EXPECT_EQ (s.getPixelAt (30, 59).getAlpha(), 0) << "no caption strip on a square knob";
    // The icon's square is inscribed in the circle of radius 30 - 2 - 4, shrunk by the inset
    // and moved by the offset.
    const auto b = 24.0f * std::sqrt (2.0f);
    EXPECT_EQ (square.getIconArea(), juce::Rectangle<float> ((50.0f - b) / 2.0f + 5.0f + 2.0f + 1.0f, (50.0f - b) / 2.0f + 5.0f + 2.0f - 1.0f,
                                                             b - 4.0f, b - 4.0f));
}

TEST (ParameterRotaryWithHold, RealTimeHoldFiresOnceAndThePointerComesBackOnRelease)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    juce::Component window;
    window.setBounds (100, 100, 300, 120);
    ParameterRotaryWithHold knob ("LOW GAIN", -12.0f, 12.0f, "dB");
    knob.setBounds (20, 20, 200, 58);
    window.addAndMakeVisible (knob);
    window.addToDesktop (0);
    window.setVisible (true);

    int fired = 0;
    sigslot::scoped_connection watch = knob.longPress.connect ([&] { ++fired; });

    const juce::Point<int> press (29, 29);
    knob.mouseDown (testsupport::dragEventAt (knob, press, press));
    const auto saved = knob.getSavedMousePosition();
    EXPECT_EQ (saved, knob.localPointToGlobal (press));

    // The pointer wanders off while the knob is held still.
    juce::Desktop::setMousePosition ({ 10, 10 });
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return fired > 0; }, 30s));
    testsupport::runMessageLoopFor (600ms);
    EXPECT_EQ (fired, 1);

    knob.mouseUp (testsupport::dragEventAt (knob, press, press));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return juce::Desktop::getMousePosition() == saved; }, 30s))
        << "at " << juce::Desktop::getMousePosition().toString() << ", not " << saved.toString();

    // Not held long enough: nothing.
    knob.mouseDown (testsupport::dragEventAt (knob, press, press));
    testsupport::runMessageLoopFor (200ms);
    knob.mouseUp (testsupport::dragEventAt (knob, press, press));
    testsupport::runMessageLoopFor (500ms);
    EXPECT_EQ (fired, 1);
    window.removeFromDesktop();
}
