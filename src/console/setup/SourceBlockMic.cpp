#include "console/setup/SourceBlockMic.h"

#include "console/setup/ChannelConfigButtons.h"
#include "console/setup/MicSelector.h"
#include "console/setup/WirelessPairing.h"
#include "model/ConsoleIds.h"
#include "ui/toolkit/widgets/InputGainSetup.h"
#include "ui/toolkit/widgets/MultilineLabel.h"

namespace ids = ConsoleIds;

namespace
{
    constexpr int wirelessMicrophoneType = 11;
    bool isWiredMicrophoneType (int type) noexcept { return type >= 2 && type <= 10; }
}

SourceBlockMic::SourceBlockMic (const SourceBlockReferences& references, Property<InputSourceType>& engineSourceType,
                                Property<InputModeType>& inputMode, sigslot::signal_st<juce::Colour>& colours, Property<int>& type)
    : SourceBlockVLBase (references),
      currentSourceType (engineSourceType),
      currentInputMode (inputMode),
      micType (type),
      colourSignal (colours)
{
    selector = std::make_unique<MicSelector> (refs.tree, refs.radio, colourSignal, micType);
    addAndMakeVisible (*selector);

    powerToggle = std::make_unique<MicConfigToggle> (colourSignal, juce::translate ("P48"));
    phaseToggle = std::make_unique<MicConfigToggle> (colourSignal, juce::String (juce::CharPointer_UTF8 ("\xc3\x98")));

    pairButton = std::make_unique<PairDeviceButton>();
    gainAssistButton = std::make_unique<GainAssistAndPadButton>();
    message = std::make_unique<MultilineLabel>();

    addChildComponent (*gainSetup);
    connectGainButtons();

    pairButton->onClick = [this] { pairOrUnpair (sourceType); };
    gainAssistButton->onClick = [this] { stepGainAssist(); };
    addChildComponent (*pairButton);
    addChildComponent (*gainAssistButton);

    powerToggle->setSwitchDescription (juce::translate ("Phantom Power"));
    phaseToggle->setSwitchDescription (juce::translate ("Phase Flip"));
    bindProperties (refs.currentInput.inputPower, powerToggle->state, &toggleBindings);
    bindProperties (refs.currentInput.inputPhaseFlip, phaseToggle->state, &toggleBindings);
    addChildComponent (*powerToggle);
    addChildComponent (*phaseToggle);

    message->setFontPointHeight (18.5f);
    message->setMaximumLines (2);
    addChildComponent (*message);

    currentChannel.addListener (static_cast<SyncPropertyBase<int>::Listener*> (this));

    gainConnections.emplace_back (currentInputMode.changed.connect ([this] (InputModeType) { refreshGain(); }));

    for (auto* gain : { &refs.currentInput.inputDigitalGain, &refs.currentInput.inputInstrumentGain, &refs.currentInput.inputMicrophoneGain })
        gainConnections.emplace_back (gain->changed.connect ([this] (int) { refreshGain(); }));

    syncPropertyChanged (static_cast<SyncPropertyBase<int>*> (&refs.radio.radioPaired));
    refreshGain();

    // A block built while the console already has a channel selected binds to it at once
    // rather than waiting for the next selection.
    followCurrentChannel (currentChannel.getValue());
}

SourceBlockMic::~SourceBlockMic()
{
    currentChannel.removeListener (static_cast<SyncPropertyBase<int>::Listener*> (this));
    removeWirelessListeners();
    micTypeConnection.disconnect();
    gainConnections.clear();
    toggleBindings.clear();
    powerToggle.reset();
    phaseToggle.reset();
    selector.reset();

    if (shownChannel != nullptr)
        shownChannel->removeListener (this);

    shownChannel.reset();
}

//==============================================================================
SourceBlockMic::GainTarget SourceBlockMic::gainTargetOfMode()
{
    auto& input = refs.currentInput;

    switch ((int) currentInputMode.get())
    {
        case 0: return { input.inputMicrophoneGain, 0, 76 };
        case 1: return { input.inputInstrumentGain, 0, 76 };
        case 2: return { input.inputDigitalGain, 0, 76 };
        case 3: return { input.inputDigitalGain, -12, 12 };
        default: return { input.inputDigitalGain, -24, 0 };
    }
}

void SourceBlockMic::refreshGain()
{
    const auto target = gainTargetOfMode();
    setGainDisplay (target.value.get(), target.minimum, target.maximum);
}

void SourceBlockMic::stepGainOfMode (int delta)
{
    if ((int) currentSourceType.get() > 6)
        return;

    auto target = gainTargetOfMode();
    stepClamped (target.value, delta, target.minimum, target.maximum);
}

void SourceBlockMic::stepGain (int delta)
{
    // The compact console's headset (source 2) has its own block.
    if ((int) currentSourceType.get() == 2)
        return;

    stepGainOfMode (delta);
}

void SourceBlockMicVLT2::stepGain (int delta)
{
    stepGainOfMode (delta);
}

//==============================================================================
void SourceBlockMic::syncPropertyChanged (SyncPropertyBase<int>* property)
{
    if (property == &currentChannel)
    {
        followCurrentChannel (currentChannel.getValue());
        return;
    }

    if (shownChannel == nullptr || shownSource == nullptr)
        return;

    if (property == &refs.radio.radioPaired || property == &refs.radio.radioPair)
        updateWirelessDisplay();

    refreshSourceState();
}

void SourceBlockMic::followCurrentChannel (int channel)
{
    if (channel < 0)
        return;

    if (shownChannel != nullptr)
        shownChannel->removeListener (this);

    if (shownSource != nullptr)
        shownSource->removeListener (static_cast<SyncPropertyBase<juce::String>::Listener*> (this));

    shownChannel.reset();
    shownSource.reset();

    shownChannel = std::make_unique<SyncProperty<InputSourceType>> (refs.tree, channel, SyncTreePath { ids::CHANNEL }, ids::channelInputSource,
                                                                    InputSourceType {});
    const int source = shownChannel->getValue();

    // A channel without a source gets no source record: one for -1 would stand for input 1.
    if (source >= 0)
        shownSource = std::make_unique<SyncProperty<juce::String>> (refs.tree, source, SyncTreePath { ids::INPUTSOURCE }, ids::inputWirelessSN,
                                                                    juce::String());

    shownChannel->addListener (this);
    syncPropertyChanged (static_cast<SyncPropertyBase<InputSourceType>*> (shownChannel.get()));

    if (shownSource != nullptr)
        shownSource->addListener (static_cast<SyncPropertyBase<juce::String>::Listener*> (this));

    const auto colour = refs.currentColour.get();
    powerToggle->setOnColour (colour);
    phaseToggle->setOnColour (colour);

    if (! micTypeConnection.valid())
        micTypeConnection = micType.changed.connect ([this] (int) { onMicrophoneTypeChanged(); });

    onMicrophoneTypeChanged();
    resized();
    refreshSourceState();
}

void SourceBlockMic::syncPropertyChanged (SyncPropertyBase<InputSourceType>* property)
{
    if (shownChannel == nullptr || property != shownChannel.get())
        return;

    const int source = shownChannel->getValue();

    if (source == sourceType)
        return;

    followSource();

    if (shownSource != nullptr)
        refreshSourceState();
}

void SourceBlockMic::followSource()
{
    // The source record follows the channel's new source, so that what is shown and what
    // pairing writes belong to the same input.
    const int source = shownChannel->getValue();

    if (shownSource != nullptr && shownSource->getIndex() == source)
        return;

    if (shownSource != nullptr)
        shownSource->removeListener (static_cast<SyncPropertyBase<juce::String>::Listener*> (this));

    shownSource.reset();

    if (source >= 0)
    {
        shownSource = std::make_unique<SyncProperty<juce::String>> (refs.tree, source, SyncTreePath { ids::INPUTSOURCE }, ids::inputWirelessSN,
                                                                    juce::String());
        shownSource->addListener (static_cast<SyncPropertyBase<juce::String>::Listener*> (this));
    }
}

void SourceBlockMic::refreshSourceState()
{
    if (shownChannel == nullptr || shownSource == nullptr)
        return;

    sourceType = shownChannel->getValue();
    isWireless = micType.get() == wirelessMicrophoneType;
    rewireWirelessListeners();
    updateWirelessDisplay();
    resized();
}

void SourceBlockMic::onMicrophoneTypeChanged()
{
    ++microphoneTypeHandlerRuns;
    isWiredMicrophone = isWiredMicrophoneType (micType.get());

    if (shownChannel != nullptr && shownSource != nullptr)
        refreshSourceState();

    updateControls();
}

void SourceBlockMic::syncPropertyChanged (SyncPropertyBase<bool>*) { updateWirelessDisplay(); }
void SourceBlockMic::syncPropertyChanged (SyncPropertyBase<juce::String>*) { updateWirelessDisplay(); }
void SourceBlockMic::syncPropertyChanged (SyncPropertyBase<WirelessDeviceTypes::GainAssistMode>*) { updateWirelessDisplay(); }

//==============================================================================
template <typename Fn>
void SourceBlockMic::forEachWirelessProperty (Fn&& fn)
{
    WirelessPairing::forEachShownProperty (refs.radio, fn);

    if (shownSource != nullptr)
        fn (*shownSource);
}

void SourceBlockMic::removeWirelessListeners()
{
    forEachWirelessProperty ([this] (auto& property) { property.removeListener (this); });
}

void SourceBlockMic::rewireWirelessListeners()
{
    removeWirelessListeners();

    // The block follows the receiver only while the input is a wireless transmitter.
    if (micType.get() == wirelessMicrophoneType)
        forEachWirelessProperty ([this] (auto& property) { property.addListener (this); });
}

void SourceBlockMic::updateWirelessDisplay()
{
    showMessage = showGainWhileWireless = showGainAssist = false;

    if (shownSource != nullptr && micType.get() == wirelessMicrophoneType)
    {
        const auto shown = WirelessPairing::updateDisplay (refs.radio, shownSource->getValue(), *pairButton, *gainAssistButton, *message);
        showMessage = shown.message;
        showGainWhileWireless = shown.gain;
        showGainAssist = shown.gainAssist;
    }

    updateControls();
}

void SourceBlockMic::pairOrUnpair (int source)
{
    if (shownSource == nullptr || micType.get() != wirelessMicrophoneType)
        return;

    WirelessPairing::pairOrUnpair (refs.radio, *shownSource, source);
}

void SourceBlockMic::stepGainAssist()
{
    if (shownSource != nullptr)
        WirelessPairing::stepGainAssist (refs.radio, shownSource->getValue());

    updateWirelessDisplay();
}

//==============================================================================
void SourceBlockMic::updateControls()
{
    gainSetup->setVisible (! isWireless || showGainWhileWireless);
    pairButton->setVisible (isWireless);
    gainAssistButton->setVisible (showGainAssist);
    message->setVisible (showMessage);
    powerToggle->setVisible (isWiredMicrophone && ! isWireless);
    phaseToggle->setVisible (isWiredMicrophone && ! isWireless);
    resized();
}

void SourceBlockMic::resized()
{
    SourceBlockBase::resized();

    if (selector == nullptr)
        return;

    auto row = buttonRow;
    const int half = row.getWidth() / 2;
    powerToggle->setBounds (juce::Rectangle<int> (131, 38).withCentre ({ row.getX() + half / 2, row.getCentreY() }));
    phaseToggle->setBounds (juce::Rectangle<int> (131, 38).withCentre ({ row.getX() + half + (row.getWidth() - half) / 2, row.getCentreY() }));

    if (showGainAssist)
    {
        const auto left = row.removeFromLeft (row.getWidth() / 2);
        gainAssistButton->setBounds (juce::Rectangle<int> ((int) ((float) left.getWidth() * 0.875f), 39).withCentre (left.getCentre()));
    }

    pairButton->setBounds (juce::Rectangle<int> ((int) ((float) row.getWidth() * 0.875f), 39).withCentre (row.getCentre()));
    gainSetup->setBounds (gainArea);
    message->setBounds (gainArea);
    selector->setBounds (topArea);
}
