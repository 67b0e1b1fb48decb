#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/EffectKnobLookAndFeels.h"
#include "ui/toolkit/lookandfeel/FaderLookAndFeels.h"
#include "ui/toolkit/lookandfeel/VLT2LookAndFeel.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace std::chrono_literals;

namespace
{
    constexpr float start135 = -2.3561945f, end135 = 2.3561945f;

    juce::Image blank (int w, int h) { return juce::Image (juce::Image::ARGB, w, h, true); }

    bool isTransparent (const juce::Image& image, juce::Rectangle<int> area)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return false;

        return true;
    }

    bool nearColour (juce::Colour a, juce::Colour b, int tolerance = 6)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
    }

    /** The pixel at a distance from the centre along a knob angle (0 up, clockwise). */
    juce::Colour alongAngle (const juce::Image& image, juce::Point<float> centre, float angle, float distance)
    {
        return image.getPixelAt (juce::roundToInt (centre.x + distance * std::sin (angle)),
                                 juce::roundToInt (centre.y - distance * std::cos (angle)));
    }

    juce::Image drawKnob (juce::LookAndFeel& laf, int w, int h, float pos, float start = start135, float end = end135)
    {
        juce::Slider slider;
        auto image = blank (w, h);
        juce::Graphics g (image);
        laf.getSliderLayout (slider);   // a look-and-feel call before drawing, as a slider makes
        dynamic_cast<juce::Slider::LookAndFeelMethods&> (laf).drawRotarySlider (g, 0, 0, w, h, pos, start, end, slider);
        return image;
    }

    juce::Image drawLinear (juce::LookAndFeel& laf, juce::Slider& slider, int w, int h, float pos,
                            float minPos = 0.0f, float maxPos = 0.0f, int x = 0, int y = 0, int imageW = 0)
    {
        auto image = blank (imageW > 0 ? imageW : x + w, y + h);
        juce::Graphics g (image);
        dynamic_cast<juce::Slider::LookAndFeelMethods&> (laf)
            .drawLinearSlider (g, x, y, w, h, pos, minPos, maxPos, slider.getSliderStyle(), slider);
        return image;
    }
}

//==============================================================================
TEST (EffectKnobs, ReverbPointerRunsFromTheEdgeAtTheStartAndEndAngles)
{
    ReverbLookAndFeel large (2), medium (1);
    const juce::Point<float> centre (65.0f, 65.0f);
    const auto white = getColour (1);

    const auto atStart = drawKnob (large, 130, 130, 0.0f);
    EXPECT_TRUE (nearColour (alongAngle (atStart, centre, start135, 65.0f - 10.0f), white));
    EXPECT_FALSE (nearColour (alongAngle (atStart, centre, end135, 65.0f - 10.0f), white));

    const auto atEnd = drawKnob (large, 130, 130, 1.0f);
    EXPECT_TRUE (nearColour (alongAngle (atEnd, centre, end135, 65.0f - 10.0f), white));

    // Sizes 1 and 2 share the artwork but not the pointer: 17.56 against 23.79 pixels long.
    const auto mediumAtStart = drawKnob (medium, 130, 130, 0.0f);
    EXPECT_TRUE (nearColour (alongAngle (atStart, centre, start135, 65.0f - 21.0f), white));
    EXPECT_FALSE (nearColour (alongAngle (mediumAtStart, centre, start135, 65.0f - 21.0f), white));
    EXPECT_TRUE (nearColour (alongAngle (mediumAtStart, centre, start135, 65.0f - 14.0f), white));
}

TEST (EffectKnobs, NonSquareBoundsUseTheSmallerSideCentred)
{
    ReverbLookAndFeel reverb (2);
    const auto image = drawKnob (reverb, 200, 100, 0.5f);   // pointing straight up

    EXPECT_TRUE (isTransparent (image, { 0, 0, 49, 100 }));
    EXPECT_TRUE (isTransparent (image, { 151, 0, 49, 100 }));
    EXPECT_TRUE (nearColour (image.getPixelAt (100, 8), getColour (1)));
}

TEST (EffectKnobs, MasterRingAndValuePieAreEmptyAtZeroAndGrowClockwise)
{
    MasterProcessorLookAndFeel master;
    const juce::Colour lime (0xffbdff00);
    const juce::Point<float> centre (50.0f, 50.0f);

    // The ring lies between 84 % and 100 % of the radius.
    const auto ringAt = [&] (const juce::Image& image, float angle) { return alongAngle (image, centre, angle, 46.0f); };

    const auto empty = drawKnob (master, 100, 100, 0.0f);
    for (float a = start135 + 0.2f; a < end135; a += 0.2f)
        EXPECT_FALSE (nearColour (ringAt (empty, a), lime, 30)) << a;

    const auto half = drawKnob (master, 100, 100, 0.5f);
    EXPECT_TRUE (nearColour (ringAt (half, -1.0f), lime, 30));
    EXPECT_FALSE (nearColour (ringAt (half, 1.0f), lime, 30));

    ASLookAndFeel as;
    const auto white = getColour (1);
    const auto rimAt = [&] (const juce::Image& image, float angle) { return alongAngle (image, centre, angle, 0.75f * 50.0f * 0.95f); };

    const auto pieEmpty = drawKnob (as, 100, 100, 0.0f);
    for (float a = start135 + 0.2f; a < end135; a += 0.2f)
        EXPECT_FALSE (nearColour (rimAt (pieEmpty, a), white, 40)) << a;

    const auto full = drawKnob (as, 100, 100, 1.0f);
    for (float a = start135 + 0.2f; a < end135 - 0.1f; a += 0.2f)
        EXPECT_TRUE (nearColour (rimAt (full, a), white, 40)) << a;

    as.setShowValueArc (false);
    const auto noArc = drawKnob (as, 100, 100, 1.0f);
    EXPECT_FALSE (nearColour (rimAt (noArc, 0.0f), white, 40));
}

TEST (EffectKnobs, SmallRobotPointerSnapsToThreePositions)
{
    struct Case
    {
        float angle, shown;
    };
    const Case cases[] = {
        { -2.5f, -2.5f },
        { -1.2501f, -2.5f },
        { -1.25f, 0.0f },
        { 0.7f, 0.0f },
        { 1.2499f, 0.0f },
        { 1.25f, 2.5f },
        { 2.5f, 2.5f },
        { 3.0f, 3.0f },
        { -3.0f, -3.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (RobotLookAndFeel::snapSmallKnobAngle (c.angle, -2.5f, 2.5f), c.shown) << c.angle;

    // The small knob's red pointer stays at the top for a value a little off the middle;
    // the large one follows the value.
    RobotLookAndFeel small (false), large (true);
    const juce::Point<float> centre (70.0f, 70.0f);
    const auto red = getColour (223);

    const auto smallImage = drawKnob (small, 140, 140, 0.6f, -2.5f, 2.5f);
    EXPECT_TRUE (nearColour (alongAngle (smallImage, centre, 0.0f, 34.0f - 10.0f), red, 10));

    const auto largeImage = drawKnob (large, 140, 140, 0.6f, -2.5f, 2.5f);
    EXPECT_FALSE (nearColour (alongAngle (largeImage, centre, 0.0f, 68.5f - 20.0f), red, 10));
    EXPECT_TRUE (nearColour (alongAngle (largeImage, centre, 0.5f, 68.5f - 20.0f), red, 10));
}

TEST (EffectKnobs, EchoTicksIgnoreTheSlidersTravel)
{
    EchoLookAndFeel echo;
    const auto tickColour = getColour (248);

    const auto ticks = [&] (float start, float end) {
        const auto image = drawKnob (echo, 150, 150, 0.5f, start, end);
        std::vector<juce::Point<int>> lit;

        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 150; ++x)
                if (nearColour (image.getPixelAt (x, y), tickColour, 12))
                    lit.push_back ({ x, y });

        return lit;
    };

    const auto wide = ticks (start135, end135);
    const auto narrow = ticks (-1.0f, 1.0f);
    EXPECT_GT (wide.size(), 19u * 10u);
    EXPECT_EQ (wide, narrow);

    // The outermost ticks sit at -135 and +135 degrees.
    const auto image = drawKnob (echo, 150, 150, 0.5f);
    EXPECT_TRUE (nearColour (alongAngle (image, { 75.0f, 75.0f }, start135, 75.0f - 8.0f), tickColour, 12));
    EXPECT_TRUE (nearColour (alongAngle (image, { 75.0f, 75.0f }, end135, 75.0f - 8.0f), tickColour, 12));
}

TEST (EffectKnobs, AsButtonTextIs22PointRegular)
{
    ASLookAndFeel as;
    juce::TextButton button ("Depth");
    const auto font = as.getTextButtonFont (button, 80);
    const auto expected = getFontWithPointHeight (22.0f, false);

    EXPECT_FLOAT_EQ (font.getHeight(), expected.getHeight());
    EXPECT_EQ (font.getTypefaceName(), expected.getTypefaceName());
}

//==============================================================================
TEST (ColourSlider, SelectedIndexChoosesTheColourList)
{
    ColorsSliderLookAndFeel laf;
    EXPECT_EQ (laf.getColourCount(), 12);
    EXPECT_EQ (laf.getSelectedIndex(), -1);

    for (const int index : { -1, 7, 100 })
    {
        laf.setSelectedIndex (index);
        ASSERT_EQ (laf.getColourCount(), 12) << index;
        ASSERT_EQ (laf.getColours().size(), 12u);
        EXPECT_EQ (laf.getColours().front(), juce::Colour (0xffdd1919)) << index;
        EXPECT_EQ (laf.getColours().back(), juce::Colour (0xffff00e5)) << index;
    }

    const juce::uint32 leading[] = { 0xffd43580, 0xff59dd20, 0xff00c0e0, 0xfffdba0e, 0xffd43580, 0xff59dd20, 0xff00c0e0 };

    for (int index = 0; index <= 6; ++index)
    {
        laf.setSelectedIndex (index);
        ASSERT_EQ (laf.getColourCount(), 13);
        ASSERT_EQ (laf.getColours().size(), 13u);
        EXPECT_EQ (laf.getColours().front(), juce::Colour (leading[index])) << index;
        EXPECT_EQ (laf.getColours()[1], juce::Colour (0xffdd1919));
        EXPECT_EQ (laf.getColourRange(), juce::Range<double> (0.0, 13.0));
    }

    // The fixed table starts as the theme's default accent and channel tables.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (juce::Colour (ColorsSliderLookAndFeel::sliderColourTable[(size_t) i]), getFourColourTable()[i]);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (juce::Colour (ColorsSliderLookAndFeel::sliderColourTable[(size_t) i + 4]), getChannelColourTable()[i]);

    laf.useAllThemeColours();
    EXPECT_EQ (laf.getColourCount(), 16);
    EXPECT_EQ (laf.getColours()[0], getFourColourTable()[0]);
    EXPECT_EQ (laf.getColours()[4], getChannelColourTable()[0]);
}

TEST (ColourSlider, ColourAtClampsAndIndexOfFindsTheFirst)
{
    ColorsSliderLookAndFeel laf;

    laf.setSelectedIndex (1);
    EXPECT_EQ (laf.getColourAt (-3.0f), juce::Colour (0xff59dd20));
    EXPECT_EQ (laf.getColourAt (12.7f), juce::Colour (0xffff00e5));   // index 12 of 13
    EXPECT_EQ (laf.getColourAt (1.9f), juce::Colour (0xffdd1919));
    EXPECT_EQ (laf.getColourAt (std::nanf ("")), juce::Colour (0xff59dd20));

    laf.setSelectedIndex (-1);
    EXPECT_EQ (laf.getColourAt (12.7f), juce::Colour (0xffff00e5));   // index 11 of 12
    EXPECT_EQ (laf.getIndexOfColour (juce::Colour (0xff00b800)), 5);
    EXPECT_EQ (laf.getIndexOfColour (juce::Colour (0xff123456)), 0);
}

TEST (ColourSlider, ThumbStaysWithinTheRowAndTakesTheColourUnderIt)
{
    ColorsSliderLookAndFeel laf;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    const auto first = laf.getColours().front(), last = laf.getColours().back();

    // x = 40: the left limit is 17 in the slider's own coordinates, whatever x is.
    const auto left = drawLinear (laf, slider, 240, 30, 5.0f, 0, 0, 40, 0, 300);
    EXPECT_EQ (left.getPixelAt (17, 15 - 7), first);
    EXPECT_EQ (left.getPixelAt (17 - 9, 15 - 7).getAlpha(), 0);

    const auto right = drawLinear (laf, slider, 240, 30, 1000.0f, 0, 0, 40, 0, 300);
    EXPECT_EQ (right.getPixelAt (40 + 240 - 7, 15 - 7), last);
    EXPECT_EQ (right.getPixelAt (40 + 240 - 7 + 9, 15 - 7).getAlpha(), 0);

    slider.setSliderStyle (juce::Slider::LinearVertical);
    const auto vertical = drawLinear (laf, slider, 30, 200, 150.0f);
    EXPECT_EQ (vertical.getPixelAt (15, 150 - 7), last);

    for (const auto style : { juce::Slider::LinearBar, juce::Slider::LinearBarVertical })
    {
        slider.setSliderStyle (style);
        const auto none = drawLinear (laf, slider, 240, 30, 100.0f);
        EXPECT_TRUE (isTransparent (none, none.getBounds()));
    }
}

TEST (MixStripFader, SpanRunsBetweenMarkerAndThumbOnlyWhenFilled)
{
    Property<float> marker { 0.5f };
    Property<bool> fill { true };
    MixStripLookAndFeel laf (marker, fill);
    juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    slider.setColour (juce::Slider::thumbColourId, juce::Colours::white);

    EXPECT_EQ (laf.getSliderThumbRadius (slider), 6);

    const juce::Colour blue (0xff00a3ff), grey (0xff949494);

    const auto below = drawLinear (laf, slider, 40, 200, 160.0f);   // marker at y = 100
    EXPECT_EQ (below.getPixelAt (20 - 6, 130), blue);
    EXPECT_NE (below.getPixelAt (20 - 6, 60), blue);
    EXPECT_EQ (below.getPixelAt (20 + 11, 160), juce::Colours::white);

    const auto above = drawLinear (laf, slider, 40, 200, 40.0f);
    EXPECT_EQ (above.getPixelAt (20 - 6, 70), blue);
    EXPECT_NE (above.getPixelAt (20 - 6, 130), blue);

    fill = false;
    const auto unfilled = drawLinear (laf, slider, 40, 200, 160.0f);
    EXPECT_NE (unfilled.getPixelAt (20 - 6, 130), blue);
    EXPECT_TRUE (nearColour (unfilled.getPixelAt (20, 100), grey, 40));
}

TEST (BrightnessSlider, DrawsNothingInVerticalOrThreeValueStyles)
{
    BrightnessConfigLookAndFeel laf;
    juce::Slider slider;

    for (const auto style : { juce::Slider::LinearVertical, juce::Slider::LinearBar, juce::Slider::LinearBarVertical,
                              juce::Slider::TwoValueVertical, juce::Slider::ThreeValueHorizontal, juce::Slider::ThreeValueVertical })
    {
        slider.setSliderStyle (style);
        const auto image = drawLinear (laf, slider, 200, 40, 100.0f, 50.0f, 150.0f);
        EXPECT_TRUE (isTransparent (image, image.getBounds())) << (int) style;
    }

    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    const auto image = drawLinear (laf, slider, 200, 40, 100.0f);
    EXPECT_EQ (image.getPixelAt (50, 20), getColour (1));              // value track
    EXPECT_EQ (image.getPixelAt (150, 20), getColour (166));           // background track
    EXPECT_EQ (image.getPixelAt (100 - 10, 20 - 1).getAlpha(), 255);   // thumb
}

//==============================================================================
TEST (ConsoleLook, PopupItemHighlightIgnoresActivityButDimsDisabledText)
{
    VLT2LookAndFeel laf;
    const juce::Rectangle<int> area (0, 0, 240, 28);

    const auto item = [&] (bool active, bool highlighted, bool ticked = false, const juce::Drawable* icon = nullptr) {
        auto image = blank (240, 28);
        juce::Graphics g (image);
        laf.drawPopupMenuItem (g, area, false, active, highlighted, ticked, false, "Show settings", "", icon, nullptr);
        return image;
    };

    const auto activeHighlighted = item (true, true);
    const auto disabledHighlighted = item (false, true);

    // The gradient's ends: colour 162 darker at the top, 161 darker at the bottom.
    EXPECT_TRUE (nearColour (disabledHighlighted.getPixelAt (5, 0), getColour (162).darker (0.4f), 3));
    EXPECT_TRUE (nearColour (disabledHighlighted.getPixelAt (5, 27), getColour (161).darker (0.4f), 3));
    EXPECT_EQ (disabledHighlighted.getPixelAt (5, 14), activeHighlighted.getPixelAt (5, 14));

    const auto brightestText = [] (const juce::Image& image) {
        float best = 0.0f;
        for (int y = 0; y < 28; ++y)
            for (int x = 35; x < 240; ++x)
                best = juce::jmax (best, image.getPixelAt (x, y).getBrightness());
        return best;
    };

    EXPECT_GT (brightestText (activeHighlighted), 0.8f);
    EXPECT_LT (brightestText (disabledHighlighted), 0.6f);

    // A ticked item with an icon leaves its left strip (5/4 of the height) empty.
    juce::DrawableRectangle icon;
    icon.setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, 20.0f, 20.0f)));
    icon.setFill (juce::Colours::red);
    const auto ticked = item (true, false, true, &icon);
    EXPECT_TRUE (isTransparent (ticked, { 0, 0, 35, 28 }));
    EXPECT_FALSE (isTransparent (ticked, { 35, 0, 205, 28 }));
}

TEST (ConsoleLook, SeparatorLeavesItsTopRowEmpty)
{
    VLT2LookAndFeel laf;

    for (const int height : { 0, 1, 3 })
    {
        auto image = blank (100, 4);
        {
            juce::Graphics g (image);
            laf.drawPopupMenuItem (g, { 0, 0, 100, height }, true, true, false, false, false, "", "", nullptr, nullptr);
        }

        EXPECT_TRUE (isTransparent (image, { 0, 0, 100, 1 })) << height;

        if (height == 3)
            EXPECT_EQ (image.getPixelAt (50, 2), getColour (163));
        else
            EXPECT_TRUE (isTransparent (image, image.getBounds())) << height;
    }
}

TEST (ConsoleLook, ComboLabelIsInsetAndArrowPointsUpWhileTheListShows)
{
    VLT2LookAndFeel laf;

    juce::Component window;
    window.setSize (300, 100);
    juce::ComboBox box;
    box.setLookAndFeel (&laf);
    box.addItemList ({ "One", "Two" }, 1);
    box.setBounds (10, 10, 200, 36);
    window.addAndMakeVisible (box);

    juce::Label label;
    laf.positionComboBoxText (box, label);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (17, 1, 170, 34));

    // Draws the box and tells whether its arrow points up: an upward triangle has more of
    // its grey in its lower half.
    const auto arrowPointsUp = [&] {
        auto image = blank (200, 36);
        juce::Graphics g (image);
        laf.drawComboBox (g, 200, 36, false, 0, 0, 0, 0, box);

        auto* arrow = laf.getComboArrowImage();
        if (arrow == nullptr)
            return std::optional<bool>();

        auto art = blank (40, 40);
        juce::Graphics ag (art);
        arrow->drawWithin (ag, { 0.0f, 0.0f, 40.0f, 40.0f }, juce::RectanglePlacement::centred, 1.0f);

        int upper = 0, lower = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                (y < 20 ? upper : lower) += art.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;

        EXPECT_TRUE (nearColour (art.getPixelAt (20, 20), juce::Colour (0xff747474), 8));
        return std::optional<bool> (lower > upper);
    };

    EXPECT_EQ (arrowPointsUp(), std::optional<bool> (false)) << "closed: pointing down";

    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display for the popup list";

    window.addToDesktop (0);
    window.setVisible (true);
    box.showPopup();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return box.isPopupActive(); }, 30s));
    EXPECT_EQ (arrowPointsUp(), std::optional<bool> (true)) << "open: pointing up";

    box.hidePopup();
    testsupport::runMessageLoopUntil ([&] { return ! box.isPopupActive(); }, 5s);
    EXPECT_EQ (arrowPointsUp(), std::optional<bool> (false));
    box.setLookAndFeel (nullptr);
}

TEST (ConsoleLook, BarSliderAtItsStartFillsNothingAndResizableFrameIsBlank)
{
    VLT2LookAndFeel laf;
    juce::Slider slider (juce::Slider::LinearBar, juce::Slider::NoTextBox);
    slider.setColour (juce::Slider::trackColourId, juce::Colours::blue);

    const auto empty = drawLinear (laf, slider, 200, 20, 10.0f, 0, 0, 10, 0, 220);
    EXPECT_TRUE (isTransparent (empty, empty.getBounds()));

    const auto half = drawLinear (laf, slider, 200, 20, 110.0f, 0, 0, 10, 0, 220);
    EXPECT_EQ (half.getPixelAt (60, 10), juce::Colours::blue);
    EXPECT_TRUE (isTransparent (half, { 111, 0, 109, 20 }));

    auto frame = blank (50, 50);
    {
        juce::Graphics g (frame);
        laf.drawResizableFrame (g, 50, 50, juce::BorderSize<int> (4));
    }
    EXPECT_TRUE (isTransparent (frame, frame.getBounds()));
}
