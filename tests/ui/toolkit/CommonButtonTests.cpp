#include "support/MessageLoop.h"
#include "support/NeedsDisplay.h"
#include "support/RepaintRecorder.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/AlertWindowLookAndFeel.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/lookandfeel/LookAndFeelWithGradients.h"
#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/CommonButtons.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "ui/toolkit/widgets/MultilineLabel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    juce::Image snapshot (juce::Component& c)
    {
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    }

    /** Paints a button as its window would in the given state. */
    template <typename ButtonType>
    juce::Image paintButton (ButtonType& b, bool down)
    {
        juce::Image image (juce::Image::ARGB, b.getWidth(), b.getHeight(), true);
        juce::Graphics g (image);
        b.paintButton (g, false, down);
        return image;
    }

    bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
    }

    /** Installs a translation mapping for one test, like the application's own. */
    struct ScopedMapping
    {
        explicit ScopedMapping (const char* text)
        {
            juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (text, false));
        }

        ~ScopedMapping() { juce::LocalisedStrings::setCurrentMappings (nullptr); }
    };
}

//==============================================================================
TEST (BasicVLButtonLook, SetTextAlwaysUsesTheRegularWeight)
{
    BasicVLButton b ("Bold", 20.0f, true, juce::Colours::red, juce::Colours::white, juce::Colours::grey);
    EXPECT_EQ (b.getAttributedText().getAttribute (0).font.getTypefaceName(), getFontWithPointHeight (20.0f, true).getTypefaceName());

    b.setText ("Plain", 20.0f, juce::Colours::red);
    EXPECT_EQ (b.getAttributedText().getText(), "Plain");
    EXPECT_EQ (b.getAttributedText().getAttribute (0).font.getTypefaceName(), getFontWithPointHeight (20.0f, false).getTypefaceName());
    EXPECT_NE (getFontWithPointHeight (20.0f, false).getTypefaceName(), getFontWithPointHeight (20.0f, true).getTypefaceName());
}

TEST (BasicVLButtonLook, PressedVeilCoversTheTextToo)
{
    BasicVLButton b ("MMMM", 30.0f, true, juce::Colour (0xffff0000u), juce::Colours::white, juce::Colours::white);
    b.setSize (160, 60);

    const auto up = paintButton (b, false);
    const auto down = paintButton (b, true);

    // A pixel of the text and one of the plate, both under the veil at alpha 76.
    const auto veiled = [] (juce::Colour c) { return c.interpolatedWith (juce::Colours::black, 76.0f / 255.0f); };
    bool foundText = false;

    for (int x = 0; x < 160 && ! foundText; ++x)
    {
        const auto c = up.getPixelAt (x, 30);

        if (c.getRed() > 240 && c.getGreen() < 15)
        {
            foundText = true;
            EXPECT_TRUE (near (down.getPixelAt (x, 30), veiled (c))) << down.getPixelAt (x, 30).toString();
        }
    }

    EXPECT_TRUE (foundText);
    EXPECT_TRUE (near (down.getPixelAt (80, 3), veiled (juce::Colours::white)));
}

TEST (TextButtonWithGradientLook, EqualColoursGiveAFlatPlate)
{
    TextButtonWithGradient b ("Save");
    b.setSize (120, 40);
    b.setVisible (true);
    b.topColour.set (juce::Colour (0xff336699u));
    b.bottomColour.set (juce::Colour (0xff336699u));

    auto image = paintButton (b, false);
    EXPECT_EQ (image.getPixelAt (60, 2), juce::Colour (0xff336699u));
    EXPECT_EQ (image.getPixelAt (60, 37), juce::Colour (0xff336699u));

    // Either colour repaints; the same colour again does not.
    auto& repaints = testsupport::RepaintRecorder::attachTo (b);
    b.topColour.set (juce::Colour (0xff336699u));
    EXPECT_TRUE (repaints.isEmpty());
    b.bottomColour.set (juce::Colour (0xff000000u));
    EXPECT_EQ (repaints.wholeRepaints, 1);
    b.topColour.set (juce::Colour (0xff3366ffu));
    EXPECT_EQ (repaints.wholeRepaints, 2);

    image = paintButton (b, false);
    EXPECT_GT (image.getPixelAt (60, 2).getBlue(), image.getPixelAt (60, 37).getBlue() + 100);
}

TEST (OnOffButtonLabel, FollowsTheBoundValueWithTheApplicationsTranslations)
{
    ScopedMapping mapping ("language: English\n\"OFF\" = \"Off\"\n\"DELETE\" = \"Delete\"\n");

    Property<bool> value { false };
    OnOffButton b (value);
    b.setSize (80, 32);
    b.setOnColour (juce::Colour (0xffffe600u));
    EXPECT_TRUE (b.usesYellowText());

    EXPECT_EQ (b.getLabel().getText(), "Off");
    EXPECT_EQ (b.getLabel().findColour (juce::Label::textColourId), getColour (64));

    value.set (true);
    EXPECT_EQ (b.getLabel().getText(), "ON");
    EXPECT_EQ (b.getLabel().findColour (juce::Label::textColourId), getColour (65));
    EXPECT_EQ (b.getLabel().getBounds(), b.getLocalBounds());

    // On: the yellow shading down to its darkening.
    const auto on = paintButton (b, false);
    EXPECT_TRUE (near (on.getPixelAt (40, 1), juce::Colour (0xffffe600u), 8));
    EXPECT_TRUE (near (on.getPixelAt (40, 30), darkenedColour (juce::Colour (0xffffe600u)), 12));

    // Off: list 2's gradient, whatever the on colour.
    value.set (false);
    const auto off = paintButton (b, false);
    const auto expected = makeColourGradient (getGradientColours (2), b.getLocalBounds().toFloat(), false);
    EXPECT_TRUE (near (off.getPixelAt (40, 16), expected.getColourAtPosition (16.0 / 32.0), 8));

    // A click does not change the value: the owner does.
    b.triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_FALSE (value.value);
}

TEST (OnOffButtonLabel, GradientTakenAtZeroSizeStaysDegenerateUntilSetAgain)
{
    Property<bool> value { true };
    OnOffButton b (value);
    EXPECT_EQ (b.getOnGradient().point1, b.getOnGradient().point2);

    b.setSize (80, 32);
    EXPECT_EQ (b.getOnGradient().point1, b.getOnGradient().point2);

    b.setOnGradient (6);
    EXPECT_EQ (b.getOnGradient().point2.y, 32.0f);
    EXPECT_FALSE (b.usesYellowText());

    b.setOnGradient (15);
    EXPECT_TRUE (b.usesYellowText());
    EXPECT_EQ (b.getLabel().findColour (juce::Label::textColourId), getColour (65));
}

TEST (PlusMinusButtonLook, DefaultsFillTheButtonWithSquareCorners)
{
    PlusMinusButton plus (PlusMinusButton::plus), minus (PlusMinusButton::minus), none (2);
    EXPECT_TRUE (plus.hasIcon());
    EXPECT_TRUE (minus.hasIcon());
    EXPECT_FALSE (none.hasIcon());

    plus.setSize (40, 30);
    EXPECT_EQ (plus.getIconArea(), juce::Rectangle<float> (0.0f, 0.0f, 40.0f, 30.0f));
    EXPECT_EQ (plus.getCornerSize(), 0.0f);

    plus.setIconInsetFactor (0.5f);
    EXPECT_EQ (plus.getIconArea(), juce::Rectangle<float> (7.5f, 7.5f, 25.0f, 15.0f));

    // A visible plate darkens while pressed; its corner pixel shows the square corner.
    plus.setPlateColour (juce::Colour (0xff707070u));
    EXPECT_EQ (paintButton (plus, false).getPixelAt (0, 0), juce::Colour (0xff707070u));
    EXPECT_EQ (paintButton (plus, true).getPixelAt (0, 0), darkenedColour (juce::Colour (0xff707070u)));
}

TEST (BackAndCloseButtons, ChevronPointsLeftAndDisabledParentFadesTheCloseButton)
{
    const auto chevron = BackArrowButton::createChevron (40.0f);
    const auto arm = 12.5f * std::sin (juce::MathConstants<float>::pi / 4.0f);
    EXPECT_TRUE (chevron.contains (10.5f, 20.0f));
    EXPECT_TRUE (chevron.contains (10.0f + arm * 0.5f, 20.0f - arm * 0.5f));
    EXPECT_TRUE (chevron.contains (10.0f + arm * 0.5f, 20.0f + arm * 0.5f));
    EXPECT_FALSE (chevron.contains (16.0f, 20.0f));
    EXPECT_NEAR (chevron.getBounds().getRight(), 10.0f + arm + 1.25f * std::cos (juce::MathConstants<float>::pi / 4.0f), 0.01f);

    juce::Component parent;
    CloseWindowButton close;
    parent.addAndMakeVisible (close);
    EXPECT_EQ (close.getPlateColour (false).getAlpha(), 255);
    EXPECT_EQ (close.getPlateColour (true).getAlpha(), 178);

    parent.setEnabled (false);
    EXPECT_EQ (close.getPlateColour (false).getAlpha(), 178);
}

TEST (MultilineLabelFitting, LinesAreTheRowsOfTheRoundedUpFontHeight)
{
    MultilineLabel label;
    label.setSize (200, 50);
    const auto row = (int) std::ceil (getFontWithPointHeight (16.0f, false).getHeight());
    EXPECT_EQ (label.getLineCount(), 50 / row);

    label.setMaximumLines (2);
    EXPECT_EQ (label.getLineCount(), 2);

    label.setText ("Hello");
    EXPECT_EQ (label.getDescription(), "Hello");
    EXPECT_EQ (label.getJustification(), juce::Justification::centred);

    // No size, nothing drawn.
    label.setSize (0, 50);
    juce::Image image (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (image);
    label.paint (g);
    EXPECT_EQ (image.getPixelAt (5, 5).getAlpha(), 0);
}

//==============================================================================
TEST (DeviceConfigButtonGeometry, DiscsAndIconBoxOfAWideButton)
{
    DeviceConfigButton b;
    b.setSize (100, 60);
    EXPECT_EQ (b.getOuterDisc(), juce::Rectangle<float> (20.0f, 0.0f, 60.0f, 60.0f));

    const auto ring = b.getRingDisc();
    EXPECT_NEAR (ring.getWidth(), 48.6f, 1e-4f);
    EXPECT_NEAR (ring.getCentreX(), 50.0f, 1e-4f);
    EXPECT_NEAR (ring.getCentreY(), 30.0f, 1e-4f);
    EXPECT_NEAR (b.getInnerDisc().getWidth(), 46.2f, 1e-4f);

    const juce::String svg ("<svg xmlns='http://www.w3.org/2000/svg' width='24' height='12'><rect width='24' height='12'/></svg>");
    auto icon = juce::Drawable::createFromImageData (svg.toRawUTF8(), svg.getNumBytesAsUTF8());
    ASSERT_NE (icon, nullptr);
    b.setIcon (std::move (icon), 24.0f, 12.0f);
    EXPECT_EQ (b.getIconBox(), juce::Rectangle<float> (35.0f, 22.5f, 30.0f, 15.0f));
}

TEST (DeviceConfigButtonLook, ActiveBandShadesAndPressOnlyDarkensTheInnerDisc)
{
    DeviceConfigButton b;
    b.setSize (100, 100);
    b.setInactiveColour (juce::Colour (0xff405060u));
    b.setActiveColour (juce::Colour (0xff40a0ffu));

    // Inactive: the outer band is flat.
    auto inactive = paintButton (b, false);
    EXPECT_EQ (inactive.getPixelAt (50, 3), juce::Colour (0xff405060u));
    EXPECT_EQ (inactive.getPixelAt (50, 96), juce::Colour (0xff405060u));

    b.setActive (true);
    auto active = paintButton (b, false);
    EXPECT_TRUE (near (active.getPixelAt (50, 3), juce::Colour (0xff40a0ffu), 10));
    EXPECT_TRUE (near (active.getPixelAt (50, 96), darkenedColour (juce::Colour (0xff40a0ffu)), 10));

    auto pressed = paintButton (b, true);
    EXPECT_EQ (pressed.getPixelAt (50, 3), active.getPixelAt (50, 3));     // band
    EXPECT_EQ (pressed.getPixelAt (50, 10), active.getPixelAt (50, 10));   // ring (9.5 % to 11.5 %)
    EXPECT_NE (pressed.getPixelAt (50, 50), active.getPixelAt (50, 50));   // inner disc
}

TEST (DeviceConfigPropertyButtonChoice, ClickSelectsOnceAndTheRingFollows)
{
    DeviceConfigPropertyButton b;
    int notifications = 0;
    b.selected.changed.connect ([&] (bool) { ++notifications; });

    b.triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return notifications == 1; }));
    EXPECT_TRUE (b.isActive());

    b.triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (notifications, 1);

    b.selected.set (false);
    EXPECT_FALSE (b.isActive());
}

//==============================================================================
TEST (FillComponentShapes, InsetShrinksTheFillAndUnknownShapesDrawNothing)
{
    FillComponent fill (juce::Colour (0xff00ff00u), FillComponent::rectangle, 3.0f);
    fill.setSize (100, 40);
    fill.inset = 5;
    EXPECT_EQ (fill.getFillArea(), juce::Rectangle<int> (5, 5, 90, 30));

    auto image = snapshot (fill);
    EXPECT_EQ (image.getPixelAt (4, 20).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colour (0xff00ff00u));
    EXPECT_EQ (image.getPixelAt (94, 34), juce::Colour (0xff00ff00u));
    EXPECT_EQ (image.getPixelAt (95, 35).getAlpha(), 0);

    fill.inset = 30;
    EXPECT_EQ (fill.getFillArea(), juce::Rectangle<int> (30, 30, 40, 0));

    FillComponent nothing (juce::Colour (0xffff0000u), 3, 3.0f);
    nothing.setSize (20, 20);
    image = snapshot (nothing);

    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0);

    // A new colour repaints, the same one again does not.
    fill.inset = 0;
    fill.setVisible (true);
    auto& repaints = testsupport::RepaintRecorder::attachTo (fill);
    fill.colour.set (juce::Colour (0xff0000ffu));
    EXPECT_EQ (repaints.wholeRepaints, 1);
    fill.colour.set (juce::Colour (0xff0000ffu));
    EXPECT_EQ (repaints.wholeRepaints, 1);
    fill.setCachedComponentImage (nullptr);
    EXPECT_EQ (snapshot (fill).getPixelAt (50, 20), juce::Colour (0xff0000ffu));
}

//==============================================================================
TEST (GradientButtonLook, MissingBottomColourFallsBackToTheBaseLook)
{
    LookAndFeelWithGradients gradients;
    CorvaneLookAndFeel base;

    juce::TextButton b ("Go");
    b.setSize (100, 30);
    b.setToggleState (true, juce::dontSendNotification);
    b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff2266aau));
    b.getProperties().set (CorvaneStyles::gradientTopOnKey, (juce::int64) 0xff404040);

    auto render = [&b] (juce::LookAndFeel& lnf) {
        juce::Image image (juce::Image::ARGB, 100, 30, true);
        juce::Graphics g (image);
        lnf.drawButtonBackground (g, b, b.findColour (juce::TextButton::buttonOnColourId), false, false);
        return image;
    };

    const auto a = render (gradients), c = render (base);

    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ (a.getPixelAt (x, y), c.getPixelAt (x, y));

    // Both colours present: the gradient from top to bottom edge, corners of radius 4.
    b.getProperties().set (CorvaneStyles::gradientBottomOnKey, (juce::int64) 0xff202020);
    const auto g = render (gradients);
    EXPECT_TRUE (near (g.getPixelAt (50, 0), juce::Colour (0xff404040u), 2));
    EXPECT_TRUE (near (g.getPixelAt (50, 29), juce::Colour (0xff202020u), 2));
    EXPECT_EQ (g.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (g.getPixelAt (4, 4).getAlpha(), 255);

    // A stored 0 counts as missing.
    b.getProperties().set (CorvaneStyles::gradientBottomOnKey, 0);
    const auto zero = render (gradients);
    EXPECT_EQ (zero.getPixelAt (50, 15), c.getPixelAt (50, 15));
}

//==============================================================================
namespace
{
    std::unique_ptr<juce::Drawable> warningSign()
    {
        const char* svg = "<svg xmlns='http://www.w3.org/2000/svg' width='54' height='47' viewBox='0 0 54 47'>"
                          "<path d='M27 0 L54 47 L0 47 Z' fill='#FFDF37'/></svg>";
        return juce::Drawable::createFromImageData (svg, strlen (svg));
    }
}

TEST (AlertWindowLook, CancelIsOutlinedEraseIsRedBothSeventyTwoWide)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    AlertWindowLookAndFeel lnf (warningSign(), 54, 47);
    std::unique_ptr<juce::AlertWindow> alert (lnf.createAlertWindow ("Erase?", "All data will be lost.", "Cancel", "Erase", {},
                                                                     juce::MessageBoxIconType::NoIcon, 2, nullptr));
    alert->setLookAndFeel (&lnf);

    juce::TextButton cancel ("Cancel"), erase ("Erase"), other ("Later");
    const auto widths = lnf.getWidthsForTextButtons (*alert, { &cancel, &erase, &other });
    EXPECT_EQ (widths, (juce::Array<int> { 172, 172, AlertWindowLookAndFeel::defaultButtonWidth }));

    EXPECT_EQ (cancel.getComponentID(), CorvaneStyles::outlinedStyle);
    EXPECT_EQ (cancel.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff5a5a5au));
    EXPECT_EQ ((double) cancel.getProperties()[CorvaneStyles::cornerSizeKey], 10.0);
    EXPECT_EQ (erase.getComponentID(), CorvaneStyles::diagnosticsStyle);
    EXPECT_EQ (erase.findColour (juce::TextButton::buttonColourId), juce::Colour (0xffff0055u));
    EXPECT_EQ (erase.findColour (juce::TextButton::textColourOffId), juce::Colour (0xffffffffu));

    for (auto* b : { &cancel, &erase })
    {
        const auto font = lnf.getTextButtonFont (*b, 42);
        EXPECT_EQ (font.getTypefaceName(), getFontWithPointHeight (14.0f, false).getTypefaceName());
        EXPECT_FLOAT_EQ (font.getHeight(), getFontWithPointHeight (14.0f, false).getHeight());
    }

    // The text that matches nothing keeps its colours and gets the diagnostics id only.
    EXPECT_EQ (other.getComponentID(), CorvaneStyles::diagnosticsStyle);
    EXPECT_FALSE (other.getProperties().contains (CorvaneStyles::fontSizeKey));

    // The icon sits centred in the band below the top, recoloured from yellow to red.
    const auto* icon = lnf.getIcon();
    ASSERT_NE (icon, nullptr);
    EXPECT_EQ (icon->getParentComponent(), alert.get());
    EXPECT_EQ (icon->getBounds(), AlertWindowLookAndFeel::getIconBounds (alert->getWidth(), alert->getHeight(), 54, 47));
    EXPECT_EQ (AlertWindowLookAndFeel::getIconBounds (400, 200, 54, 47), juce::Rectangle<int> (173, 21, 54, 47));

    juce::Image image (juce::Image::ARGB, 54, 47, true);
    juce::Graphics g (image);
    icon->drawWithin (g, { 0.0f, 0.0f, 54.0f, 47.0f }, juce::RectanglePlacement::centred, 1.0f);
    EXPECT_EQ (image.getPixelAt (27, 40), juce::Colour (0xffff0055u));

    // A later window takes the one icon over.
    std::unique_ptr<juce::AlertWindow> second (lnf.createAlertWindow ("Again", {}, "OK", {}, {},
                                                                      juce::MessageBoxIconType::NoIcon, 1, nullptr));
    EXPECT_EQ (icon->getParentComponent(), second.get());
}

TEST (AlertWindowLook, SingleOkButtonIsWideBlueAndAnswersOneToEscapeAndReturn)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    AlertWindowLookAndFeel lnf (warningSign(), 54, 47);

    for (auto key : { juce::KeyPress::escapeKey, juce::KeyPress::returnKey })
    {
        std::unique_ptr<juce::AlertWindow> alert (lnf.createAlertWindow ("Done", "Saved.", "OK", {}, {},
                                                                         juce::MessageBoxIconType::NoIcon, 1, nullptr));
        alert->setLookAndFeel (&lnf);

        juce::TextButton ok ("OK");
        EXPECT_EQ (lnf.getWidthsForTextButtons (*alert, { &ok }), juce::Array<int> { 350 });
        EXPECT_EQ (ok.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff308fffu));

        int result = -1;
        alert->enterModalState (false, juce::ModalCallbackFunction::create ([&result] (int r) { result = r; }));
        static_cast<juce::Component&> (*alert).keyPressed (juce::KeyPress (key));
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return result != -1; }));
        EXPECT_EQ (result, 1);
    }

    EXPECT_EQ (lnf.getAlertWindowButtonHeight(), 42);
}
