// Popup menus, combo boxes, alert windows, call-out boxes and title bars of
// CorvaneLookAndFeel.

#include "ui/toolkit/lookandfeel/CorvaneLookAndFeel.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    // Three corners of a unit triangle stretched (x and y separately) onto an area.
    void fillTriangle (juce::Graphics& g, juce::Point<float> a, juce::Point<float> b, juce::Point<float> c,
                       juce::Rectangle<float> area)
    {
        if (area.isEmpty())
            return;

        juce::Path p;
        p.addTriangle (area.getRelativePoint (a.x, a.y), area.getRelativePoint (b.x, b.y),
                       area.getRelativePoint (c.x, c.y));
        g.fillPath (p);
    }

    void fillDownTriangle (juce::Graphics& g, juce::Rectangle<float> area)
    {
        fillTriangle (g, { 0.0f, 0.0f }, { 1.0f, 0.0f }, { 0.5f, 1.0f }, area);
    }

    void fillUpTriangle (juce::Graphics& g, juce::Rectangle<float> area)
    {
        fillTriangle (g, { 0.0f, 1.0f }, { 1.0f, 1.0f }, { 0.5f, 0.0f }, area);
    }
}

//==============================================================================
juce::Font CorvaneLookAndFeel::getPopupMenuFont()
{
    return getFontWithPointHeight (17.0f, false);
}

void CorvaneLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

juce::Rectangle<int> CorvaneLookAndFeel::getPopupMenuSeparatorArea (juce::Rectangle<int> itemArea)
{
    const auto h = itemArea.getHeight();
    const auto t = juce::jmin (h, juce::roundToInt ((float) h * 0.5f - 0.5f));

    return { itemArea.getX(), itemArea.getY() + t, itemArea.getWidth(), juce::jmin (1, h - t) };
}

void CorvaneLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                            bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                                            const juce::Drawable* icon, const juce::Colour* textColourToUse)
{
    if (isSeparator)
    {
        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8) 0x4c));
        g.fillRect (getPopupMenuSeparatorArea (area));
        return;
    }

    const auto textColour = textColourToUse != nullptr ? *textColourToUse : findColour (juce::PopupMenu::textColourId);
    auto r = area.reduced (1);

    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (textColour.withMultipliedAlpha (isActive ? 1.0f : 0.5f));
    }

    r.reduce (juce::jmin (5, area.getWidth() / 20), 0);

    auto font = getPopupMenuFont();
    const auto maxFontHeight = (float) r.getHeight() / 1.3f;

    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);

    g.setFont (font);

    const auto iconArea = r.removeFromLeft (juce::jmin (r.getWidth(), juce::roundToInt (maxFontHeight))).toFloat();

    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        r.removeFromLeft (juce::roundToInt (maxFontHeight * 0.5f));
    }
    else if (isTicked)
    {
        // A dot marks the chosen item.
        g.fillEllipse (iconArea.getX() + (iconArea.getWidth() - 6.0f) * 0.5f,
                       iconArea.getY() + (iconArea.getHeight() - 6.0f) * 0.5f, 6.0f, 6.0f);
    }

    if (hasSubMenu)
    {
        const auto arrowH = 0.6f * getPopupMenuFont().getAscent();
        const auto x = (float) r.removeFromRight ((int) arrowH).getX();
        const auto centreY = (float) (r.getY() + r.getHeight() / 2);

        juce::Path path;
        path.startNewSubPath (x, centreY - arrowH * 0.5f);
        path.lineTo (x + arrowH * 0.6f, centreY);
        path.lineTo (x, centreY + arrowH * 0.5f);
        g.strokePath (path, juce::PathStrokeType (2.0f));
    }

    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        shortcutFont.setHeight (font.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

//==============================================================================
juce::Font CorvaneLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    const auto& properties = box.getProperties();

    if (properties.contains (CorvaneStyles::fontSizeKey))
        return getFontWithPointHeight (static_cast<float> (properties[CorvaneStyles::fontSizeKey]), false);

    return getFontWithPointHeight (14.0f, false);
}

juce::PopupMenu::Options CorvaneLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // The list opens over the box rather than below it.
    // clang-format off
    return juce::PopupMenu::Options().withTargetComponent (&box)
                                     .withTargetScreenArea (box.getScreenBounds().translated (0, -box.getHeight()))
                                     .withItemThatMustBeVisible (box.getSelectedId())
                                     .withMinimumWidth (box.getWidth())
                                     .withMaximumNumColumns (1)
                                     .withStandardItemHeight (label.getHeight());
    // clang-format on
}

juce::Rectangle<int> CorvaneLookAndFeel::getPillComboArrowArea (int width, int height)
{
    const auto zone = juce::jmin (width, juce::jmax (30, (int) ((float) height * 0.76f)));
    return { (width - zone) + (zone - 10) / 2, (height - 10) / 2, 10, 10 };
}

int CorvaneLookAndFeel::getComboButtonZoneWidth (int height)
{
    return juce::jmax (18, (int) ((float) height * 0.76f));
}

void CorvaneLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const auto alpha = box.isEnabled() ? 1.0f : 0.5f;
    const auto background = box.findColour (juce::ComboBox::backgroundColourId).withAlpha (alpha);
    const auto arrow = box.findColour (juce::ComboBox::arrowColourId);
    const juce::Rectangle<float> bounds (0.0f, 0.0f, (float) width, (float) height);

    if (box.getComponentID() == CorvaneStyles::velmaroStyle)
    {
        g.setColour (background);
        g.fillRoundedRectangle (bounds, (float) height * 0.5f);
        g.setColour (arrow);
        fillDownTriangle (g, getPillComboArrowArea (width, height).toFloat());
        return;
    }

    if (box.getComponentID() == CorvaneStyles::quenlorStyle)
    {
        g.setColour (background);
        g.fillRoundedRectangle (bounds, 3.0f);

        const auto zone = juce::jmin (width, 30);
        g.setColour (arrow);
        fillDownTriangle (g, juce::Rectangle<int> ((width - zone) + (zone - 11) / 2, (height - 8) / 2, 11, 8).toFloat());
        return;
    }

    const auto outline = box.findColour (juce::ComboBox::outlineColourId);

    if (! outline.isTransparent())
    {
        g.setColour (outline);
        g.drawRect (bounds, 1.0f);
    }

    g.setColour (background);
    g.fillRoundedRectangle (bounds, 3.0f);

    // Only the right-hand zone takes the button colour, keeping the rounded corners there.
    const auto zone0 = getComboButtonZoneWidth (height);
    {
        juce::Graphics::ScopedSaveState state (g);
        g.excludeClipRegion ({ -1, -1, juce::jmax (0, width - zone0) + 2, height + 2 });
        g.setColour (box.findColour (juce::ComboBox::buttonColourId));
        g.fillRoundedRectangle (bounds, 3.0f);
    }

    const auto zone = (float) juce::jmin (width, zone0);
    const auto left = (float) width - zone;
    const auto bottomHalf = (float) (height / 2);
    const auto topHalf = (float) height - bottomHalf;

    g.setColour (arrow);
    fillUpTriangle (g, { left + 0.35f * zone, 0.45f * topHalf, juce::jmax (0.0f, 0.3f * zone), juce::jmax (0.0f, 0.4f * topHalf) });
    fillDownTriangle (g, { left + 0.35f * zone, 1.15f * topHalf, juce::jmax (0.0f, 0.3f * zone),
                           juce::jmax (0.0f, bottomHalf - 0.6f * topHalf) });
}

//==============================================================================
juce::AlertWindow* CorvaneLookAndFeel::createAlertWindow (const juce::String& title, const juce::String& message,
                                                          const juce::String& button1, const juce::String& button2,
                                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                                          int numButtons, juce::Component* associatedComponent)
{
    auto window = std::make_unique<juce::AlertWindow> (title, message, iconType, associatedComponent);

    if (associatedComponent != nullptr)
        window->setLookAndFeel (&associatedComponent->getLookAndFeel());

    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    const juce::KeyPress enter (juce::KeyPress::returnKey);

    if (numButtons == 1)
    {
        window->addButton (button1, 0, escape, enter);
    }
    else if (numButtons == 2)
    {
        window->addButton (button1, 0, escape);
        window->addButton (button2, 1, enter);
    }
    else if (numButtons == 3)
    {
        const juce::KeyPress shortcut1 ((int) juce::CharacterFunctions::toLowerCase (button1[0]), 0, 0);
        juce::KeyPress shortcut2 ((int) juce::CharacterFunctions::toLowerCase (button2[0]), 0, 0);

        if (shortcut1 == shortcut2)
            shortcut2 = juce::KeyPress();

        window->addButton (button1, 1, shortcut1);
        window->addButton (button2, 2, shortcut2);
        window->addButton (button3, 0, escape);
    }

    // JUCE takes ownership of the window it asked for.
    return window.release();
}

void CorvaneLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                       juce::TextLayout& textLayout)
{
    g.setColour (juce::Colour (0xff232323u));
    g.fillRect (0, 0, alert.getWidth(), alert.getHeight());

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    textLayout.draw (g, textArea.toFloat());
}

juce::Array<int> CorvaneLookAndFeel::getWidthsForTextButtons (juce::AlertWindow&, const juce::Array<juce::TextButton*>& buttons)
{
    auto recolour = [] (juce::TextButton& button, juce::Colour fill) {
        button.setColour (juce::TextButton::buttonColourId, fill);
        button.setColour (juce::TextButton::buttonOnColourId, fill);
        button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffffffffu));
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffffffffu));
    };

    juce::Array<int> widths;

    for (auto* button : buttons)
    {
        widths.add (112);

        const auto text = button->getButtonText();

        if (text == juce::translate ("DELETE"))
            recolour (*button, getColour (26));
        else if (text == juce::translate ("LANGUAGE_RESTART_NOW") || text == juce::translate ("Continue"))
            recolour (*button, getColour (43));
    }

    return widths;
}

int CorvaneLookAndFeel::getAlertWindowButtonHeight()
{
    return 26;
}

juce::Font CorvaneLookAndFeel::getAlertWindowTitleFont()
{
    return getFontWithPointHeight (18.0f, true);
}

juce::Font CorvaneLookAndFeel::getAlertWindowMessageFont()
{
    return getFontWithPointHeight (18.0f, false);
}

juce::Font CorvaneLookAndFeel::getAlertWindowFont()
{
    return getFontWithPointHeight (14.0f, false);
}

//==============================================================================
void CorvaneLookAndFeel::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                                   juce::Image& cachedImage)
{
    if (cachedImage.isNull() && ! box.getLocalBounds().isEmpty())
    {
        cachedImage = juce::Image (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
        juce::Graphics imageGraphics (cachedImage);
        juce::DropShadow (juce::Colour (0x40000000u), 40, {}).drawForPath (imageGraphics, path);
    }

    if (box.getComponentID() == CorvaneStyles::colourFilter)
        return;

    g.drawImageAt (cachedImage, 0, 0);
    g.setColour (getColour (46));
    g.fillPath (path);
}

void CorvaneLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics& g, int width, int height,
                                                     int, int, const juce::Image*, bool)
{
    // The main window draws its own title bar; others are a plain band.
    g.setColour (getColour (46));
    g.fillRect (0, 0, width, height);
}
