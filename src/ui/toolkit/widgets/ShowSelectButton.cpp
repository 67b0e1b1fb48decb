#include "ui/toolkit/widgets/ShowSelectButton.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

ShowSelectButton::ShowSelectButton (SyncPropertyBase<juce::String>& name)
    : juce::Button ("Current Show"),
      showName (&name),
      menuLookAndFeel (std::make_unique<VLT2LookAndFeel>())
{
    setOpaque (false);
    setClickingTogglesState (true);
    setToggleState (false, juce::dontSendNotification);

    showName->addListener (this);

    label.setOpaque (false);
    label.setEditable (false, false, false);
    label.setJustificationType (juce::Justification::centredLeft);
    label.setColour (juce::Label::textColourId, getColour (1));
    label.setInterceptsMouseClicks (false, false);
    label.setAccessible (false);
    addAndMakeVisible (label);

    menu.addItem (editShowId, juce::translate ("EDIT_SHOW"));
    menu.addSeparator();
    menu.addItem (changeShowId, juce::translate ("CHANGE_SHOW") + "...");
    menu.addSeparator();
    menu.addItem (manageShowsId, juce::translate ("MANAGE_SHOWS"));
    menu.setLookAndFeel (menuLookAndFeel.get());
}

ShowSelectButton::~ShowSelectButton()
{
    showName->removeListener (this);
    menu.setLookAndFeel (nullptr);
}

void ShowSelectButton::syncPropertyChanged (SyncPropertyBase<juce::String>* property)
{
    if (property != showName)
        return;

    const auto value = property->getValue();
    label.setText (value, juce::dontSendNotification);
    setDescription ("Current Show " + value);
}

void ShowSelectButton::paintButton (juce::Graphics&, bool, bool)
{
}

void ShowSelectButton::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    const auto iw = juce::jmin (w, (int) ((float) w * 0.05f));
    iconArea = { w - iw, 0, iw, h };
    label.setBounds (0, 0, w - iw, h);
    label.setFont (getFontWithPointHeight (0.7f * (float) h, false));
}
