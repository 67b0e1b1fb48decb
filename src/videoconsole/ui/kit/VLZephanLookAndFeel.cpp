#include "videoconsole/ui/kit/VLZephanLookAndFeel.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/lookandfeel/FlatScrollbar.h"
#include "videoconsole/ui/kit/VideoFonts.h"

#include <algorithm>
#include <cmath>

namespace VideoLookAndFeelParts
{
    bool isDisabled (const juce::Component& c) { return ! c.isEnabled(); }

    bool hasProperty (const juce::Component& c, const juce::String& key) { return c.getProperties().contains (key); }

    float numberProperty (const juce::Component& c, const juce::String& key) { return (float) (double) c.getProperties()[key]; }

    /** The corner radius a button asked for; 0 when it asked for none (or for 0). */
    float cornerSize (const juce::Component& c) { return hasProperty (c, CorvaneStyles::cornerSizeKey) ? numberProperty (c, CorvaneStyles::cornerSizeKey) : 0.0f; }

    void fillShape (juce::Graphics& g, juce::Rectangle<float> r, float corner)
    {
        if (corner != 0.0f)
            g.fillRoundedRectangle (r, corner);
        else
            g.fillRect (r);
    }
}

VLZephanLookAndFeel::VLZephanLookAndFeel()
{
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff2c2c2cu));
    setColour (juce::PopupMenu::textColourId, juce::Colour (0xffffffffu));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffffffffu));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff383838u));
    setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xffffffffu));
    setColour (juce::ToggleButton::tickDisabledColourId, juce::Colour (0xffffffffu));
    setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff6c6c6cu));
    setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000u));
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000u));
    setColour (juce::TextEditor::highlightColourId, juce::Colour (0x802f6fd0u));
    setColour (juce::CaretComponent::caretColourId, juce::Colour (0xffffffffu));
    setColour (juce::DrawableButton::backgroundColourId, juce::Colour (0x00000000u));
    setColour (juce::DrawableButton::backgroundOnColourId, juce::Colour (0x00000000u));
    setColour (juce::Label::textColourId, juce::Colour (0xffffffffu));
}

VLZephanLookAndFeel::~VLZephanLookAndFeel() = default;

void VLZephanLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollBar, int x, int y, int width, int height,
                                         bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool, bool)
{
    drawFlatScrollbar (g, scrollBar, x, y, width, height, isScrollbarVertical, thumbStartPosition, thumbSize);
}

void VLZephanLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour, bool,
                                                bool shouldDrawButtonAsDown)
{
    using namespace VideoLookAndFeelParts;

    const auto base = shouldDrawButtonAsDown ? backgroundColour.darker (0.4f) : backgroundColour;
    const auto width = (float) button.getWidth(), height = (float) button.getHeight();
    const juce::Rectangle<float> bounds (0.5f, 0.5f, std::max (0.0f, width - 1.0f), std::max (0.0f, height - 1.0f));
    const auto corner = cornerSize (button);

    if (button.getComponentID() == CorvaneStyles::outlinedStyle)
    {
        auto outline = button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);

        if (shouldDrawButtonAsDown)
            outline = outline.darker (0.4f);

        if (isDisabled (button))
            outline = outline.withMultipliedAlpha (0.5f);

        g.setColour (outline);

        if (base.getAlpha() == 0)
        {
            if (corner != 0.0f)
                g.drawRoundedRectangle (bounds, corner, 1.0f);
            else
                g.drawRect (bounds, 1.0f);

            return;
        }

        // A one-pixel outline around a face: the face keeps the undarkened colour, so a press
        // shows on the outline only.
        fillShape (g, bounds, corner);
        g.setColour (backgroundColour);
        fillShape (g, { 1.5f, 1.5f, std::max (0.0f, width - 3.0f), std::max (0.0f, height - 3.0f) }, corner);
        return;
    }

    const auto radius = corner != 0.0f ? corner : 4.0f;
    const bool left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
    const bool top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();
    g.setColour (base);

    if (! (left || right || top || bottom))
    {
        g.fillRoundedRectangle (bounds, radius);
        g.drawRoundedRectangle (bounds, radius, 1.0f);
        return;
    }

    juce::Path path;
    path.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), radius, radius, ! (left || top),
                              ! (right || top), ! (left || bottom), ! (right || bottom));
    g.fillPath (path);
}

juce::Font VLZephanLookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    using namespace VideoLookAndFeelParts;

    const bool sized = hasProperty (button, CorvaneStyles::fontSizeKey);
    const auto size = sized ? numberProperty (button, CorvaneStyles::fontSizeKey) : 0.0f;

    // The application's own font carries the symbols the video typeface lacks.
    if (hasProperty (button, CorvaneStyles::symbolsKey))
        return sized ? getFontWithPointHeight (size, true) : getFont ((float) buttonHeight * 0.7f, true);

    return sized ? makeVideoFont (size) : makeVideoFontWithHeight ((float) buttonHeight * 0.7f);
}

void VLZephanLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                                            bool shouldDrawButtonAsDown)
{
    const auto height = button.getHeight();
    const auto tickSize = std::min (height - 4, 20);

    drawTickBox (g, button, 4.0f, (float) ((height - tickSize) / 2), (float) tickSize, (float) tickSize, button.getToggleState(),
                 button.isEnabled(), shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.setFont (makeVideoFontWithHeight ((float) height));

    if (! button.isEnabled())
        g.setOpacity (0.5f);

    g.drawFittedText (button.getButtonText(), tickSize + 15, 4, button.getWidth() - tickSize - 17, height - 8,
                      juce::Justification::centredLeft, 10, 0.0f);
}

void VLZephanLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h, bool ticked,
                                       bool isEnabled, bool, bool)
{
    auto box = component.findColour (juce::ToggleButton::tickDisabledColourId);
    g.setColour (isEnabled ? box : box.withAlpha ((juce::uint8) 0x80));
    g.drawRect (juce::Rectangle<float> (x, y, w, h), 2.0f);

    if (! ticked)
        return;

    auto tickColour = component.findColour (juce::ToggleButton::tickColourId);
    g.setColour (isEnabled ? tickColour : tickColour.withAlpha ((juce::uint8) 0x80));
    const auto tick = getTickShape (0.75f);
    const juce::Rectangle<float> area (x + 4.0f, y + 5.0f, std::max (0.0f, w - 8.0f), std::max (0.0f, h - 10.0f));

    if (! area.isEmpty())
        g.fillPath (tick, tick.getTransformToScaleToFit (area, true));
}

void VLZephanLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

void VLZephanLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                             bool isHighlighted, bool, bool, const juce::String& text, const juce::String&,
                                             const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        g.setColour (juce::Colour (0xff383838u));
        g.fillRect (area);
        return;
    }

    auto colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);

    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (area);
        colour = findColour (juce::PopupMenu::highlightedTextColourId);
    }
    else
    {
        colour = colour.withMultipliedAlpha (isActive ? 1.0f : 0.5f);
    }

    auto r = area;
    r.removeFromLeft (10);

    if (icon != nullptr)
    {
        r.removeFromLeft (11);
        const auto column = r.removeFromLeft (24);
        const juce::Rectangle<int> iconArea (column.getX(), area.getY() + (area.getHeight() - 24) / 2, column.getWidth(), 24);
        icon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
        r.removeFromLeft (22);
    }

    g.setColour (colour);
    g.setFont (getPopupMenuFont());
    g.drawText (text, r, juce::Justification::centredLeft, true);
}

juce::Font VLZephanLookAndFeel::getPopupMenuFont()
{
    return makeVideoFont (16.0f);
}

void VLZephanLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                     int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = 2;
        return;
    }

    auto font = getPopupMenuFont();

    if (standardMenuItemHeight > 0 && font.getHeight() > (float) standardMenuItemHeight / 1.3f)
        font.setHeight ((float) standardMenuItemHeight / 1.3f);

    idealHeight = 36;
    idealWidth = (int) std::ceil (font.getStringWidthFloat (text)) + 2 * 36;
}

void VLZephanLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                                        int buttonW, int buttonH, juce::ComboBox& box)
{
    if (box.getComponentID() == CorvaneStyles::outlinedStyle)
    {
        LookAndFeel_V4::drawComboBox (g, width, height, isButtonDown, buttonX, buttonY, buttonW, buttonH, box);
        return;
    }

    // The alpha is replaced, not multiplied: a disabled box is half visible whatever its colour.
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId).withAlpha (box.isEnabled() ? 1.0f : 0.5f));
    g.fillRoundedRectangle (juce::Rectangle<int> (0, 0, width, height).toFloat(), 3.0f);

    const auto zone = std::min (width, 30);
    juce::Path arrow;
    arrow.addTriangle (0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f);
    const auto x = width - zone + (zone - 11) / 2, y = (height - 8) / 2;
    g.setColour (box.findColour (juce::ComboBox::arrowColourId));
    g.fillPath (arrow, juce::AffineTransform::scale (11.0f, 8.0f).translated ((float) x, (float) y));
}

juce::Font VLZephanLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    using namespace VideoLookAndFeelParts;
    return makeVideoFont (hasProperty (box, CorvaneStyles::fontSizeKey) ? numberProperty (box, CorvaneStyles::fontSizeKey) : 14.0f);
}

juce::Label* VLZephanLookAndFeel::createComboBoxTextBox (juce::ComboBox&)
{
    // JUCE's interface hands the new label to the combo box, which owns it.
    auto label = std::make_unique<juce::Label> (juce::String(), juce::String());
    label->setMinimumHorizontalScale (1.0f);
    return label.release();
}

void VLZephanLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                            float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void VLZephanLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float,
                                                      float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto alpha = slider.isEnabled() ? 1.0f : 0.5f;

    if (style == juce::Slider::LinearVertical)
    {
        g.setColour (juce::Colour (0xffd3d3d3u).withAlpha (alpha));
        g.fillRoundedRectangle ((float) (x + width / 2) - 2.5f, (float) y, 5.0f, (float) height, 2.5f);
        return;
    }

    const auto trackY = (float) (y + height / 2) - 2.145f;
    g.setColour (slider.findColour (juce::Slider::backgroundColourId).withAlpha (alpha));
    g.fillRoundedRectangle ((float) x, trackY, (float) width, 4.29f, 2.145f);
    g.setColour (slider.findColour (juce::Slider::trackColourId).withAlpha (alpha));
    g.fillRoundedRectangle ((float) x, trackY, std::max (0.0f, sliderPos - (float) x), 4.29f, 2.145f);
}

void VLZephanLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int, int y, int, int height, float sliderPos, float, float,
                                                 juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto size = (float) getSliderThumbRadius (slider);
    const auto colour = slider.findColour (juce::Slider::thumbColourId);
    g.setColour (slider.isEnabled() ? colour : colour.darker (0.6f));
    g.fillRoundedRectangle (sliderPos - size / 2.0f, (float) y + ((float) height - size) / 2.0f, size, size, 2.0f);
}

int VLZephanLookAndFeel::getSliderThumbRadius (juce::Slider&)
{
    return 17;
}

void VLZephanLookAndFeel::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path, juce::Image& cachedImage)
{
    if (box.getComponentID() == CorvaneStyles::noBgStyle)
        return;

    if (cachedImage.isNull())
    {
        cachedImage = juce::Image (juce::Image::ARGB, std::max (1, box.getWidth()), std::max (1, box.getHeight()), true);
        juce::Graphics shadowGraphics (cachedImage);
        juce::DropShadow (juce::Colour (0x40000000u), 40, {}).drawForPath (shadowGraphics, path);
    }

    g.setColour (juce::Colours::black);
    g.drawImageAt (cachedImage, 0, 0);
    g.setColour (juce::Colour (0xff383838u));
    g.fillPath (path);
}
