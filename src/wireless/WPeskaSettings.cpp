#include "wireless/WPeskaSettings.h"

#include "core/DevicePresence.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/WirelessHandle.h"
#include "engine/session/WirelessState.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/HelpPageLauncher.h"
#include "wireless/WirelessIcons.h"

using PeskaTypes = WirelessDeviceTypes;

namespace
{
    constexpr juce::uint16 peskaNoProduct = 65535;
    const juce::Colour peskaOffIconGrey { 0xff848484u };

    bool hasGainAssist (juce::uint16 code)
    {
        return code == 68 || code == 86 || code == 95 || code == 99;
    }

    bool hasManualMicGain (juce::uint16 code)
    {
        return code == 86 || code == 95 || code == 99;
    }

    bool hasPad (juce::uint16 code)
    {
        return code == 30 || code == 41 || code == 45;
    }

    /** A picture fitted into its box, keeping its proportions. */
    void placePeskaPicture (juce::Drawable& picture, juce::Rectangle<int> box)
    {
        picture.setTransformToFit (box.toFloat(), juce::RectanglePlacement::centred);
    }

    void setUpPeskaInfoIcon (juce::Drawable& icon, juce::Component& listener)
    {
        icon.setInterceptsMouseClicks (true, false);
        icon.addMouseListener (&listener, false);
    }

    void setPeskaButtonColours (SettingsButton& button)
    {
        button.setColours (getColour (14), getColour (14), getColour (22), getColour (14));
    }
}

//==============================================================================
WPeskaSettings::TxThruSettings::TxThruSettings (WirelessHandle s, bool secondSlot)
    : records (s),
      txBadge (WirelessIcons::load (secondSlot ? "tx2-badge" : "tx1-badge")),
      infoIcon (WirelessIcons::recoloured ("info", WirelessIcons::black, juce::Colours::white))
{
    addAndMakeVisible (*txBadge);
    txBadge->setInterceptsMouseClicks (false, false);

    for (auto [caption, text] : { std::pair { &tovimoLabel, "Tovimo" }, std::pair { &padLabel, "-6_DB_PAD" }, std::pair { &micGainLabel, "Mic Gain" } })
    {
        setUpCaption (*caption, juce::translate (text));
        caption->setMouseCursor (juce::MouseCursor::NormalCursor);
        addChildComponent (*caption);
    }

    padLabel.setAccessible (false);
    micGainLabel.setAccessible (false);

    tovimoButton.edgeIndentFactor.set (0.19f);
    tovimoButton.addListener (this);
    tovimoButton.setDescription (tovimoLabel.getText());
    addChildComponent (tovimoButton);

    setUpPeskaInfoIcon (*infoIcon, *this);
    addChildComponent (*infoIcon);

    padButton.edgeIndentFactor.set (0.18f);
    padButton.addListener (this);
    padButton.setDescription (padLabel.getText());
    addChildComponent (padButton);

    addChildComponent (micGain);
    micGain.setDescription (micGainLabel.getText());

    // Once, on the current record; what shows follows the transmitter's product.
    auto& state = transmitter.state();
    const auto whileHeld = [this] (auto show) {
        return [this, show] (const auto& value) {
            if (transmitter.held() != nullptr)
                show (value);
        };
    };
    connections.emplace_back (state.productCode.changed.connect (whileHeld ([this] (juce::uint16 p) { showProductCode (p); })));
    connections.emplace_back (state.gainAssistMode.changed.connect (whileHeld ([this] (PeskaTypes::GainAssistMode m) {
        if (hasGainAssist (transmitter.state().productCode.get()))
            followGainAssistMode (m);
    })));
    connections.emplace_back (state.padSetting.changed.connect (whileHeld ([this] (juce::uint8 v) {
        if (hasPad (transmitter.state().productCode.get()))
            showPad (padButton, v);
    })));
    connections.emplace_back (micGain.value.changed.connect ([this] (int g) { writeMicGain (g); }));
    connections.emplace_back (transmitter.moved.connect ([this] {
        // A step still held was for the last transmitter.
        micGain.stopRepeating();
        showTransmitter();
    }));

    lookAndFeelChanged();
    showTransmitter();
}

WPeskaSettings::TxThruSettings::~TxThruSettings()
{
    connections.clear();
    infoIcon->removeMouseListener (this);
    tovimoButton.removeListener (this);
    padButton.removeListener (this);
}

//==============================================================================
void WPeskaSettings::TxThruSettings::showGainAssistMode (SettingsButton& button, PeskaTypes::GainAssistMode mode)
{
    const auto m = (int) mode;
    const auto* artwork = m == 0 ? "tovimo-auto" : (m == 1 ? "tovimo-dynamic" : "tovimo-off");
    const auto* text = m == 0 ? "Auto" : (m == 1 ? "Dynamic" : "Off");
    auto icon = WirelessIcons::recoloured (artwork, WirelessIcons::black, m > 1 ? peskaOffIconGrey : getColour (24));

    button.setImages (icon.get());
    button.setButtonText (juce::translate (text));
}

void WPeskaSettings::TxThruSettings::showPad (SettingsButton& button, juce::uint8 padSetting)
{
    button.setToggleState (padSetting == 0, juce::dontSendNotification);
    button.setButtonText (juce::translate (padSetting == 0 ? "On" : "Off"));
}

//==============================================================================
void WPeskaSettings::TxThruSettings::showTransmitter()
{
    showProductCode (transmitterUid.get().isDevice() ? transmitter.state().productCode.get() : peskaNoProduct);
}

void WPeskaSettings::TxThruSettings::showProductCode (juce::uint16 code)
{
    const auto key = transmitterUid.get();

    if (key.isDevice())
    {
        auto& state = transmitter.state();

        if (hasGainAssist (code))
            followGainAssistMode (state.gainAssistMode.get());
        else if (hasPad (code))
            showPad (padButton, state.padSetting.get());
    }

    txBadge->setAlpha (key.isDevice() ? 1.0f : 0.5f);

    for (juce::Component* c : { (juce::Component*) &tovimoLabel, (juce::Component*) &tovimoButton, (juce::Component*) infoIcon.get() })
        c->setVisible (key.isDevice() && hasGainAssist (code));

    padLabel.setVisible (key.isDevice() && hasPad (code));
    padButton.setVisible (key.isDevice() && hasPad (code));
    micGainLabel.setVisible (key.isDevice() && hasManualMicGain (code));
    micGain.setVisible (key.isDevice() && hasManualMicGain (code));
    resized();
}

void WPeskaSettings::TxThruSettings::followGainAssistMode (PeskaTypes::GainAssistMode mode)
{
    const auto m = (int) mode;
    showGainAssistMode (tovimoButton, mode);

    if (m > 1)
        micGain.value.set (m - 2);

    micGain.setEnabled (m >= 2);
    micGainLabel.setEnabled (m >= 2);
    micGainLabel.setAlpha (m >= 2 ? 1.0f : 0.5f);
}

void WPeskaSettings::TxThruSettings::writeMicGain (int gain)
{
    auto* state = transmitter.held();

    // Only in manual gain: in Auto and Dynamic the transmitter sets its own gain.
    if (state == nullptr || (int) state->gainAssistMode.get() < 2)
        return;

    state->micGain.set ((juce::uint8) gain);
    state->gainAssistMode.set (PeskaTypes::GainAssistMode (gain + 2));
}

void WPeskaSettings::TxThruSettings::buttonClicked (juce::Button* button)
{
    const auto key = transmitterUid.get();
    auto* held = transmitter.held();

    if (held == nullptr)
        return;

    auto& state = *held;

    if (button == &padButton)
    {
        state.padSetting.set (state.padSetting.get() == 0 ? 1 : 0);
    }
    else if (button == &tovimoButton)
    {
        const auto m = (int) state.gainAssistMode.get();
        auto next = 0;

        if (m == 0)
            next = 1;
        else if (m == 1)
            next = isTransmitterThroughReceiverKind (key.kind) && hasManualMicGain (state.productCode.get()) ? state.micGain.get() + 2 : 2;

        state.gainAssistMode.set (PeskaTypes::GainAssistMode (next));
    }
}

void WPeskaSettings::TxThruSettings::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent == infoIcon.get())
        openHelpPage (helpPage.get());
}

void WPeskaSettings::TxThruSettings::lookAndFeelChanged()
{
    const auto c22 = getColour (22);
    const auto c24 = getColour (24);

    setPeskaButtonColours (tovimoButton);
    setButtonImagesWithColours (padButton, WirelessIcons::recoloured ("pad-off", WirelessIcons::black, c22),
                                WirelessIcons::recoloured ("pad-on", WirelessIcons::black, c24), juce::Colours::transparentBlack,
                                juce::Colours::transparentBlack, juce::Colours::transparentBlack);
    setPeskaButtonColours (padButton);

    const auto text = getColour (41);

    for (auto* caption : { &tovimoLabel, &padLabel, &micGainLabel })
    {
        caption->setColour (juce::TextEditor::textColourId, text);
        caption->applyColourToAllText (text);
    }
}

void WPeskaSettings::TxThruSettings::resized()
{
    placePeskaPicture (*txBadge, { (getWidth() - 43) / 2, 0, 43, 20 });

    constexpr int buttonY = 34, captionY = 89, infoY = 98;
    const auto withGain = micGainLabel.isVisible();
    const auto buttonX = withGain ? 10 : 48;

    tovimoButton.setBounds (buttonX, buttonY, 56, 56);
    padButton.setBounds (buttonX, buttonY, 56, 56);
    micGain.setBounds (86, buttonY, 56, 56);
    tovimoLabel.setBounds (withGain ? -10 : 28, captionY, 80, 40);
    padLabel.setBounds (withGain ? -2 : 36, captionY, 80, 40);
    micGainLabel.setBounds (74, captionY, 80, 40);
    placePeskaPicture (*infoIcon, { withGain ? 61 : 99, infoY, 11, 11 });
}

//==============================================================================
WPeskaSettings::WPeskaSettings (WirelessHandle s, sigslot::signal_st<>& diagnostics, Property<DeviceUID>& target, Property<bool>& accessible)
    : WLumo2SettingsBase (s, diagnostics, target, headerStripHeight, false, accessible),
      rxBadge (WirelessIcons::load ("rx-badge")),
      txBadge (WirelessIcons::load ("tx-badge")),
      outputIcon (WirelessIcons::load ("output")),
      infoIcon (WirelessIcons::recoloured ("info", WirelessIcons::black, juce::Colours::white)),
      peskaMicButton (std::make_unique<SettingsButton>()),
      tovimoButton (std::make_unique<SettingsButton>()),
      tx1Panel (std::make_unique<TxThruSettings> (s, false)),
      tx2Panel (std::make_unique<TxThruSettings> (s, true))
{
    for (auto* picture : { rxBadge.get(), txBadge.get(), outputIcon.get() })
    {
        picture->setInterceptsMouseClicks (false, false);
        addChildComponent (*picture);
    }

    ledsLabel.setVisible (true);
    ledsButton->setVisible (true);
    ledsButton->setDescription (ledsLabel.getText());

    setUpCaption (coarseGainLabel, juce::translate ("Level"));
    coarseGainLabel.setAccessible (false);
    coarseGainButton->setDescription (juce::translate ("Level"));

    setUpCaption (peskaMicLabel, juce::translate ("PESKA_MIC"));
    peskaMicLabel.setAccessible (false);
    addChildComponent (peskaMicLabel);
    peskaMicButton->edgeIndentFactor.set (0.19f);
    peskaMicButton->addListener (this);
    peskaMicButton->setDescription (peskaMicLabel.getText());
    addChildComponent (*peskaMicButton);

    setUpCaption (tovimoLabel, juce::translate ("Tovimo"));
    tovimoLabel.setAccessible (false);
    addAndMakeVisible (tovimoLabel);
    tovimoButton->edgeIndentFactor.set (0.19f);
    tovimoButton->addListener (this);
    tovimoButton->setDescription (tovimoLabel.getText());
    addAndMakeVisible (*tovimoButton);

    setUpPeskaInfoIcon (*infoIcon, *this);
    addAndMakeVisible (*infoIcon);

    addChildComponent (*tx1Panel);
    addChildComponent (*tx2Panel);

    headerItems = {
        { tovimoButton.get(), &tovimoLabel, 97 },
        { coarseGainButton.get(), &coarseGainLabel, 77 },
        { peskaMicButton.get(), &peskaMicLabel, 77 },
        { outputModeButton.get(), &outputModeLabel, 67 },
        { ledsButton.get(), &ledsLabel, 97 },
    };

    for (auto& item : headerItems)
        item.label->setMouseCursor (juce::MouseCursor::NormalCursor);

    // The panels' glyphs lead where the page's does.
    helpPageConnection = helpPage.changed.connect ([this] (const juce::String& address) {
        tx1Panel->helpPage.set (address);
        tx2Panel->helpPage.set (address);
    });

    // Once, on the current record; the receiver's items show for the receiver alone.
    auto& state = device.state();
    const auto receiver = [] (juce::int32 kind) { return kind == DeviceKind::peskaReceiver; };
    connections.emplace_back (state.gainAssistMode.changed.connect (
        whileHeld ([this] (PeskaTypes::GainAssistMode m) { TxThruSettings::showGainAssistMode (*tovimoButton, m); })));
    connections.emplace_back (state.ledBrightness.changed.connect (whileHeld ([this] (PeskaTypes::LEDsBrightnessType b) { showLedsBrightness (b); })));
    connections.emplace_back (state.coarseGain[0].changed.connect (whileHeld ([this] (PeskaTypes::CoarseGain g) { showCoarseGain (g); }, receiver)));
    connections.emplace_back (state.outputMode.changed.connect (whileHeld ([this] (juce::uint8 m) { showOutputMode (m != 0); }, receiver)));
    connections.emplace_back (state.receiverMic.changed.connect (whileHeld ([this] (juce::uint8 on) { showReceiverMic (on); }, receiver)));
    connections.emplace_back (
        state.outputModeAvailable.changed.connect (whileHeld ([this] (bool a) { showOutputModeAvailable (a); }, receiver)));
    pageMoved = device.moved.connect ([this] { showPeskaDevice(); });
    deviceListConnection = records.presence().deviceListChanged.connect ([this] (DeviceUID) {
        if (deviceUid.get().kind == DeviceKind::peskaReceiver && records.holds (deviceUid.get()))
            refreshTransmitterPanels();
    });

    lookAndFeelChanged();
}

WPeskaSettings::~WPeskaSettings()
{
    deviceListConnection.disconnect();
    deviceUid.set (noDeviceUID);
    pageMoved.disconnect();
    connections.clear();
    infoIcon->removeMouseListener (this);
    peskaMicButton->removeListener (this);
    tovimoButton->removeListener (this);
}

//==============================================================================
void WPeskaSettings::showPeskaDevice()
{
    const auto key = deviceUid.get();
    tx1Panel->transmitterUid.forceSet (noDeviceUID);
    tx2Panel->transmitterUid.forceSet (noDeviceUID);

    if (auto* held = device.held())
    {
        auto& state = *held;
        TxThruSettings::showGainAssistMode (*tovimoButton, state.gainAssistMode.get());
        showLedsBrightness (state.ledBrightness.get());

        const auto receiver = key.kind == DeviceKind::peskaReceiver;

        if (receiver)
        {
            showCoarseGain (state.coarseGain[0].get());
            showOutputMode (state.outputMode.get() != 0);
            showReceiverMic (state.receiverMic.get());
            showOutputModeAvailable (state.outputModeAvailable.get());
            refreshTransmitterPanels();
        }

        for (juce::Component* c : { (juce::Component*) &coarseGainLabel, (juce::Component*) coarseGainButton.get(),
                                    (juce::Component*) &outputModeLabel, (juce::Component*) outputModeButton.get(),
                                    (juce::Component*) &peskaMicLabel, (juce::Component*) peskaMicButton.get(), (juce::Component*) tx1Panel.get(),
                                    (juce::Component*) tx2Panel.get(), (juce::Component*) rxBadge.get(), (juce::Component*) outputIcon.get() })
            c->setVisible (receiver);

        txBadge->setVisible (! receiver);

        // The container gives the page its width.
        setSize (juce::jmax (1, getWidth()), pageHeight);
    }

    resized();
}

void WPeskaSettings::refreshTransmitterPanels()
{
    const auto connected = records.presence().getConnectedDeviceUIDs();
    const auto id = deviceUid.get().id;

    for (auto [kind, panel] : { std::pair { DeviceKind::firstTransmitterThroughReceiver, tx1Panel.get() },
                                std::pair { DeviceKind::secondTransmitterThroughReceiver, tx2Panel.get() } })
    {
        auto key = noDeviceUID;

        for (const auto& k : connected)
        {
            if (k.kind == kind && k.id == id)
            {
                key = k;
                break;
            }
        }

        panel->transmitterUid.set (key);
    }
}

//==============================================================================
void WPeskaSettings::showReceiverMic (juce::uint8 on)
{
    peskaMicButton->setToggleState (on != 0, juce::dontSendNotification);
    peskaMicButton->setButtonText (juce::translate (on != 0 ? "On" : "Off"));
}

void WPeskaSettings::showOutputModeAvailable (bool available)
{
    outputModeButton->setEnabled (available);
    outputModeLabel.setAlpha (available ? 1.0f : 0.5f);
}

void WPeskaSettings::buttonClicked (juce::Button* button)
{
    WLumo2SettingsBase::buttonClicked (button);

    auto* state = findHeldState();

    if (state == nullptr)
        return;

    if (button == peskaMicButton.get())
    {
        state->receiverMic.set (state->receiverMic.get() != 0 ? 0 : 1);
    }
    else if (button == tovimoButton.get())
    {
        const auto m = (int) state->gainAssistMode.get();
        state->gainAssistMode.set (PeskaTypes::GainAssistMode (m == 0 ? 1 : (m == 1 ? 2 : 0)));
    }
}

void WPeskaSettings::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent == infoIcon.get())
        openHelpPage (helpPage.get());
}

void WPeskaSettings::lookAndFeelChanged()
{
    WLumo2SettingsBase::lookAndFeelChanged();

    // Called by the base's constructor too, before this page's members exist.
    if (peskaMicButton == nullptr || tovimoButton == nullptr)
        return;

    setPeskaButtonColours (*ledsButton);
    auto mic = WirelessIcons::load ("peska-mic");
    auto micCopy = mic->createCopy();
    setButtonImagesWithColours (*peskaMicButton, std::move (mic), std::move (micCopy), peskaOffIconGrey, getColour (24),
                                juce::Colours::transparentBlack);
    setPeskaButtonColours (*peskaMicButton);
    setPeskaButtonColours (*tovimoButton);
}

void WPeskaSettings::resized()
{
    WLumo2SettingsBase::resized();

    if (tx1Panel == nullptr || tx2Panel == nullptr)
        return;

    auto header = headerArea;
    const auto x0 = header.getX();
    const auto y0 = header.getY();
    header.removeFromTop (11);
    constexpr int controlTop = 45;

    if (deviceUid.get().kind == DeviceKind::peskaReceiver)
    {
        placePeskaPicture (*rxBadge, { x0 + 40 + (132 - 45) / 2, y0 + 11, 45, 20 });
        peskaMicButton->setBounds (x0 + 40, y0 + controlTop, 56, 56);
        tovimoButton->setBounds (x0 + 116, y0 + controlTop, 56, 56);
        placePeskaPicture (*outputIcon, { x0 + 286, y0 + 14, 20, 14 });
        outputModeButton->setBounds (x0 + 192, y0 + controlTop, 56, 56);
        coarseGainButton->setBounds (x0 + 268, y0 + controlTop, 56, 56);
        ledsButton->setBounds (x0 + 344, y0 + controlTop, 56, 56);

        const auto panelHeight = juce::jmax (0, header.getBottom() - (y0 + 11));
        tx1Panel->setBounds (x0 + 466, y0 + 11, TxThruSettings::width, panelHeight);
        tx2Panel->setBounds (x0 + 674, y0 + 11, TxThruSettings::width, panelHeight);
    }
    else
    {
        placePeskaPicture (*txBadge, { x0 + 425, y0 + 11, 45, 20 });
        tovimoButton->setBounds (x0 + 377, y0 + controlTop, 56, 56);
        ledsButton->setBounds (x0 + 453, y0 + controlTop, 56, 56);
    }

    for (auto& item : headerItems)
    {
        const auto left = item.control->getBounds().getCentreX() - 100 - (item.label == &tovimoLabel ? 8 : 0);
        item.label->setBounds (left, 100, 200, 40);
    }

    const auto receiverLayout = deviceUid.get().kind == DeviceKind::peskaReceiver;
    placePeskaPicture (*infoIcon, { receiverLayout ? 167 : 427, 109, 11, 11 });
}
