#pragma once

#include "updates/firmware/usb/UsbFirmwareUpdaterBase.h"

#include <array>
#include <atomic>
#include <memory>

/** Flashes the USB microphones and small USB devices through their loader: restarts the
    device into its loader (it then shows the loader product id of its model), asks the loader
    for its block size, writes the image block by block and restarts the device into its
    application. A model without a loader takes the image in place, without the restarts;
    a model whose old loader needs it first takes an extra image.

    The worker blocks the "Firmware Updater" thread for the whole block transfer. */
class DefaultFirmwareUpdater : public UsbFirmwareUpdaterBase
{
public:
    enum Step
    {
        Idle = 0,
        Downloading,
        WaitApplication,
        ResetToLoader,
        WaitLoader,
        QueryLoader,
        PrepareExtra,
        WaitExtraRestart,
        FlashExtra,
        WaitExtraReset,
        RestartWait,
        FlashImage,
        WaitBack,
        Failed,
        Succeeded
    };

    static constexpr juce::uint8 commandReport = 2;
    static constexpr juce::uint8 blockReport = 3;
    static constexpr int commandBytes = 9;
    static constexpr juce::uint8 accepted = 0x41;     // 'A'
    static constexpr juce::uint8 declined = 0x4E;     // 'N'
    static constexpr juce::uint8 blockReply = 0x50;   // 'P'
    static constexpr juce::uint8 restartCommand = 0x52;
    static constexpr juce::uint8 infoCommand = 0x49;
    static constexpr juce::uint8 lengthCommand = 0x57;
    static constexpr juce::uint8 extraCommand = 0x55;
    static constexpr juce::uint8 blockCommand = 0x45;
    /** The block index on the wire is 16 bits wide. */
    static constexpr juce::uint32 largestBlockCount = 65535;
    static constexpr juce::int64 shortestImageBytes = 38;

    DefaultFirmwareUpdater (FirmwareDevices* devices, juce::TimeSliceThread* thread, FirmwareDataOTA* firmwareData,
                            juce::uint16 makerVendorId, Timing timing = {});
    ~DefaultFirmwareUpdater() override;

    void startUpdate() override;
    void prepareFirmware (int deviceId) override;

    static State stepToState (int step);

private:
    State stateOfStep (int s) const override { return stepToState (s); }
    int runStep() override;
    bool isWorkerHeld() const override { return workerPaused.load(); }
    void queryLoader();

    bool loadImage (bool extra);
    bool needsExtraImage();
    bool isBackInApplication();
    bool isInLoader();
    bool sendReset();
    bool flashImage();
    juce::uint32 blocksOf (juce::uint32 length) const;

    /** One command and its reply (kept in reply); false when the write failed or no reply came. */
    bool sendCommand (juce::uint8 code, juce::uint16 argument = 0);
    juce::uint8 replyStatus() const noexcept { return reply[1]; }
    void fail (const char* reason) { UsbFirmwareUpdaterBase::fail (Failed, reason); }

    void onDeviceIdChanged (int id);
    void onDeviceAdded (int id);
    void onPausedChanged (bool value);
    void announceDeviceAgain();

    // Set on the message thread while no update runs, read by the worker.
    std::unique_ptr<juce::InputStream> firmwareImage, extraImage;
    juce::uint32 firmwareImageSize = 0, extraImageSize = 0;
    std::atomic<bool> inPlaceUpdate { false };

    std::array<juce::uint8, commandBytes> reply {};
    juce::uint16 blockSize = 0;
    std::atomic<bool> workerPaused { false };

    sigslot::scoped_connection deviceAddedConnection;
};
