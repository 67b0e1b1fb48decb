#include "console/setup/WirelessPairing.h"

#include "console/setup/ChannelConfigButtons.h"
#include "engine/groups/ConsoleWideGroups.h"
#include "model/SyncProperty.h"
#include "ui/toolkit/widgets/MultilineLabel.h"

namespace WirelessPairing
{
    constexpr int idleRadio = -1;

    TransmitterProperties* findTransmitter (RadioProperties& radio, const juce::String& serial, bool connectedOnly)
    {
        for (int i = 0; i < RadioProperties::numTransmitters; ++i)
        {
            auto& tx = radio.transmitters[i];

            if ((! connectedOnly || tx.txConnected.getValue()) && tx.txDeviceSN.getValue() == serial)
                return &tx;
        }

        return nullptr;
    }

    Shown updateDisplay (RadioProperties& radio, const juce::String& sn, PairDeviceButton& pairButton, GainAssistAndPadButton& gainAssistButton,
                         MultilineLabel& message)
    {
        Shown shown;

        if (radio.radioPair.getValue() != idleRadio)
        {
            pairButton.setText (juce::translate ("Searching..."));
            pairButton.setEnabled (false);
            message.setText (juce::translate ("Power on TX and press power button\nonce more"));
            shown.message = true;
            return shown;
        }

        bool freeRecord = false;

        for (int i = 0; i < RadioProperties::numTransmitters; ++i)
            freeRecord = freeRecord || radio.transmitters[i].txDeviceSN.getValue().isEmpty();

        auto* match = findTransmitter (radio, sn, true);

        if (sn.isNotEmpty() && match != nullptr)
        {
            const int model = (int) match->txDeviceType.getValue();

            if (model >= 1 && model <= 6)
            {
                const int mode = (int) match->txTrelvo.getValue();
                gainAssistButton.setActive (mode == 0 || mode == 1);
                gainAssistButton.setText (juce::translate (mode == 0   ? "Selvano: Auto"
                                                           : mode == 1 ? "Selvano: Dynamic"
                                                                       : "Selvano: Off"));
            }
            else if (model == 0)
            {
                const bool pad = match->txPad.getValue();
                gainAssistButton.setActive (pad);
                gainAssistButton.setText (juce::translate (pad ? "PAD: On" : "PAD: Off"));
            }
            else
            {
                gainAssistButton.setActive (false);
                gainAssistButton.setText ({});
            }
        }

        if (sn.isNotEmpty())
        {
            pairButton.setEnabled (true);
            message.setText (match != nullptr ? juce::String() : juce::translate ("TX Disconnected"));
        }
        else
        {
            pairButton.setEnabled (freeRecord || radio.radioUnpair.getValue().isNotEmpty());
            message.setText (juce::translate (freeRecord ? "No Device Paired" : "Two transmitters already paried"));
        }

        pairButton.setText (juce::translate (sn.isNotEmpty() ? "Unpair" : "Pair New Device"));
        shown.message = sn.isEmpty() || match == nullptr;
        shown.gain = shown.gainAssist = sn.isNotEmpty() && match != nullptr;
        return shown;
    }

    void pairOrUnpair (RadioProperties& radio, SyncProperty<juce::String>& inputSerial, int target)
    {
        const auto sn = inputSerial.getValue();

        if (sn.isEmpty() || findTransmitter (radio, sn, false) == nullptr)
        {
            radio.radioPair.setValue (target);
            return;
        }

        radio.radioUnpair.setValue (sn);
        inputSerial.setValue ({});
    }

    void stepGainAssist (RadioProperties& radio, const juce::String& sn)
    {
        auto* tx = findTransmitter (radio, sn, true);

        if (tx == nullptr)
            return;

        const int mode = (int) tx->txTrelvo.getValue();

        switch ((int) tx->txDeviceType.getValue())
        {
            case 0:
                tx->txPad.toggle();
                break;

            case 2:
                tx->txTrelvo.setValue ((WirelessDeviceTypes::GainAssistMode) (mode == 0 ? 1 : mode == 1 ? 2
                                                                                                        : 0));
                break;

            case 1:
            case 3:
            case 4:
            case 5:
            case 6:
                // From dynamic the next step is manual level 20 (22), not the lowest level.
                tx->txTrelvo.setValue ((WirelessDeviceTypes::GainAssistMode) (mode == 0 ? 1 : mode == 1 ? 22
                                                                                                        : 0));
                break;

            default:
                break;
        }
    }
}
