#include "wireless/WSarnSettings.h"

#include "core/DevicePresence.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/TransmitterSlots.h"
#include "engine/session/WirelessHandle.h"
#include "engine/session/WirelessState.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/CallOutBoxes.h"
#include "ui/toolkit/widgets/HelpPageLauncher.h"
#include "wireless/WPeskaSettings.h"
#include "wireless/WSarnRouting.h"
#include "wireless/WirelessButtonModePopOver.h"
#include "wireless/WirelessIcons.h"
#include "wireless/WirelessStorage.h"

#include <algorithm>

using SarnTypes = WirelessDeviceTypes;

namespace
{
    constexpr std::uint16_t sarnQuilletProduct = 99;
    constexpr std::uint16_t sarnSecondTransmitterProduct = 95;
    const juce::Colour sarnOffGrey { 0xff848484u };
    const juce::Colour sarnSlopeGrey { 0xff666666u };
    constexpr int sarnControlSize = 56;
    constexpr int sarnControlGap = 15;

    bool isSarnReceiverKind (juce::int32 kind)
    {
        return kind == DeviceKind::sarnReceiver || kind == DeviceKind::lumoReceiver;
    }

    bool isSarnHpfKind (juce::int32 kind)
    {
        return kind == DeviceKind::sarnTransmitter || kind == DeviceKind::lumoTransmitter || kind == DeviceKind::quillet
            || isTransmitterThroughReceiverKind (kind);
    }

    bool isSarnPageProduct (juce::uint16 code)
    {
        return code == 86 || code == sarnSecondTransmitterProduct || code == sarnQuilletProduct;
    }

    void showSarnItem (juce::Component& control, juce::Component& caption, bool visible)
    {
        control.setVisible (visible);
        caption.setVisible (visible);
    }

    void setSarnImages (juce::DrawableButton& button, std::unique_ptr<juce::Drawable> off, std::unique_ptr<juce::Drawable> on)
    {
        button.setImages (off.get(), nullptr, nullptr, nullptr, on.get());
    }

    /** A picture that is already in its colours, as the button's off and on image. */
    void setSarnPicture (juce::DrawableButton& button, std::unique_ptr<juce::Drawable> picture)
    {
        auto copy = picture->createCopy();
        setButtonImagesWithColours (button, std::move (picture), std::move (copy), juce::Colours::transparentBlack,
                                    juce::Colours::transparentBlack, juce::Colours::transparentBlack);
    }

    void placeSarnPicture (juce::Drawable& picture, juce::Rectangle<int> box)
    {
        picture.setTransformToFit (box.toFloat(), juce::RectanglePlacement::centred);
    }
}

//==============================================================================
WSarnSettings::WSarnSettings (WirelessHandle s, sigslot::signal_st<>& diagnostics, Property<DeviceUID>& target, WLumo2DiskFormatter& f,
                              Property<bool>& accessible)
    : WLumo2SettingsBase (s, diagnostics, target, headerStripHeight, true, accessible),
      diagnosticsRequested (diagnostics),
      formatter (f),
      pagesAccessible (accessible),
      outputIcon (WirelessIcons::load ("output")),
      headsetPicture (WirelessIcons::load ("sarn-headset")),
      infoIcon (WirelessIcons::recoloured ("info", WirelessIcons::black, juce::Colours::white)),
      optionBand (getColour (14), FillComponent::rectangle, 0.0f),
      routingWindow (std::make_unique<WSarnRoutingPopup>()),
      buttonModePopOver (std::make_unique<WirelessButtonModePopOver> (s, deviceUid)),
      confirmationLookAndFeel (std::make_unique<LookAndFeel>())
{
    openHelp = [] (const juce::String& address) { return openHelpPage (address); };

    storage = std::make_unique<WirelessStorage> (s, formatter);
    addChildComponent (*storage);
    deviceUid.bindTo (storage->deviceUid);

    // The header band of this page holds the battery, so the base's battery row and its own
    // LEDs caption stay hidden.
    for (auto* c : { (juce::Component*) batteryRowBackground.get(), (juce::Component*) &batteryLabel, (juce::Component*) &ledsLabel })
        c->setVisible (false);

    addChildComponent (*outputIcon);
    addChildComponent (*headsetPicture);

    applyButtons.addToPage();
    applyButtons.onApplied = [this] { lockRecordButton(); };

    headerItems = {
        { &routingButton, &routingCaption, 77 },
        { &gainModeButton, &gainModeCaption, 77 },
        { &fineGainButton, &fineGainCaption, 77 },
        { &presetGainButton, &presetGainCaption, 77 },
        { &headsetVolume, &headsetVolumeCaption, 77 },
        { &headphoneVolume, &headphoneVolumeCaption, 77 },
        { &backlightButton, &backlightCaption, 77 },
        { &buttonModeButton, &buttonModeCaption, 77 },
        { &muteButton, &muteCaption, 77 },
        { &plugInDetectButton, &plugInDetectCaption, 77 },
        { &tovimoButton, &tovimoCaption, 77 },
        { &micGain, &micGainCaption, 77 },
        { ledsButton.get(), &ledsCaption, 77 },
        { &recordButton, &recordCaption, 77 },
        { &hpfControl, &hpfCaption, 77 },
        { &timeoutButton, &timeoutCaption, 77 },
    };

    const char* const captions[] = { "Routing", "Gain Mode", "Output Gain", "PRESET", "Volume", "Volume", "Dim\n  (Backlight)", "BUTTON_MODE",
                                     "MUTE_BUTTON", "Plug-in\nDetect", "Tovimo", "Mic Gain", "LEDs", nullptr, "HPF", "Timeout" };

    for (size_t i = 0; i < headerItems.size(); ++i)
    {
        auto& item = headerItems[i];
        setUpCaption (*item.label, captions[i] != nullptr ? juce::translate (captions[i]) : juce::String ("REC"));
        item.label->setAccessible (false);
        item.label->setMouseCursor (juce::MouseCursor::NormalCursor);
        addChildComponent (item.label);

        if (item.control != ledsButton.get())
            addChildComponent (item.control);

        if (auto* button = dynamic_cast<ColouredDrawableButton*> (item.control))
        {
            button->setColours (getColour (14), getColour (14), getColour (22), getColour (14));

            if (button != ledsButton.get())
                button->addListener (this);
        }

        item.control->setDescription (item.label->getText());
    }

    recordButton.setDescription ("Record");

    backlightButton.edgeIndentFactor.set (0.19f);
    plugInDetectButton.edgeIndentFactor.set (0.175f);
    tovimoButton.edgeIndentFactor.set (0.19f);
    recordButton.edgeIndentFactor.set (0.21f);
    hpfControl.edgeIndentFactor.set (0.0f);
    timeoutButton.edgeIndentFactor.set (0.175f);

    setSarnImages (backlightButton, WirelessIcons::load ("backlight-dim"), WirelessIcons::recoloured ("backlight-on", sarnOffGrey, getColour (24)));
    setSarnImages (plugInDetectButton, WirelessIcons::recoloured ("plug-in-detect", WirelessIcons::black, sarnOffGrey),
                   WirelessIcons::recoloured ("plug-in-detect", WirelessIcons::black, getColour (24)));
    setSarnImages (recordButton, WirelessIcons::load ("record-off"), WirelessIcons::recoloured ("record-on", sarnOffGrey, getColour (26)));
    setSarnImages (timeoutButton, WirelessIcons::recoloured ("timeout", WirelessIcons::black, sarnOffGrey),
                   WirelessIcons::recoloured ("timeout", WirelessIcons::black, getColour (24)));
    setSarnPicture (presetGainButton, WirelessIcons::load ("preset-arrow"));

    infoIcon->setInterceptsMouseClicks (true, false);
    infoIcon->addMouseListener (this, false);
    addChildComponent (*infoIcon);

    addChildComponent (timeCodePanel);
    addChildComponent (optionBand);

    dropoutLabel.setText (juce::translate ("Drop Out Markers"), juce::dontSendNotification);
    dropoutLabel.setFont (getFontWithPointHeight (14.0f, true));
    dropoutLabel.setJustificationType (juce::Justification::centredRight);
    dropoutToggle.setComponentID (CorvaneStyles::iosStyle);
    dropoutToggle.setClickingTogglesState (false);
    dropoutToggle.setDescription (dropoutLabel.getText());
    dropoutToggle.addListener (this);
    dropoutDescription.setText (juce::translate ("When enabled, dropout zones and markers will be shown on onboard recordings."),
                                juce::dontSendNotification);
    dropoutDescription.setFont (getFontWithPointHeight (11.0f, false));
    dropoutDescription.setJustificationType (juce::Justification::centredLeft);
    powerLabel.setJustificationType (juce::Justification::centredLeft);

    for (auto* c : { (juce::Component*) &dropoutLabel, (juce::Component*) &dropoutToggle, (juce::Component*) &dropoutDescription })
        addChildComponent (c);

    storageBusyConnection = storage->storageBusy.changed.connect ([this] (bool busy) { showStorageBusy (busy); });
    bindToDevice();
    pageMoved = device.moved.connect ([this] { showSarnDevice(); });
    routingApplied = routingWindow->applied.connect ([this] { applyRouting(); });
    gainModeChosen = gainModePopover.modeChosen.connect ([this] (SarnTypes::OutputGainMode m) {
        if (auto* state = findHeldState())
            state->outputGainMode.set (m);
    });
    modesRequested = timeCodePanel.modesRequested.connect ([this] {
        const auto r = (int) readState().routing.get();
        openRoutingWindow (r >= 3 && r <= 7 ? (SarnTypes::RoutingType) r : SarnTypes::Timecode1);
    });
    resetConfirmed = timeCodePanel.resetConfirmed.connect ([this] {
        // The relay is the slot's own: the current record only refers to its values.
        if (findHeldState() != nullptr)
            device.slotRecord()->requestSignal();
    });
    manualGainEdited = micGain.value.changed.connect ([this] (int v) { writeManualGain (v); });

    // Embedded pages lead where this page does.
    helpPagesFollowed[0] = gainModeHelpPage.changed.connect ([this] (const juce::String& a) {
        for (auto* page : { transmitter1Page.get(), transmitter2Page.get() })
            if (page != nullptr)
                page->gainModeHelpPage.set (a);
    });
    helpPagesFollowed[1] = tovimoHelpPage.changed.connect ([this] (const juce::String& a) {
        for (auto* page : { transmitter1Page.get(), transmitter2Page.get() })
            if (page != nullptr)
                page->tovimoHelpPage.set (a);
    });

    lookAndFeelChanged();
    updateHeight();
}

WSarnSettings::~WSarnSettings()
{
    setLookAndFeel (nullptr);
    deviceUid.set (noDeviceUID);
    pageMoved.disconnect();
    connections.clear();
    deviceUid.changed.disconnect (&Property<DeviceUID>::forceSet, &storage->deviceUid);
    stopTimer();
    dismissGainModeBox();
    transmitter1Page.reset();
    transmitter2Page.reset();
    infoIcon->removeMouseListener (this);

    for (auto& item : headerItems)
        if (auto* button = dynamic_cast<juce::Button*> (item.control); button != nullptr && button != ledsButton.get())
            button->removeListener (this);

    dropoutToggle.removeListener (this);
}

//==============================================================================
bool WSarnSettings::isReceiver() const noexcept
{
    return isSarnReceiverKind (deviceUid.get().kind);
}

bool WSarnSettings::isRelayed() const noexcept
{
    return isTransmitterThroughReceiverKind (deviceUid.get().kind);
}

bool WSarnSettings::isQuilletType()
{
    const auto kind = deviceUid.get().kind;
    return kind == DeviceKind::quillet || (isRelayed() && readState().productCode.get() == sarnQuilletProduct);
}

//==============================================================================
template <typename Fn>
void WSarnSettings::forEachReceiverPair (Fn&& fn)
{
    auto& w = device.state();
    fn (w.routing, gainModePopover.routing);
    fn (w.outputGainMode, gainModePopover.gainMode);
    fn (w.timecodeEnabled, timeCodePanel.timecodeEnabled);
    fn (w.frameRate, timeCodePanel.frameRate);
    fn (w.timecodeRealTime, timeCodePanel.realTime);
    fn (w.timecode, timeCodePanel.position);
    fn (w.outputFineGain, fineGainButton.value);
    fn (w.volume[1], headsetVolume.value);
    fn (w.volume[0], headphoneVolume.value);
}

void WSarnSettings::bindToDevice()
{
    // Once, on the current record: each kind shows its own items.
    const auto receiver = [] (juce::int32 kind) { return isSarnReceiverKind (kind); };
    const auto transmitter = [] (juce::int32 kind) { return ! isSarnReceiverKind (kind); };
    const auto ownTransmitter = [] (juce::int32 kind) { return ! isSarnReceiverKind (kind) && ! isTransmitterThroughReceiverKind (kind); };
    auto watch = [this] (auto& property, auto show, bool (*ofKind) (juce::int32) = nullptr) {
        connections.emplace_back (property.changed.connect (whileHeld (show, ofKind)));
    };

    // A receiver's controls and its record, both ways: each side takes the other's value only
    // when it differs, so one change reaches the record, and the device, once.
    forEachReceiverPair ([this] (auto& record, auto& control) {
        using T = typename std::remove_reference_t<decltype (record)>::ValueType;
        connections.emplace_back (record.changed.connect (whileHeld ([&control] (const T& v) { control.set (v); }, isSarnReceiverKind)));
        connections.emplace_back (control.changed.connect ([this, &record] (const T& v) {
            if (findHeldState() != nullptr && isReceiver())
                record.set (v);
        }));
    });

    auto& w = device.state();
    watch (
        w.timecodeEnabled, [this] (bool v) { showRoutingCaption (v); }, receiver);
    watch (
        w.routing, [this] (SarnTypes::RoutingType r) { showRouting (r); }, receiver);
    watch (
        w.plugInDetect, [this] (bool v) { showPlugInDetect (v); }, receiver);
    watch (
        w.outputGainMode, [this] (SarnTypes::OutputGainMode m) { showGainMode (m); }, receiver);
    watch (
        w.micGain, [this] (juce::uint8) { refreshGainControls(); }, receiver);
    watch (
        w.backlight, [this] (juce::uint8 v) { showBacklight (v); }, receiver);
    watch (highPass, [this] (HighPassFiltrable v) { showHighPassFilter (v); });
    watch (
        w.ledBrightness, [this] (SarnTypes::LEDsBrightnessType b) { showLedsBrightness (b); }, transmitter);
    watch (
        w.recordingMode, [this] (SarnTypes::RecordingModeType m) { showRecordingMode (m); }, transmitter);
    watch (
        w.timeoutEnabled, [this] (bool v) { showTimeout (v); }, transmitter);
    watch (
        w.dropoutMarkers, [this] (bool v) { dropoutToggle.setToggleState (v, juce::dontSendNotification); }, ownTransmitter);
    watch (w.buttonMode, [this] (SarnTypes::ButtonModeType m) { showButtonMode (m); });
    watch (w.muteButtonOff, [this] (bool v) { showMute (v); });
    watch (w.gainAssistMode, [this] (SarnTypes::GainAssistMode m) { showTovimo (m); });
    watch (w.inChargeCase, [this] (bool v) { showSystemControlsHidden (v); });

    // Transmitter slots come and go without a device-list signal of their own.
    const auto rebuild = [this] (DeviceUID) {
        if (findHeldState() != nullptr && isReceiver())
            rebuildTransmitterPages();
    };
    connections.emplace_back (records.presence().deviceListChanged.connect (rebuild));
    connections.emplace_back (records.transmitters().transmitterAdded.connect (rebuild));
    connections.emplace_back (records.transmitters().transmitterRemoved.connect (rebuild));
}

void WSarnSettings::showSarnDevice()
{
    const auto key = deviceUid.get();

    // Only the boxes this page opened for the last device: other pages' boxes and call-outs
    // stay.
    applyButtons.unbound();
    timeCodePanel.closeConfirmation();
    routingWindow->closeRequested();
    dismissGainModeBox();
    buttonModePopOver->dismiss();

    // A step still held repeats no more: it was for the last device.
    for (auto* stepper : { &headsetVolume, &headphoneVolume, &micGain })
        stepper->stopRepeating();

    fineGainButton.stopRepeating();
    badgeText = {};

    // The pages of the last receiver's transmitters go with it; a receiver builds them again.
    for (auto* page : { &transmitter1Page, &transmitter2Page })
    {
        if (*page != nullptr)
            removeChildComponent (page->get());

        page->reset();
    }

    // The storage panel moves on its own key, bound to the page's, before or after the page
    // does: what it says now shows, and once it has moved its busy signal brings the rest.
    storageBusy = storage->storageBusy.get();

    // A lock-out after Apply holds only the transmitter it was for.
    if (key != lockedKey)
    {
        stopTimer();
        lockedOut = false;
    }

    auto* highPassFilter = key.isDevice() ? records.heldHighPassOf (key) : nullptr;
    applyButtons.bound (highPassFilter != nullptr && isTransmitterThroughReceiverKind (key.kind));

    if (highPassFilter == nullptr)
    {
        highPass.stopReferring();
        setLookAndFeel (nullptr);
        updateHeight();
        repaint();
        return;
    }

    // The filter is the slot's input side, beside its wireless record.
    highPass.referTo (*highPassFilter);

    auto& w = device.state();
    const auto kind = key.kind;
    const bool receiver = isSarnReceiverKind (kind);
    const bool relayed = isTransmitterThroughReceiverKind (kind);

    if (receiver)
    {
        forEachReceiverPair ([] (auto& value, auto& control) { control.set (value.get()); });
        showRoutingCaption (w.timecodeEnabled.get());
        showRouting (w.routing.get());
        showPlugInDetect (w.plugInDetect.get());
        showGainMode (w.outputGainMode.get());
        showBacklight (w.backlight.get());
        showHighPassFilter (highPass.get());
        badgeText = "RX";
    }
    else
    {
        showLedsBrightness (w.ledBrightness.get());
        showRecordingMode (w.recordingMode.get());
        showHighPassFilter (highPass.get());
        showTimeout (w.timeoutEnabled.get());

        if (! relayed)
        {
            dropoutToggle.setToggleState (w.dropoutMarkers.get(), juce::dontSendNotification);
            badgeText = "TX";
        }
        else
        {
            badgeText = kind == DeviceKind::firstTransmitterThroughReceiver ? "TX 1" : "TX 2";
        }
    }

    // Visibility by kind.
    outputIcon->setVisible (receiver);
    showSarnItem (routingButton, routingCaption, receiver);
    showSarnItem (plugInDetectButton, plugInDetectCaption, receiver);
    showSarnItem (gainModeButton, gainModeCaption, receiver);
    showSarnItem (backlightButton, backlightCaption, receiver);
    timeCodePanel.setVisible (kind == DeviceKind::sarnReceiver);
    storage->setVisible (! receiver && ! relayed);
    showSarnItem (*ledsButton, ledsCaption, ! receiver);
    showSarnItem (recordButton, recordCaption, ! receiver);
    showSarnItem (timeoutButton, timeoutCaption, ! receiver);

    for (auto* c : { (juce::Component*) &optionBand, (juce::Component*) &dropoutLabel, (juce::Component*) &dropoutToggle,
                     (juce::Component*) &dropoutDescription })
        c->setVisible (! receiver && ! relayed);

    showSarnItem (hpfControl, hpfCaption, isSarnHpfKind (kind));
    showSarnItem (buttonModeButton, buttonModeCaption, true);
    buttonModeCaption.setText (juce::translate (kind == DeviceKind::quillet ? "Power\nButton" : "BUTTON_MODE"), false);

    for (auto* c : { (juce::Component*) &clockLabel, (juce::Component*) &deviceTimeLabel, (juce::Component*) &deviceTimeValue,
                     (juce::Component*) syncClockButton.get(), (juce::Component*) clockRowBackground.get() })
        c->setVisible (! relayed);

    setLookAndFeel (receiver || relayed ? confirmationLookAndFeel.get() : nullptr);

    // After the captions are final: the button-mode and mute descriptions name them.
    showButtonMode (w.buttonMode.get());
    showMute (w.muteButtonOff.get());
    showTovimo (w.gainAssistMode.get());
    showSystemControlsHidden (w.inChargeCase.get());
    showStorageBusy (storageBusy);

    if (receiver)
        rebuildTransmitterPages();

    updateHeight();
    resized();
    repaint();
}

//==============================================================================
juce::CallOutBox* WSarnSettings::getGainModeBox() const
{
    return gainModeBox.getComponent();
}

void WSarnSettings::dismissGainModeBox()
{
    dismissEnclosingCallOutBox (&gainModePopover);
    gainModeBox = nullptr;
}

void WSarnSettings::showGainModePopover()
{
    dismissGainModeBox();
    gainModePopover.rebuild();

    // The box deletes its content when it closes: a plain holder, which lets the popover go.
    auto holder = std::make_unique<juce::Component>();
    holder->setSize (gainModePopover.getWidth(), gainModePopover.getHeight());
    holder->addAndMakeVisible (gainModePopover);
    gainModePopover.setTopLeftPosition (0, 0);

    auto& box = juce::CallOutBox::launchAsynchronously (std::move (holder), gainModeButton.getScreenBounds(), nullptr);
    box.setAlwaysOnTop (true);
    box.setArrowSize (0.0f);
    box.setDismissalMouseClicksAreAlwaysConsumed (false);
    gainModeBox = &box;
}

void WSarnSettings::openRoutingWindow (SarnTypes::RoutingType routing)
{
    const auto& w = readState();
    routingWindow->routing.set (routing);
    routingWindow->timecodeAvailable.set (w.timecodeEnabled.get());
    routingWindow->timecodeShowModeBits.set (w.showModeBits.get());

    auto* top = getTopLevelComponent();
    routingWindow->showOver (top != nullptr ? *top : *this);
}

void WSarnSettings::applyRouting()
{
    if (auto* state = findHeldState())
    {
        state->showModeBits.set (routingWindow->timecodeShowModeBits.get());
        state->routing.set (routingWindow->routing.get());
    }
}

//==============================================================================
void WSarnSettings::showRoutingCaption (bool timecodeEnabled)
{
    routingCaption.setText (juce::translate (timecodeEnabled ? "Routing\n & Timecode" : "Routing"), false);
    routingButton.setDescription (routingCaption.getText());
}

void WSarnSettings::showRouting (SarnTypes::RoutingType routing)
{
    dismissGainModeBox();

    const auto r = (int) routing;
    const char* const artwork = r == 0 ? "split" : (r == 1 ? "merged" : (r == 2 ? "routing-button-safety" : "routing-button-timecode"));

    if (r >= 0 && r <= 7)
        setSarnPicture (routingButton, WirelessIcons::recoloured (artwork, juce::Colour (0xff767676u), getColour (24)));

    routingButton.edgeIndentFactor.set (r >= 3 && r <= 7 ? 0.2f : 0.125f);
    if (const auto name = routingTypeName (routing); name.isNotEmpty())
        routingButton.setButtonText (name);
    else
        routingButton.showUnknownValue ((int) routing);

    refreshGainControls();
}

void WSarnSettings::showGainMode (SarnTypes::OutputGainMode mode)
{
    gainModePopover.gainMode.set (mode);

    if (auto icon = GainModePopover::modeIcon ((int) mode))
    {
        setSarnPicture (gainModeButton, std::move (icon));
        gainModeButton.setButtonText (GainModePopover::modeText ((int) mode));
    }
    else
    {
        gainModeButton.showUnknownValue ((int) mode);
    }

    refreshGainControls();
}

void WSarnSettings::showBacklight (juce::uint8 value)
{
    backlightButton.setToggleState (value == 0, juce::dontSendNotification);
    backlightButton.setButtonText (juce::translate (value == 0 ? "Auto" : "Off"));
}

void WSarnSettings::showPlugInDetect (bool on)
{
    plugInDetectButton.setToggleState (on, juce::dontSendNotification);
    plugInDetectButton.setButtonText (juce::translate (on ? "On" : "Off"));
}

void WSarnSettings::showTimeout (bool on)
{
    timeoutButton.setToggleState (on, juce::dontSendNotification);
    timeoutButton.setButtonText (juce::translate (on ? "On" : "Off"));
}

void WSarnSettings::showRecordingMode (SarnTypes::RecordingModeType mode)
{
    static const char* const texts[] = { "Off", "ALWAYS", "BACKUP", "Manual" };
    const auto m = (int) mode;
    recordButton.setToggleState (m != 0, juce::dontSendNotification);

    // The record pictures tell off from on, not the mode: they stay for a mode the table lacks.
    recordButton.setButtonText (m >= 0 && m <= 3 ? juce::translate (texts[m]) : SettingsButton::unknownValueText (m));
}

void WSarnSettings::showMute (bool none)
{
    auto icon = none ? WirelessIcons::recoloured ("mode-none", WirelessIcons::black, sarnOffGrey)
                     : WirelessIcons::recoloured ("mode-mute", juce::Colours::white, juce::Colour (0xffff5c00u));
    setSarnPicture (muteButton, std::move (icon));
    muteButton.edgeIndentFactor.set (0.19f);
    const auto text = juce::translate (none ? "None" : "MUTE");
    muteButton.setButtonText (text);
    muteButton.setDescription (muteCaption.getText() + " " + text);
}

void WSarnSettings::showButtonMode (SarnTypes::ButtonModeType mode)
{
    const auto kind = deviceUid.get().kind;

    auto icon = WirelessButtonModePopOver::buttonModeIcon (mode, kind);

    if (icon == nullptr)
    {
        buttonModeButton.showUnknownValue ((int) mode, buttonModeCaption.getText());
        return;
    }

    setSarnPicture (buttonModeButton, std::move (icon));
    const auto text = WirelessButtonModePopOver::buttonModeLabel (mode, kind);
    buttonModeButton.edgeIndentFactor.set (mode == SarnTypes::buttonRecord ? 0.21f : 0.19f);
    buttonModeButton.setButtonText (text);
    buttonModeButton.setDescription (buttonModeCaption.getText() + " " + text);
}

void WSarnSettings::showTovimo (SarnTypes::GainAssistMode mode)
{
    WPeskaSettings::TxThruSettings::showGainAssistMode (tovimoButton, mode);

    // Off carries the manual gain, which the gain control shows (and keeps as the last one).
    if ((int) mode > 1)
        micGain.value.set ((int) mode - 2);

    refreshGainControls();
}

void WSarnSettings::showHighPassFilter (HighPassFiltrable value)
{
    const auto v = (int) value;

    if (v == 1 || v == 2)
    {
        setSarnPicture (hpfControl, WirelessIcons::recoloured (v == 1 ? "hpf-75" : "hpf-100", sarnSlopeGrey, getColour (24)));
        hpfControl.edgeIndentFactor.set (0.25f);
        hpfControl.setButtonText ({});
        return;
    }

    // Off, and values the filter does not have: the plain slope; only Off says so.
    setSarnPicture (hpfControl, WirelessIcons::recoloured ("hpf-off", sarnSlopeGrey, sarnOffGrey));
    hpfControl.edgeIndentFactor.set (0.3f);
    hpfControl.setButtonText (v == 0 ? juce::translate ("Off") : juce::String());
}

void WSarnSettings::showSystemControlsHidden (bool hidden)
{
    const bool diagnostics = ! hidden && ! isRelayed();

    for (auto* c : { (juce::Component*) diagnosticsRowBackground.get(), (juce::Component*) &diagnosticsLabel,
                     (juce::Component*) &diagnosticsDescription, (juce::Component*) &startDiagnosticsButton })
        c->setVisible (diagnostics);

    powerButton->setVisible (! hidden && ! isRelayed());
    powerLabel.setVisible (! hidden && ! isRelayed());
    updateHeight();
}

void WSarnSettings::showStorageBusy (bool busy)
{
    storageBusy = busy;

    for (auto& item : headerItems)
    {
        item.control->setEnabled (! busy);
        item.label->setEnabled (! busy);
    }

    recordButton.setEnabled (! busy && ! lockedOut);
    dropoutToggle.setEnabled (! busy);
    dropoutToggle.setAlpha (busy ? 0.5f : 1.0f);
    powerLabel.setEnabled (! busy);
    powerButton->setEnabled (! busy);
    refreshGainControls();
}

void WSarnSettings::refreshGainControls()
{
    const auto& w = readState();
    const auto m = (int) w.outputGainMode.get();
    const auto r = (int) w.routing.get();
    const auto g = (int) w.gainAssistMode.get();
    const auto kind = deviceUid.get().kind;
    const bool receiver = isReceiver();

    showSarnItem (fineGainButton, fineGainCaption, receiver && m == 1);
    showSarnItem (presetGainButton, presetGainCaption, receiver && m == 2);
    showSarnItem (headphoneVolume, headphoneVolumeCaption, receiver && m == 3);
    showSarnItem (headsetVolume, headsetVolumeCaption, receiver && m == 4);
    headsetPicture->setVisible (receiver && m == 4);

    showSarnItem (hpfControl, hpfCaption, isSarnHpfKind (kind));
    showSarnItem (muteButton, muteCaption, isQuilletType());

    const bool assisted = deviceUid.get().isDevice() && (! receiver || m == 4);
    showSarnItem (tovimoButton, tovimoCaption, assisted);
    showSarnItem (micGain, micGainCaption, assisted);
    infoIcon->setVisible (assisted);

    if (storageBusy)
    {
        for (auto* c : { (juce::Component*) &gainModeButton, (juce::Component*) &gainModeCaption, (juce::Component*) &micGain,
                         (juce::Component*) &micGainCaption })
        {
            c->setEnabled (false);
            c->setAlpha (0.5f);
        }
    }
    else
    {
        const bool gainModeAvailable = r < 4 || r > 6;
        const bool manual = g >= 2;

        for (auto* c : { (juce::Component*) &gainModeButton, (juce::Component*) &gainModeCaption })
        {
            c->setEnabled (gainModeAvailable);
            c->setAlpha (gainModeAvailable ? 1.0f : 0.5f);
        }

        for (auto* c : { (juce::Component*) &micGain, (juce::Component*) &micGainCaption })
        {
            c->setEnabled (manual);
            c->setAlpha (manual ? 1.0f : 0.5f);
        }
    }

    if (g < 2)
        micGain.value.set ((int) w.micGain.get());

    resized();
    repaint();
}

void WSarnSettings::writeManualGain (int gain)
{
    auto* state = findHeldState();

    // In Auto and Dynamic the transmitter sets its own gain: nothing is written.
    if (state == nullptr || (int) state->gainAssistMode.get() < 2)
        return;

    state->micGain.set ((juce::uint8) juce::jlimit (0, 255, gain));
    state->gainAssistMode.set ((SarnTypes::GainAssistMode) (gain + 2));
}

//==============================================================================
void WSarnSettings::rebuildTransmitterPages()
{
    const auto connected = records.presence().getConnectedDeviceUIDs();
    const auto id = deviceUid.get().id;

    for (auto [kind, page] : { std::pair { DeviceKind::firstTransmitterThroughReceiver, &transmitter1Page },
                               std::pair { DeviceKind::secondTransmitterThroughReceiver, &transmitter2Page } })
    {
        const DeviceUID key { id, kind };
        const bool shown = std::find (connected.begin(), connected.end(), key) != connected.end()
                        && isSarnPageProduct (records.stateOf (key).productCode.get());

        if (! shown)
        {
            if (*page != nullptr)
                removeChildComponent (page->get());

            page->reset();
            continue;
        }

        // A page that stays is bound again from scratch, as a new one would be: the slot may
        // hold another transmitter by now.
        if (*page != nullptr)
        {
            (*page)->deviceUid.forceSet (key);
            continue;
        }

        *page = std::make_unique<WSarnSettings> (records, diagnosticsRequested, powerTarget, formatter, pagesAccessible);
        (*page)->clock = clock;
        (*page)->openHelp = openHelp;
        (*page)->gainModeHelpPage.set (gainModeHelpPage.get());
        (*page)->tovimoHelpPage.set (tovimoHelpPage.get());
        (*page)->deviceUid.set (key);
        addAndMakeVisible (page->get());
    }

    updateHeight();
    resized();
}

void WSarnSettings::updateHeight()
{
    const auto kind = deviceUid.get().kind;
    const bool diagnostics = startDiagnosticsButton.isVisible();
    int height = 0;

    if (isSarnReceiverKind (kind))
    {
        height = receiverHeight + (kind == DeviceKind::sarnReceiver ? timeCodeHeight : 0) + (diagnostics ? diagnosticsHeight : 0);

        for (auto* page : { transmitter1Page.get(), transmitter2Page.get() })
            if (page != nullptr)
                height += transmitterPageGap + transmitterPageHeight;
    }
    else if (isTransmitterThroughReceiverKind (kind))
    {
        height = relayedHeight;
    }
    else
    {
        height = transmitterHeight + (diagnostics ? diagnosticsHeight : 0);
    }

    // The container gives the page its width.
    setSize (juce::jmax (1, getWidth()), height);
}

//==============================================================================
void WSarnSettings::buttonClicked (juce::Button* button)
{
    if (applyButtons.clicked (button))
        return;

    if (button == &gainModeButton)
    {
        showGainModePopover();
        return;
    }

    auto* record = records.heldStateOf (deviceUid.get());

    if (record == nullptr || ! deviceUid.get().isDevice())
        return;

    auto& w = *record;

    if (button == &routingButton)
    {
        openRoutingWindow (w.routing.get());
    }
    else if (button == &backlightButton)
    {
        w.backlight.set (w.backlight.get() == 0 ? 1 : 0);
    }
    else if (button == &buttonModeButton)
    {
        if (isQuilletType())
            w.buttonMode.set (w.buttonMode.get() == SarnTypes::buttonNone ? SarnTypes::buttonMarker : SarnTypes::buttonNone);
        else
            buttonModePopOver->show (buttonModeButton.getScreenBounds());
    }
    else if (button == &muteButton)
    {
        w.muteButtonOff.set (! w.muteButtonOff.get());
    }
    else if (button == &plugInDetectButton)
    {
        w.plugInDetect.set (! w.plugInDetect.get());
    }
    else if (button == &tovimoButton)
    {
        const auto m = (int) w.gainAssistMode.get();
        w.gainAssistMode.set ((SarnTypes::GainAssistMode) (m == 0 ? 1 : (m == 1 ? 2 + (int) w.micGain.get() : 0)));
    }
    else if (button == &recordButton)
    {
        const auto m = (int) w.recordingMode.get();
        const auto next = m == 0 ? 1 : (m == 1 ? 3 : ((m == 2 || m == 3) && isQuilletType() ? 0 : 1));
        w.recordingMode.set ((SarnTypes::RecordingModeType) next);
    }
    else if (button == &hpfControl)
    {
        auto& hpf = *records.heldHighPassOf (deviceUid.get());
        const auto v = (int) hpf.get();
        hpf.set ((HighPassFiltrable) (v >= 0 && v < 2 ? v + 1 : 0));
    }
    else if (button == &timeoutButton)
    {
        w.timeoutEnabled.set (! w.timeoutEnabled.get());
    }
    else if (button == &dropoutToggle)
    {
        w.dropoutMarkers.set (! w.dropoutMarkers.get());
    }
    else
    {
        WLumo2SettingsBase::buttonClicked (button);
    }
}

void WSarnSettings::lockRecordButton()
{
    recordButton.setEnabled (false);
    lockedOut = true;
    lockedKey = deviceUid.get();
    startTimer ((int) ApplyDiscardButtons::lockOutMs);
}

void WSarnSettings::timerCallback()
{
    const auto left = applyButtons.lockOutLeft();

    if (left > 0)
    {
        startTimer ((int) left);
        return;
    }

    stopTimer();
    lockedOut = false;
    recordButton.setEnabled (! storageBusy);
}

//==============================================================================
void WSarnSettings::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent == infoIcon.get())
        openInfoPage();
}

void WSarnSettings::openInfoPage()
{
    const auto kind = deviceUid.get().kind;
    const bool tovimo = kind == DeviceKind::lumoTransmitter || (isRelayed() && readState().productCode.get() == sarnSecondTransmitterProduct);
    const auto address = (tovimo ? tovimoHelpPage : gainModeHelpPage).get();

    // The launcher refuses an empty or malformed address; nothing else is tried.
    if (address.isNotEmpty() && openHelp)
        openHelp (address);
}

//==============================================================================
void WSarnSettings::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto header = juce::jmin (h, headerStripHeight);
    const auto kind = deviceUid.get().kind;
    const bool receiver = isSarnReceiverKind (kind);
    const bool relayed = isTransmitterThroughReceiverKind (kind);

    headerArea = { 0, 0, w, header };
    headerBackground->setBounds (headerArea);

    // The first row, 24 px high at y 15: badge (painted), battery, power, its label, Apply and
    // Discard, each step limited to what is left of the width.
    constexpr int rowTop = 15, rowHeight = 24;
    auto x = 70;
    auto step = [&] (int width) {
        const auto box = juce::Rectangle<int> (x, rowTop, juce::jmin (width, juce::jmax (0, w - x)), rowHeight);
        x += box.getWidth();
        return box;
    };
    auto gap = [&] (int amount) { x += juce::jmin (amount, juce::jmax (0, w - x)); };

    batteryIndicator->setBounds (step (87).withSizeKeepingCentre (juce::jmin (87, juce::jmax (0, w - 70)), 22));
    gap (10);
    powerButton->setBounds (step (24));
    powerLabel.setBounds (step (100));
    gap (95);
    applyButtons.apply.setBounds (step (100));
    gap (15);
    applyButtons.discard.setBounds (step (100));

    auto place = [] (juce::Component& c, int cx, int cy) { c.setBounds (cx, cy, sarnControlSize, sarnControlSize); };

    if (receiver)
    {
        // The second row: the output icon and, over the headset volume, the headset.
        constexpr int secondRowTop = rowTop + rowHeight + 19;
        placeSarnPicture (*outputIcon, { 220, secondRowTop, 25, 18 });
        placeSarnPicture (*headsetPicture, juce::Rectangle<int> (220 + 407, secondRowTop, 140, 18).withSizeKeepingCentre (70, 20));

        constexpr int stripTop = secondRowTop + 18 + 12;
        const auto gainX = 129 + sarnControlSize + sarnControlGap + sarnControlSize + sarnControlGap;
        place (routingButton, 129, stripTop);
        place (gainModeButton, 129 + sarnControlSize + sarnControlGap, stripTop);

        for (auto* c : { (juce::Component*) &fineGainButton, (juce::Component*) &presetGainButton, (juce::Component*) &headsetVolume,
                         (juce::Component*) &headphoneVolume })
            place (*c, gainX, stripTop);

        auto cx = gainX + sarnControlSize + 51;

        for (auto* c : { (juce::Component*) &backlightButton, (juce::Component*) &buttonModeButton, (juce::Component*) &plugInDetectButton })
        {
            place (*c, cx, stripTop);
            cx += sarnControlSize + sarnControlGap;
        }

        cx += 51 - sarnControlGap;

        for (auto* c : { (juce::Component*) &tovimoButton, (juce::Component*) &micGain, (juce::Component*) &hpfControl })
        {
            place (*c, cx, stripTop);
            cx += sarnControlSize + sarnControlGap;
        }

        placeSarnPicture (*infoIcon, juce::Rectangle<int> (11, 11).withCentre ({ 683, 156 }));

        if (kind == DeviceKind::sarnReceiver)
            timeCodePanel.setBounds (0, header + rowGap, w, TimeCodePanel::panelHeight);
    }
    else
    {
        // One row 25 px under the first, in this order, skipping what this device lacks.
        constexpr int buttonTop = rowTop + rowHeight + 25;
        auto cx = 208;

        for (auto* c : { (juce::Component*) &tovimoButton, (juce::Component*) &micGain, (juce::Component*) &buttonModeButton,
                         (juce::Component*) &muteButton, (juce::Component*) ledsButton.get(), (juce::Component*) &recordButton,
                         (juce::Component*) &hpfControl, (juce::Component*) &timeoutButton })
        {
            if (! c->isVisible())
                continue;

            place (*c, cx, buttonTop);
            cx += sarnControlSize + sarnControlGap;
        }

        placeSarnPicture (*infoIcon, juce::Rectangle<int> (11, 11).withCentre ({ 266, 132 }));

        if (! relayed)
        {
            const auto storageTop = buttonTop + sarnControlSize + rowGap;
            storage->setBounds (125, storageTop, juce::jmax (0, w - 125), juce::jmax (0, header - storageTop));

            const auto band = juce::Rectangle<int> (0, header, w, juce::jmin (70, juce::jmax (0, h - header)));
            optionBand.setBounds (band);
            dropoutLabel.setBounds (band.withWidth (juce::jmin (w, 190)));
            dropoutToggle.setBounds (juce::Rectangle<int> (205, band.getY(), 46, band.getHeight()).withSizeKeepingCentre (46, 26));
            dropoutDescription.setBounds (263, band.getY(), juce::jmax (0, w - 263), band.getHeight());
        }
    }

    // Captions: 200 x 40, centred 46 px under their control's centre (Tovimo's 8 px to the left).
    for (auto& item : headerItems)
    {
        const auto b = item.control->getBounds();
        const auto cx = b.getCentreX() - (item.label == &tovimoCaption ? 8 : 0);
        item.label->setBounds (juce::Rectangle<int> (200, 40).withCentre ({ cx, b.getCentreY() + 46 }));
    }

    // The rows below the header.
    auto y = header;

    if (receiver && kind == DeviceKind::sarnReceiver)
        y += rowGap + TimeCodePanel::panelHeight;
    else if (! receiver && ! relayed)
        y += 70;

    auto take = [&] (int height) {
        y += rowGap;
        const auto row = juce::Rectangle<int> (0, y, w, juce::jmin (height, juce::jmax (0, h - y)));
        y += height;
        return row;
    };

    if (! relayed)
    {
        layOutClockRow (take (clockRowHeight));

        if (startDiagnosticsButton.isVisible())
        {
            const auto row = take (diagnosticsRowHeight);
            diagnosticsRowBackground->setBounds (row);
            diagnosticsLabel.setBounds (row.withWidth (juce::jmin (w, 192)));
            diagnosticsDescription.setBounds (205, row.getY(), juce::jmin (325, juce::jmax (0, w - 205)), row.getHeight());
            const auto rest = juce::Rectangle<int> (530, row.getY(), juce::jmax (0, w - 530), row.getHeight());
            startDiagnosticsButton.setBounds (rest.withSizeKeepingCentre (juce::jmin (135, rest.getWidth()), juce::jmin (28, rest.getHeight())));
        }
    }

    for (auto* page : { transmitter1Page.get(), transmitter2Page.get() })
    {
        if (page == nullptr)
            continue;

        y += transmitterPageGap;
        page->setBounds (0, y, w, transmitterPageHeight);
        y += transmitterPageHeight;
    }
}

void WSarnSettings::paintOverChildren (juce::Graphics& g)
{
    paintDeviceBadge (g, badgeText);
}
