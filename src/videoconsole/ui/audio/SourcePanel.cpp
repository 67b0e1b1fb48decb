#include "videoconsole/ui/audio/SourcePanel.h"

#include "devices/videoconsole/model/AudioSourceTypes.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/osc/QuenlorOscMetersClient.h"
#include "engine/session/SlotIdentity.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "transport/hid/HidModels.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "videoconsole/ui/audio/AudioSourceIndex.h"
#include "videoconsole/ui/kit/VideoFonts.h"

#include <array>
#include <cmath>

namespace SourcePanelParts
{
    constexpr juce::uint32 toggleOnColour = 0xffbdff00;
    constexpr juce::uint32 activeTextColour = 0xff1fd6ef;
    constexpr juce::uint32 inactiveTextColour = 0xff6f6f6f;

    void styleTextButton (juce::TextButton& b, const juce::String& text, juce::uint32 colour)
    {
        b.setButtonText (text);
        b.setComponentID (CorvaneStyles::outlinedStyle);
        b.getProperties().set (CorvaneStyles::fontSizeKey, 14.0);
        b.getProperties().set (CorvaneStyles::cornerSizeKey, 3.0);
        b.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        b.setColour (juce::TextButton::textColourOffId, juce::Colour (colour));
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (colour));
    }

    void setTextColours (juce::TextButton& b, juce::uint32 colour)
    {
        b.setColour (juce::TextButton::textColourOffId, juce::Colour (colour));
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (colour));
    }

    /** A number as SVG text, to three decimals, made from integers: the text of a double
        follows the process's locale, which may write a decimal comma. */
    juce::String number (double v)
    {
        const auto thousandths = (juce::int64) std::llround (v * 1000.0);
        const auto magnitude = thousandths < 0 ? -thousandths : thousandths;
        auto text = juce::String (magnitude / 1000);
        auto fraction = juce::String (magnitude % 1000).paddedLeft ('0', 3);

        while (fraction.endsWithChar ('0'))
            fraction = fraction.dropLastCharacters (1);

        if (fraction.isNotEmpty())
            text << "." << fraction;

        return thousandths < 0 ? "-" + text : text;
    }

    juce::String arc (double radius)
    {
        // Centred on the dot at (9, 12), a quarter turn either side of upright.
        const auto dx = radius * 0.70710678, dy = radius * 0.70710678;
        return "<path d=\"M" + number (9.0 - dx) + " " + number (12.0 - dy) + " A" + number (radius) + " " + number (radius) + " 0 0 1 "
             + number (9.0 + dx) + " " + number (12.0 - dy)
             + "\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"1.6\" stroke-linecap=\"round\"/>";
    }

    std::unique_ptr<juce::Drawable> parseSvg (const juce::String& text)
    {
        if (auto xml = juce::parseXML (text))
            return juce::Drawable::createFromSVG (*xml);

        return nullptr;
    }

    bool isLinkable (int s) noexcept
    {
        return isAudioSourceBelow3 (s) || isAudioSourceIn7To18 (s) || isUsbHostedAudioSource (s);
    }
}

//==============================================================================
juce::String SourcePanel::makeSignalIconSvg (int percent)
{
    juce::String svg ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"18\" height=\"14\" viewBox=\"0 0 18 14\">");

    if (percent > 0)
    {
        svg << "<circle cx=\"9\" cy=\"12\" r=\"1.6\" fill=\"#FFFFFF\"/>";

        for (auto [threshold, radius] : { std::pair { 25, 4.0 }, std::pair { 50, 7.5 }, std::pair { 75, 11.0 } })
            if (percent >= threshold)
                svg << SourcePanelParts::arc (radius);
    }

    return svg + "</svg>";
}

float SourcePanel::batteryFillWidth (int percent) noexcept
{
    return (float) juce::jlimit (0, 100, percent) / 100.0f * 15.25f;
}

juce::String SourcePanel::makeBatteryIconSvg (int percent)
{
    using SourcePanelParts::number;

    juce::String svg ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"22\" height=\"14\" viewBox=\"0 0 22 14\">"
                      "<rect x=\"0.75\" y=\"1.75\" width=\"18.5\" height=\"10.5\" rx=\"2\" fill=\"none\" stroke=\"#D9D9D9\" "
                      "stroke-width=\"1.5\"/>"
                      "<rect x=\"19.75\" y=\"5\" width=\"2\" height=\"4\" rx=\"0.75\" fill=\"#D9D9D9\"/>");

    // A battery level from the console is limited to the outline: beyond 100 it would draw
    // past it, below 0 with a negative width.
    if (percent > 0)
        svg << "<rect x=\"2.25\" y=\"3.25\" width=\"" << number (batteryFillWidth (percent)) << "\" height=\"7.5\" fill=\"#00F89A\"/>";

    return svg + "</svg>";
}

std::unique_ptr<juce::Drawable> SourcePanel::makeSignalIcon (int percent)
{
    return SourcePanelParts::parseSvg (makeSignalIconSvg (percent));
}

std::unique_ptr<juce::Drawable> SourcePanel::makeBatteryIcon (int percent)
{
    return SourcePanelParts::parseSvg (makeBatteryIconSvg (percent));
}

juce::String SourcePanel::getTransmitterName (int type)
{
    static const std::array<const char*, 7> names { "WLUMO2", "Wireless SARN", "Wireless PESKA", "Quillet", "Wireless LUMO", "ZORVLink II", "EM-89 LUMO" };
    return juce::isPositiveAndBelow (type, (int) names.size()) ? juce::String (names[(size_t) type]) : juce::String();
}

//==============================================================================
SourcePanel::SourcePanel (const VideoConsoleHandle& s, SourceProperty& sourceProperty, Property<bool>& keepOpen,
                          VLZephanDialogues& dialogues)
    : levelPanel (keepOpen),
      aphexPanel (s, sourceProperty, keepOpen, dialogues),
      console (s),
      current (console.info()),
      source (sourceProperty),
      hfBoostIcon (VelmaroResources::createDrawable ("videoaudio/high-shelf.svg"))
{
    using namespace SourcePanelParts;

    inputTypeLabel.setText (juce::translate ("INPUT TYPE"), juce::dontSendNotification);
    usbInputTypeLabel.setText (juce::translate ("INPUT TYPE"), juce::dontSendNotification);
    p48Label.setText (juce::translate ("P48"), juce::dontSendNotification);
    usbPadLabel.setText (juce::translate ("PAD"), juce::dontSendNotification);

    for (auto* label : { &inputTypeLabel, &usbInputTypeLabel, &p48Label, &usbPadLabel, &statusLabel })
        label->setFont (makeVideoFont (14.0f));

    for (auto* label : { &inputTypeLabel, &usbInputTypeLabel })
    {
        label->setColour (juce::Label::textColourId, juce::Colour (0xff707070u));
        label->setJustificationType (juce::Justification::centred);
    }

    p48Label.setJustificationType (juce::Justification::centred);
    usbPadLabel.setJustificationType (juce::Justification::centredLeft);
    usbPadLabel.setBorderSize ({});
    statusLabel.setColour (juce::Label::textColourId, juce::Colour (0xff8f8f8fu));
    statusLabel.setJustificationType (juce::Justification::centredLeft);
    statusLabel.setBorderSize ({});

    for (auto* t : { &p48Toggle, &usbPadToggle, &hfBoostToggle })
    {
        t->onColour = juce::Colour (toggleOnColour);
        t->addListener (this);
    }

    styleTextButton (pairButton, juce::translate ("PAIR"), 0xff2f6fd0);
    styleTextButton (searchingButton, juce::translate ("SEARCHING..."), 0xff2f6fd0);
    styleTextButton (unpairButton, juce::translate ("UNPAIR"), 0xffff4747);
    styleTextButton (turnOnButton, juce::translate ("TURN ON").toUpperCase(), 0xffbdff00);
    styleTextButton (turnOffButton, juce::translate ("TURN OFF").toUpperCase(), 0xffeb6a5e);
    styleTextButton (disconnectButton, juce::translate ("DISCONNECT").toUpperCase(), 0xfffb4c41);
    styleTextButton (selvanoButton, {}, inactiveTextColour);
    styleTextButton (transmitterPadButton, {}, inactiveTextColour);
    searchingButton.setInterceptsMouseClicks (false, false);

    for (auto* b : { &pairButton, &unpairButton, &turnOnButton, &turnOffButton, &disconnectButton, &selvanoButton, &transmitterPadButton })
        b->addListener (this);

    linkButton.addListener (this);
    unlinkButton.addListener (this);

    MeterComponent::ColoursInfo colours;
    colours.background = juce::Colour (0xff282828u);
    colours.track = juce::Colour (0xff282828u);
    colours.low = juce::Colour (0xff24ff00u);
    colours.high = juce::Colour (0xffff0000u);
    colours.stops = { { 0.69f, juce::Colour (0xff24ff00u) }, { 0.76f, juce::Colour (0xffffe600u) }, { 0.9f, juce::Colour (0xffffe600u) } };
    meter.colours.set (colours);
    meter.barGap.set (2);
    meter.monoShowsLouderChannel.set (true);

    // Children in the order they stack; all but the gain, the meter and the divider start
    // hidden.
    addChildComponent (inputTypeLabel);
    addAndMakeVisible (levelPanel);
    addAndMakeVisible (meter);

    for (auto* c : std::initializer_list<juce::Component*> { &inputTypeSelector, &p48Toggle, &p48Label, &usbPadToggle, &usbPadLabel,
                                                             &linkButton, &unlinkButton, &statusLabel, &selvanoButton,
                                                             &transmitterPadButton, &pairButton, &unpairButton, &searchingButton })
        addChildComponent (*c);

    addAndMakeVisible (divider);

    for (auto* c : std::initializer_list<juce::Component*> { &aphexPanel, &usbInputTypeLabel, &usbTypePanel, &usbHighPassPanel,
                                                             &hfBoostToggle, &updateRequiredOverlay, &turnOnButton, &turnOffButton,
                                                             &disconnectButton })
        addChildComponent (*c);

    ownConnections.emplace_back (active.changed.connect ([this] (bool a) { activeChanged (a); }));
    ownConnections.emplace_back (levelPanel.gain.changed.connect ([this] (int g) {
        if (auto* r = getRecord())
            r->level.set (g);
    }));
    ownConnections.emplace_back (inputTypeSelector.type.changed.connect ([this] (InputComboType t) {
        if (auto* r = getRecord())
            r->type.set (t);
    }));
}

SourcePanel::~SourcePanel()
{
    deviceChangedConnection.disconnect();
    sourceChangedConnection.disconnect();
    unbindSource();
    ownConnections.clear();

    for (auto* b : std::initializer_list<juce::Button*> { &p48Toggle, &usbPadToggle, &hfBoostToggle, &pairButton, &unpairButton,
                                                          &turnOnButton, &turnOffButton, &disconnectButton, &selvanoButton,
                                                          &transmitterPadButton, &linkButton, &unlinkButton })
        b->removeListener (this);
}

//==============================================================================
QuenlorInfo* SourcePanel::getModel() const
{
    return AudioSourceIndex::isSource (shownSource) ? &current : nullptr;
}

QuenlorTypes::AudioSource* SourcePanel::getRecord() const
{
    auto* model = getModel();
    return model != nullptr && AudioSourceIndex::isSource (shownSource) ? &model->audioSources[(size_t) shownSource] : nullptr;
}

void SourcePanel::activeChanged (bool isActive)
{
    aphexPanel.active.set (isActive);
    deviceChangedConnection.disconnect();
    sourceChangedConnection.disconnect();
    unbindSource();

    if (isActive)
    {
        // The source is followed here. The console is the window's current one, whose record
        // carries the bindings from console to console; only what lies outside it is taken
        // again at each move: the meter subscription and the console's name that Bluetooth shows.
        sourceChangedConnection = source.changed.connect ([this] (QuenlorTypes::AudioSourceType s) {
            unbindSource();
            sourceChanged ((int) s);
        });
        deviceChangedConnection = console.moved().connect ([this] {
            meterShownSource();
            updateBluetoothState();
        });
    }

    sourceChanged (isActive ? (int) source.get() : AudioSourceIndex::none);
}

void SourcePanel::meterShownSource()
{
    // Exactly the subscription made, on the console it was made on: the one named now may
    // be another, or gone.
    if (AudioSourceIndex::isSource (meteredSource))
    {
        auto& mask = console.on (meteredDevice).meters().sourceMask;
        mask.set (mask.get() & ~(std::uint64_t (1) << meteredSource));
    }

    meteredDevice = noDeviceUID;
    meteredSource = -1;
    const auto uid = console.key();

    if (active.get() && uid.isDevice() && AudioSourceIndex::isSource (shownSource))
    {
        auto& mask = console.on (uid).meters().sourceMask;
        mask.set (mask.get() | (std::uint64_t (1) << shownSource));
        meteredDevice = uid;
        meteredSource = shownSource;
    }
}

void SourcePanel::unbindSource()
{
    if (usbTypePanel.productId.get() != 0)
        usbTypePanel.productId.set (0);

    for (auto* c : std::initializer_list<juce::Component*> { &usbInputTypeLabel, &usbTypePanel, &usbHighPassPanel, &hfBoostToggle,
                                                             &usbPadToggle, &usbPadLabel })
        c->setVisible (false);

    sourceConnections.clear();
    highPassBinding.clear();
    shownSource = AudioSourceIndex::none;
    meterShownSource();
}

void SourcePanel::sourceChanged (int requested)
{
    const auto s = AudioSourceIndex::isSource (requested) ? requested : AudioSourceIndex::none;
    shownSource = s;

    levelPanel.setEnabled (true);

    const auto range = getAudioSourceGainRange (s, 0, false);

    if (levelPanel.range.get() != range)
        levelPanel.range.set (range);

    levelPanel.offset.set (0);
    meter.isStereo.set (getAudioSourceChannelKind (s) == 2);

    updateRequiredOverlay.setVisible (false);
    inputTypeLabel.setVisible (isAudioSourceBelow3 (s));
    inputTypeSelector.setVisible (isAudioSourceBelow3 (s));
    aphexPanel.setVisible (s != 5 && s != 6);

    if (auto* r = getRecord())
    {
        auto& model = *getModel();
        auto follow = [this] (auto& property, auto&& handler) {
            using T = typename std::decay_t<decltype (property)>::ValueType;
            sourceConnections.emplace_back (property.changed.connect ([handler] (const T& v) { handler (v); }));
        };

        follow (r->level, [this] (int g) { levelPanel.gain.set (g); });
        levelPanel.gain.set (r->level.get());

        follow (model.record, [this] (bool) { updateLinkButtons(); });
        follow (model.live, [this] (bool) { updateLinkButtons(); });

        if (isAudioSourceBelow3 (s))
        {
            follow (r->p48, [this] (bool on) { p48Toggle.setToggleState (on, juce::dontSendNotification); });
            follow (r->type, [this] (InputComboType t) { inputTypeChanged (t); });
            p48Toggle.setToggleState (r->p48.get(), juce::dontSendNotification);
            inputTypeChanged (r->type.get());
        }

        if (isWirelessAudioSource (s))
        {
            auto& w = r->wireless;
            follow (w.state, [this] (WirelessDeviceTypes::PairingState) { updateWirelessState(); });
            follow (w.type, [this] (WirelessMicrophoneType) { updateWirelessState(); });
            follow (w.connected, [this] (bool) { updateWirelessState(); });
            follow (w.autoGainMode, [this] (WirelessDeviceTypes::GainAssistMode) { updateWirelessState(); });
            follow (w.record, [this] (bool on) {
                recordDot = on;
                repaint();
            });
            follow (w.batteryLevel, [this] (int percent) {
                batteryIcon = makeBatteryIcon (percent);
                repaint();
            });
            follow (w.signalQuality, [this] (int percent) {
                signalIcon = makeSignalIcon (percent);
                repaint();
            });
            follow (w.pad, [this] (bool on) { showTransmitterPad (on); });
            showTransmitterPad (w.pad.get());
        }

        if (isUsbHostedAudioSource (s))
        {
            auto& u = r->usbHosting;
            follow (u.pid, [this] (std::uint16_t pid) { usbDeviceChanged (pid); });
            follow (u.updateRequired, [this] (bool on) { updateRequiredOverlay.setVisible (on); });
            follow (u.pad, [this] (bool on) { usbPadToggle.setToggleState (on, juce::dontSendNotification); });
            follow (u.hfboost, [this] (bool on) { hfBoostToggle.setToggleState (on, juce::dontSendNotification); });
            bindProperties (u.hpf, usbHighPassPanel.state, &highPassBinding);
            usbDeviceChanged (u.pid.get());
            updateRequiredOverlay.setVisible (u.updateRequired.get());
            usbPadToggle.setToggleState (u.pad.get(), juce::dontSendNotification);
            hfBoostToggle.setToggleState (u.hfboost.get(), juce::dontSendNotification);
        }

        if (s == 19)
        {
            follow (model.btDiscover, [this] (bool) { updateBluetoothState(); });
            follow (model.btName, [this] (const juce::String&) { updateBluetoothState(); });
            follow (model.btPin, [this] (const juce::String&) { updateBluetoothState(); });
        }

        meterShownSource();
    }

    updateP48();
    updateWirelessState();
    updateLinkButtons();
    updateBluetoothState();
    repaint();
}

//==============================================================================
void SourcePanel::inputTypeChanged (InputComboType t)
{
    inputTypeSelector.type.set (t);
    updateP48();
    updateLinkButtons();
}

void SourcePanel::updateP48()
{
    auto* r = getRecord();
    const auto t = r != nullptr ? (int) r->type.get() : -1;
    const auto shown = r != nullptr && isAudioSourceBelow3 (shownSource) && t >= 2 && t <= 10;
    p48Toggle.setVisible (shown);
    p48Label.setVisible (shown);
}

void SourcePanel::updateWirelessState()
{
    recordDot = false;
    batteryIcon.reset();
    signalIcon.reset();

    for (auto* c : std::initializer_list<juce::Component*> { &pairButton, &searchingButton, &unpairButton, &statusLabel, &selvanoButton,
                                                             &transmitterPadButton })
        c->setVisible (false);

    auto* r = getRecord();

    if (r == nullptr || ! isWirelessAudioSource (shownSource))
    {
        repaint();
        return;
    }

    const auto& w = r->wireless;
    const auto state = (int) w.state.get();

    if (state == WirelessDeviceTypes::notPaired)
    {
        pairButton.setVisible (true);
    }
    else if (state == WirelessDeviceTypes::pairing)
    {
        searchingButton.setVisible (true);
    }
    else if (state == WirelessDeviceTypes::paired)
    {
        unpairButton.setVisible (true);
        statusLabel.setVisible (true);

        if (! w.connected.get())
        {
            statusLabel.setText (juce::translate ("DISCONNECTED"), juce::dontSendNotification);
        }
        else
        {
            const auto type = (int) w.type.get();
            statusLabel.setText (getTransmitterName (type), juce::dontSendNotification);
            batteryIcon = makeBatteryIcon (w.batteryLevel.get());
            signalIcon = makeSignalIcon (w.signalQuality.get());
            recordDot = w.record.get();
            transmitterPadButton.setVisible (type == 0);
            selvanoButton.setVisible (type >= 1 && type <= 6);
            showSelvanoMode ((int) w.autoGainMode.get(), type);

            const auto range = getAudioSourceGainRange (shownSource, 0, type == 0);

            if (levelPanel.range.get() != range)
                levelPanel.range.set (range);
        }
    }

    repaint();
}

void SourcePanel::showSelvanoMode (int mode, int type)
{
    const auto* text = mode == WirelessDeviceTypes::gainAssistAuto    ? "Selvano: Auto"
                     : mode == WirelessDeviceTypes::gainAssistDynamic ? "Selvano: Dynamic"
                                                                      : "Selvano: Off";
    const auto assisted = mode == WirelessDeviceTypes::gainAssistAuto || mode == WirelessDeviceTypes::gainAssistDynamic;

    selvanoButton.setButtonText (juce::translate (text).toUpperCase());
    SourcePanelParts::setTextColours (selvanoButton, assisted ? SourcePanelParts::activeTextColour : SourcePanelParts::inactiveTextColour);

    // While the transmitter sets its own gain, the gain here cannot be changed.
    levelPanel.setEnabled (type == 0 || ! assisted);
}

void SourcePanel::showTransmitterPad (bool on)
{
    transmitterPadButton.setButtonText (juce::String ("PAD: ") + (on ? "ON" : "OFF"));
    SourcePanelParts::setTextColours (transmitterPadButton, on ? SourcePanelParts::activeTextColour : SourcePanelParts::inactiveTextColour);
}

void SourcePanel::updateBluetoothState()
{
    bluetoothText.clear();
    bluetoothText.setJustification (juce::Justification::centred);

    auto* model = getModel();
    const auto bluetooth = model != nullptr && shownSource == 19;

    for (auto* b : { &turnOnButton, &turnOffButton, &disconnectButton })
        b->setVisible (false);

    if (! bluetooth)
    {
        repaint();
        return;
    }

    const auto font = makeVideoFont (14.0f);
    const auto grey = juce::Colour (0xff6c6c6cu);
    auto twoLines = [&] (const char* heading, const juce::String& value) {
        bluetoothText.append (juce::translate (heading).toUpperCase(), font, grey);
        bluetoothText.append ("\n", font, grey);
        bluetoothText.append (value, font, juce::Colours::white);
    };

    if (model->btPin.get().isNotEmpty())
    {
        twoLines ("PIN CODE", model->btPin.get());
    }
    else if (model->btName.get().isNotEmpty())
    {
        twoLines ("PAIRED TO", model->btName.get());
        disconnectButton.setVisible (true);
    }
    else if (model->btDiscover.get())
    {
        twoLines ("NOW DISCOVERABLE AS", console.identity().name.get());
        turnOffButton.setVisible (true);
    }
    else
    {
        bluetoothText.append (juce::translate ("BLUETOOTH IS OFF").toUpperCase(), font, grey);
        turnOnButton.setVisible (true);
    }

    repaint();
}

void SourcePanel::usbDeviceChanged (std::uint16_t pid)
{
    const auto range = getAudioSourceGainRange (shownSource, pid, false);

    if (levelPanel.range.get() != range)
        levelPanel.range.set (range);

    meter.isStereo.set (pid == 0);
    levelPanel.offset.set (pid == 74 ? 22 : 0);
    usbTypePanel.productId.set (pid);
    usbInputTypeLabel.setVisible (pid != 0);
    usbTypePanel.setVisible (pid != 0);

    switch (pid)
    {
        case 26:
        case 28:
        case 51:
        case 53:
        case 62:
        case 74:
        case 84:
            usbHighPassPanel.setVisible (true);
            usbHighPassPanel.offers150Hz.set (pid != 74);
            usbHighPassPanel.lowStepIs60Hz.set (pid == 74);
            break;

        default:
            usbHighPassPanel.setVisible (false);
            usbHighPassPanel.offers150Hz.set (false);
            usbHighPassPanel.lowStepIs60Hz.set (false);
            break;
    }

    hfBoostToggle.setVisible (pid == 26);
    usbPadToggle.setVisible (pid == 26 || pid == 28);
    usbPadLabel.setVisible (pid == 26 || pid == 28);
    updateLinkButtons();
}

void SourcePanel::updateLinkButtons()
{
    auto* model = getModel();
    const auto s = shownSource;

    if (model == nullptr || ! AudioSourceIndex::isSource (s))
    {
        linkButton.setVisible (false);
        unlinkButton.setVisible (false);
        return;
    }

    const auto stereo = getAudioSourceChannelKind (s) == 2;
    const juce::String suffix = isAudioSourceBelow3 (s) ? " 1-2" : isAudioSourceIn7To18 (s) ? " HDMI"
                                                                                            : "";
    linkButton.suffix.set (suffix);
    unlinkButton.suffix.set (suffix);

    const auto pid = model->audioSources[(size_t) s].usbHosting.pid.get();
    const auto linkShown = ! stereo && SourcePanelParts::isLinkable (s);
    const auto unlinkShown = stereo
                          && (isAudioSourceBelow3 (s) || isAudioSourceIn7To18 (s) || (isUsbHostedAudioSource (s) && isWirelessProductIdA (pid)));
    const auto free = ! model->record.get() && ! model->live.get();

    linkButton.setVisible (linkShown);
    unlinkButton.setVisible (unlinkShown);
    linkButton.setEnabled (free);
    unlinkButton.setEnabled (free);

    if (linkShown)
        for (auto* c : std::initializer_list<juce::Component*> { &usbHighPassPanel, &hfBoostToggle, &usbPadToggle, &usbPadLabel })
            c->setVisible (false);
}

//==============================================================================
void SourcePanel::buttonClicked (juce::Button* b)
{
    auto* r = getRecord();

    if (r == nullptr)
        return;

    auto& model = *getModel();
    const auto s = shownSource;
    auto moveTo = [this] (int target) { source.set (QuenlorTypes::AudioSourceType (target)); };

    if (b == &p48Toggle)
    {
        r->p48.set (! r->p48.get());
    }
    else if (b == &linkButton)
    {
        r->link();

        if (isAudioSourceBelow3 (s))
            moveTo (2);
        else if (isAudioSourceIn7To18 (s))
            moveTo (3 * ((s - 7) / 3) + 9);
        else if (s == 25 || s == 26)
            moveTo (23);
        else if (s == 27 || s == 28)
            moveTo (24);
    }
    else if (b == &unlinkButton)
    {
        r->unlink();

        if (isAudioSourceBelow3 (s))
            moveTo (0);
        else if (isAudioSourceIn7To18 (s))
            moveTo (3 * ((s - 7) / 3) + 7);
        else if (s == 23)
            moveTo (25);
        else if (s == 24)
            moveTo (27);
    }
    else if (b == &pairButton)
    {
        r->wireless.state.set (WirelessDeviceTypes::pairing);
    }
    else if (b == &unpairButton)
    {
        r->wireless.state.set (WirelessDeviceTypes::notPaired);
    }
    else if (b == &transmitterPadButton)
    {
        r->wireless.pad.set (! r->wireless.pad.get());
    }
    else if (b == &selvanoButton)
    {
        const auto mode = (int) r->wireless.autoGainMode.get();

        if (mode == WirelessDeviceTypes::gainAssistAuto)
        {
            r->wireless.autoGainMode.set (WirelessDeviceTypes::gainAssistDynamic);
        }
        else if (mode == WirelessDeviceTypes::gainAssistDynamic)
        {
            r->wireless.autoGainMode.set (WirelessDeviceTypes::gainAssistManualFirst);
            r->level.set (20);
        }
        else
        {
            r->wireless.autoGainMode.set (WirelessDeviceTypes::gainAssistAuto);
        }
    }
    else if (b == &usbPadToggle)
    {
        r->usbHosting.pad.set (! r->usbHosting.pad.get());
    }
    else if (b == &hfBoostToggle)
    {
        r->usbHosting.hfboost.set (! r->usbHosting.hfboost.get());
    }
    else if (b == &turnOnButton)
    {
        model.btDiscover.set (true);
    }
    else if (b == &turnOffButton)
    {
        model.btDiscover.set (false);
    }
    else if (b == &disconnectButton)
    {
        model.btUnpair();
    }
}

//==============================================================================
void SourcePanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto d = juce::jmin (w, 248);
    const auto x173 = (d - 173) / 2;

    updateRequiredOverlay.setBounds (getLocalBounds());

    auto y = 20;
    levelPanel.setBounds ((d - 176) / 2, y, 176, 100);
    y += 100 + 9;
    meter.setBounds (x173, y, 173, 6);
    y += 6 + 35;

    inputTypeLabel.setBounds (0, y, d, 16);
    usbInputTypeLabel.setBounds (0, y, d, 16);
    statusLabel.setBounds ((d - 175) / 2, y, 175, 16);
    const auto boostX = juce::jmin (d - 74, 117);
    hfBoostToggle.setBounds (37 + boostX, y, juce::jmin (d - boostX, 22), 16);
    y += 16 + 14;

    for (auto* c : std::initializer_list<juce::Component*> { &inputTypeSelector, &usbTypePanel, &transmitterPadButton, &selvanoButton })
        c->setBounds (x173, y, 173, 29);

    for (auto* c : std::initializer_list<juce::Component*> { &linkButton, &unlinkButton, &pairButton, &unpairButton, &searchingButton,
                                                             &turnOnButton, &turnOffButton, &disconnectButton })
        c->setBounds (x173, y + 40, 173, 29);

    y += 29 + 18;
    usbHighPassPanel.setBounds (37, y, juce::jmax (0, d - 74), 22);
    const auto p48X = (d - 74 - 65) / 2 + 37;
    p48Toggle.setBounds (p48X, y + 35, 22, 22);
    p48Label.setBounds (p48X + 28, y + 35, 37, 22);
    y += 22 + 6;
    usbPadToggle.setBounds (37, y, 22, 22);
    usbPadLabel.setBounds (37 + 22 + 6, y, juce::jmax (0, d - 74 - 28), 22);

    divider.setBounds (d, 0, juce::jmax (0, juce::jmin (w - d, 2)), h);
    aphexPanel.setBounds (d + 2, 0, juce::jmax (0, w - d - 2), h);
}

void SourcePanel::paint (juce::Graphics& g)
{
    // The scale under the meter.
    {
        const auto barY = 137.0f;
        auto x = 37.0f;
        auto bar = [&] (float length) {
            g.fillRect (x, barY, length, 2.0f);
            x += length;
        };
        auto tick = [&] (float width) {
            g.fillRoundedRectangle (x, barY - 1.5f, width, 5.0f, 1.0f);
            x += width;
        };

        g.setColour (juce::Colour (0xff3a3a3au));
        bar (86.0f);
        x += 2.0f;
        g.setColour (juce::Colour (0xffcbfd50u));
        tick (3.0f);
        bar (24.0f);
        tick (2.0f);
        bar (23.0f);
        tick (2.0f);
        x += 2.0f;
        g.setColour (juce::Colour (0xffbc362eu));
        bar (juce::jmax (0.0f, 211.0f - x));
    }

    // The transmitter's status at the right end of its label.
    if (statusLabel.isVisible())
    {
        auto area = statusLabel.getBounds();
        const auto signalSlot = area.removeFromRight (18);

        if (signalIcon != nullptr)
            signalIcon->drawAt (g, (float) signalSlot.getX() + (18.0f - signalIcon->getWidth()) / 2.0f,
                                (float) signalSlot.getCentreY() - signalIcon->getHeight() / 2.0f, 1.0f);

        area.removeFromRight (8);

        if (batteryIcon != nullptr)
        {
            const auto batterySlot = area.removeFromRight (22);
            batteryIcon->drawAt (g, (float) batterySlot.getX() + (22.0f - batteryIcon->getWidth()) / 2.0f,
                                 (float) batterySlot.getCentreY() - batteryIcon->getHeight() / 2.0f, 1.0f);
            area.removeFromRight (8);
        }

        if (recordDot)
        {
            const juce::Rectangle<float> dot ((float) area.getRight() - 15.0f, (float) area.getCentreY() - 7.5f, 15.0f, 15.0f);
            g.setColour (juce::Colours::black);
            g.fillEllipse (dot);
            g.setColour (juce::Colour (0xffff3535u));
            g.fillEllipse (dot.reduced (2.0f));
        }
    }

    if (searchingButton.isVisible())
    {
        g.setColour (juce::Colour (0xffb7b7b7u));
        g.setFont (makeVideoFont (13.0f));
        g.drawMultiLineText (juce::translate ("TURN ON TX AND PRESS\n POWER BUTTON TO PAIR"), 37, 194, 173, juce::Justification::centred);
    }

    if (hfBoostToggle.isVisible() && hfBoostIcon != nullptr)
        hfBoostIcon->drawWithin (g, hfBoostToggle.getBounds().translated (28, 0).toFloat(), juce::RectanglePlacement::centred, 1.0f);

    if (! bluetoothText.getText().isEmpty())
        bluetoothText.draw (g, juce::Rectangle<float> (0.0f, 177.0f, 248.0f, 40.0f));
}
