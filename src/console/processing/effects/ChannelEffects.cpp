#include "console/processing/effects/ChannelEffects.h"

#include "console/processing/effects/ChannelEcho.h"
#include "console/processing/effects/ChannelReverb.h"
#include "engine/groups/ChannelGroups.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

ChannelEffects::DoneButton::DoneButton() : juce::Button ({})
{
    label.setEditable (false, false, false);
    label.setInterceptsMouseClicks (false, false);
    label.setColour (juce::Label::textColourId, getColour (64));
    label.setJustificationType (juce::Justification::centred);
    label.setFont (getFontWithPointHeight (12.0f, false));
    label.setText (juce::translate ("Done"), juce::dontSendNotification);
    addAndMakeVisible (label);
}

void ChannelEffects::DoneButton::resized()
{
    label.setBounds (getLocalBounds());
}

void ChannelEffects::DoneButton::paintButton (juce::Graphics& g, bool, bool down)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour (getColour (0));
    g.fillRoundedRectangle (area, 3.0f);

    if (down)
    {
        g.setColour (getColour (1).withAlpha ((juce::uint8) 26));
        g.fillRoundedRectangle (area, 3.0f);
    }
}

//==============================================================================
ChannelEffects::ChannelEffects (SyncTree* device, Property<ChannelFXTypes>& type)
    : currentChannel (VlSyncTypes::makeCurrentChannel (device)),
      echoEditor (std::make_unique<ChannelEcho> (device, currentChannel.get())),
      reverbEditor (std::make_unique<ChannelReverb> (device, currentChannel.get())),
      doneButton (std::make_unique<DoneButton>())
{
    setOpaque (false);
    addChildComponent (*echoEditor);
    addChildComponent (*reverbEditor);

    doneButton->onClick = [&type] { type.set (channelFxNone); };
    addAndMakeVisible (*doneButton);

    typeConnection = type.changed.connect ([this] (ChannelFXTypes t) { showEffect (t); });
}

ChannelEffects::~ChannelEffects() = default;

void ChannelEffects::showEffect (ChannelFXTypes t)
{
    if (currentChannel->systemChannelSelected.getValue() < 0)
        return;

    echoEditor->setVisible (t == channelFxEcho);
    reverbEditor->setVisible (t == channelFxReverb);
}

void ChannelEffects::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto e = juce::jmin (h, editorHeight);

    echoEditor->setBounds (0, 0, w, e);
    reverbEditor->setBounds (0, 0, w, e);
    doneButton->setBounds ((w - 118) / 2, e + (h - e - 39) / 2, 118, 39);
}
