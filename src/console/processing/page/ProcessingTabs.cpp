#include "console/processing/page/ProcessingTabs.h"

#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/Announcements.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"

#include <cmath>

namespace
{
    constexpr float lighterStep = 1.0f / 1.2f;
    constexpr float pressedStep = 1.0f / 1.4f;

    juce::ColourGradient verticalGradient (juce::Colour top, juce::Colour bottom, juce::Rectangle<float> area, bool down)
    {
        if (down)
        {
            top = scaledColour (top, pressedStep);
            bottom = scaledColour (bottom, pressedStep);
        }

        return juce::ColourGradient::vertical (top, area.getY(), bottom, area.getBottom());
    }

    void styleTextLabel (juce::Label& label, const juce::String& text, juce::Justification justification)
    {
        label.setText (text, juce::dontSendNotification);
        label.setEditable (false, false, false);
        label.setWantsKeyboardFocus (false);
        label.setInterceptsMouseClicks (false, false);
        label.setAccessible (false);
        label.setJustificationType (justification);
        label.setFont (getFontWithPointHeight (15.0f, false));
        label.setColour (juce::Label::textColourId, getColour (64));
    }

    /** The bounds with the chosen corners rounded. */
    juce::Path roundedOutline (juce::Rectangle<float> r, float radius, bool topLeft, bool topRight, bool bottomLeft, bool bottomRight)
    {
        juce::Path p;
        p.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), radius, radius, topLeft, topRight, bottomLeft,
                               bottomRight);
        return p;
    }
}

juce::ColourGradient processingButtonGradient (juce::Rectangle<float> area, bool down, bool darkenTop)
{
    const auto top = darkenTop ? scaledColour (getColour (121), lighterStep) : getColour (121);
    return verticalGradient (top, getColour (122), area, down);
}

//==============================================================================
BasicTabBase::BasicTabBase (const juce::String& tabText) : juce::Button (tabText)
{
    styleTextLabel (label, tabText, juce::Justification::centred);
    setDescription (tabText);
    addAndMakeVisible (label);
}

BasicTabBase::~BasicTabBase() = default;

juce::Path BasicTabBase::makeOutline() const
{
    const auto r = getLocalBounds().toFloat();

    switch (style)
    {
        case 0: return roundedOutline (r, 4.0f, true, true, false, false);
        case 1: return roundedOutline (r, 4.0f, true, false, false, false);
        case 2: return roundedOutline (r, 4.0f, false, true, false, false);
        case 3: return roundedOutline (r, 4.0f, false, false, true, true);
        case 4: return roundedOutline (r, 4.0f, false, false, true, false);
        case 5: return roundedOutline (r, 4.0f, false, false, false, true);
        default: return {};
    }
}

void BasicTabBase::resized()
{
    label.setBounds (getLocalBounds());
}

void BasicTabBase::paintButton (juce::Graphics& g, bool, bool down)
{
    const auto area = getLocalBounds().toFloat();

    if (selected)
        g.setGradientFill (verticalGradient (getColour (113), getColour (64), area, down));
    else
        g.setGradientFill (processingButtonGradient (area, down));

    g.fillPath (makeOutline());
}

//==============================================================================
BasicTab::BasicTab (int tabKind, Property<SrcProcMode>& mode)
    : BasicTabBase (textFor (tabKind)),
      kind (tabKind),
      viewMode (mode)
{
    style = 2;
    applySelection ((int) viewMode.get() == kind);
    modeConnection = viewMode.changed.connect ([this] (SrcProcMode) { updateState(); });
}

BasicTab::~BasicTab()
{
    modeConnection.disconnect();
}

juce::String BasicTab::textFor (int kind)
{
    switch (kind)
    {
        case 0: return juce::translate ("Processing");
        case 1: return juce::translate ("Effects");
        case 2: return juce::translate ("Presets");
        case 3: return juce::translate ("Ringlo");
        default: return {};
    }
}

void BasicTab::applySelection (bool isSelected)
{
    selected = isSelected;
    label.setColour (juce::Label::textColourId, getColour (selected ? 65 : 64));
}

void BasicTab::updateState()
{
    applySelection ((int) viewMode.get() == kind);
    resized();
    repaint();
}

//==============================================================================
ProcessingTab::ProcessingTab (Property<SrcProcMode>& mode, Property<InputSourceType>& source)
    : BasicTab (0, mode),
      inputSourceType (source)
{
    sourceConnection = inputSourceType.changed.connect ([this] (InputSourceType) { updateState(); });
    updateState();
}

ProcessingTab::~ProcessingTab()
{
    sourceConnection.disconnect();
}

void ProcessingTab::updateState()
{
    const auto s = (int) inputSourceType.get();
    const auto alone = s >= 7 && s <= 15 && s != 11;

    style = alone ? 0 : (s >= 16 && s <= 18 ? 2 : 1);
    applySelection (viewMode.get() == srcProcProcessing && ! alone);
    resized();
    repaint();
}

//==============================================================================
PresetsTab::PresetsTab (Property<SrcProcMode>& mode)
    : BasicTab (2, mode),
      backArrow (VelmaroResources::createDrawable ("processing/back-arrow.svg"))
{
    style = 4;
    updateState();
}

PresetsTab::~PresetsTab() = default;

void PresetsTab::updateState()
{
    // The selection look stays as built: in mode 2 the tab is a way back, not a choice.
    const auto showingPresets = viewMode.get() == srcProcPresets;
    label.setVisible (! showingPresets);
    setDescription (showingPresets ? juce::translate ("Back to processing") : label.getText());
    resized();
    repaint();
}

void PresetsTab::resized()
{
    BasicTab::resized();
    iconArea = { (getWidth() - 23) / 2, (getHeight() - 23) / 2, 23, 23 };
}

void PresetsTab::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    BasicTab::paintButton (g, highlighted, down);

    if (viewMode.get() == srcProcPresets && backArrow != nullptr)
        backArrow->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

RingloTab::RingloTab (Property<SrcProcMode>& mode) : BasicTab (3, mode)
{
    style = 1;
}

GoToTab::GoToTab (const juce::String& linkText) : BasicTabBase (juce::translate (linkText))
{
    style = 3;
}

//==============================================================================
AddPresetButton::AddPresetButton()
    : juce::Button ({}),
      plus (VelmaroResources::createDrawable ("toolkit/plus.svg"))
{
    if (plus != nullptr)
        plus->replaceColour (getColour (0), getColour (1));

    setOpaque (false);
}

AddPresetButton::~AddPresetButton() = default;

void AddPresetButton::resized()
{
    outline = roundedOutline (getLocalBounds().toFloat(), 4.6f, false, false, false, true);
    iconArea = { (getWidth() - 23) / 2, (getHeight() - 23) / 2, 23, 23 };
}

void AddPresetButton::paintButton (juce::Graphics& g, bool, bool down)
{
    g.setGradientFill (processingButtonGradient (getLocalBounds().toFloat(), down, false));
    g.fillPath (outline);

    if (plus != nullptr)
        plus->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
ProcessingBypassButton::ProcessingBypassButton() : onOff (std::make_unique<DeviceConfigButton>())
{
    styleTextLabel (label, juce::translate ("Processing"), juce::Justification::centredRight);
    onOff->setActiveColour (getColour (105));
    onOff->setInactiveColour (getColour (116));
    onOff->setDescription (juce::translate ("Bypass Processing"));
    onOff->addListener (this);
    onOff->addMouseListener (this, true);
    addAndMakeVisible (label);
    addAndMakeVisible (*onOff);

    activeConnection = active.changed.connect ([this] (bool value) { onActiveChanged (value); });
    onOff->setActive (active.get());
}

ProcessingBypassButton::~ProcessingBypassButton()
{
    activeConnection.disconnect();
    onOff->removeMouseListener (this);
    onOff->removeListener (this);
}

juce::Button& ProcessingBypassButton::getSwitch() noexcept
{
    return *onOff;
}

void ProcessingBypassButton::buttonClicked (juce::Button*)
{
    active.set (! active.get());
}

void ProcessingBypassButton::onActiveChanged (bool value)
{
    onOff->setActive (value);
    onOff->repaint();

    if (isShowing() && isAccessible())
        Announcements::post (*this, juce::translate (value ? "Processing Active" : "Processing Bypassed"));
}

void ProcessingBypassButton::resized()
{
    const auto w = getWidth();
    const auto switchWidth = juce::jmin (w, (int) ((float) getHeight() * 0.65f));
    onOff->setBounds (0, 0, switchWidth, getHeight());
    label.setBounds (switchWidth, 0, w - switchWidth, getHeight());
}

ProcessingBypassButtonVL::ProcessingBypassButtonVL (sigslot::signal_st<>& pressedSignal) : pressed (pressedSignal) {}

ProcessingBypassButtonVL::~ProcessingBypassButtonVL() = default;

void ProcessingBypassButtonVL::mouseDown (const juce::MouseEvent&)
{
    pressed();
}

//==============================================================================
AdvancedToggleButton::AdvancedToggleButton (Property<bool>& flag) : juce::Button ({})
{
    setOpaque (false);
    setDescription (juce::translate ("Advanced"));
    flagConnection = flag.changed.connect ([this] (bool on) { onAdvancedStateChanged (on); });
    onAdvancedStateChanged (flag.get());
}

AdvancedToggleButton::~AdvancedToggleButton()
{
    flagConnection.disconnect();
}

void AdvancedToggleButton::onAdvancedStateChanged (bool on)
{
    indicatorColour = getColour (on ? 105 : 107);
    repaint();
    setDescription (juce::translate (on ? "Advanced Processing Toggle: Advanced Processing Mode Active"
                                        : "Advanced Processing Toggle: Basic Processing Mode Active"));
}

void AdvancedToggleButton::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    outline = roundedOutline (getLocalBounds().toFloat(), 4.6f, false, false, roundBottomLeft, true);

    // From the right edge: margin, lamp, gap, text; each takes what is left when narrow.
    auto right = w;
    right -= juce::jmin (32, right);
    const auto lampWidth = juce::jmin (10, right);
    const auto lampY = (h - 10) / 2;
    indicatorArea = { right - lampWidth, lampY, lampWidth, h - 2 * lampY };
    right -= lampWidth;
    right -= juce::jmin (10, right);
    // As wide as the word needs: a fixed 52 pixels cut it short.
    const auto wanted = (int) std::ceil (getFontWithPointHeight (textPointHeight, false).getStringWidthFloat (juce::translate ("Advanced")));
    const auto textWidth = juce::jmin (juce::jmax (52, wanted), right);
    textArea = { right - textWidth, 0, textWidth, h };
}

void AdvancedToggleButton::paintButton (juce::Graphics& g, bool, bool down)
{
    g.setGradientFill (processingButtonGradient (getLocalBounds().toFloat(), down, false));
    g.fillPath (outline);
    g.setColour (indicatorColour);
    g.fillEllipse (indicatorArea.toFloat());
    g.setColour (down ? scaledColour (getColour (64), pressedStep) : getColour (64));
    g.setFont (getFontWithPointHeight (textPointHeight, false));
    g.drawText (juce::translate ("Advanced"), textArea, juce::Justification::centred, true);
}

AdvancedToggleButtonVL::AdvancedToggleButtonVL (Property<bool>& flag) : AdvancedToggleButton (flag)
{
    roundBottomLeft = false;
}

//==============================================================================
BubbleTag::BubbleTag (const juce::String& tagText, bool withMark)
    : text (tagText),
      showsMark (withMark)
{
    const auto font = getFontWithPointHeight (14.0f, false);
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textColourId, getColour (64));
    label.setJustificationType (juce::Justification::centred);
    label.setFont (font);
    label.setBorderSize ({});
    label.setText (text, juce::dontSendNotification);
    label.setSize ((int) std::ceil (font.getStringWidthFloat (text)), (int) font.getHeight() + 2);

    if (label.getWidth() > 0 && label.getHeight() > 0)
        textImage = label.createComponentSnapshot (label.getLocalBounds(), true, 1.0f);

    if (showsMark)
        mark = VelmaroResources::createDrawable ("processing/bubble-mark.svg");

    setInterceptsMouseClicks (false, false);
}

BubbleTag::~BubbleTag() = default;

void BubbleTag::getContentSize (int& width, int& height)
{
    const auto font = label.getFont();
    const auto textWidth = (int) std::ceil (font.getStringWidthFloat (text));
    const auto textHeight = (int) font.getHeight();
    width = juce::jmax (77, textWidth + 12);
    height = showsMark ? juce::jmax (30, textHeight + 2 + 7 + 10) : juce::jmax (30, textHeight + 2 + 10);
}

void BubbleTag::resized()
{
    juce::BubbleComponent::resized();
    int w = 0, h = 0;
    getContentSize (w, h);
    const auto imageSize = juce::Rectangle<int> (textImage.getWidth(), textImage.getHeight());

    if (! showsMark)
    {
        textImageArea = imageSize.withCentre ({ w / 2, h / 2 });
        return;
    }

    markArea = { w / 2 - 30, (h / 2) / 2 - 3, 61, 7 };
    const juce::Rectangle<int> lower (0, h / 2, w, juce::jmax (0, h - h / 2 - 6));
    textImageArea = imageSize.withCentre (lower.getCentre());
}

void BubbleTag::paintContent (juce::Graphics& g, int, int)
{
    if (showsMark && mark != nullptr)
        mark->drawWithin (g, markArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    if (textImage.isValid())
        g.drawImage (textImage, textImageArea.toFloat(), juce::RectanglePlacement::stretchToFit);
}
