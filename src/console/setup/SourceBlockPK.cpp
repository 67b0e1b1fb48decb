#include "console/setup/SourceBlockPK.h"

#include "console/setup/AudioSetupArtwork.h"
#include "console/setup/ChannelConfigButtons.h"
#include "console/setup/SourceBlockDigital.h"
#include "console/setup/WirelessPairing.h"
#include "engine/groups/ConsoleWideGroups.h"
#include "model/ConsoleIds.h"
#include "model/ConsoleStateRecords.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/pictures/DevicePictures.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/InputGainSetup.h"
#include "ui/toolkit/widgets/MultilineLabel.h"

#include <tuple>

namespace
{
    constexpr juce::uint32 comboInputColour = 0xffd43580;
    constexpr int pkUsb2Channel = 6;
    constexpr int pkTalvoUsbCode = 74;
    constexpr int pkIdleRadio = -1;

    std::unique_ptr<juce::Drawable> recoloured (std::unique_ptr<juce::Drawable> drawable, juce::Colour from, juce::Colour to)
    {
        if (drawable != nullptr)
            drawable->replaceColour (from, to);

        return drawable;
    }

    void drawCentred (juce::Graphics& g, juce::Drawable* drawable, juce::Rectangle<int> area, float opacity = 1.0f)
    {
        if (drawable != nullptr && ! area.isEmpty())
            drawable->drawWithin (g, area.toFloat(), juce::RectanglePlacement::centred, opacity);
    }

    /** Stores v only when it differs; a NaN on either side counts as different. */
    void storeIfDifferent (Property<float>& p, float v)
    {
        const auto old = p.get();

        if (! (old == v))
            p.set (v);
    }
}

//==============================================================================
SourceBlockPKBase::SourceBlockPKBase (SourceState& input)
    : currentInput (input)
{
    addAndMakeVisible (*gainSetup);
}

SourceBlockPKBase::~SourceBlockPKBase() = default;

void SourceBlockPKBase::followGain (Property<int>& gain, int minimum, int maximum)
{
    shownGain = &gain;
    gainMinimum = minimum;
    gainMaximum = maximum;
    connectGainButtons();
    gainConnection = gain.changed.connect ([this] (int) { refreshGain(); });
    setGainDisplay (gain.get(), minimum, maximum);
}

void SourceBlockPKBase::refreshGain()
{
    if (shownGain != nullptr)
        setGainDisplay (shownGain->get(), gainMinimum, gainMaximum);
}

void SourceBlockPKBase::stepGain (int delta)
{
    if (shownGain != nullptr)
        stepClamped (*shownGain, delta, gainMinimum, gainMaximum);
}

//==============================================================================
void SourceBlockPKBase::resized()
{
    SourceBlockBase::resized();
    topCopy = topArea;

    const int edge = (int) (0.1 * topArea.getHeight());
    auto rest = juce::Rectangle<int> (topArea.getX(), topArea.getY() + edge, topArea.getWidth(), juce::jmax (0, topArea.getHeight() - 2 * edge));
    rest.removeFromTop ((int) (0.2 * rest.getHeight()));
    topArea = rest;
    pictureArea = { rest.getX(), rest.getY() + (rest.getHeight() - 75) / 2, rest.getWidth(), 75 };

    if (gainSetup != nullptr)
        gainSetup->setBounds (gainArea);
}

void SourceBlockPKBase::paint (juce::Graphics& g)
{
    drawCentred (g, picture.get(), pictureArea);
}

//==============================================================================
SourceBlockPKMic::SourceBlockPKMic (SourceState& input, sigslot::signal_st<juce::Colour>& colourSignal)
    : SourceBlockPKBase (input)
{
    powerToggle = std::make_unique<MicConfigToggle> (colourSignal, juce::translate ("P48"));
    instToggle = std::make_unique<InstToggle> (currentInput.inputMicrophoneType);
    picture = recoloured (AudioSetupArtwork::inputTypeIcon (0), juce::Colours::white, juce::Colour (comboInputColour));

    powerToggle->setSwitchDescription (juce::translate ("Phantom Power"));
    powerToggle->setOnColour (juce::Colour (comboInputColour));
    bindProperties (currentInput.inputPower, powerToggle->state, &powerBinding);

    addAndMakeVisible (*powerToggle);
    addAndMakeVisible (*instToggle);
    followGain (currentInput.inputMicrophoneGain, 0, 76);
}

SourceBlockPKMic::~SourceBlockPKMic()
{
    powerBinding.clear();
    powerToggle.reset();
    instToggle.reset();
}

void SourceBlockPKMic::resized()
{
    SourceBlockPKBase::resized();
    const auto row = buttonRow;
    const int half = row.getWidth() / 2;
    powerToggle->setBounds (juce::Rectangle<int> (131, 39).withCentre ({ row.getX() + half / 2, row.getCentreY() }));
    instToggle->setBounds (juce::Rectangle<int> (131, 39).withCentre ({ row.getX() + half + (row.getWidth() - half) / 2, row.getCentreY() }));
}

SourceBlockPKInst::SourceBlockPKInst (SourceState& input)
    : SourceBlockPKBase (input)
{
    instToggle = std::make_unique<InstToggle> (currentInput.inputMicrophoneType);
    addAndMakeVisible (*instToggle);
    picture = recoloured (AudioSetupArtwork::instrumentPlug(), juce::Colours::white, juce::Colour (InstToggle::instrumentColour));
    followGain (currentInput.inputInstrumentGain, 0, 76);
}

SourceBlockPKInst::~SourceBlockPKInst() { instToggle.reset(); }

void SourceBlockPKInst::resized()
{
    SourceBlockPKBase::resized();
    const auto row = buttonRow;
    const int half = row.getWidth() / 2;
    instToggle->setBounds (juce::Rectangle<int> (131, 39).withCentre ({ row.getX() + half + (row.getWidth() - half) / 2, row.getCentreY() }));
}

SourceBlockPKHeadset::SourceBlockPKHeadset (SourceState& input)
    : SourceBlockPKBase (input)
{
    picture = AudioSetupArtwork::whiteHeadset();
    followGain (currentInput.inputMicrophoneGain, 0, 40);
}

void SourceBlockPKHeadset::resized() { SourceBlockPKBase::resized(); }

//==============================================================================
SourceBlockPKUSB2::SourceBlockPKUSB2 (SourceState& device, sigslot::signal_st<juce::Colour>& colourSignal, Property<bool>& hasPad,
                                      Property<bool>& isTalvoUsb, Property<int>& deviceType, Property<int>& channel)
    : hostedDevice (device),
      usb2HasPad (hasPad),
      usb2IsTalvoUsb (isTalvoUsb),
      usb2DeviceType (deviceType),
      configuredChannel (channel)
{
    padToggle = std::make_unique<MicConfigToggle> (colourSignal, juce::translate ("Pad"));
    padToggle->setSwitchDescription (juce::translate ("Pad"));
    bindProperties (hostedDevice.inputPower, padToggle->state, &padBinding);
    addChildComponent (*padToggle);

    modelLabel.setFont (getFontWithPointHeight (17.0f, false));
    modelLabel.setEditable (false);
    modelLabel.setColour (juce::Label::textColourId, getColour (64));
    modelLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (modelLabel);

    connectGainButtons();
    addAndMakeVisible (*gainSetup);

    connections.emplace_back (usb2HasPad.changed.connect ([this] (bool) { updatePadState(); }));
    connections.emplace_back (configuredChannel.changed.connect ([this] (int) { updatePadState(); }));
    connections.emplace_back (usb2IsTalvoUsb.changed.connect ([this] (bool) { updatePadState(); }));
    connections.emplace_back (usb2DeviceType.changed.connect ([this] (int code) { setDeviceType (code); }));
    connections.emplace_back (hostedDevice.inputDigitalGain.changed.connect ([this] (int) { refreshGain(); }));

    setDeviceType (usb2DeviceType.get());
    refreshGain();
    updatePadState();
}

SourceBlockPKUSB2::~SourceBlockPKUSB2()
{
    connections.clear();
    padBinding.clear();
    padToggle.reset();
    picture.reset();
}

void SourceBlockPKUSB2::setDeviceType (int productCode)
{
    picture = SourceBlockUSB2::getModelPicture (productCode);
    modelLabel.setText (SourceBlockUSB2::getModelName (productCode), juce::dontSendNotification);
    updatePadState();
    repaint();
}

void SourceBlockPKUSB2::updatePadState()
{
    // The Talvo USB's gain reads 22 higher than it stores, on the USB 2 channel only.
    const bool offset = configuredChannel.get() == pkUsb2Channel && usb2IsTalvoUsb.get();

    if (gainSetup->addDisplayOffset.get() != offset)
        gainSetup->addDisplayOffset.set (offset);

    padToggle->setVisible (usb2HasPad.get());
}

void SourceBlockPKUSB2::refreshGain() { setGainDisplay (hostedDevice.inputDigitalGain.get(), 0, 40); }

void SourceBlockPKUSB2::stepGain (int delta) { stepClamped (hostedDevice.inputDigitalGain, delta, 0, 40); }

void SourceBlockPKUSB2::resized()
{
    SourceBlockBase::resized();
    padToggle->setBounds (juce::Rectangle<int> (131, 39).withCentre (buttonRow.getCentre()));
    gainSetup->setBounds (gainArea);

    std::tie (pictureColumn, pictureArea) = placeUsb2Picture (topArea, modelLabel);
}

void SourceBlockPKUSB2::paint (juce::Graphics& g) { drawCentred (g, picture.get(), pictureArea); }

//==============================================================================
SourceBlockPKWifi::SourceBlockPKWifi (SourceState& input, SyncTree* tree, RadioProperties& receiver)
    : SourceBlockPKBase (input),
      radio (receiver),
      wirelessChannel (tree, wirelessIndex, SyncTreePath { ConsoleIds::CHANNEL }, ConsoleIds::channelInputSource, InputSourceType {}),
      wirelessSource (tree, wirelessIndex, SyncTreePath { ConsoleIds::INPUTSOURCE }, ConsoleIds::inputWirelessSN, juce::String())
{
    pairButton = std::make_unique<PairDeviceButton>();
    gainAssistButton = std::make_unique<GainAssistAndPadButton>();
    message = std::make_unique<MultilineLabel>();

    for (int i = 0; i < (int) signalIcons.size(); ++i)
        signalIcons[(size_t) i] = AudioSetupArtwork::signalIcon (i + 1);

    muteIcon = AudioSetupArtwork::muteIcon();

    connections.emplace_back (currentInput.inputMicrophoneType.changed.connect ([this] (int) { updateFromReceiver(); }));

    pairButton->onClick = [this] { pair(); };
    addAndMakeVisible (*pairButton);
    gainAssistButton->onClick = [this] {
        WirelessPairing::stepGainAssist (radio, wirelessSource.getValue());
        updateDisplay();
    };
    addChildComponent (*gainAssistButton);

    message->setFontPointHeight (18.5f);
    message->setMaximumLines (2);
    addChildComponent (*message);

    followGain (currentInput.inputMicrophoneGain, -24, 12);

    connections.emplace_back (transmitterConnected.changed.connect ([this] (bool) { updateIndicators(); }));
    connections.emplace_back (pairing.changed.connect ([this] (bool) { updateIndicators(); }));
    connections.emplace_back (batteryLevel.changed.connect ([this] (float) {
        resized();
        repaint();
    }));
    connections.emplace_back (signalLevel.changed.connect ([this] (float) { updateSignal(); }));
    connections.emplace_back (recording.changed.connect ([this] (bool) { repaint(); }));
    connections.emplace_back (muted.changed.connect ([this] (bool) { repaint(); }));

    forEachReceiverProperty ([this] (auto& property) { property.addListener (this); });

    updateFromReceiver();
    updateSignal();
    updateIndicators();
}

SourceBlockPKWifi::~SourceBlockPKWifi()
{
    connections.clear();
    forEachReceiverProperty ([this] (auto& property) { property.removeListener (this); });
}

template <typename Fn>
void SourceBlockPKWifi::forEachReceiverProperty (Fn&& fn)
{
    // The picture follows the transmitter's type as well.
    WirelessPairing::forEachShownProperty<true> (radio, fn);

    fn (wirelessSource);
}

void SourceBlockPKWifi::syncPropertyChanged (SyncPropertyBase<int>* property)
{
    // The receiver reports the pairing's end while it still searches; the search's own end
    // refreshes the block.
    if (property == &radio.radioPaired && radio.radioPair.getValue() != pkIdleRadio)
        return;

    updateFromReceiver();
}

void SourceBlockPKWifi::syncPropertyChanged (SyncPropertyBase<bool>*) { updateFromReceiver(); }
void SourceBlockPKWifi::syncPropertyChanged (SyncPropertyBase<juce::String>*) { updateFromReceiver(); }
void SourceBlockPKWifi::syncPropertyChanged (SyncPropertyBase<WirelessMicrophoneType>*) { updateFromReceiver(); }
void SourceBlockPKWifi::syncPropertyChanged (SyncPropertyBase<WirelessDeviceTypes::GainAssistMode>*) { updateFromReceiver(); }

void SourceBlockPKWifi::updateFromReceiver()
{
    ++refreshes;
    transmitterPicture.reset();

    const auto sn = wirelessSource.getValue();
    auto* match = WirelessPairing::findTransmitter (radio, sn, true);

    if (match != nullptr && sn.isNotEmpty())
        lastModel = (int) match->txDeviceType.getValue();
    else if (sn.isEmpty())
        lastModel = -1;

    if (lastModel >= -1 && lastModel <= 7)
        transmitterPicture = AudioSetupArtwork::transmitter (lastModel);

    const bool found = match != nullptr && sn.isNotEmpty();
    storeIfDifferent (batteryLevel, found ? (float) match->txBatteryLevel.getValue() / 100.0f : 0.0f);
    storeIfDifferent (signalLevel, found ? (float) match->txSignalQuality.getValue() / 100.0f : 0.0f);
    recording.set (found && match->txRecord.getValue());
    muted.set (found && match->txRemoteMute.getValue());
    transmitterConnected.set (found);
    pairing.set (radio.radioPair.getValue() != pkIdleRadio);

    updateDisplay();
    resized();
    repaint();
}

void SourceBlockPKWifi::updateDisplay()
{
    // The block serves the receiver's input alone, whatever microphone type the console
    // reports for it (none before its first report): waiting for the wireless type left a
    // blank button and nothing else, and no way to pair.
    const auto shown = WirelessPairing::updateDisplay (radio, wirelessSource.getValue(), *pairButton, *gainAssistButton, *message);
    showMessage = shown.message;
    showGain = shown.gain;
    showGainAssist = shown.gainAssist;

    gainSetup->setVisible (showGain);
    gainAssistButton->setVisible (showGainAssist);
    message->setVisible (showMessage);
    resized();
}

void SourceBlockPKWifi::pair()
{
    WirelessPairing::pairOrUnpair (radio, wirelessSource, (int) wirelessChannel.getValue());
}

int SourceBlockPKWifi::getSignalElements() const noexcept
{
    for (int i = 0; i < (int) signalIcons.size(); ++i)
        if (signalIcon == signalIcons[(size_t) i].get())
            return signalIcon == nullptr ? 0 : i + 1;

    return 0;
}

void SourceBlockPKWifi::updateSignal()
{
    const int elements = transmitterSignalElements (signalLevel.get());
    signalIcon = elements > 0 ? signalIcons[(size_t) elements - 1].get() : nullptr;
    resized();
    repaint();
}

void SourceBlockPKWifi::updateIndicators()
{
    pulse.show (pairing.get(), transmitterConnected.get(), signalIcons[3].get());
    resized();
    repaint();
}

void SourceBlockPKWifi::resized()
{
    SourceBlockPKBase::resized();

    if (message == nullptr)
        return;

    message->setBounds (gainArea);

    auto row = buttonRow;

    if (showGainAssist)
    {
        const auto left = row.removeFromLeft (row.getWidth() / 2);
        gainAssistButton->setBounds (juce::Rectangle<int> ((int) ((float) left.getWidth() * 0.875f), 39).withCentre (left.getCentre()));
    }

    pairButton->setBounds (juce::Rectangle<int> ((int) ((float) row.getWidth() * 0.875f), 39).withCentre (row.getCentre()));

    // The status strip over the picture: battery, signal and the recording ring.
    const int edge = (int) (0.1 * topCopy.getHeight());
    auto band = juce::Rectangle<int> (topCopy.getX(), topCopy.getY() + edge, topCopy.getWidth(), juce::jmax (0, topCopy.getHeight() - 2 * edge));
    const int s = juce::jmin (band.getHeight(), (int) (0.22 * band.getHeight()));
    auto strip = band.removeFromTop (s);
    band.removeFromTop (juce::jmin (band.getHeight(), (int) (0.05 * band.getHeight())));
    lowerArea = band;

    const int quarter = strip.getWidth() / 4;
    strip = strip.reduced (quarter, 0);
    const int ix = strip.getX(), iw = strip.getWidth();
    const int third = iw / 3;
    const int L = juce::jmin (iw, third);
    const int M = juce::jmin (iw - L, third);
    const int R = iw - L - M;

    signalArea = { ix + L, strip.getY(), R, s };
    signalArea = signalArea.reduced ((int) (0.1 * signalArea.getWidth()), (int) (0.1 * signalArea.getHeight()));

    if (! pairing.get() && transmitterConnected.get())
    {
        const auto level = signalLevel.get();
        const float cut = level < 0.25f ? 0.75f : level < 0.5f ? 0.5f
                                            : level < 0.75f    ? 0.25f
                                                               : 0.0f;
        signalArea.removeFromTop ((int) (cut * (float) signalArea.getHeight()));
    }

    const int side = s > 4 ? s - 4 : 0;
    recordArea = { ix + iw - M + (M - s) / 2 + 2, strip.getY() + 2, side, side };

    batteryOutline.clear();
    batteryFill = {};

    if (batteryLevel.get() > 0.0f)
    {
        const float b0 = juce::jmin ((float) L, 0.7f * (float) third);
        const float bx = (float) (ix + L) - b0 + 0.2f * b0, by = (float) strip.getY() + 0.2f * (float) s;
        const float bw = 0.6f * b0, bh = 0.6f * (float) s;
        batteryOutline = transmitterBatteryOutline (bx, by, bw, bh);

        const float iw2 = bw - juce::jmin (bw, 2.0f);
        batteryFill = { bx + 0.05f * iw2, by + 0.1f * bh, juce::jmax (0.0f, juce::jmin (0.9f * iw2, 0.9f * iw2 * batteryLevel.get())),
                        juce::jmax (0.0f, 0.8f * bh) };
    }
}

void SourceBlockPKWifi::paint (juce::Graphics& g)
{
    const bool connected = transmitterConnected.get();

    if (! lowerArea.isEmpty())
        drawCentred (g, transmitterPicture.get(), pictureArea);

    if (batteryLevel.get() > 0.0f)
    {
        g.setColour (juce::Colour (0xffc4c4c4));
        g.strokePath (batteryOutline, juce::PathStrokeType (2.0f));
        g.setColour (juce::Colour (0xff00f89a));
        g.fillRect (batteryFill);
    }

    if (connected)
        drawCentred (g, signalIcon, signalArea);

    drawCentred (g, pulse.getIcon(), signalArea, pulse.getAlpha());

    if (connected && recording.get() && ! recordArea.isEmpty())
    {
        g.setColour (juce::Colour (0xffff0000));
        g.fillEllipse (recordArea.toFloat());
        g.setColour (juce::Colour (0xff000000));
        g.fillEllipse (recordArea.reduced (6).toFloat());
    }

    if (connected && muted.get())
        drawCentred (g, muteIcon.get(), pictureArea);
}
