#include "videoconsole/ui/kit/VLZephanDialogues.h"

#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "videoconsole/ui/kit/VideoFonts.h"

#include <algorithm>

namespace VideoDialogueLayout
{
    constexpr int panelWidth = 461;
    constexpr int messageFreeHeight = 81;
}

VLZephanDialogues::VLZephanDialogues()
    : panel (std::make_unique<FillComponent> (juce::Colour (0xff343437u), FillComponent::roundedRectangle, 30.0f))
{
    addAndMakeVisible (*panel);

    const auto font = makeVideoFont (20.0f);
    message.setFont (font);
    message.setJustification (juce::Justification::centred);
    message.setMultiLine (true, true);
    message.setReadOnly (true);
    message.setScrollbarsShown (false);
    message.setCaretVisible (false);
    message.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff343437u));
    message.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000u));
    message.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000u));
    message.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    message.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (message);

    for (auto* button : { &firstButton, &secondButton })
    {
        button->setComponentID (CorvaneStyles::outlinedStyle);
        button->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff343437u));
        button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff343437u));
        addAndMakeVisible (*button);
    }

    for (auto [button, colour] : { std::pair (&firstButton, 0xff1fef81u), std::pair (&secondButton, 0xffff0055u) })
    {
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (colour));
        button->setColour (juce::TextButton::textColourOnId, juce::Colour (colour));
    }

    // The action first, then the dialogue hides: an action may show the next dialogue.
    firstButton.onClick = [this] {
        setVisible (false);
        if (auto action = firstAction)
            action();
    };
    secondButton.onClick = [this] {
        setVisible (false);
        if (auto action = secondAction)
            action();
    };

    heightConnection = height.changed.connect ([this] (int) { resized(); });
    setVisible (false);
}

VLZephanDialogues::~VLZephanDialogues() = default;

void VLZephanDialogues::showDialogue (const juce::String& text, const juce::String& firstText, const juce::String& secondText,
                                      std::function<void()> first, std::function<void()> second, juce::Colour firstColour,
                                      juce::Colour secondColour, std::unique_ptr<juce::Drawable> newIcon, int newIconWidth,
                                      int newIconHeight)
{
    using namespace VideoDialogueLayout;

    message.setText (text, false);

    const auto setUp = [] (juce::TextButton& button, const juce::String& label, juce::Colour colour) {
        button.setButtonText (label);
        button.setVisible (label.isNotEmpty());
        button.setColour (juce::TextButton::textColourOffId, colour);
        button.setColour (juce::TextButton::textColourOnId, colour);
    };
    setUp (firstButton, firstText, firstColour);
    setUp (secondButton, secondText, secondColour);
    firstAction = std::move (first);
    secondAction = std::move (second);

    icon = std::move (newIcon);
    iconWidth = newIconWidth;
    iconHeight = newIconHeight;

    toFront (false);

    // The message is laid out at its own width to measure it.
    message.setSize (panelWidth - 10, std::max (1, message.getHeight()));
    const auto textHeight = message.getTextHeight();
    const auto panelHeight = (icon != nullptr ? 245 : 183) + std::max (0, textHeight - messageFreeHeight);
    // Both signals even when the height stays, so the layout is redone for the new texts.
    height.forceSet (panelHeight);

    repaint();
    setVisible (true);
}

juce::Rectangle<int> VLZephanDialogues::getPanelBounds() const
{
    using namespace VideoDialogueLayout;
    return { (getWidth() - panelWidth) / 2, (getHeight() - height.get()) / 2, panelWidth, height.get() };
}

void VLZephanDialogues::resized()
{
    const auto bounds = getPanelBounds();
    panel->setBounds (bounds);
    const auto x0 = bounds.getX();

    auto inside = bounds;
    inside.removeFromTop (20);

    if (icon != nullptr)
        inside.removeFromTop (iconHeight);

    inside.removeFromBottom (40);
    const auto row = inside.removeFromBottom (42);

    const bool firstShown = firstButton.isVisible(), secondShown = secondButton.isVisible();

    if (firstShown && secondShown)
    {
        secondButton.setBounds (x0 + 54, row.getY(), 172, row.getHeight());
        firstButton.setBounds (x0 + 234, row.getY(), 172, row.getHeight());
    }
    else
    {
        for (auto* button : { &firstButton, &secondButton })
            if (button->isVisible())
                button->setBounds (x0 + 54, row.getY(), 352, row.getHeight());
    }

    message.setBounds (x0 + 5, inside.getY(), 451, inside.getHeight());
}

void VLZephanDialogues::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x802e2e2eu));
}

void VLZephanDialogues::paintOverChildren (juce::Graphics& g)
{
    if (icon == nullptr)
        return;

    const auto bounds = getPanelBounds();
    const juce::Rectangle<int> area (bounds.getX() + (bounds.getWidth() - iconWidth) / 2, bounds.getY() + 20, iconWidth, iconHeight);
    icon->drawWithin (g, area.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
