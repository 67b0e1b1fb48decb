#include "ui/toolkit/widgets/ColouredDrawableButton.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
    juce::Image paint (ColouredDrawableButton& button, bool down = false)
    {
        juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        juce::Graphics g (image);
        button.paintButton (g, false, down);
        return image;
    }

    juce::Colour centre (const juce::Image& image)
    {
        return image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2);
    }

    // Equal alpha, and colour within what premultiplied storage of a translucent pixel loses.
    ::testing::AssertionResult sameColour (juce::Colour actual, juce::uint32 expected)
    {
        const juce::Colour e (expected);
        const auto close = [] (int a, int b) { return std::abs (a - b) <= 3; };

        if (actual.getAlpha() == e.getAlpha() && close (actual.getRed(), e.getRed())
            && close (actual.getGreen(), e.getGreen()) && close (actual.getBlue(), e.getBlue()))
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not " << e.toDisplayString (true);
    }

    std::unique_ptr<juce::Drawable> blackSquare()
    {
        auto d = std::make_unique<juce::DrawablePath>();
        juce::Path p;
        p.addRectangle (0.0f, 0.0f, 10.0f, 10.0f);
        d->setPath (p);
        d->setFill (juce::Colours::black);
        return d;
    }

    // The colour of the image the button shows now (its child; disabled images included).
    juce::uint32 currentIconColour (juce::DrawableButton& button)
    {
        for (auto* child : button.getChildren())
            if (auto* path = dynamic_cast<juce::DrawablePath*> (child))
                return path->getFill().colour.getARGB();

        return 0xdeadbeefu;
    }

    juce::MouseEvent mouseEventFor (juce::Component& c)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> middle (c.getWidth() * 0.5f, c.getHeight() * 0.5f);
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), middle, juce::ModifierKeys(),
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, now, middle, now, 1, false);
    }

    struct CountingButton : public ColouredDrawableButton
    {
        CountingButton() : ColouredDrawableButton (roundedRectangle) {}
        void resized() override
        {
            ++layouts;
            ColouredDrawableButton::resized();
        }
        int layouts = 0;
    };
}

TEST (ColouredDrawableButton, NewButtonPaintsOnlyItsTransparentBackground)
{
    ColouredDrawableButton button (ColouredDrawableButton::roundedRectangle);
    button.setSize (40, 20);
    EXPECT_TRUE (button.isOpaque());

    auto image = paint (button);

    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0);
}

TEST (ColouredDrawableButton, ShapesAndStateColours)
{
    struct Case
    {
        int shape;
        bool on, enabled, down;
        juce::uint32 off, onColour, frame, background;
        juce::uint32 atCentre, atEdge;
    };

    // The left edge half way down shows the frame of a rounded rectangle, the body of a
    // rectangle, and a partly covered pixel of an ellipse.
    constexpr juce::uint32 anyColour = 0x12345678u;

    const Case cases[] {
        // Rounded rectangle: a one-pixel frame around the body.
        { 0, false, true, false, 0xff3b3b3b, 0xffc30000, 0xff555555, 0xff171717, 0xff3b3b3b, 0xff555555 },
        { 0, true, true, false, 0xff3b3b3b, 0xffc30000, 0xff555555, 0xff171717, 0xffc30000, 0xff555555 },
        // Rectangle: the body covers every pixel.
        { 1, true, true, false, 0xff3b3b3b, 0xff68cd57, 0xff555555, 0xff171717, 0xff68cd57, 0xff68cd57 },
        // Ellipse pressed: R, G, B at 5/7.
        { 2, false, true, true, 0xff3b3b3b, 0xffc30000, 0x00000000, 0xff171717, 0xff2a2a2a, anyColour },
        { 2, true, true, true, 0xff3b3b3b, 0xffc30000, 0x00000000, 0xff171717, 0xff8b0000, anyColour },
        // No off colour: no body in either state, only the frame.
        { 0, true, true, false, 0x00000000, 0xffc30000, 0xff555555, 0xff171717, 0xff555555, 0xff555555 },
        { 0, true, true, false, 0x00000000, 0xffc30000, 0x00000000, 0xff171717, 0xff171717, 0xff171717 },
        // Disabled: frame and body at alpha 128 (on a transparent background here).
        { 1, false, false, false, 0xff3b3b3b, 0xffc30000, 0x00000000, 0x00000000, 0x803b3b3b, 0x803b3b3b },
        { 0, false, false, false, 0x00000000, 0xffc30000, 0xff555555, 0x00000000, 0x80555555, 0x80555555 },
        // An unknown shape draws no body.
        { 7, false, true, false, 0xff3b3b3b, 0xffc30000, 0x00000000, 0xff171717, 0xff171717, 0xff171717 },
    };

    for (const auto& c : cases)
    {
        juce::Component parent;
        ColouredDrawableButton button (c.shape);
        parent.addAndMakeVisible (button);
        button.setBounds (0, 0, 60, 30);
        button.setColours (juce::Colour (c.off), juce::Colour (c.onColour), juce::Colour (c.frame), juce::Colour (c.background));
        button.setToggleState (c.on, juce::dontSendNotification);
        parent.setEnabled (c.enabled);   // a disabled parent disables the button too

        auto image = paint (button, c.down);
        EXPECT_TRUE (sameColour (centre (image), c.atCentre)) << "shape " << c.shape << " on " << c.on << " enabled " << c.enabled << " down " << c.down;

        if (c.atEdge != anyColour)
        {
            EXPECT_TRUE (sameColour (image.getPixelAt (0, 15), c.atEdge)) << "shape " << c.shape;
        }
    }
}

TEST (ColouredDrawableButton, EdgeIndentFollowsTheLongerSide)
{
    ColouredDrawableButton button (ColouredDrawableButton::ellipse);
    button.setSize (40, 20);
    EXPECT_EQ (button.getEdgeIndent(), 5);

    button.setSize (44, 20);
    EXPECT_EQ (button.getEdgeIndent(), 6);   // 5.5 rounds up

    button.edgeIndentFactor.set (0.2f);
    EXPECT_EQ (button.getEdgeIndent(), 9);

    button.setSize (20, 50);
    EXPECT_EQ (button.getEdgeIndent(), 10);
}

TEST (ColouredDrawableButton, SameIndentFactorDoesNotLayOutAgain)
{
    CountingButton button;
    button.setSize (40, 20);
    const auto before = button.layouts;

    button.edgeIndentFactor.set (0.125f);
    EXPECT_EQ (button.layouts, before);

    button.edgeIndentFactor.set (0.25f);
    EXPECT_GT (button.layouts, before);
    EXPECT_EQ (button.getEdgeIndent(), 10);
}

TEST (ColouredDrawableButton, StateImagesAreRecolouredFromBlack)
{
    juce::Component parent;
    juce::DrawableButton button ("b", juce::DrawableButton::ImageFitted);
    parent.addAndMakeVisible (button);
    button.setSize (40, 40);

    const juce::Colour offIcon (0xff808080u), onIcon (0xffffffffu), downIcon (0xff3d8ae4u);
    setButtonImagesWithColours (button, blackSquare(), blackSquare(), offIcon, onIcon, downIcon);

    EXPECT_EQ (currentIconColour (button), offIcon.getARGB());
    EXPECT_EQ (dynamic_cast<juce::DrawablePath*> (button.getOverImage())->getFill().colour, offIcon);
    EXPECT_EQ (dynamic_cast<juce::DrawablePath*> (button.getDownImage())->getFill().colour, downIcon);

    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (currentIconColour (button), onIcon.getARGB());

    button.setState (juce::Button::buttonDown);
    EXPECT_EQ (currentIconColour (button), downIcon.getARGB());
    button.setState (juce::Button::buttonNormal);

    parent.setEnabled (false);
    EXPECT_EQ (currentIconColour (button), onIcon.withAlpha ((juce::uint8) 0x80).getARGB());
    button.setToggleState (false, juce::dontSendNotification);
    EXPECT_EQ (currentIconColour (button), offIcon.withAlpha ((juce::uint8) 0x80).getARGB());
}

TEST (ColouredDrawableButton, TransparentIconColoursLeaveTheirImagesBlack)
{
    juce::DrawableButton button ("b", juce::DrawableButton::ImageFitted);
    button.setSize (40, 40);
    setButtonImagesWithColours (button, blackSquare(), blackSquare(),
                                juce::Colour (0xff808080u), juce::Colours::transparentBlack, juce::Colours::transparentBlack);

    EXPECT_EQ (dynamic_cast<juce::DrawablePath*> (button.getDownImage())->getFill().colour.getARGB(), 0xff000000u);

    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (currentIconColour (button), 0xff000000u);
}

TEST (ColouredDrawableButton, HeldButtonRepeatsSlowlyThenFast)
{
    juce::Component parent;
    ColouredDrawableButton button (ColouredDrawableButton::roundedRectangle);
    parent.addAndMakeVisible (button);
    button.setSize (40, 40);
    button.autoRepeat.set (true);

    std::vector<double> clickTimes;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    button.onClick = [&] { clickTimes.push_back (juce::Time::getMillisecondCounterHiRes() - start); };

    button.mouseDown (mouseEventFor (button));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return clickTimes.size() >= 13; }, std::chrono::milliseconds (30000)));

    // Timers never fire early: the first repeat waits for the hold delay and one slow step,
    // the eleventh for ten more slow steps; from then on the fast interval applies.
    EXPECT_GE (clickTimes[0], 440.0 - 5.0);
    EXPECT_GE (clickTimes[10], 1840.0 - 5.0);
    EXPECT_EQ (button.getTimerInterval (ColouredDrawableButton::repeatTimer), ColouredDrawableButton::fastRepeatMs);
    EXPECT_GE (button.getRepeatCount(), 11);

    button.mouseUp (mouseEventFor (button));
    EXPECT_FALSE (button.isTimerRunning (ColouredDrawableButton::holdDelayTimer));
    EXPECT_FALSE (button.isTimerRunning (ColouredDrawableButton::repeatTimer));

    const auto clicksAtRelease = clickTimes.size();
    testsupport::runMessageLoopFor (std::chrono::milliseconds (300));
    EXPECT_LE (clickTimes.size(), clicksAtRelease + 1);   // at most the one already posted

    // A new press starts counting afresh.
    button.mouseDown (mouseEventFor (button));
    EXPECT_EQ (button.getRepeatCount(), 0);
    EXPECT_TRUE (button.isTimerRunning (ColouredDrawableButton::holdDelayTimer));
    button.mouseUp (mouseEventFor (button));
}

TEST (ColouredDrawableButton, WithoutAutoRepeatAHeldButtonDoesNotRepeat)
{
    juce::Component parent;
    ColouredDrawableButton button (ColouredDrawableButton::roundedRectangle);
    parent.addAndMakeVisible (button);
    button.setSize (40, 40);

    int clicks = 0;
    button.onClick = [&] { ++clicks; };

    button.mouseDown (mouseEventFor (button));
    EXPECT_FALSE (button.isTimerRunning (ColouredDrawableButton::holdDelayTimer));
    testsupport::runMessageLoopFor (std::chrono::milliseconds (700));
    EXPECT_EQ (clicks, 0);
    button.mouseUp (mouseEventFor (button));
}
