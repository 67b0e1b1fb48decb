#include "ui/toolkit/dialogs/VLDialog.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <cmath>

namespace
{
    // Lines of text of that width in a box of that width; none when the box has no width.
    int linesFor (float textWidth, int boxWidth)
    {
        if (boxWidth == 0)
            return 0;

        return (int) std::ceil (textWidth / (float) boxWidth);
    }

    juce::ColourGradient panelGradient (int height)
    {
        return juce::ColourGradient (getColour (138), 0.0f, 0.0f, getColour (137), 0.0f, (float) height, false);
    }
}

//==============================================================================
VLDialogComponent::VLDialogButton::VLDialogButton()
    : juce::Button ({}),
      colour (getColour (3))
{
    label.setFont (getFontWithPointHeight (14.0f, false));
    label.setColour (juce::Label::textColourId, getColour (64));
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false, false, false);
    label.setInterceptsMouseClicks (false, false);
    label.setOpaque (false);
    label.setAccessible (false);   // the button carries the text
    addAndMakeVisible (label);

    setOpaque (false);
}

VLDialogComponent::VLDialogButton::~VLDialogButton() = default;

void VLDialogComponent::VLDialogButton::setText (const juce::String& newText)
{
    label.setText (newText, juce::dontSendNotification);
    setDescription (newText);
    resized();
}

void VLDialogComponent::VLDialogButton::setTextColour (juce::Colour newColour)
{
    label.setColour (juce::Label::textColourId, newColour);
}

void VLDialogComponent::VLDialogButton::resized()
{
    label.setBounds (getLocalBounds());
}

void VLDialogComponent::VLDialogButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    auto top = colour;
    auto bottom = colour.darker (0.4f);
    auto labelAlpha = 1.0f;

    if (shouldDrawButtonAsDown)
    {
        top = bottom;
        bottom = top.darker (0.4f);
        labelAlpha = 0.7f;
    }

    // setAlpha does nothing (and repaints nothing) when the alpha is already that.
    label.setAlpha (labelAlpha);

    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, (float) getHeight(), false));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
}

//==============================================================================
VLDialogComponent::VLDialogComponent (int dialogMode, sigslot::signal_st<bool>* visibility, sigslot::signal_st<>* texts)
    : mode (juce::jlimit (0, 3, dialogMode)),
      visibilityRequest (visibility),
      textsChanged (texts),
      titleFont (getFontWithPointHeight (18.0f, false)),
      messageFont (getFontWithPointHeight (13.0f, false)),
      firstButton (std::make_unique<VLDialogButton>()),
      secondButton (std::make_unique<VLDialogButton>()),
      thirdButton (std::make_unique<VLDialogButton>())
{
    resetCallbacks();
    setOpaque (false);

    addAndMakeVisible (*firstButton);
    addChildComponent (*secondButton);
    addChildComponent (*thirdButton);

    setNumButtons (mode == 2 ? 1 : (mode == 3 ? 3 : 2));

    firstButton->onClick = [this] { runButton (firstCallback); };
    secondButton->onClick = [this] { runButton (secondCallback); };
    thirdButton->onClick = [this] { runButton (thirdCallback); };
}

VLDialogComponent::~VLDialogComponent() = default;

juce::Rectangle<int> VLDialogComponent::getNominalSize (int mode)
{
    if (mode == 1 || mode == 3)
        return { 760, 422 };

    if (mode == 2)
        return { 337, 180 };

    return { 337, 284 };
}

void VLDialogComponent::runButton (const std::function<void()>& callback)
{
    // A callback may replace the callbacks (asking the next question) or even delete this
    // dialog, so it runs from a copy and the dialog checks that it still exists.
    auto toRun = callback;
    juce::Component::SafePointer<VLDialogComponent> self (this);

    if (toRun)
        toRun();

    if (self != nullptr && visibilityRequest != nullptr)
        (*visibilityRequest) (false);
}

void VLDialogComponent::setTitle (const juce::String& newTitle)
{
    title = newTitle;

    if (textsChanged != nullptr)
        (*textsChanged)();

    resized();
}

void VLDialogComponent::setMessage (const juce::String& newMessage)
{
    if (mode == 1)
        return;

    message = newMessage;

    if (textsChanged != nullptr)
        (*textsChanged)();

    resized();
}

void VLDialogComponent::setContentComponent (std::unique_ptr<juce::Drawable> drawable)
{
    if (mode == 2)
        return;   // this layout has no icon; the drawable is released here

    content = std::move (drawable);
    resized();
}

void VLDialogComponent::setButtonTexts (const juce::String& first, const juce::String& second, const juce::String& third)
{
    setFirstButtonText (first);
    setSecondButtonText (second);
    setThirdButtonText (third);
}

void VLDialogComponent::setFirstButtonText (const juce::String& text) { firstButton->setText (text); }
void VLDialogComponent::setSecondButtonText (const juce::String& text) { secondButton->setText (text); }
void VLDialogComponent::setThirdButtonText (const juce::String& text) { thirdButton->setText (text); }

void VLDialogComponent::setButtonStyles (juce::Colour first, juce::Colour second, juce::Colour third)
{
    setFirstButtonStyle (first);
    setSecondButtonStyle (second);
    setThirdButtonStyle (third);
}

void VLDialogComponent::setFirstButtonStyle (juce::Colour c) { firstButton->setBaseColour (c); }
void VLDialogComponent::setSecondButtonStyle (juce::Colour c) { secondButton->setBaseColour (c); }
void VLDialogComponent::setThirdButtonStyle (juce::Colour c) { thirdButton->setBaseColour (c); }

void VLDialogComponent::setFirstButtonCallback (std::function<void()> f) { firstCallback = std::move (f); }
void VLDialogComponent::setSecondButtonCallback (std::function<void()> f) { secondCallback = std::move (f); }
void VLDialogComponent::setThirdButtonCallback (std::function<void()> f) { thirdCallback = std::move (f); }

void VLDialogComponent::resetCallbacks()
{
    firstCallback = [] {};
    secondCallback = [] {};
    thirdCallback = [] {};
}

void VLDialogComponent::setNumButtons (int count)
{
    numButtons = juce::jlimit (1, 3, count);
    secondButton->setVisible (numButtons >= 2);
    thirdButton->setVisible (numButtons == 3);
    resized();
}

//==============================================================================
void VLDialogComponent::resized()
{
    const auto titleWidth = titleFont.getStringWidthFloat (title);
    const auto messageWidth = messageFont.getStringWidthFloat (message);

    if (mode == 0)
        layOutMode0 (getLocalBounds(), titleWidth, messageWidth);
    else if (mode == 2)
        layOutMode2 (getLocalBounds(), titleWidth, messageWidth);
    else
        layOutMode1Or3 (getLocalBounds(), titleWidth);
}

void VLDialogComponent::layOutMode0 (juce::Rectangle<int> area, float titleWidth, float messageWidth)
{
    const auto w = area.getWidth();
    const auto top = juce::jmin (67, area.getHeight());
    const auto iconSize = (int) ((float) top * 0.6f);
    iconArea = { 0, (top - iconSize) / 2, w, iconSize };
    area.removeFromTop (top);

    divider1 = area.removeFromTop (2);
    divider2 = area.removeFromTop (2);

    auto buttonArea = area.removeFromBottom (85);
    area.removeFromBottom (10);
    const auto textArea = area;

    titleLines = linesFor (titleWidth, w);

    if (message.isNotEmpty())
    {
        const auto titleHeight = juce::jmin (textArea.getHeight(),
                                             (int) ((float) (titleLines + 1) * titleFont.getHeight() + 10.0f));
        titleArea = textArea.withHeight (titleHeight);
        messageArea = textArea.withTrimmedTop (titleHeight);
        messageLines = linesFor (messageWidth, w);
    }
    else
    {
        titleArea = textArea;
    }

    const auto dx = (w - 278) / 2;
    auto narrowed = [dx, w] (juce::Rectangle<int> r) { return r.withX (dx).withWidth (juce::jmax (0, w - 2 * dx)); };

    if (numButtons == 2)
    {
        buttonArea.removeFromBottom (15);
        secondButton->setBounds (narrowed (buttonArea.removeFromBottom (34)));
        buttonArea.removeFromBottom (8);
        firstButton->setBounds (narrowed (buttonArea.removeFromBottom (34)));
    }
    else
    {
        firstButton->setBounds (dx, buttonArea.getY() + (buttonArea.getHeight() - 34) / 2, 278, 34);
    }
}

void VLDialogComponent::layOutMode1Or3 (juce::Rectangle<int> area, float titleWidth)
{
    const auto w = area.getWidth();
    const auto top = juce::jmin (173, area.getHeight());
    const auto iconSize = (int) ((float) top * 0.4f);
    iconArea = { 0, (top - iconSize) / 2, w, iconSize };
    area.removeFromTop (top);

    const auto inset = (int) (0.2f * (float) w);
    const auto titleRows = (mode == 3 ? 3 : 4) * (int) titleFont.getHeight();
    titleArea = { inset, top, juce::jmax (0, w - 2 * inset), juce::jmin (area.getHeight(), titleRows) };
    area.removeFromTop (titleArea.getHeight());

    titleLines = linesFor (titleWidth, titleArea.getWidth());
    messageLines = 0;
    messageArea = {};

    if (mode == 3)
    {
        area.removeFromBottom (59);
        auto row = area.removeFromBottom (69).reduced (juce::jmax (0, (w - 651) / 2), 0);
        firstButton->setBounds (row.removeFromRight (juce::jmin (209, row.getWidth())));
        thirdButton->setBounds (row.removeFromLeft (juce::jmin (209, row.getWidth())));
        secondButton->setBounds (row.reduced (juce::jmax (0, (row.getWidth() - 209) / 2), 0));
        return;
    }

    if (numButtons == 2)
    {
        area.removeFromBottom (59);
        auto row = area.removeFromBottom (69).reduced (juce::jmax (0, (w - 430) / 2), 0);
        firstButton->setBounds (row.removeFromRight (juce::jmin (209, row.getWidth())));
        secondButton->setBounds (row.removeFromLeft (juce::jmin (209, row.getWidth())));
    }
    else
    {
        firstButton->setBounds ((w - 209) / 2, area.getY() + (area.getHeight() - 69) / 2, 209, 69);
    }
}

void VLDialogComponent::layOutMode2 (juce::Rectangle<int> area, float titleWidth, float messageWidth)
{
    const auto w = area.getWidth();
    const auto inset = juce::jmax (0, (w - 185) / 2);
    area.removeFromBottom (14);

    if (numButtons == 2)
    {
        secondButton->setBounds (area.removeFromBottom (37).reduced (inset, 0));
        area.removeFromBottom (8);
    }

    firstButton->setBounds (area.removeFromBottom (37).reduced (inset, 0));

    area.removeFromBottom (7);
    area.removeFromTop (7);
    const auto textArea = area;

    titleLines = linesFor (titleWidth, w);
    iconArea = {};

    if (message.isNotEmpty())
    {
        const auto titleHeight = juce::jmin (textArea.getHeight(), (int) ((float) titleLines * titleFont.getHeight()));
        titleArea = textArea.withHeight (titleHeight);

        auto rest = textArea.withTrimmedTop (titleHeight);
        messageLines = linesFor (messageWidth, w);
        const auto messageHeight = juce::jmin (rest.getHeight(), (int) ((float) messageLines * messageFont.getHeight()));
        messageArea = rest.removeFromBottom (messageHeight);
    }
    else
    {
        titleArea = textArea;
    }
}

//==============================================================================
void VLDialogComponent::paintTexts (juce::Graphics& g)
{
    g.setColour (getColour (64));
    g.setFont (titleFont);
    g.drawFittedText (title, titleArea, juce::Justification::centred, titleLines, 0.0f);

    if (mode != 1 && mode != 3 && message.isNotEmpty())
    {
        g.setFont (messageFont);
        g.drawFittedText (message, messageArea, juce::Justification::centred, messageLines, 0.0f);
    }
}

void VLDialogComponent::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    if (mode == 1 || mode == 3)
    {
        g.setColour (getColour (0));
        g.fillRoundedRectangle (bounds, 8.0f);
    }
    else
    {
        g.setGradientFill (panelGradient (getHeight()));
        g.fillRoundedRectangle (bounds, 8.0f);
    }

    if (content != nullptr && mode != 2)
        content->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    if (mode == 0)
    {
        g.setColour (getColour (139));
        g.fillRect (divider1);
        g.setColour (getColour (140));
        g.fillRect (divider2);
    }

    paintTexts (g);
}

//==============================================================================
VLDialogPopup::VLDialogPopup (int mode, Property<bool>* flag)
    // Not put on the desktop: the owner makes it a child of one of its components at once.
    : juce::DialogWindow ({}, getColour (3), true, false, 1.0f),
      component (std::make_unique<VLDialogComponent> (mode, &visibilityRequest, &textsChanged)),
      closedFlag (flag)
{
    setOpaque (false);
    setDraggable (false);
    setResizable (false, false);
    setContentNonOwned (component.get(), false);
    component->setSize (VLDialogComponent::getNominalSize (mode).getWidth(),
                        VLDialogComponent::getNominalSize (mode).getHeight());

    visibilityRequest.connect ([this] (bool visible) { handleVisibilityRequest (visible); });
    textsChanged.connect ([this] { handleTextsChanged(); });
}

VLDialogPopup::~VLDialogPopup()
{
    clearContentComponent();
    component.reset();
}

void VLDialogPopup::handleVisibilityRequest (bool visible)
{
    if (closedFlag != nullptr)
        closedFlag->set (! visible);

    setVisible (visible);
}

void VLDialogPopup::handleTextsChanged()
{
    setDescription (component->getTitle() + " " + component->getMessage());
}

void VLDialogPopup::resized()
{
    component->setCentrePosition (getWidth() / 2, getHeight() / 2);
}

void VLDialogPopup::paint (juce::Graphics& g)
{
    g.fillAll (getColour (0).withAlpha ((juce::uint8) 0x80));
}

void VLDialogPopup::closeButtonPressed()
{
}

bool VLDialogPopup::escapeKeyPressed()
{
    // Escape closes the dialog the same way as any other close, so the owner's flag follows.
    visibilityRequest (false);
    return true;
}
