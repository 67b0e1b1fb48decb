#include "console/streamer/PresentationSelector.h"

#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

PresentationOnOffButton::PresentationOnOffButton (bool standsFor) : juce::Button (standsFor ? "On" : "Off"), state (standsFor)
{
    setOpaque (false);
    label.setText (juce::translate (standsFor ? "On" : "Off"), juce::dontSendNotification);
    label.setFont (getFontWithPointHeight (16.0f, false));
    label.setJustificationType (juce::Justification::centred);
    label.setInterceptsMouseClicks (false, false);
    label.setAccessible (false);
    label.setEditable (false);
    addAndMakeVisible (label);

    setDescription (juce::translate ("Presentation Mode") + " " + label.getText());
    light (presentationActive.get());
    activeConnection = presentationActive.changed.connect ([this] (bool active) { light (active); });
}

void PresentationOnOffButton::light (bool active)
{
    lit = active == state;
    label.setColour (juce::Label::textColourId, getColour (lit ? 65 : 64));
    repaint();
}

void PresentationOnOffButton::resized() { label.setBounds (getLocalBounds()); }

void PresentationOnOffButton::paintButton (juce::Graphics& g, bool, bool)
{
    g.setColour (getColour (1));

    if (lit)
    {
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
        return;
    }

    juce::Path outline;
    outline.addRoundedRectangle (2.0f, 2.0f, (float) juce::jmax (0, getWidth() - 4), (float) juce::jmax (0, getHeight() - 4), 4.0f);
    g.strokePath (outline, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}

//==============================================================================
PlektraInfoButton::PlektraInfoButton() : juce::Button ("Info"), icon (VelmaroResources::createDrawable ("streamer/info.svg"))
{
    jassert (icon != nullptr);
    setOpaque (false);

    if (icon != nullptr)
        icon->replaceColour (getColour (0), getColour (1));

    setDescription (juce::translate ("Presentation Mode information"));
}

void PlektraInfoButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    if (icon != nullptr)
        icon->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::centred, isButtonDown ? 0.4f : 1.0f);
}

//==============================================================================
PresentationSelector::PresentationSelector (Property<bool>& mode, sigslot::signal_st<bool>& presentationInfoRequest)
    : presenterMode (mode)
{
    setOpaque (false);
    presenterModeConnection = presenterMode.changed.connect ([this] (bool active) { showMode (active); });

    label.setFont (getFontWithPointHeight (16.0f, false));
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, getColour (64));
    label.setText (juce::translate ("Presentation Mode"), juce::dontSendNotification);
    label.setAccessible (false);
    label.setEditable (false);
    addAndMakeVisible (label);

    // The mirror carries the write to the console; the buttons follow the mirror, so the
    // console's own changes show as well.
    presentationOnButton.onClick = [this] { presenterMode.set (true); };
    presentationOffButton.onClick = [this] { presenterMode.set (false); };
    infoButton.onClick = [&presentationInfoRequest] { presentationInfoRequest (true); };

    addAndMakeVisible (presentationOnButton);
    addAndMakeVisible (presentationOffButton);
    addAndMakeVisible (infoButton);

    showMode (presenterMode.get());
}

PresentationSelector::~PresentationSelector() = default;

void PresentationSelector::showMode (bool active)
{
    presentationOnButton.presentationActive.set (active);
    presentationOffButton.presentationActive.set (active);
}

void PresentationSelector::resized()
{
    auto area = getLocalBounds();
    label.setBounds (area.removeFromTop (juce::jmin (27, area.getHeight())));
    area.removeFromTop (juce::jmin (10, area.getHeight()));
    auto row = area.removeFromTop (juce::jmin (43, area.getHeight()));
    row.removeFromLeft (juce::jmin (50, row.getWidth()));
    presentationOffButton.setBounds (row.removeFromLeft (juce::jmin (57, row.getWidth())));
    row.removeFromLeft (juce::jmin (5, row.getWidth()));
    presentationOnButton.setBounds (row.removeFromLeft (juce::jmin (57, row.getWidth())));

    const auto f = juce::jmin (row.getWidth(), 43);
    infoButton.setBounds (juce::Rectangle<int> (169, row.getY(), f, f).reduced (f / 4));
}
