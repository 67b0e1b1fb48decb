// The video typeface embedded in the program and the video look-and-feel's drawing, read back
// from the pixels it draws.

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "videoconsole/ui/kit/VLZephanLookAndFeel.h"
#include "videoconsole/ui/kit/VLZephanLookAndFeelWithTitlebar.h"
#include "videoconsole/ui/kit/VideoFonts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace videolook
{
    juce::Colour pixel (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y); }

    bool sameColour (juce::Colour a, juce::Colour b, int tolerance = 3)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
    }

    /** A text button as a panel sets it up, drawn by the look-and-feel alone. */
    struct DrawnButton
    {
        DrawnButton (int width, int height) : image (juce::Image::ARGB, width, height, true)
        {
            button.setSize (width, height);
            button.setLookAndFeel (&lookAndFeel);
        }

        ~DrawnButton() { button.setLookAndFeel (nullptr); }

        const juce::Image& draw (juce::Colour background, bool down)
        {
            image.clear (image.getBounds());
            juce::Graphics g (image);
            lookAndFeel.drawButtonBackground (g, button, background, false, down);
            return image;
        }

        VLZephanLookAndFeel lookAndFeel;
        juce::TextButton button;
        juce::Image image;
    };

    bool usesVideoTypeface (const juce::Font& font) { return font.getTypefacePtr().get() == getVideoTypeface().get(); }
}

TEST (VideoFonts, AreMadeFromTheEmbeddedTypefaceAtTheSizeAsked)
{
    using videolook::usesVideoTypeface;
    auto typeface = getVideoTypeface();
    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (getVideoTypeface().get(), typeface.get()) << "one typeface for the process";
    // The family comes from the font file's own name table.
    EXPECT_TRUE (typeface->getName().startsWith ("Bai Jamjuree")) << typeface->getName();

    const auto points = makeVideoFont (16.0f);
    EXPECT_NEAR (points.getHeightInPoints(), 16.0f, 0.01f);
    EXPECT_GT (points.getHeight(), 16.0f) << "a point size, not a pixel height";
    EXPECT_EQ (points.getTypefaceName(), typeface->getName());
    EXPECT_TRUE (usesVideoTypeface (points));

    const auto pixels = makeVideoFontWithHeight (16.0f);
    EXPECT_FLOAT_EQ (pixels.getHeight(), 16.0f);
    EXPECT_TRUE (usesVideoTypeface (pixels));
    EXPECT_FLOAT_EQ (makeVideoFontWithHeight (0.0f).getHeight(), 0.1f) << "JUCE's own limits";

    // Later changes of size keep the typeface: by name JUCE would not find it on Linux.
    EXPECT_TRUE (usesVideoTypeface (points.withHeight (40.0f)));
    EXPECT_TRUE (usesVideoTypeface (juce::Font (pixels).withPointHeight (9.0f)));

    // It draws: the embedded face has glyphs.
    juce::Image image (juce::Image::ARGB, 60, 30, true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (makeVideoFontWithHeight (24.0f));
        g.drawText ("ZEPHAN", 0, 0, 60, 30, juce::Justification::centred, false);
    }
    int lit = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            lit += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;
    EXPECT_GT (lit, 40);
}

TEST (VideoLookAndFeel, PicksTheTextButtonFontFromTheButtonsKeys)
{
    using videolook::usesVideoTypeface;
    VLZephanLookAndFeel lookAndFeel;

    struct Row
    {
        const char* what;
        juce::var fontSize, symbols;   // void: the key is absent
        bool videoTypeface;
        float height, points;   // 0: not checked
    };

    const Row rows[] = {
        { "no keys: 0.7 of the height", {}, {}, true, 28.0f, 0.0f },
        { "a font size in points", 20.0, {}, true, 0.0f, 20.0f },
        { "symbols: the UI font at 0.7 of the height", {}, true, false, 28.0f, 0.0f },
        { "symbols whatever the key's value", {}, false, false, 28.0f, 0.0f },
        { "symbols with an empty value", {}, "", false, 28.0f, 0.0f },
        { "symbols and a size", 12.0, true, false, 0.0f, 12.0f },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.what);
        juce::TextButton button ("B");

        if (! r.fontSize.isVoid())
            button.getProperties().set (CorvaneStyles::fontSizeKey, r.fontSize);
        if (! r.symbols.isVoid())
            button.getProperties().set (CorvaneStyles::symbolsKey, r.symbols);

        const auto font = lookAndFeel.getTextButtonFont (button, 40);
        EXPECT_EQ (usesVideoTypeface (font), r.videoTypeface);

        if (! r.videoTypeface)
        {
            EXPECT_EQ (font.getTypefaceName(), getFont (28.0f, true).getTypefaceName());
        }
        if (r.height > 0.0f)
        {
            EXPECT_FLOAT_EQ (font.getHeight(), r.height);
        }
        if (r.points > 0.0f)
        {
            EXPECT_NEAR (font.getHeightInPoints(), r.points, 0.01f);
        }
    }

    // Combo boxes: 14 points unless the box asks.
    juce::ComboBox box;
    EXPECT_NEAR (lookAndFeel.getComboBoxFont (box).getHeightInPoints(), 14.0f, 0.01f);
    box.getProperties().set (CorvaneStyles::fontSizeKey, 22);
    EXPECT_NEAR (lookAndFeel.getComboBoxFont (box).getHeightInPoints(), 22.0f, 0.01f);
    EXPECT_TRUE (usesVideoTypeface (lookAndFeel.getComboBoxFont (box)));
}

TEST (VideoLookAndFeel, PopupItemsAre36HighAndSeparators50By2)
{
    VLZephanLookAndFeel lookAndFeel;
    const auto textWidth = (int) std::ceil (makeVideoFont (16.0f).getStringWidthFloat ("ABOUT"));

    for (int standard : { 0, 10, 24, 100 })
    {
        SCOPED_TRACE (standard);
        int w = 0, h = 0;
        lookAndFeel.getIdealPopupMenuItemSize ("ABOUT", false, standard, w, h);
        EXPECT_EQ (h, 36);

        if (standard == 0 || standard == 100)
            EXPECT_EQ (w, textWidth + 72);
        else
            EXPECT_LT (w, textWidth + 72) << "a small standard height narrows the text";

        lookAndFeel.getIdealPopupMenuItemSize ({}, true, standard, w, h);
        EXPECT_EQ (w, 50);
        EXPECT_EQ (h, 2);
    }

    // A separator is one solid colour; a highlighted item fills its highlight.
    juce::Image image (juce::Image::ARGB, 100, 36, true);
    {
        juce::Graphics g (image);
        lookAndFeel.drawPopupMenuItem (g, { 0, 0, 100, 2 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
        lookAndFeel.drawPopupMenuItem (g, { 0, 10, 100, 26 }, false, true, true, false, false, "A", {}, nullptr, nullptr);
    }
    EXPECT_EQ (image.getPixelAt (50, 1), juce::Colour (0xff383838u));
    EXPECT_EQ (image.getPixelAt (95, 20), juce::Colour (0xff383838u));
    EXPECT_EQ (image.getPixelAt (50, 5).getAlpha(), 0);
}

TEST (VideoLookAndFeel, DrawsButtonsInTheirStyles)
{
    using videolook::sameColour;
    const juce::Colour face (0xff204060u), outline (0xffff0055u);

    // Outlined: only the outline with a transparent face; with a face, a one-pixel outline
    // around it. A press darkens the outline, never the face.
    {
        videolook::DrawnButton b (60, 30);
        b.button.setComponentID (CorvaneStyles::outlinedStyle);
        b.button.setColour (juce::TextButton::textColourOffId, outline);

        const auto& hollow = b.draw (juce::Colours::transparentBlack, false);
        EXPECT_GT (hollow.getPixelAt (30, 0).getAlpha(), 0) << "a line on the edge";
        EXPECT_GT (hollow.getPixelAt (30, 0).getRed(), 200);
        EXPECT_EQ (hollow.getPixelAt (30, 15).getAlpha(), 0) << "no face";
        EXPECT_GT (hollow.getPixelAt (0, 0).getAlpha(), 0) << "square corners without a corner size";

        const auto& filled = b.draw (face, false);
        EXPECT_TRUE (sameColour (filled.getPixelAt (30, 15), face));
        EXPECT_GT (filled.getPixelAt (30, 0).getRed(), 200) << "the outline around the face";
        EXPECT_NEAR (filled.getPixelAt (30, 0).getAlpha(), 128, 30);

        const auto& pressed = b.draw (face, true);
        EXPECT_TRUE (sameColour (pressed.getPixelAt (30, 15), face)) << "the face keeps its colour";
        EXPECT_NEAR (pressed.getPixelAt (30, 0).getRed(), 182, 8) << "the outline darkens";

        b.button.setEnabled (false);
        EXPECT_NEAR (b.draw (face, false).getPixelAt (30, 0).getAlpha(), 64, 20) << "disabled: the outline at half alpha";

        b.button.getProperties().set (CorvaneStyles::cornerSizeKey, 10);
        EXPECT_EQ (b.draw (face, false).getPixelAt (0, 0).getAlpha(), 0) << "rounded with a corner size";
    }

    // Normal style: radius 4 without the key and with the key at 0; connected edges are square
    // and carry no outline.
    struct Row
    {
        const char* what;
        juce::var corner;
        int connected;
        bool roundTopLeft, roundTopRight, wideCorner;
    };

    const Row rows[] = {
        { "no corner key", {}, 0, true, true, false },
        { "corner key 0", 0, 0, true, true, false },
        { "connected on the left", {}, juce::Button::ConnectedOnLeft, false, true, false },
        { "connected on the top", {}, juce::Button::ConnectedOnTop, false, false, false },
        { "corner key 10", 10, 0, true, true, true },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.what);
        videolook::DrawnButton b (60, 30);

        if (! r.corner.isVoid())
            b.button.getProperties().set (CorvaneStyles::cornerSizeKey, r.corner);

        b.button.setConnectedEdges (r.connected);
        const auto& image = b.draw (face, false);
        EXPECT_TRUE (sameColour (image.getPixelAt (30, 15), face));
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha() == 0, r.roundTopLeft);
        EXPECT_EQ (image.getPixelAt (59, 0).getAlpha() == 0, r.roundTopRight);
        EXPECT_EQ (image.getPixelAt (2, 1).getAlpha() == 0, r.wideCorner);
    }

    // Pressing a normal button darkens its face.
    videolook::DrawnButton b (60, 30);
    EXPECT_TRUE (sameColour (b.draw (face, true).getPixelAt (30, 15), face.darker (0.4f)));
}

TEST (VideoLookAndFeel, DrawsComboBoxesSlidersAndCallOutBoxes)
{
    VLZephanLookAndFeel lookAndFeel;

    // Disabled combo boxes are at half alpha even when their colour already was translucent;
    // a box 20 wide has its arrow in its middle.
    for (bool enabled : { true, false })
    {
        SCOPED_TRACE (enabled);
        juce::Component parent;
        juce::ComboBox box;
        parent.addAndMakeVisible (box);
        box.setSize (20, 24);
        box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x40ff0000u));
        box.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xff00ff00u));
        parent.setEnabled (enabled);

        juce::Image image (juce::Image::ARGB, 20, 24, true);
        {
            juce::Graphics g (image);
            lookAndFeel.drawComboBox (g, 20, 24, false, 0, 0, 20, 24, box);
        }
        EXPECT_NEAR (image.getPixelAt (3, 3).getAlpha(), enabled ? 255 : 128, 2);
        EXPECT_EQ (image.getPixelAt (10, 10).getGreen(), 255) << "the arrow in the middle";
        EXPECT_LT (image.getPixelAt (2, 10).getGreen(), 100);
    }

    // A vertical slider is a light grey bar with no track fill.
    juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    slider.setSize (40, 100);
    juce::Image image (juce::Image::ARGB, 40, 100, true);
    {
        juce::Graphics g (image);
        lookAndFeel.drawLinearSliderBackground (g, 0, 0, 40, 100, 50.0f, 0.0f, 100.0f, juce::Slider::LinearVertical, slider);
    }
    EXPECT_EQ (image.getPixelAt (20, 80), juce::Colour (0xffd3d3d3u));
    EXPECT_EQ (image.getPixelAt (20, 20), juce::Colour (0xffd3d3d3u));
    EXPECT_EQ (image.getPixelAt (10, 50).getAlpha(), 0);
    EXPECT_EQ (lookAndFeel.getSliderThumbRadius (slider), 17);

    // A "noBgStyle" call-out box draws nothing at all; any other fills its outline.
    for (bool plain : { true, false })
    {
        SCOPED_TRACE (plain);
        juce::Label content;
        content.setSize (50, 50);
        juce::Component parent;
        parent.setSize (300, 300);
        juce::CallOutBox box (content, { 100, 100, 1, 1 }, &parent);
        box.setSize (120, 120);

        if (plain)
            box.setComponentID (CorvaneStyles::noBgStyle);

        juce::Path outline;
        outline.addRectangle (30.0f, 30.0f, 60.0f, 60.0f);
        juce::Image cached, drawn (juce::Image::ARGB, 120, 120, true);
        {
            juce::Graphics g (drawn);
            lookAndFeel.drawCallOutBoxBackground (box, g, outline, cached);
        }
        EXPECT_EQ (drawn.getPixelAt (60, 60), plain ? juce::Colour() : juce::Colour (0xff383838u));
        EXPECT_EQ (drawn.getPixelAt (28, 60).getAlpha() > 0, ! plain) << "the shadow";
        EXPECT_EQ (cached.isNull(), plain);
    }
}

TEST (VideoLookAndFeel, PutsTooltipsBesideThePointerAwayFromTheNearerEdges)
{
    VLZephanLookAndFeelWithTitlebar lookAndFeel (nullptr);
    const juce::Rectangle<int> screen (0, 0, 1280, 800);
    const auto width = (int) std::ceil (makeVideoFont (14.0f).getStringWidthFloat ("MIXER")) + 10;

    struct Row
    {
        juce::Point<int> pointer;
        juce::Point<int> topLeft;
    };

    const Row rows[] = {
        { { 100, 100 }, { 124, 106 } },                  // right of and below the pointer
        { { 1000, 100 }, { 1000 - width - 12, 106 } },   // left of it in the right half
        { { 100, 700 }, { 124, 674 } },                  // above it in the lower half
        { { 1279, 799 }, { 1279 - width - 12, 773 } },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.pointer.toString());
        EXPECT_EQ (lookAndFeel.getTooltipBounds ("MIXER", r.pointer, screen), juce::Rectangle<int> (r.topLeft.x, r.topLeft.y, width, 20));
    }

    // Kept inside the area it may use.
    EXPECT_TRUE (screen.contains (lookAndFeel.getTooltipBounds (juce::String::repeatedString ("W", 400), { 10, 10 }, screen)));
}
