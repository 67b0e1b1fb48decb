#pragma once

#include "devices/wireless/WirelessRxDevice.h"

#include <array>
#include <atomic>

/** The Wireless PESKA firmware below 1.1.1 talks in 27-byte packets. */
bool isPeskaLegacyFirmware (const FirmwareVersion& version) noexcept;

/** The Wireless PESKA transmitter (product 68). */
class WPeskaTx : public WirelessTxDevice,
                 public WirelessGainAssist,
                 public WirelessLEDsBrightness
{
public:
    explicit WPeskaTx (HidDevices& devices);
    ~WPeskaTx() override;

    void readSettings() override;
    bool isLegacyFirmware (const FirmwareVersion& version) const override;
};

/** The Wireless PESKA receiver (product 70), with a microphone of its own (command 18).

    Split output needs two live sources: two paired transmitters, or one and the receiver's
    microphone. When that stops being so (`splitAvailable` goes false) the receiver falls back
    to the merged output; the fallback is written to the device only when it follows a change
    of the user's, since a polled pairing state is stored with writes suppressed.

    fixedOutput: the receiver's microphone is switched off at the first read of the settings
    when it was on, and on again when the model goes while the device is still there. */
class WPeskaRx : public WirelessRxDevice,
                 public WirelessGainAssist,
                 public WirelessLEDsBrightness,
                 public WirelessPairing
{
public:
    WPeskaRx (HidDevices& devices, bool fixedOutput);
    ~WPeskaRx() override;

    /** The receiver's own microphone: 1 on, 0 off. */
    Property<juce::uint8> receiverMic { 0 };
    /** True when two sound sources are live. */
    Property<bool> splitAvailable { true };

    bool poll (bool synchronous) override;
    void readSettings() override;
    bool isLegacyFirmware (const FirmwareVersion& version) const override;

    /** Evaluates the split rule; without force, only once the first read has been stored. */
    void updateSplitAvailable (bool force);
    /** True once the model switched the microphone off for the fixed output. */
    bool isMicForcedOff() const noexcept { return micForcedOff.load(); }
    /** The number of watches connected (4 while bound, 0 otherwise). */
    int countSourceWatches() const noexcept;

    /** The split rule: two paired transmitters, or one and the receiver's microphone on. */
    static bool isSplitAvailable (PairingState first, PairingState second, juce::uint8 microphone) noexcept;

private:
    void writeReceiverMic (juce::uint8 value);
    void rewireSourceWatch (int deviceId);
    void onSplitAvailableChanged (bool available);

    /** Set on the request thread by the first read; read by the destructor once the request
        thread has stopped. */
    std::atomic<bool> micForcedOff { false };
    std::array<sigslot::scoped_connection, 4> sourceWatch;
    std::vector<sigslot::scoped_connection> peskaConnections;
};
