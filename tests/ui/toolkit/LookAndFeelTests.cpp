#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/CorvaneLookAndFeel.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include "support/MessageLoop.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace
{
    struct CorvaneLookAndFeelTest : public ::testing::Test
    {
        CorvaneLookAndFeel lnf;

        // Renders what a drawing call paints into a transparent image.
        template <typename Draw>
        juce::Image render (int w, int h, Draw&& draw)
        {
            juce::Image image (juce::Image::ARGB, w, h, true);
            juce::Graphics g (image);
            draw (g);
            return image;
        }

        juce::Image renderComponent (juce::Component& c)
        {
            c.setLookAndFeel (&lnf);
            return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
        }

        ~CorvaneLookAndFeelTest() override { juce::LocalisedStrings::setCurrentMappings (nullptr); }
    };

    juce::uint32 argb (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y).getARGB();
    }

    int maxAlpha (const juce::Image& image)
    {
        int result = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                result = juce::jmax (result, (int) image.getPixelAt (x, y).getAlpha());

        return result;
    }

    bool sameImages (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }
}

TEST_F (CorvaneLookAndFeelTest, DefaultColoursComeFromTheTheme)
{
    struct Case
    {
        int colourId;
        juce::uint32 argb;
    };

    const Case cases[] {
        { juce::Label::backgroundColourId, 0x00000000u },
        { juce::Label::textColourId, 0xffffffffu },
        { juce::Label::textWhenEditingColourId, 0xffffffffu },
        { juce::ComboBox::backgroundColourId, 0x55000000u },
        { juce::ComboBox::arrowColourId, 0xffddddddu },
        { juce::ComboBox::outlineColourId, 0xffffffffu },
        { juce::PopupMenu::backgroundColourId, 0xff424242u },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xff5296dbu },
        { juce::PopupMenu::headerTextColourId, 0xff000000u },
        { juce::AlertWindow::backgroundColourId, 0xff000000u },
        { juce::AlertWindow::outlineColourId, 0xff000000u },
        { juce::TextButton::buttonColourId, 0xff787c7cu },
        { juce::TextButton::buttonOnColourId, 0xff787c7cu },
        { juce::TextButton::textColourOffId, 0xffffffffu },
        { juce::ProgressBar::backgroundColourId, 0xff000000u },
        { juce::DrawableButton::backgroundOnColourId, 0x00000000u },
        { juce::TextEditor::focusedOutlineColourId, 0x00000000u },
    };

    for (const auto& c : cases)
        EXPECT_EQ (lnf.findColour (c.colourId).getARGB(), c.argb) << std::hex << c.colourId;
}

TEST_F (CorvaneLookAndFeelTest, TextButtonCornerComesFromItsPropertyWhenSet)
{
    juce::TextButton button;
    EXPECT_FLOAT_EQ (CorvaneLookAndFeel::getButtonCornerSize (button), 4.0f);

    button.getProperties().set (CorvaneStyles::cornerSizeKey, 0);
    EXPECT_FLOAT_EQ (CorvaneLookAndFeel::getButtonCornerSize (button), 4.0f);

    button.getProperties().set (CorvaneStyles::cornerSizeKey, 10);
    EXPECT_FLOAT_EQ (CorvaneLookAndFeel::getButtonCornerSize (button), 10.0f);

    // A 10-pixel corner leaves the pixel one in from the corner empty; a 4-pixel one fills it.
    button.setSize (60, 40);
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::red);
    EXPECT_EQ (renderComponent (button).getPixelAt (1, 1).getAlpha(), 0);

    button.getProperties().remove (CorvaneStyles::cornerSizeKey);
    EXPECT_GT (renderComponent (button).getPixelAt (2, 2).getAlpha(), 0);
    button.setLookAndFeel (nullptr);
}

TEST_F (CorvaneLookAndFeelTest, TextButtonFontFollowsIdAndFontSizeProperty)
{
    struct Case
    {
        const char* id;
        int fontSize;   // 0: no property
        float points;
        bool bold;
    };

    const Case cases[] {
        { "", 0, 22.0f, true },
        { "regularFontStyle", 0, 22.0f, false },
        { "diagnosticsStyle", 0, 13.0f, true },
        { "fixed17PointHeightStyle", 0, 17.0f, true },
        { "", 14, 14.0f, false },
        { "diagnosticsStyle", 14, 14.0f, false },
        { "fixed17PointHeightStyle", 9, 9.0f, false },
    };

    for (const auto& c : cases)
    {
        juce::TextButton button;
        button.setComponentID (c.id);

        if (c.fontSize != 0)
            button.getProperties().set (CorvaneStyles::fontSizeKey, c.fontSize);

        const auto font = lnf.getTextButtonFont (button, 40);
        EXPECT_EQ (font, getFontWithPointHeight (c.points, c.bold)) << c.id << " " << c.fontSize;
        EXPECT_EQ (font.getTypefaceName(), getTypefaceName (c.bold ? 1 : 0, {}));
    }
}

TEST_F (CorvaneLookAndFeelTest, DisabledTextButtonIsDrawnAtHalfAlpha)
{
    juce::TextButton button ("OK");
    button.setSize (80, 40);
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff3d8ae4u));
    button.setEnabled (false);

    auto image = renderComponent (button);
    EXPECT_EQ (image.getPixelAt (5, 20).getAlpha(), 128);

    // The text alone is never more opaque than half.
    image = render (80, 40, [&] (juce::Graphics& g) { lnf.drawButtonText (g, button, false, false); });
    EXPECT_EQ (maxAlpha (image), 128);
    button.setLookAndFeel (nullptr);
}

TEST_F (CorvaneLookAndFeelTest, PressedTextButtonDarkensFillAndText)
{
    juce::TextButton button ("MMMM");
    button.setSize (80, 40);

    const juce::Colour fill (0xff3d8ae4u);
    auto background = render (80, 40, [&] (juce::Graphics& g) { lnf.drawButtonBackground (g, button, fill, false, true); });
    EXPECT_EQ (argb (background, 40, 20), fill.darker (0.1f).getARGB());

    // The most covered pixel of the text shows its colour unblended.
    auto text = render (80, 40, [&] (juce::Graphics& g) { lnf.drawButtonText (g, button, false, true); });
    juce::Colour mostCovered;

    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x)
            if (text.getPixelAt (x, y).getAlpha() > mostCovered.getAlpha())
                mostCovered = text.getPixelAt (x, y);

    EXPECT_EQ (mostCovered.getARGB(), juce::Colours::white.darker (0.4f).getARGB());
}

TEST_F (CorvaneLookAndFeelTest, OutlinedButtonDrawsOnlyItsOutline)
{
    juce::TextButton button;
    button.setComponentID (CorvaneStyles::outlinedStyle);
    button.setSize (80, 40);
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::red);

    auto image = renderComponent (button);
    EXPECT_EQ (image.getPixelAt (40, 20).getAlpha(), 0);
    EXPECT_EQ (argb (image, 40, 1), 0xffff0000u);
    button.setLookAndFeel (nullptr);
}

TEST_F (CorvaneLookAndFeelTest, SwitchToggleKnobSitsLeftWhenOffRightWhenOn)
{
    EXPECT_EQ (CorvaneLookAndFeel::getSwitchKnobArea (40, 20, true), juce::Rectangle<float> (22, 2, 16, 16));
    EXPECT_EQ (CorvaneLookAndFeel::getSwitchKnobArea (40, 20, false), juce::Rectangle<float> (2, 2, 16, 16));
    EXPECT_EQ (CorvaneLookAndFeel::getSwitchKnobArea (3, 2, false), juce::Rectangle<float> (2, 2, 0, 0));

    juce::ToggleButton toggle;
    toggle.setComponentID (CorvaneStyles::iosStyle);
    toggle.setSize (40, 20);

    toggle.setToggleState (true, juce::dontSendNotification);
    auto on = renderComponent (toggle);
    EXPECT_EQ (argb (on, 30, 10), 0xffffffffu);
    EXPECT_EQ (argb (on, 10, 10), 0xff65c979u);

    toggle.setToggleState (false, juce::dontSendNotification);
    auto off = renderComponent (toggle);
    EXPECT_EQ (argb (off, 10, 10), 0xff000000u);
    EXPECT_EQ (argb (off, 30, 10), getColour (38).getARGB());
    toggle.setLookAndFeel (nullptr);
}

TEST_F (CorvaneLookAndFeelTest, LinearBarIsDrawnLikeAHorizontalSlider)
{
    juce::Slider bar (juce::Slider::LinearBar, juce::Slider::NoTextBox);
    juce::Slider horizontal (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);

    for (auto* s : { &bar, &horizontal })
    {
        s->setBounds (0, 0, 200, 40);
        s->setRange (0.0, 1.0);
        s->setValue (0.5);
    }

    auto a = render (200, 40, [&] (juce::Graphics& g) { lnf.drawLinearSlider (g, 10, 0, 180, 40, 100.0f, 10.0f, 190.0f, juce::Slider::LinearBar, bar); });
    auto b = render (200, 40, [&] (juce::Graphics& g) { lnf.drawLinearSlider (g, 10, 0, 180, 40, 100.0f, 10.0f, 190.0f, juce::Slider::LinearHorizontal, horizontal); });
    EXPECT_TRUE (sameImages (a, b));

    // The thumb is centred on the position, the track filled up to it.
    EXPECT_EQ (argb (a, 100, 20), horizontal.findColour (juce::Slider::thumbColourId).getARGB());
    EXPECT_EQ (lnf.getSliderThumbRadius (bar), 25);
}

TEST_F (CorvaneLookAndFeelTest, VerticalSliderThumbFollowsItsPosition)
{
    juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    slider.setSize (40, 200);

    auto image = render (40, 200, [&] (juce::Graphics& g) { lnf.drawLinearSlider (g, 0, 10, 40, 180, 60.0f, 190.0f, 10.0f, juce::Slider::LinearVertical, slider); });
    EXPECT_EQ (argb (image, 20, 60), slider.findColour (juce::Slider::thumbColourId).getARGB());
    EXPECT_EQ (argb (image, 20, 150), 0xffd3d3d3u);
}

TEST_F (CorvaneLookAndFeelTest, PopupMenuSeparatorIsOneLineAcrossTheItem)
{
    EXPECT_EQ (CorvaneLookAndFeel::getPopupMenuSeparatorArea ({ 0, 0, 200, 9 }), juce::Rectangle<int> (0, 4, 200, 1));
    EXPECT_EQ (CorvaneLookAndFeel::getPopupMenuSeparatorArea ({ 0, 10, 100, 1 }), juce::Rectangle<int> (0, 10, 100, 1));
    EXPECT_EQ (CorvaneLookAndFeel::getPopupMenuSeparatorArea ({ 0, 0, 100, 0 }).getHeight(), 0);

    auto image = render (200, 9, [&] (juce::Graphics& g) {
        lnf.drawPopupMenuItem (g, { 0, 0, 200, 9 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
    });

    for (int y = 0; y < 9; ++y)
        EXPECT_EQ (image.getPixelAt (0, y).getAlpha(), y == 4 ? 0x4c : 0) << "row " << y;

    EXPECT_EQ (image.getPixelAt (199, 4).getAlpha(), 0x4c);
}

TEST_F (CorvaneLookAndFeelTest, TickedMenuItemShowsADotUnlessItHasAnIcon)
{
    // Item 200 x 30: r = (1, 1, 198, 28) narrowed by 5 each side; the icon area is 22 wide.
    const juce::Rectangle<int> area (0, 0, 200, 30);
    const auto dotCentre = juce::Point<int> (6 + 11, 15);

    auto ticked = render (200, 30, [&] (juce::Graphics& g) {
        lnf.drawPopupMenuItem (g, area, false, true, false, true, false, {}, {}, nullptr, nullptr);
    });
    EXPECT_EQ (argb (ticked, dotCentre.x, dotCentre.y), 0xffffffffu);
    EXPECT_EQ (ticked.getPixelAt (dotCentre.x - 4, dotCentre.y).getAlpha(), 0);   // a 6-pixel dot, no tick
    EXPECT_EQ (ticked.getPixelAt (dotCentre.x, dotCentre.y - 4).getAlpha(), 0);

    juce::DrawableRectangle icon;
    icon.setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0, 0, 16, 16)));
    icon.setFill (juce::Colours::red);

    for (auto isTicked : { false, true })
    {
        auto withIcon = render (200, 30, [&] (juce::Graphics& g) {
            lnf.drawPopupMenuItem (g, area, false, true, false, isTicked, false, {}, {}, &icon, nullptr);
        });
        EXPECT_EQ (argb (withIcon, dotCentre.x, dotCentre.y), 0xffff0000u);
    }

    auto highlighted = render (200, 30, [&] (juce::Graphics& g) {
        lnf.drawPopupMenuItem (g, area, false, true, true, false, false, {}, {}, nullptr, nullptr);
    });
    EXPECT_EQ (argb (highlighted, 1, 1), 0xff5296dbu);
    EXPECT_EQ (highlighted.getPixelAt (0, 0).getAlpha(), 0);
}

TEST_F (CorvaneLookAndFeelTest, ComboBoxArrowZones)
{
    EXPECT_EQ (CorvaneLookAndFeel::getPillComboArrowArea (120, 30), juce::Rectangle<int> (100, 10, 10, 10));
    EXPECT_EQ (CorvaneLookAndFeel::getPillComboArrowArea (120, 50), juce::Rectangle<int> (96, 20, 10, 10));
    EXPECT_EQ (CorvaneLookAndFeel::getComboButtonZoneWidth (24), 18);
    EXPECT_EQ (CorvaneLookAndFeel::getComboButtonZoneWidth (50), 38);

    juce::ComboBox pill;
    pill.setComponentID (CorvaneStyles::velmaroStyle);
    pill.setSize (120, 30);
    auto pillImage = render (120, 30, [&] (juce::Graphics& g) { lnf.drawComboBox (g, 120, 30, false, 0, 0, 0, 0, pill); });
    EXPECT_EQ (argb (pillImage, 105, 12), pill.findColour (juce::ComboBox::arrowColourId).getARGB());
    EXPECT_EQ (pillImage.getPixelAt (0, 0).getAlpha(), 0);   // rounded ends

    juce::ComboBox plain;
    plain.setSize (100, 24);
    plain.setColour (juce::ComboBox::buttonColourId, juce::Colours::red);
    plain.setColour (juce::ComboBox::backgroundColourId, juce::Colours::blue);
    auto plainImage = render (100, 24, [&] (juce::Graphics& g) { lnf.drawComboBox (g, 100, 24, false, 0, 0, 0, 0, plain); });
    EXPECT_EQ (argb (plainImage, 83, 2), 0xffff0000u);
    EXPECT_EQ (argb (plainImage, 82, 2), 0xff0000ffu);
    EXPECT_EQ (argb (plainImage, 20, 12), 0xff0000ffu);

    // The default outline colour is opaque, so the outline shows at the square corners
    // outside the rounded fill.
    EXPECT_GT (plainImage.getPixelAt (0, 0).getRed(), 0x80);
    plain.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    plainImage = render (100, 24, [&] (juce::Graphics& g) { lnf.drawComboBox (g, 100, 24, false, 0, 0, 0, 0, plain); });
    EXPECT_EQ (plainImage.getPixelAt (0, 0).getRed(), 0);
}

TEST_F (CorvaneLookAndFeelTest, ComboBoxFontFollowsFontSizeProperty)
{
    juce::ComboBox box;
    EXPECT_EQ (lnf.getComboBoxFont (box), getFontWithPointHeight (14.0f, false));
    box.getProperties().set (CorvaneStyles::fontSizeKey, 20);
    EXPECT_EQ (lnf.getComboBoxFont (box), getFontWithPointHeight (20.0f, false));
    EXPECT_EQ (lnf.getPopupMenuFont(), getFontWithPointHeight (17.0f, false));
}

namespace
{
    int runAlertAndPress (juce::AlertWindow& alert, const juce::KeyPress& key)
    {
        int result = -1;
        alert.enterModalState (false, juce::ModalCallbackFunction::create ([&result] (int r) { result = r; }), false);
        static_cast<juce::Component&> (alert).keyPressed (key);
        testsupport::runMessageLoopUntil ([&] { return result != -1; });
        return result;
    }
}

TEST_F (CorvaneLookAndFeelTest, AlertButtonsAnswerReturnAndEscape)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    struct Case
    {
        int numButtons;
        juce::KeyPress key;
        int expected;
    };

    const Case cases[] {
        { 1, juce::KeyPress (juce::KeyPress::returnKey), 0 },
        { 1, juce::KeyPress (juce::KeyPress::escapeKey), 0 },
        { 2, juce::KeyPress (juce::KeyPress::returnKey), 1 },
        { 2, juce::KeyPress (juce::KeyPress::escapeKey), 0 },
        { 3, juce::KeyPress (juce::KeyPress::escapeKey), 0 },
        { 3, juce::KeyPress ('s'), 1 },
        { 3, juce::KeyPress ('d'), 2 },
    };

    for (const auto& c : cases)
    {
        std::unique_ptr<juce::AlertWindow> alert (lnf.createAlertWindow ("Title", "Message", "Save", "Discard", "Cancel",
                                                                         juce::MessageBoxIconType::NoIcon, c.numButtons, nullptr));
        ASSERT_EQ (alert->getNumButtons(), c.numButtons);
        EXPECT_EQ (runAlertAndPress (*alert, c.key), c.expected) << c.numButtons << " buttons, " << c.key.getTextDescription();
    }

    // Equal first letters: the second button gets no shortcut.
    std::unique_ptr<juce::AlertWindow> same (lnf.createAlertWindow ({}, {}, "Save", "Skip", "Cancel",
                                                                    juce::MessageBoxIconType::NoIcon, 3, nullptr));
    EXPECT_EQ (runAlertAndPress (*same, juce::KeyPress ('s')), 1);

    std::unique_ptr<juce::AlertWindow> none (lnf.createAlertWindow ({}, {}, "A", "B", "C", juce::MessageBoxIconType::NoIcon, 0, nullptr));
    EXPECT_EQ (none->getNumButtons(), 0);
}

TEST_F (CorvaneLookAndFeelTest, AlertButtonsAreRecolouredByTheirTranslatedText)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings ("language: English\n"
                                                                            "\"DELETE\" = \"Delete\"\n"
                                                                            "\"LANGUAGE_RESTART_NOW\" = \"Now\"\n",
                                                                            false));

    juce::TextButton cancel ("Cancel"), remove ("Delete"), now ("Now"), carryOn ("Continue"), raw ("DELETE");
    const juce::Array<juce::TextButton*> buttons { &cancel, &remove, &now, &carryOn, &raw };
    const auto plainFill = cancel.findColour (juce::TextButton::buttonColourId);

    std::unique_ptr<juce::AlertWindow> alert (lnf.createAlertWindow ({}, {}, "OK", {}, {}, juce::MessageBoxIconType::NoIcon, 1, nullptr));
    EXPECT_EQ (lnf.getWidthsForTextButtons (*alert, buttons), juce::Array<int> ({ 112, 112, 112, 112, 112 }));

    EXPECT_EQ (cancel.findColour (juce::TextButton::buttonColourId), plainFill);
    EXPECT_EQ (remove.findColour (juce::TextButton::buttonColourId).getARGB(), getColour (26).getARGB());
    EXPECT_EQ (remove.findColour (juce::TextButton::buttonOnColourId).getARGB(), getColour (26).getARGB());
    EXPECT_EQ (remove.findColour (juce::TextButton::textColourOnId).getARGB(), 0xffffffffu);
    EXPECT_EQ (now.findColour (juce::TextButton::buttonColourId).getARGB(), getColour (43).getARGB());
    EXPECT_EQ (carryOn.findColour (juce::TextButton::buttonColourId).getARGB(), getColour (43).getARGB());
    EXPECT_EQ (raw.findColour (juce::TextButton::buttonColourId), plainFill);

    EXPECT_EQ (lnf.getAlertWindowButtonHeight(), 26);
    EXPECT_EQ (lnf.getAlertWindowTitleFont(), getFontWithPointHeight (18.0f, true));
    EXPECT_EQ (lnf.getAlertWindowMessageFont(), getFontWithPointHeight (18.0f, false));
    EXPECT_EQ (lnf.getAlertWindowFont(), getFontWithPointHeight (14.0f, false));
}

TEST_F (CorvaneLookAndFeelTest, ColourFilterCallOutBoxDrawsNoBackground)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    juce::Component content;
    content.setSize (100, 60);
    juce::CallOutBox box (content, { 200, 200, 10, 10 }, nullptr);
    box.setSize (200, 160);

    juce::Path path;
    path.addRectangle (40.0f, 40.0f, 120.0f, 80.0f);

    for (auto filtered : { true, false })
    {
        box.setComponentID (filtered ? CorvaneStyles::colourFilter : "");
        juce::Image cache;
        auto image = render (200, 160, [&] (juce::Graphics& g) { lnf.drawCallOutBoxBackground (box, g, path, cache); });

        EXPECT_FALSE (cache.isNull());   // the shadow is cached either way
        EXPECT_EQ (argb (image, 100, 80), filtered ? 0u : getColour (46).getARGB());
        EXPECT_EQ (image.getPixelAt (36, 80).getAlpha() > 0, ! filtered);
    }
}

TEST_F (CorvaneLookAndFeelTest, LabelOutlineWhileEditedFollowsEnablement)
{
    juce::Component parent;
    juce::Label label ({}, "Name");
    parent.addAndMakeVisible (label);
    label.setBounds (0, 0, 120, 30);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::red);
    label.setColour (juce::Label::outlineColourId, juce::Colours::lime);

    // The one-pixel outline straddles the edge, so the edge pixel is half outline, half fill.
    auto leftEdge = [&] {
        auto image = render (120, 30, [&] (juce::Graphics& g) { lnf.drawLabel (g, label); });
        return image.getPixelAt (0, 15);
    };

    EXPECT_GT (leftEdge().getGreen(), 0x60);

    label.showEditor();
    ASSERT_TRUE (label.isBeingEdited());
    EXPECT_GT (leftEdge().getGreen(), 0x60);

    // Disabled while being edited: the outline keeps the fill's colour.
    parent.setEnabled (false);
    ASSERT_TRUE (label.isBeingEdited());
    EXPECT_EQ (leftEdge().getARGB(), 0xffff0000u);
}

TEST_F (CorvaneLookAndFeelTest, ComboBoxListOpensOverTheBox)
{
    juce::Component parent;
    juce::ComboBox box;
    juce::Label label;
    parent.setBounds (0, 0, 400, 300);
    parent.addAndMakeVisible (box);
    box.setBounds (50, 100, 160, 30);
    box.addItemList ({ "A", "B", "C" }, 1);
    box.setSelectedId (3, juce::dontSendNotification);
    label.setSize (150, 24);

    const auto options = lnf.getOptionsForComboBoxPopupMenu (box, label);
    EXPECT_EQ (options.getTargetComponent(), &box);
    EXPECT_EQ (options.getTargetScreenArea(), box.getScreenBounds().translated (0, -30));
    EXPECT_EQ (options.getItemThatMustBeVisible(), 3);
    EXPECT_EQ (options.getMinimumWidth(), 160);
    EXPECT_EQ (options.getMaximumNumColumns(), 1);
    EXPECT_EQ (options.getStandardItemHeight(), 24);
}
