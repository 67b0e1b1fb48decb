#pragma once

#include "updates/firmware/usb/UsbFirmwareUpdaterBase.h"

#include <array>
#include <atomic>
#include <memory>

/** Flashes the USB audio interface with a signal processor while it runs: announces the
    image length, streams the image in chunks of up to 1024 bytes that the device acknowledges
    by its running byte count, waits for its confirmation, restarts it and waits for it to come
    back. A failed transfer is tried again, four attempts in all.

    The worker blocks the "Firmware Updater" thread for a whole attempt. */
class OtaFirmwareUpdater : public UsbFirmwareUpdaterBase
{
public:
    enum Step
    {
        Idle = 0,
        Downloading,
        WaitDevice,
        OpenDevice,
        Transfer,
        WaitBack,
        Failed,
        Succeeded
    };

    static constexpr int productId = 35;
    static constexpr juce::uint8 commandReport = 2;
    static constexpr juce::uint8 chunkReport = 4;
    static constexpr int commandBytes = 12;
    static constexpr int chunkBytes = 1024;
    static constexpr int chunkReportBytes = chunkBytes + 2;
    static constexpr int ackBytes = 15;
    static constexpr juce::uint8 lengthCommand = 0x57;    // 'W'
    static constexpr juce::uint8 restartCommand = 0x52;   // 'R'
    static constexpr juce::uint8 ackCode = 0x43;          // 'C'
    static constexpr juce::uint8 accepted = 0x41;         // 'A'
    static constexpr int maxAttempts = 4;

    OtaFirmwareUpdater (FirmwareDevices* devices, juce::TimeSliceThread* thread, FirmwareDataOTA* firmwareData,
                        juce::uint16 makerVendorId, Timing timing = {});
    ~OtaFirmwareUpdater() override;

    void startUpdate() override;
    void prepareFirmware (int deviceId) override;

    static State stepToState (int step);

private:
    State stateOfStep (int s) const override { return stepToState (s); }
    int runStep() override;

    bool isDeviceBack();
    bool runAttempt();
    bool transferImage();
    bool waitForAck (juce::uint32 sent);
    void restartDevice();

    // Set on the message thread while no update runs, read by the worker.
    std::unique_ptr<juce::InputStream> firmwareImage;
    std::array<juce::uint8, commandBytes> reply {};
    std::array<juce::uint8, ackBytes> ackReport {};
    std::atomic<bool> removalDone { false };
    int attempts = 0;
};
