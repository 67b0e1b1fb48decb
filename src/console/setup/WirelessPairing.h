#pragma once

#include "core/Property_Base.h"

#include <juce_core/juce_core.h>

struct RadioProperties;
struct TransmitterProperties;
class PairDeviceButton;
class GainAssistAndPadButton;
class MultilineLabel;
template <typename T>
class SyncProperty;

/** The pairing display and actions that every source block of a wireless input shares: what
    the pair button, the gain-assist button and the message say while the receiver pairs, once
    a transmitter is paired and connected, and with none; and what their presses write. The
    console only is written; every display follows what it reports. Message thread only. */
namespace WirelessPairing
{
    /** What the display update asks its block to show. */
    struct Shown
    {
        bool message = false;
        bool gain = false;
        bool gainAssist = false;
    };

    /** The transmitter record holding that serial number (only a connected one if asked). */
    TransmitterProperties* findTransmitter (RadioProperties& radio, const juce::String& serial, bool connectedOnly);

    /** Sets the texts and states of the three children for the input's serial number `sn`. */
    Shown updateDisplay (RadioProperties& radio, const juce::String& sn, PairDeviceButton& pairButton, GainAssistAndPadButton& gainAssistButton,
                         MultilineLabel& message);

    /** Pairs a transmitter to source `target`, or forgets the one paired to the input. */
    void pairOrUnpair (RadioProperties& radio, SyncProperty<juce::String>& inputSerial, int target);

    /** The next gain-assist mode, or the pad, of the connected transmitter paired to `sn`. */
    void stepGainAssist (RadioProperties& radio, const juce::String& sn);

    /** Calls `fn` with each receiver property the display follows: the pairing state and its
        result, then of each transmitter its connection, recording, remote mute, pad, serial
        number, signal, battery and level assistance, and its type when `withDeviceType`. */
    template <bool withDeviceType = false, typename Radio, typename Fn>
    void forEachShownProperty (Radio& radio, Fn&& fn)
    {
        fn (radio.radioPair);
        fn (radio.radioPaired);

        for (int i = 0; i < Radio::numTransmitters; ++i)
        {
            auto& tx = radio.transmitters[i];
            fn (tx.txConnected);
            fn (tx.txRecord);
            fn (tx.txRemoteMute);
            fn (tx.txPad);
            fn (tx.txDeviceSN);

            if constexpr (withDeviceType)
                fn (tx.txDeviceType);

            fn (tx.txSignalQuality);
            fn (tx.txBatteryLevel);
            fn (tx.txTrelvo);
        }
    }
}
