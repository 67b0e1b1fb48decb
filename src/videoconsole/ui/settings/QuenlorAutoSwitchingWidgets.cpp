#include "videoconsole/ui/settings/QuenlorAutoSwitchingWidgets.h"

#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "videoconsole/ui/kit/SettingsLook.h"
#include "videoconsole/ui/kit/VideoFonts.h"

juce::String getVlt2ChannelName (int channel)
{
    static const char* const named[] { "USB 1 Main", "USB 1 Chat", "USB 2", "Bluetooth", "Sounds",
                                       "Game", "Music", "Virtual A", "Virtual B" };

    if (channel == -1)
        return "None";

    if (channel >= 0 && channel <= 3)
        return "Combo " + juce::String (channel + 1);

    if (channel >= 4 && channel <= 6)
        return "Combo " + juce::String (channel - 3) + "+" + juce::String (channel - 2);

    if (channel >= 7 && channel <= 15)
        return named[channel - 7];

    if (channel >= 16 && channel <= 18)
        return "Ringlo " + juce::String (channel - 15);

    return "Error - unknown";
}

//==============================================================================
QuenlorAutoSwitching::MinHoldToggle::MinHoldToggle()
{
    valueConnection = value.changed.connect ([this] (QuenlorInfo::AutoSwitchingMinHold v) { valueChanged (v); });
    valueChanged (value.get());
}

void QuenlorAutoSwitching::MinHoldToggle::valueChanged (QuenlorInfo::AutoSwitchingMinHold v)
{
    static const char* const texts[] { "RELAXED", "NEUTRAL", "FAST" };
    static const char* const icons[] { "video/settings/minhold-relaxed.svg", "video/settings/minhold-neutral.svg",
                                       "video/settings/minhold-fast.svg" };
    const auto index = (int) v;

    // A value the console does not define keeps what was shown.
    if (index >= 0 && index <= 2)
    {
        text = juce::translate (texts[index]);
        icon = VelmaroResources::createDrawable (icons[index]);
    }

    repaint();
}

void QuenlorAutoSwitching::MinHoldToggle::mouseDown (const juce::MouseEvent&)
{
    const auto current = (int) value.get();
    value.set ((QuenlorInfo::AutoSwitchingMinHold) (current >= 0 && current < 2 ? current + 1 : 0));
}

void QuenlorAutoSwitching::MinHoldToggle::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff575757u));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.82f);

    if (icon != nullptr)
        icon->drawWithin (g, juce::Rectangle<float> ((float) getWidth() - 12.0f - 23.0f, ((float) getHeight() - 23.0f) / 2.0f, 23.0f, 23.0f),
                          juce::RectanglePlacement::centred, 1.0f);

    g.setColour (juce::Colours::white);
    g.setFont (makeVideoFont (20.0f));
    g.drawText (text, getLocalBounds().withWidth (juce::jmin (134, getWidth())), juce::Justification::centred, true);
}

//==============================================================================
QuenlorAutoSwitching::Button::Button (const juce::String& name) : juce::Button (name)
{
    selectedConnection = selected.changed.connect ([this] (bool) { repaint(); });
}

void QuenlorAutoSwitching::Button::paintButton (juce::Graphics& g, bool, bool down)
{
    const auto area = getLocalBounds().toFloat();

    if (selected.get())
    {
        g.setColour (juce::Colour (0xff0075ffu));
        g.fillRoundedRectangle (area, 3.8f);
    }

    const auto inner = area.reduced (3.0f);

    if (! isEnabled())
    {
        g.setColour (juce::Colour (0xff375266u));
        g.fillRoundedRectangle (inner, 3.8f);
        return;
    }

    const auto on = getToggleState();
    g.setColour (scaledWhilePressed (on ? juce::Colour (0xffb9c1cfu) : juce::Colour (0xff575757u), down));
    g.fillRoundedRectangle (inner, 3.8f);
    g.setColour (on ? juce::Colours::black : juce::Colour (0xffb7b7b7u));
    g.setFont (makeVideoFont (21.13f));
    g.drawText (getName(), getLocalBounds().withTrimmedLeft (8).withTrimmedTop (3), juce::Justification::topLeft, false);
}

//==============================================================================
QuenlorAutoSwitching::LinkItem::LinkItem (juce::String n)
    : name (std::move (n)),
      removeButton ({}, juce::DrawableButton::ImageFitted)
{
    auto cross = VelmaroResources::createDrawable ("video/settings/link-remove.svg");
    removeButton.setImages (cross.get());
    removeButton.onClick = [this] { removeClicked(); };
    addChildComponent (removeButton);
    activeConnection = active.changed.connect ([this] (bool) { repaint(); });
}

void QuenlorAutoSwitching::LinkItem::updateRemoveButton()
{
    removeButton.setVisible (isMouseOverOrDragging (true) && isEnabled());
    repaint();
}

void QuenlorAutoSwitching::LinkItem::mouseEnter (const juce::MouseEvent&)
{
    updateRemoveButton();
}

void QuenlorAutoSwitching::LinkItem::mouseExit (const juce::MouseEvent&)
{
    updateRemoveButton();
}

void QuenlorAutoSwitching::LinkItem::enablementChanged()
{
    setAlpha (isEnabled() ? 1.0f : 0.5f);
    updateRemoveButton();
}

void QuenlorAutoSwitching::LinkItem::paint (juce::Graphics& g)
{
    const auto alpha = active.get() ? 1.0f : 0.5f;
    const auto hovered = isMouseOverOrDragging (true) && isEnabled();
    const auto top = getLocalBounds().withHeight (juce::jmin (getHeight(), 45));

    g.setColour (juce::Colour (hovered ? 0xff1f1f1fu : 0xff6c6c6cu).withAlpha (alpha));
    g.fillRoundedRectangle (top.toFloat(), 2.0f);
    g.setColour (juce::Colours::white.withAlpha (alpha));
    g.setFont (getFontWithPointHeight (16.0f, false));
    g.drawFittedText (name, top.withTrimmedLeft (20).withTrimmedRight (20), juce::Justification::centred, 2);
}

void QuenlorAutoSwitching::LinkItem::resized()
{
    const auto y = getHeight() >= 28 ? getHeight() - 28 : (getHeight() - 28) / 2;
    removeButton.setBounds ((getWidth() - 28) / 2, y, 28, 28);
}

void QuenlorAutoSwitching::LinkItemVlt2::paint (juce::Graphics& g)
{
    LinkItem::paint (g);
    g.setColour (juce::Colour (0xff8d8d8du));
    g.fillRoundedRectangle (7.88f, 7.0f, 4.0f, 31.0f, 2.0f);
}

//==============================================================================
QuenlorAutoSwitching::AddLinkButton::AddLinkButton()
    : juce::Button ({}),
      plus (VelmaroResources::createDrawable ("video/settings/link-add.svg"))
{
    if (plus != nullptr)
        plus->replaceColour (juce::Colours::black, juce::Colours::white);
}

void QuenlorAutoSwitching::AddLinkButton::enablementChanged()
{
    setAlpha (isEnabled() ? 1.0f : 0.5f);
    repaint();
}

void QuenlorAutoSwitching::AddLinkButton::paintButton (juce::Graphics& g, bool, bool down)
{
    g.setColour (juce::Colour (down ? 0xff2266b6u : 0xff308fffu));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 2.0f);

    if (plus != nullptr)
        plus->drawWithin (g, juce::Rectangle<float> (15.0f, 15.0f).withCentre (getLocalBounds().toFloat().getCentre()),
                          juce::RectanglePlacement::centred, 1.0f);
}
