#pragma once

#include "devices/wireless/WirelessRxDevice.h"

#include <atomic>
#include <functional>

/** The Wireless Dravik transmitter on USB (product 105): it reads nothing from the device. */
class WDravikTx : public WirelessTxDevice
{
public:
    explicit WDravikTx (HidDevices& devices);
    ~WDravikTx() override;

    void readSettings() override;
};

/** The Wireless Dravik receivers (products 106, 125 and 129).

    Its transmitters are polled with the letter 'U'; its LED brightness is command 61's code;
    its output routing is the raw byte of command 20; its coarse output gain is command 62 (the
    gain feature of the receiver base never writes), and the receivers 125 and 129 have a
    second one on command 65. The pairing state of each transmitter slot follows what the
    receiver reports about its transmitters; a pairing of the first slot that does not
    complete is resolved after a time-out.

    fixedOutput: the routing is neither read nor written; command 20 is held at 0 while the
    model exists, and set to 1 and then 0 when it goes. */
class WDravikRx : public WirelessRxDevice,
                  public WirelessDravikPairing,
                  public WirelessLEDsBrightness
{
public:
    using RoutingType = WirelessDeviceTypes::RoutingType;

    static constexpr int defaultPairingTimeoutMs = WirelessPairingTimeOut::defaultMs;

    WDravikRx (HidDevices& devices, bool fixedOutput, bool hasSecondOutputGain);
    ~WDravikRx() override;

    /** Command 20 as it stands. */
    Property<RoutingType> routing { Split };
    /** Command 62. */
    Property<CoarseGain> outputGain { CoarseGain (0) };
    /** Command 65; only with hasSecondOutputGain. */
    Property<CoarseGain> secondOutputGain { CoarseGain (0) };

    const bool hasSecondOutputGain;
    /** How long a pairing of the first slot may stay in progress (tests shorten it). */
    int pairingTimeoutMs = defaultPairingTimeoutMs;

    bool poll (bool synchronous) override;
    void readSettings() override;

    /** Command 20 read 0 at the last synchronous poll. */
    bool wasRoutingZero() const noexcept { return routingWasZero.load(); }

    /** Writes command 20 only with fixedOutput; true when the write was accepted. Any thread. */
    bool writeRoutingIfFixed (juce::uint8 value);
    bool readRouting (juce::uint8& out);
    bool readSecondOutputGain (juce::uint8& out);
    /** Reads command 62 into outputGain, as a user's change (it is written back). */
    bool readOutputGain();

    /** Command 62's byte of a gain (0 for a value outside 0 to 2), and the gain of a byte;
        false for a byte that is no gain's. */
    static juce::uint8 outputGainCode (CoarseGain gain) noexcept;
    static bool outputGainOfCode (juce::uint8 code, CoarseGain& gain) noexcept;
    /** Command 65's byte of a gain (0 for a value outside 0 to 2), and the gain of any byte. */
    static juce::uint8 secondOutputGainCode (CoarseGain gain) noexcept;
    static CoarseGain secondOutputGainOfCode (juce::uint8 code) noexcept;

private:
    void writeRouting (RoutingType value);
    void writeOutputGain (CoarseGain value);
    void writeSecondOutputGain (CoarseGain value);
    void onFirstTransmitterConnected (bool connected);
    void onSecondTransmitterConnected (bool connected);
    void onFirstPairingChanged (PairingState state);
    /** A pairing still in progress becomes paired or not from the first transmitter's link. */
    void resolveFirstPairing();
    void queueByte (const void* value, std::uint8_t number, std::uint8_t byte);

    std::atomic<bool> routingWasZero { false };
    WirelessPairingTimeOut pairingTimeOut;
    std::vector<sigslot::scoped_connection> dravikConnections;
};
