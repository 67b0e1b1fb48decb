#include "wireless/WirelessTxPairing.h"

#include "core/DevicePresence.h"
#include "engine/session/SlotIdentity.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/WirelessHandle.h"
#include "engine/session/WirelessState.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/Announcements.h"

#include <optional>

namespace
{
    const juce::Colour pairingGrey { 0xff656565u };
    const juce::Colour pairingLinkBlue { 0xff4681cdu };

    /** The name a product leaves the factory with, which the panel replaces by its display name. */
    juce::String factoryTransmitterName (int productCode)
    {
        switch (productCode)
        {
            case 30:
            case 45:
            case 86:
                return "Wireless_SARN";
            case 95:
                return "Wireless_LUMO";
            case 99:
                return "Quillet";
            default:
                return {};
        }
    }
}

//==============================================================================
WirelessTxPairing::WirelessTxPairing (WirelessHandle s, int slotIndex)
    : records (s),
      slot (juce::jlimit (0, 1, slotIndex))
{
    txLabel.setText ("TX" + juce::String (slot + 1) + ":", juce::dontSendNotification);
    txLabel.setColour (juce::Label::textColourId, pairingGrey);
    txLabel.setFont (getFontWithPointHeight (17.0f, false));
    txLabel.setJustificationType (juce::Justification::centredLeft);

    statusLabel.setFont (getFontWithPointHeight (17.0f, false));
    statusLabel.setJustificationType (juce::Justification::centredLeft);
    statusLabel.setMinimumHorizontalScale (1.0f);

    actionLabel.setFont (getFontWithPointHeight (15.0f, false));
    actionLabel.setJustificationType (juce::Justification::centredLeft);
    actionLabel.setColour (juce::Label::textColourId, pairingLinkBlue);
    actionLabel.addMouseListener (this, false);
    linkActive = true;

    for (auto* label : { &txLabel, &statusLabel, &actionLabel })
    {
        label->setAccessible (false);
        addAndMakeVisible (*label);
    }

    // While the record moves it announces the next receiver's states: that receiver is shown
    // afresh once it has moved, not compared with the last one's.
    const auto whileHeld = [this] (auto show) { return onlyWhile ([this] { return receiverRecord.held() != nullptr; }, show); };
    auto& state = receiverRecord.state();
    ownStateConnection = state.pairingState[0].changed.connect (whileHeld ([this] (WirelessDeviceTypes::PairingState) { refresh(); }));
    otherStateConnection = state.pairingState[1].changed.connect (whileHeld ([this] (WirelessDeviceTypes::PairingState) { refresh(); }));
    movedConnection = receiverRecord.moved.connect ([this] { startAfresh(); });
    deviceListConnection = records.presence().deviceListChanged.connect ([this] (DeviceUID) { onDeviceListChanged(); });
}

WirelessTxPairing::~WirelessTxPairing()
{
    stopTimer();
    actionLabel.removeMouseListener (this);
}

//==============================================================================
juce::String WirelessTxPairing::productDisplayName (int productCode)
{
    switch (productCode)
    {
        case 30:
        case 41:
        case 45:
            return "Wireless LUMO II";
        case 68:
            return "Wireless PESKA";
        case 86:
            return "Wireless SARN";
        case 95:
            return "Wireless LUMO";
        case 99:
            return "Quillet";
        case 105:
        case 106:
            return "Wireless Dravik";
        default:
            return {};
    }
}

juce::String WirelessTxPairing::transmitterName (const juce::String& deviceName, int productCode)
{
    const auto factoryName = factoryTransmitterName (productCode);

    if (deviceName.isNotEmpty() && (factoryName.isEmpty() || deviceName != factoryName))
        return deviceName;

    return productDisplayName (productCode);
}

//==============================================================================
void WirelessTxPairing::startAfresh()
{
    lastState = -1;
    cancelledHere = searchFailed = false;

    const auto key = receiverUid.get();

    if (! key.isDevice())
        return;

    actionHidden = key.kind == DeviceKind::dravikReceiver;
    refresh();
}

void WirelessTxPairing::onDeviceListChanged()
{
    if (! records.holds (receiverUid.get()))
    {
        stopTimer();
        return;
    }

    refresh();
    startTimer (refreshIntervalMs);
}

void WirelessTxPairing::timerCallback()
{
    refresh();
}

void WirelessTxPairing::refresh()
{
    const auto receiver = receiverUid.get();
    const auto transmitterKind = DeviceKind::firstTransmitterThroughReceiver + slot;
    std::optional<DeviceUID> transmitter;

    for (const auto& key : records.presence().getConnectedDeviceUIDs())
    {
        if (key.kind == transmitterKind && key.id == receiver.id)
        {
            transmitter = key;
            break;
        }
    }

    auto name = juce::translate ("Disconnected");

    if (transmitter.has_value())
    {
        name = transmitterName (records.identityOf (*transmitter).name.get(), (int) records.stateOf (*transmitter).productCode.get());
    }

    auto& state = receiverRecord.state();
    const auto own = (int) state.pairingState[(size_t) slot].get();
    const auto other = (int) state.pairingState[(size_t) (1 - slot)].get();
    // A search that ends in "not paired" without the user's cancel found nothing.
    if (own != lastState)
    {
        if (lastState == WirelessDeviceTypes::pairing && own == WirelessDeviceTypes::notPaired && ! cancelledHere)
        {
            searchFailed = true;
            Announcements::post (*this, juce::translate ("No Transmitter Found"));
        }
        else
        {
            searchFailed = false;
        }

        cancelledHere = false;
        lastState = own;
    }

    const auto* unpaired = searchFailed ? "No Transmitter Found" : actionHidden ? "Not Connected"
                                                                                : "Not Paired";
    const auto unpairedText = juce::translate (unpaired);

    auto show = [this] (const juce::String& status, juce::Colour colour, const juce::String& action) {
        statusLabel.setText (status, juce::dontSendNotification);
        statusLabel.setColour (juce::Label::textColourId, colour);
        actionLabel.setText (action, juce::dontSendNotification);
        actionLabel.setVisible (! actionHidden);
    };

    // Any other state leaves the texts as they were.
    if (own == WirelessDeviceTypes::notPaired)
        show (unpairedText, pairingGrey, juce::translate (actionHidden ? "Re-Pair" : "Pair"));
    else if (own == WirelessDeviceTypes::pairing)
        show (unpairedText, pairingGrey, juce::translate ("Pairing..."));
    else if (own == WirelessDeviceTypes::paired)
        show (name, transmitter.has_value() ? juce::Colours::white : pairingGrey, juce::translate ("Unpair"));

    // While the other slot pairs, this one cannot be clicked.
    if (linkActive)
        actionLabel.removeMouseListener (this);

    linkActive = false;
    actionLabel.setEnabled (false);

    if (other != WirelessDeviceTypes::pairing)
    {
        actionLabel.addMouseListener (this, false);
        linkActive = true;
        actionLabel.setEnabled (true);
    }
    else if (actionHidden)
    {
        actionLabel.setText (juce::translate ("Pairing..."), juce::dontSendNotification);
    }

    setDescription (txLabel.getText() + " " + statusLabel.getText() + " " + juce::translate ("Click to") + " " + actionLabel.getText());
}

//==============================================================================
void WirelessTxPairing::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent != &actionLabel || ! linkActive)
        return;

    // A receiver the session no longer holds is written nothing.
    auto* record = receiverRecord.held();

    if (record == nullptr)
        return;

    auto& pairing = record->pairingState[(size_t) slot];
    cancelledHere = pairing.get() == WirelessDeviceTypes::pairing;
    pairing.set (pairing.get() == WirelessDeviceTypes::notPaired ? WirelessDeviceTypes::pairing : WirelessDeviceTypes::notPaired);
}

void WirelessTxPairing::paint (juce::Graphics& g)
{
    g.fillAll (getColour (32));
}

void WirelessTxPairing::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto firstTop = juce::jmin (27, h);
    const auto firstHeight = juce::jmin (21, h - firstTop);
    const auto secondTop = juce::jmin (firstTop + firstHeight + 3, h);
    const auto secondHeight = juce::jmin (20, h - secondTop);
    const auto textWidth = juce::jmax (0, w - 45);

    txLabel.setBounds (0, firstTop, juce::jmin (45, w), firstHeight);
    statusLabel.setBounds (45, firstTop, textWidth, firstHeight);
    actionLabel.setBounds (45, secondTop, textWidth, secondHeight);
}
