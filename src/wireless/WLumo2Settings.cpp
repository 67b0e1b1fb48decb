#include "wireless/WLumo2Settings.h"

#include "engine/session/DeviceKinds.h"
#include "engine/session/WirelessHandle.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "wireless/WirelessIcons.h"
#include "wireless/WirelessStorage.h"

using Types = WirelessDeviceTypes;

namespace
{
    void setItemVisible (juce::Component& control, juce::Component& caption, bool visible)
    {
        control.setVisible (visible);
        caption.setVisible (visible);
    }

    void setImages (juce::DrawableButton& button, std::unique_ptr<juce::Drawable> off, std::unique_ptr<juce::Drawable> on)
    {
        button.setImages (off.get(), nullptr, nullptr, nullptr, on.get());
    }
}

//==============================================================================
WLumo2Settings::WLumo2Settings (WirelessHandle s, sigslot::signal_st<>& diagnostics, Property<DeviceUID>& target, WLumo2DiskFormatter& formatter,
                                Property<bool>& pagesAccessible)
    : WLumo2SettingsBase (s, diagnostics, target, headerStripHeight, true, pagesAccessible),
      buttonModePopOver (std::make_unique<WirelessButtonModePopOver> (s, deviceUid))
{
    setUpCaption (autoRecordLabel, juce::translate ("Auto Record"));
    autoRecordButton.setButtonText (juce::translate ("Off"));
    setUpCaption (padLabel, juce::translate ("-6_DB_PAD"));
    padButton.edgeIndentFactor.set (0.18f);
    setUpCaption (backLightLabel, juce::translate ("Backlight"));
    backLightButton.edgeIndentFactor.set (0.19f);
    setUpCaption (gainModeLabel, juce::translate ("GAIN_MODE"));
    gainModeButton.edgeIndentFactor.set (0.19f);
    setUpCaption (fineGainLabel, juce::translate ("Gain"));
    setUpCaption (presetGainLabel, juce::translate ("PRESET"));
    setUpCaption (safetyChannelLabel, juce::translate ("SAFETY_CHANNEL"));
    safetyChannelButton.edgeIndentFactor.set (0.19f);
    setUpCaption (buttonModeCaption, juce::translate ("BUTTON_MODE"));
    coarseGainLabel.setText (juce::translate ("Gain"), true);

    for (auto* caption : { &autoRecordLabel, &padLabel, &backLightLabel, &gainModeLabel, &fineGainLabel, &presetGainLabel,
                           &safetyChannelLabel, &buttonModeCaption })
        caption->setAccessible (false);

    for (juce::Button* b : { (juce::Button*) &autoRecordButton, (juce::Button*) &padButton, (juce::Button*) &backLightButton,
                             (juce::Button*) &gainModeButton, (juce::Button*) &presetGainButton, (juce::Button*) &safetyChannelButton,
                             (juce::Button*) &buttonModeButton })
        b->addListener (this);

    padButton.setDescription (padLabel.getText());

    for (juce::Component* c : { (juce::Component*) &autoRecordLabel, (juce::Component*) &autoRecordButton, (juce::Component*) &padLabel,
                                (juce::Component*) &padButton, (juce::Component*) &backLightLabel, (juce::Component*) &backLightButton,
                                (juce::Component*) &gainModeLabel, (juce::Component*) &gainModeButton, (juce::Component*) &fineGainLabel,
                                (juce::Component*) &fineGainButton, (juce::Component*) &presetGainLabel,
                                (juce::Component*) &presetGainButton, (juce::Component*) &safetyChannelLabel,
                                (juce::Component*) &safetyChannelButton })
        addChildComponent (c);

    addAndMakeVisible (buttonModeCaption);
    addAndMakeVisible (buttonModeButton);

    storage = std::make_unique<WirelessStorage> (s, formatter);
    addChildComponent (*storage);

    headerItems = {
        { &autoRecordButton, &autoRecordLabel, 97 },
        { &padButton, &padLabel, 97 },
        { &backLightButton, &backLightLabel, 107 },
        { &gainModeButton, &gainModeLabel, 67 },
        { coarseGainButton.get(), &coarseGainLabel, 67 },
        { &fineGainButton, &fineGainLabel, 67 },
        { &presetGainButton, &presetGainLabel, 67 },
        { outputModeButton.get(), &outputModeLabel, 67 },
        { &safetyChannelButton, &safetyChannelLabel, 67 },
        { &buttonModeButton, &buttonModeCaption, 77 },
        { ledsButton.get(), &ledsLabel, 97 },
    };

    for (auto& item : headerItems)
        setUpCaption (*item.label, item.label->getText());

    // The storage panel follows the page's device on a key of its own, bound to the page's: it
    // moves after the page, and the page sets only what it lays out of it (shown, quality box).
    deviceUid.bindTo (storage->deviceUid);

    storageBusyConnection = storage->storageBusy.changed.connect ([this] (bool busy) { setHeaderEnabled (busy); });
    bindToDevice();
    pageMoved = device.moved.connect ([this] { showLumo2Device(); });
    fineGainWrite = fineGainButton.value.changed.connect ([this] (Types::OutputFineGain step) { writeFineGain (step); });

    lookAndFeelChanged();
}

WLumo2Settings::~WLumo2Settings()
{
    deviceUid.set (noDeviceUID);
    pageMoved.disconnect();
    deviceUid.changed.disconnect (&Property<DeviceUID>::forceSet, &storage->deviceUid);
    buttonModePopOver.reset();

    for (juce::Button* b : { (juce::Button*) &autoRecordButton, (juce::Button*) &padButton, (juce::Button*) &backLightButton,
                             (juce::Button*) &gainModeButton, (juce::Button*) &presetGainButton, (juce::Button*) &safetyChannelButton,
                             (juce::Button*) &buttonModeButton })
        b->removeListener (this);
}

//==============================================================================
void WLumo2Settings::bindToDevice()
{
    // Once: the current record follows the page's key; each kind shows its own items.
    auto& state = device.state();
    const auto transmitter = &isUsbTransmitterKind;
    const auto receiver = &isReceiverKind;

    connections.emplace_back (state.buttonMode.changed.connect (whileHeld ([this] (Types::ButtonModeType m) { showButtonMode (m); })));
    connections.emplace_back (state.ledBrightness.changed.connect (whileHeld ([this] (Types::LEDsBrightnessType b) { showLedsBrightness (b); }, transmitter)));
    connections.emplace_back (state.padSetting.changed.connect (whileHeld ([this] (juce::uint8 v) { showLavGain (v); }, transmitter)));
    connections.emplace_back (state.recordingMode.changed.connect (whileHeld ([this] (Types::RecordingModeType m) { showRecordingMode (m); }, transmitter)));
    connections.emplace_back (state.outputGainMode.changed.connect (whileHeld ([this] (Types::OutputGainMode m) { showGainMode (m); }, receiver)));
    connections.emplace_back (state.coarseGain[0].changed.connect (whileHeld ([this] (Types::CoarseGain g) { showCoarseGain (g); }, receiver)));
    connections.emplace_back (state.outputFineGain.changed.connect (whileHeld ([this] (Types::OutputFineGain g) { fineGainButton.value.set (g); }, receiver)));
    connections.emplace_back (state.outputMode.changed.connect (whileHeld (
        [this] (juce::uint8 v) {
            showOutputMode (v != 0);
            showSafetyChannel();
        },
        receiver)));
    connections.emplace_back (state.backlight.changed.connect (whileHeld ([this] (juce::uint8 v) { showBackLight (v); }, receiver)));
    connections.emplace_back (state.safetyChannel.changed.connect (whileHeld ([this] (juce::uint8) { showSafetyChannel(); }, receiver)));
}

void WLumo2Settings::showLumo2Device()
{
    // The pop-over and a held step were the last unit's.
    buttonModePopOver->dismiss();
    fineGainButton.stopRepeating();
    auto* held = device.held();

    if (held == nullptr)
        return;

    auto& state = *held;
    const auto kind = deviceUid.get().kind;
    const bool transmitter = isUsbTransmitterKind (kind);
    const bool receiver = isReceiverKind (kind);
    boundKind = kind;

    if (transmitter)
    {
        showLavGain (state.padSetting.get());
        showLedsBrightness (state.ledBrightness.get());
        showRecordingMode (state.recordingMode.get());
    }

    if (receiver)
    {
        showGainMode (state.outputGainMode.get());
        showCoarseGain (state.coarseGain[0].get());
        fineGainButton.value.set (state.outputFineGain.get());
        showOutputMode (state.outputMode.get() != 0);
        showSafetyChannel();
        showBackLight (state.backlight.get());
    }

    showButtonMode (state.buttonMode.get());

    setItemVisible (autoRecordButton, autoRecordLabel, transmitter);
    setItemVisible (padButton, padLabel, transmitter);
    setItemVisible (*ledsButton, ledsLabel, transmitter);
    storage->qualitySelectorShown.set (transmitter);
    storage->setVisible (transmitter);
    setItemVisible (backLightButton, backLightLabel, receiver);
    setItemVisible (gainModeButton, gainModeLabel, receiver);
    setItemVisible (*outputModeButton, outputModeLabel, receiver);
    setItemVisible (safetyChannelButton, safetyChannelLabel, receiver);
    setItemVisible (buttonModeButton, buttonModeCaption, true);
    updateGainRows();

    // The container stacks its pages by the height each gives itself.
    setSize (getWidth(), transmitter ? transmitterHeight : receiverHeight);
    resized();
}

void WLumo2Settings::writeFineGain (Types::OutputFineGain step)
{
    if (auto* state = findHeldState())
        state->outputFineGain.set (step);
}

void WLumo2Settings::setHeaderEnabled (bool busy)
{
    for (auto& item : headerItems)
    {
        item.control->setEnabled (! busy);
        item.label->setEnabled (! busy);
    }

    powerLabel.setEnabled (! busy);
    powerButton->setEnabled (! busy);
}

//==============================================================================
void WLumo2Settings::buttonClicked (juce::Button* button)
{
    WLumo2SettingsBase::buttonClicked (button);

    auto* state = findHeldState();

    if (state == nullptr)
        return;

    if (button == &autoRecordButton)
    {
        const auto mode = (int) state->recordingMode.get();
        state->recordingMode.set (Types::RecordingModeType (mode >= 0 && mode < 3 ? mode + 1 : 0));
    }
    else if (button == &padButton)
    {
        state->padSetting.set (state->padSetting.get() == 0 ? 1 : 0);
    }
    else if (button == &backLightButton)
    {
        state->backlight.set (state->backlight.get() == 0 ? 1 : 0);
    }
    else if (button == &gainModeButton)
    {
        const auto mode = (int) state->outputGainMode.get();

        if (mode >= 0 && mode <= 2)
            state->outputGainMode.set (Types::OutputGainMode ((mode + 1) % 3));
    }
    else if (button == &safetyChannelButton)
    {
        state->safetyChannel.set (state->safetyChannel.get() == 1 ? 0 : 1);
    }
    else if (button == &buttonModeButton)
    {
        if (isUsbTransmitterKind (deviceUid.get().kind))
            buttonModePopOver->show (buttonModeButton.getScreenBounds());
        else
            state->buttonMode.set (state->buttonMode.get() == Types::buttonNone ? Types::buttonMarker : Types::buttonNone);
    }
}

//==============================================================================
void WLumo2Settings::showRecordingMode (Types::RecordingModeType mode)
{
    static const char* const texts[] = { "Off", "ALWAYS", "BACKUP", "Button" };
    const auto n = (int) mode;
    const bool known = n >= 0 && n <= 3;
    autoRecordButton.setToggleState (known && n > 0, juce::dontSendNotification);

    // The record pictures tell off from on, not the mode: they stay for a mode the table lacks.
    const auto text = known ? juce::translate (texts[n]) : SettingsButton::unknownValueText (n);
    autoRecordButton.edgeIndentFactor.set (known && n > 0 ? 0.21f : 0.19f);
    autoRecordButton.setButtonText (text);
    autoRecordButton.setDescription (autoRecordLabel.getText() + " " + text);
}

void WLumo2Settings::showLavGain (juce::uint8 padSetting)
{
    // 0 means the pad is engaged.
    const bool on = padSetting == 0;
    padButton.setToggleState (on, juce::dontSendNotification);
    padButton.setButtonText (juce::translate (on ? "On" : "Off"));
}

void WLumo2Settings::showBackLight (juce::uint8 backlight)
{
    const bool on = backlight != 0;
    const auto text = juce::translate (on ? "On" : "Off");
    backLightButton.setToggleState (on, juce::dontSendNotification);
    backLightButton.setButtonText (text);
    backLightButton.setDescription (backLightLabel.getText() + " " + text);
}

void WLumo2Settings::showGainMode (Types::OutputGainMode mode)
{
    static const char* const icons[] = { "gain-coarse", "gain-fine", "gain-camera" };
    static const char* const texts[] = { "COARSE", "FINE", "Camera" };
    const auto n = (int) mode;

    if (n >= 0 && n <= 2)
    {
        setImages (gainModeButton, WirelessIcons::recoloured (icons[n], WirelessIcons::black, getColour (24)),
                   WirelessIcons::recoloured (icons[n], WirelessIcons::black, getColour (24)));
        const auto text = juce::translate (texts[n]);
        gainModeButton.setButtonText (text);
        gainModeButton.setDescription (gainModeLabel.getText() + " " + text);
    }
    else
    {
        gainModeButton.showUnknownValue (n, gainModeLabel.getText());
    }

    updateGainRows();
    resized();
}

void WLumo2Settings::updateGainRows()
{
    const auto mode = isReceiverKind (boundKind) ? (int) readState().outputGainMode.get() : -1;
    setItemVisible (*coarseGainButton, coarseGainLabel, mode == 0);
    setItemVisible (fineGainButton, fineGainLabel, mode == 1);
    setItemVisible (presetGainButton, presetGainLabel, mode == 2);
}

void WLumo2Settings::showSafetyChannel()
{
    const auto& state = readState();
    const bool merged = state.outputMode.get() != 0;
    const bool on = merged && state.safetyChannel.get() == 1;
    const auto text = juce::translate (on ? "On" : "Off");

    safetyChannelButton.setToggleState (on, juce::dontSendNotification);
    safetyChannelButton.setButtonText (text);
    safetyChannelButton.setEnabled (merged);
    safetyChannelLabel.setAlpha (merged ? 1.0f : 0.5f);
    safetyChannelButton.setDescription (safetyChannelLabel.getText() + " " + text);
}

void WLumo2Settings::showButtonMode (Types::ButtonModeType mode)
{
    const auto kind = deviceUid.get().kind;

    auto icon = WirelessButtonModePopOver::buttonModeIcon (mode, kind);

    if (icon == nullptr)
    {
        buttonModeButton.showUnknownValue ((int) mode, juce::translate ("Mode") + " " + buttonModeCaption.getText());
        return;
    }

    buttonModeButton.setImages (icon.get(), nullptr, nullptr, nullptr, icon.get());
    const auto text = WirelessButtonModePopOver::buttonModeLabel (mode, kind);
    buttonModeButton.edgeIndentFactor.set (mode == Types::buttonRecord ? 0.21f : 0.19f);
    buttonModeButton.setButtonText (text);
    buttonModeButton.setDescription (juce::translate ("Mode") + " " + buttonModeCaption.getText() + " " + text);
}

//==============================================================================
void WLumo2Settings::resized()
{
    WLumo2SettingsBase::resized();

    int n = 0;

    for (auto& item : headerItems)
        if (item.control->isVisible())
            ++n;

    auto x = (getWidth() - 78 * n + 22) / 2;

    for (auto& item : headerItems)
    {
        if (! item.control->isVisible())
            continue;

        item.control->setBounds (x, 19, 56, 56);
        item.label->setBounds (x + 28 - item.labelWidth / 2, 73, item.labelWidth, 40);
        x += 78;
    }
}

void WLumo2Settings::lookAndFeelChanged()
{
    WLumo2SettingsBase::lookAndFeelChanged();

    const auto fill = getColour (14);
    const auto frame = getColour (22);

    setImages (autoRecordButton, WirelessIcons::load ("record-off"), WirelessIcons::recoloured ("record-on", WirelessIcons::grey, getColour (26)));
    setImages (padButton, WirelessIcons::recoloured ("pad-off", WirelessIcons::black, frame),
               WirelessIcons::recoloured ("pad-on", WirelessIcons::black, getColour (24)));
    setImages (backLightButton, WirelessIcons::load ("backlight-dim"),
               WirelessIcons::recoloured ("backlight-on", WirelessIcons::grey, getColour (24)));
    setButtonImagesWithColours (safetyChannelButton, WirelessIcons::load ("safety-channel"), WirelessIcons::load ("safety-channel"),
                                WirelessIcons::grey, getColour (24), WirelessIcons::grey);

    for (ColouredDrawableButton* b : { (ColouredDrawableButton*) &autoRecordButton, (ColouredDrawableButton*) &padButton,
                                       (ColouredDrawableButton*) &backLightButton, (ColouredDrawableButton*) &gainModeButton,
                                       (ColouredDrawableButton*) &presetGainButton, (ColouredDrawableButton*) &safetyChannelButton,
                                       (ColouredDrawableButton*) &buttonModeButton })
        b->setColours (fill, fill, frame, fill);
}
