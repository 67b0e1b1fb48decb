#include "console/processing/lists/EffectsBasicControls.h"

#include "engine/groups/ChannelGroups.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"

namespace
{
    constexpr int buttonSize = 80;

    void styleLabel (juce::Label& label, const juce::String& text)
    {
        label.setText (juce::translate (text), juce::dontSendNotification);
        label.setEditable (false, false, false);
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::textColourId, getColour (64));
        label.setFont (getFontWithPointHeight (16.0f, false));
    }
}

EffectsBasicControls::EffectsBasicControls (SyncTree* device, Property<ChannelFXTypes>& selectedEffect, sigslot::signal_st<>& pressedSignal)
    : currentChannel (VlSyncTypes::makeCurrentChannel (device)),
      pressed (pressedSignal),
      echoButton (std::make_unique<DeviceConfigButton>()),
      reverbButton (std::make_unique<DeviceConfigButton>())
{
    const SyncTreePath effectsPath { ConsoleIds::EFFECTS_PARAMETERS };

    for (int n = 0; n < numChannels; ++n)
    {
        reverbs[(size_t) n] = std::make_unique<VlSyncEffects::Reverb<0>> (device, effectsPath, n);
        echoes[(size_t) n] = std::make_unique<VlSyncEffects::Echo<0>> (device, effectsPath, n);
        reverbs[(size_t) n]->on.addListener (this);
        echoes[(size_t) n]->on.addListener (this);
    }

    styleLabel (echoLabel, "Echo");
    styleLabel (reverbLabel, "Reverb");
    addAndMakeVisible (echoLabel);
    addAndMakeVisible (reverbLabel);

    auto setUp = [this, &selectedEffect] (DeviceConfigButton& button, const juce::Label& label, const char* icon, float w, float h,
                                          ChannelFXTypes choice) {
        button.setDescription (label.getText());
        button.setActiveColour (getColour (1));
        button.setInactiveColour (getColour (2));
        button.setIcon (VelmaroResources::createDrawable (icon), w, h);
        button.onClick = [&selectedEffect, choice] { selectedEffect.set (choice); };
        button.addMouseListener (this, true);
        addAndMakeVisible (button);
    };
    setUp (*echoButton, echoLabel, "processing/echo.svg", 32.0f, 24.0f, channelFxEcho);
    setUp (*reverbButton, reverbLabel, "processing/reverb.svg", 33.0f, 26.0f, channelFxReverb);

    currentChannel->systemChannelSelected.addListener (this);
    refresh();
}

EffectsBasicControls::~EffectsBasicControls()
{
    currentChannel->systemChannelSelected.removeListener (this);

    for (int n = 0; n < numChannels; ++n)
    {
        reverbs[(size_t) n]->on.removeListener (this);
        echoes[(size_t) n]->on.removeListener (this);
    }

    echoButton->removeMouseListener (this);
    reverbButton->removeMouseListener (this);
}

void EffectsBasicControls::refresh()
{
    const auto index = currentChannel->systemChannelSelected.getValue();

    // Only the console's nine channels have an effect set.
    if (index < 0 || index >= numChannels)
        return;

    echoButton->setActive (echoes[(size_t) index]->on.getValue());
    reverbButton->setActive (reverbs[(size_t) index]->on.getValue());
    echoButton->repaint();
    reverbButton->repaint();
}

void EffectsBasicControls::syncPropertyChanged (SyncPropertyBase<bool>*)
{
    refresh();
}

void EffectsBasicControls::syncPropertyChanged (SyncPropertyBase<int>*)
{
    refresh();
}

void EffectsBasicControls::mouseDown (const juce::MouseEvent&)
{
    pressed();
}

void EffectsBasicControls::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto left = juce::jmin (w, w / 2);
    const auto right = w - left;

    const auto echoEnd = left - juce::jmin (left, 25);
    const auto echoWidth = juce::jmin (echoEnd, buttonSize);
    const juce::Rectangle<int> echoCell (echoEnd - echoWidth, 0, echoWidth, h);

    const auto reverbStart = left + juce::jmin (right, 25);
    const auto reverbWidth = juce::jmin (right - juce::jmin (right, 25), buttonSize);
    const juce::Rectangle<int> reverbCell (reverbStart, 0, reverbWidth, h);

    for (auto [button, label, cell] : { std::tuple { echoButton.get(), &echoLabel, echoCell }, std::tuple { reverbButton.get(), &reverbLabel, reverbCell } })
    {
        button->setBounds (cell.getX() + (cell.getWidth() - buttonSize) / 2, (h - buttonSize) / 2, buttonSize, buttonSize);
        label->setBounds (juce::Rectangle<int> (cell.getWidth(), 20).withCentre ({ cell.getCentreX(), h / 2 + 50 }));
    }
}
