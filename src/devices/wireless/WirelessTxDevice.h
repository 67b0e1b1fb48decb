#pragma once

#include "devices/wireless/WirelessFeatures.h"

/** The transmitter base: the recording format, a write-only flag, the identity value, and the
    storage hooks the transmitter jobs use. */
class WirelessTxDevice : public WirelessDevice
{
public:
    WirelessTxDevice (HidDevices& devices, int skipInitialRead);
    ~WirelessTxDevice() override;

    /** Written to command 7 on every change, never read back. */
    Property<bool> auxiliaryFlag { false };
    /** 0 compressed, 1 uncompressed (command 6). */
    Property<juce::uint8> recordingFormat { 0 };
    /** The identity value of the identity channel. */
    Property<juce::uint32> rfid { 0 };

    void readSettings() override;

    /** Sends nothing and answers true: the transmitters of this line show their storage
        without being asked. */
    virtual bool enterStorageMode (bool on);
    virtual bool readRecordingFormat (juce::uint8& out);
    virtual bool writeRecordingFormat (juce::uint8 value);
    virtual bool writeAuxiliaryFlag (bool on);

    static bool readRfid (int deviceId, HidDevices& devices, juce::uint32& out);
    static bool writeRfid (int deviceId, HidDevices& devices, juce::uint32 value);

    /** The root of the mounted removable FAT or exFAT volume whose volume serial number is
        serialText read as a hexadecimal number; empty when none is, and always empty for an
        empty, unreadable or zero serial. */
    static juce::String findStorageDrive (const juce::String& serialText);

private:
    /** Clears the device-mode flag with 'N' 500 ms from now (message thread). */
    void clearModeFlagLater();

    std::vector<sigslot::scoped_connection> txConnections;
};

//==============================================================================
/** One transmitter seen through its receiver: it talks only to the receiver's HID device,
    reads the transmitter's whole state from one status block and writes its settings through
    the receiver. The receiver's poll drives it; it never polls on its own. Its requests are laid
    out as its receiver's are: a receiver whose firmware talks in short packets carries this
    model's requests in short packets too. */
class WirelessTxThruDevice : public WirelessTxDevice,
                             public WirelessRecMode,
                             public WirelessButtonMode,
                             public WirelessQuilletLockMute,
                             public WirelessGainAssist,
                             public WirelessLEDsBrightness,
                             public WirelessLavGain,
                             public WirelessHpf,
                             public WirelessTimeoutEnabled
{
public:
    WirelessTxThruDevice (HidDevices& devices, int transmitterIndex, const WirelessDevice& receiver);
    ~WirelessTxThruDevice() override;

    /** The receiver sees this transmitter. */
    Property<bool> connected { false };
    /** The serial number as decimal text ("FFFFFFFF" for the letter-polled transmitters). */
    Property<juce::String> serialText;
    Property<FirmwareVersion> firmwareVersion { FirmwareVersion { 255, 255, 255 } };
    Property<bool> haltRequested { false };
    /** 0 while no transmitter is linked. */
    Property<juce::uint16> productId { 0 };
    Property<WirelessDeviceTypes::NoiseReductionMode> noiseReduction { {} };

    /** Set by the LUMO II receivers: a refresh request every 61st poll. */
    std::atomic<bool> periodicRefresh { false };

    bool poll (bool synchronous) override;
    void readSettings() override;
    /** The receiver's own test, for the receiver's firmware: both models share its device. */
    bool isLegacyFirmware (const FirmwareVersion& version) const override;
    void writeName (juce::String text) override;
    void writeDeviceTime (juce::uint32 seconds) override;
    bool writeRecordingFormat (juce::uint8 value) override;

    bool readTransmitterStatus (WirelessProtocol::TransmitterStatus& out);
    bool readLetterStatus (WirelessProtocol::LetterStatus& out);
    bool pollByLetter();
    bool readTransmitterName();
    void sendRefresh();
    /** Follows the receiver's clock without writing it to the device. */
    void setTimeQuietly (juce::uint32 seconds);

    int getTransmitterIndex() const noexcept { return transmitterIndex; }
    bool isRefreshSent() const noexcept { return refreshSent.load(); }

private:
    /** Every feature's echo stamp and the model's own, taken before a status is read. */
    struct StatusStamps
    {
        WirelessWriteEcho::Stamp recording, button, muteLock, gainAssist, leds, lavalier, highPass, timeout, own;
    };

    StatusStamps statusStamps() const;
    void applyStatus (const WirelessProtocol::TransmitterStatus& status, const StatusStamps& stamps);
    void applyLetterStatus (const WirelessProtocol::LetterStatus& status, const StatusStamps& stamps);
    /** Takes every feature's echo and its own; true when the status is to be dropped. */
    bool takeAnyDirty (const StatusStamps& stamps);
    /** Queues a write of the recording format or the noise reduction (the model's own echo). */
    void writeOwn (std::function<void()> write);

    std::atomic<bool> nameReadBlocked { false };
    WirelessWriteEcho ownEcho;
    const int transmitterIndex;
    const WirelessDevice& receiver;
    juce::int64 lastFailureTime = 0;
    // Cleared by the message thread (a change of `connected`) while the poll reads it.
    std::atomic<bool> refreshSent { false };
    int pollCount = 0;
    /** The product of the last status, for the name rule; read and written by the poll. */
    std::uint16_t statusProductId = 0;
    std::vector<sigslot::scoped_connection> thruConnections;
};
