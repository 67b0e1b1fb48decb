#include "ui/toolkit/lookandfeel/CorvaneLookAndFeel.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/lookandfeel/FlatScrollbar.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    // A property counts as set when it converts to true: a missing entry, zero or an empty
    // value do not.
    bool isPropertySet (const juce::Component& c, const juce::Identifier& key)
    {
        return static_cast<bool> (c.getProperties()[key]);
    }

    bool hasId (const juce::Component& c, const juce::String& id)
    {
        return c.getComponentID() == id;
    }
}

CorvaneLookAndFeel::CorvaneLookAndFeel()
{
    setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000u));
    setColour (juce::Label::textColourId, getColour (41));
    setColour (juce::Label::outlineColourId, juce::Colour (0x00000000u));
    setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0x00000000u));
    setColour (juce::Label::textWhenEditingColourId, getColour (41));
    setColour (juce::Label::outlineWhenEditingColourId, juce::Colour (0x00000000u));
    setColour (juce::ComboBox::textColourId, getColour (41));
    setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x55000000u));
    setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffddddddu));
    setColour (juce::ComboBox::outlineColourId, getColour (41));
    setColour (juce::PopupMenu::backgroundColourId, getColour (45));
    setColour (juce::PopupMenu::textColourId, getColour (41));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffffffffu));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, getColour (47));
    setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xff000000u));
    setColour (juce::AlertWindow::backgroundColourId, getColour (29));
    setColour (juce::AlertWindow::textColourId, getColour (41));
    setColour (juce::AlertWindow::outlineColourId, getColour (29));
    setColour (juce::TextButton::buttonColourId, getColour (38));
    setColour (juce::TextButton::buttonOnColourId, getColour (38));
    setColour (juce::TextButton::textColourOnId, juce::Colour (0xffffffffu));
    setColour (juce::TextButton::textColourOffId, juce::Colour (0xffffffffu));
    setColour (juce::ProgressBar::backgroundColourId, juce::Colour (0xff000000u));
    setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xffffffffu));
    setColour (juce::DrawableButton::backgroundColourId, juce::Colour (0x00000000u));
    setColour (juce::DrawableButton::backgroundOnColourId, juce::Colour (0x00000000u));
    setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000u));
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000u));
}

//==============================================================================
void CorvaneLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width, int height,
                                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                        bool, bool)
{
    drawFlatScrollbar (g, scrollbar, x, y, width, height, isScrollbarVertical, thumbStartPosition, thumbSize);
}

//==============================================================================
float CorvaneLookAndFeel::getButtonCornerSize (const juce::Component& button)
{
    if (isPropertySet (button, CorvaneStyles::cornerSizeKey))
        return static_cast<float> (button.getProperties()[CorvaneStyles::cornerSizeKey]);

    return 4.0f;
}

void CorvaneLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                               bool, bool shouldDrawButtonAsDown)
{
    auto colour = shouldDrawButtonAsDown ? backgroundColour.darker (0.1f) : backgroundColour;

    if (! button.isEnabled())
        colour = colour.withAlpha (0.5f);

    const auto corner = getButtonCornerSize (button);
    g.setColour (colour);

    if (hasId (button, CorvaneStyles::outlinedStyle))
    {
        g.drawRoundedRectangle (1.0f, 1.0f,
                                (float) juce::jmax (0, button.getWidth() - 2),
                                (float) juce::jmax (0, button.getHeight() - 2),
                                corner, 2.0f);
    }
    else
    {
        g.fillRoundedRectangle (button.getLocalBounds().toFloat(), corner);
    }
}

juce::Font CorvaneLookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    const auto& properties = button.getProperties();

    if (properties.contains (CorvaneStyles::fontSizeKey))
        return getFontWithPointHeight (static_cast<float> (properties[CorvaneStyles::fontSizeKey]), false);

    if (hasId (button, CorvaneStyles::diagnosticsStyle))
        return getFontWithPointHeight (13.0f, true);

    if (hasId (button, CorvaneStyles::fixed17PointHeightStyle))
        return getFontWithPointHeight (17.0f, true);

    return getFontWithPointHeight (0.55f * (float) buttonHeight, ! hasId (button, CorvaneStyles::regularFontStyle));
}

void CorvaneLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool shouldDrawButtonAsDown)
{
    auto colour = button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                             : juce::TextButton::textColourOffId);

    if (shouldDrawButtonAsDown)
        colour = colour.darker (0.4f);

    if (! button.isEnabled())
        colour = colour.withAlpha (0.5f);

    g.setColour (colour);
    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1, 1.0f);
}

juce::Rectangle<float> CorvaneLookAndFeel::getSwitchKnobArea (int width, int height, bool on)
{
    const auto kw = juce::jmax (0, width - 4);
    const auto kh = juce::jmax (0, height - 4);
    const auto d = juce::jmin (kw, kh);

    return { on ? (float) (kw + 2 - d) : 2.0f, 2.0f, (float) d, (float) kh };
}

void CorvaneLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    if (! hasId (button, CorvaneStyles::iosStyle))
    {
        LookAndFeel_V4::drawToggleButton (g, button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
        return;
    }

    const auto on = button.getToggleState();

    g.setColour (on ? juce::Colour (0xff65c979u) : getColour (38));
    g.fillRoundedRectangle (button.getLocalBounds().toFloat(), (float) button.getHeight() * 0.5f);

    g.setColour (on ? juce::Colour (0xffffffffu) : juce::Colour (0xff000000u));
    g.fillEllipse (getSwitchKnobArea (button.getWidth(), button.getHeight(), on));
}

void CorvaneLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                                      bool ticked, bool, bool, bool)
{
    g.setColour (component.findColour (juce::ToggleButton::tickDisabledColourId));
    g.fillRoundedRectangle (x, y, w, h, 4.0f);

    if (ticked)
    {
        g.setColour (component.findColour (juce::ToggleButton::tickColourId));
        auto tick = getTickShape (0.75f);
        const juce::Rectangle<float> area (x + 3.0f, y + 4.0f, juce::jmax (0.0f, w - 6.0f), juce::jmax (0.0f, h - 8.0f));

        if (! area.isEmpty())
            g.fillPath (tick, tick.getTransformToScaleToFit (area, false));
    }
}

//==============================================================================
void CorvaneLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    if (hasId (editor, CorvaneStyles::quenlorStyle))
    {
        LookAndFeel_V4::fillTextEditorBackground (g, width, height, editor);
        return;
    }

    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 4.0f);
}

void CorvaneLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    if (hasId (editor, CorvaneStyles::quenlorStyle))
    {
        LookAndFeel_V4::drawTextEditorOutline (g, width, height, editor);
        return;
    }

    const auto focused = editor.hasKeyboardFocus (true) && ! editor.isReadOnly() && editor.isEnabled();
    auto colour = editor.findColour (focused ? juce::TextEditor::focusedOutlineColourId
                                             : juce::TextEditor::outlineColourId);

    // Dimmed, never made visible: an outline that is transparent stays so.
    if (! editor.isEnabled())
        colour = colour.withMultipliedAlpha (0.5f);

    g.setColour (colour);
    g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 3.0f, 1.0f);
}

//==============================================================================
void CorvaneLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.setColour (label.findColour (juce::Label::backgroundColourId));
    g.fillRoundedRectangle (label.getLocalBounds().toFloat(), 4.0f);

    if (! label.isBeingEdited())
    {
        const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
        const auto font = getLabelFont (label);

        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);

        const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());

        g.drawFittedText (label.getText(), textArea, label.getJustificationType(),
                          juce::jmax (1, (int) ((float) textArea.getHeight() / font.getHeight())),
                          label.getMinimumHorizontalScale());

        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    // Being edited while disabled, the outline keeps the colour of the fill above.
    g.drawRoundedRectangle (label.getLocalBounds().toFloat(), 4.0f, 1.0f);
}

//==============================================================================
int CorvaneLookAndFeel::getSliderThumbRadius (juce::Slider&)
{
    return 25;
}

void CorvaneLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                           float sliderPos, float minSliderPos, float maxSliderPos,
                                           juce::Slider::SliderStyle style, juce::Slider& slider)
{
    drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void CorvaneLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height,
                                                     float sliderPos, float, float,
                                                     juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto alpha = slider.isEnabled() ? 1.0f : 0.5f;

    if (style == juce::Slider::LinearVertical)
    {
        const auto cx = (float) (x + width / 2);
        g.setColour (juce::Colour (0xffd3d3d3u).withAlpha (alpha));
        g.fillRoundedRectangle (cx - 2.5f, (float) y, 5.0f, (float) height, 2.5f);
        return;
    }

    const auto cy = (float) (y + height / 2);

    g.setColour (slider.findColour (juce::Slider::backgroundColourId).withAlpha (alpha));
    g.fillRoundedRectangle ((float) x, cy - 2.145f, (float) width, 4.29f, 2.145f);

    g.setColour (slider.findColour (juce::Slider::trackColourId).withAlpha (alpha));
    g.fillRoundedRectangle ((float) x, cy - 2.145f, sliderPos - (float) x, 4.29f, 2.145f);
}

void CorvaneLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height,
                                                float sliderPos, float, float,
                                                juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto r = (float) getSliderThumbRadius (slider);

    // A vertical slider's position runs down its height, so its thumb sits on the centre
    // line of its track at that height.
    const auto vertical = style == juce::Slider::LinearVertical;
    const auto left = vertical ? (float) x + ((float) width - r) * 0.5f : sliderPos - r * 0.5f;
    const auto top = vertical ? sliderPos - r * 0.5f : (float) y + ((float) height - r) * 0.5f;

    juce::Path shadow;
    shadow.addEllipse (left, top, r, r);
    juce::DropShadow (juce::Colour (0x4c000000u), 4, {}).drawForPath (g, shadow);

    const auto d = juce::jmax (0.0f, r - 2.0f);
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillEllipse (left + 1.0f, top + 1.0f, d, d);
}
