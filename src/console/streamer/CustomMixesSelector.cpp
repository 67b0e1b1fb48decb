#include "console/streamer/CustomMixesSelector.h"

#include "console/streamer/StreamerDrawing.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

CustomMixesSelector::OpenPopupButton::OpenPopupButton (Property<juce::String>& currentCustomMixName, Property<bool>& customMixModified)
    : juce::Button ({})
{
    setOpaque (false);
    label.setFont (getFontWithPointHeight (14.0f, false));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setEditable (false);
    label.setInterceptsMouseClicks (false, false);
    label.setText (currentCustomMixName.get(), juce::dontSendNotification);
    addAndMakeVisible (label);

    nameConnection = currentCustomMixName.changed.connect ([this] (const juce::String& name) { label.setText (name, juce::dontSendNotification); });
    modifiedConnection = customMixModified.changed.connect (
        [this] (bool modified) { label.setColour (juce::Label::textColourId, getColour (modified ? 67 : 64)); });
}

void CustomMixesSelector::OpenPopupButton::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto s = juce::jmin (w, 15);

    leftPart = { 0, 0, w - s, h };
    rightStrip = { w - s, 0, s, h };
    upTriangle = juce::Rectangle<int> (w - s + 3, 3, juce::jmax (s - 6, 0), juce::jmax (h / 2 - 6, 0)).toFloat();
    downTriangle = upTriangle.withY ((float) (h / 2 + 3));
    labelArea = { 5, 0, w - s - 5, h };
    label.setBounds (labelArea);
}

void CustomMixesSelector::OpenPopupButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    const auto alpha = isButtonDown ? 0.6f : 1.0f;

    g.setColour (getColour (112).withAlpha (alpha));
    g.fillPath (streamerdrawing::roundedOnSides (leftPart.toFloat(), 4.0f, true, false));
    g.setColour (getColour (171).withAlpha (alpha));
    g.fillPath (streamerdrawing::roundedOnSides (rightStrip.toFloat(), 4.0f, false, true));

    g.setColour (getColour (0));
    g.fillPath (streamerdrawing::triangle (upTriangle, true));
    g.fillPath (streamerdrawing::triangle (downTriangle, false));
}

CustomMixesSelector::CustomMixesSelector (Property<bool>& popupShown, Property<juce::String>& currentCustomMixName,
                                          Property<bool>& customMixModified)
    : button (currentCustomMixName, customMixModified)
{
    label.setText (juce::translate ("Profile"), juce::dontSendNotification);
    label.setFont (getFontWithPointHeight (16.0f, true));
    label.setColour (juce::Label::textColourId, getColour (64));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setEditable (false);
    addAndMakeVisible (label);
    addAndMakeVisible (button);

    button.setTitle (juce::translate ("Profile"));
    button.setDescription (juce::translate ("Shows the saved custom mix profiles"));
    button.onClick = [&popupShown] { popupShown.set (! popupShown.get()); };
}

void CustomMixesSelector::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    label.setBounds (0, 0, juce::jmin (w, 62), h);
    button.setBounds (65, (h - 26) / 2, juce::jmax (0, w - 87), 26);
}
