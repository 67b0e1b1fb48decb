#pragma once

#include "updates/firmware/FirmwareDevices.h"
#include "updates/firmware/FirmwareUpdater.h"
#include "updates/firmware/FirmwareVolumes.h"
#include "updates/manifests/FirmwareDataOTA.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>

/** Waits and limits of the console update; tests shorten them. */
struct Velmaro2UpdateTiming
{
    /** From the acceptance of mass-storage mode until the volume must have appeared. */
    juce::uint32 volumeLimitMs = 30000;
    /** Any other step. */
    juce::uint32 stepLimitMs = 360000;
    int sliceIntervalMs = 500;
    int commandReplyTimeoutMs = 2000;
    int volumeIdRetryDelayMs = 2000;
    int volumeIdRereadMs = 250;
    int ejectDelayMs = 1000;
    /** How long the console usually takes to install; progress reaches 1.0 after it. */
    juce::uint32 installDurationMs = 150000;
};

/** Installs a new operating system on a USB console through the console's own storage:
    it asks the console for its volume's identifier, switches it to mass-storage mode, finds
    that volume, copies the verified package onto it, ejects it, tells the console to
    install, and follows the console while it leaves the bus and comes back. */
class Velmaro2FirmwareUpdater : public FirmwareUpdater,
                                private juce::TimeSliceClient
{
public:
    using Timing = Velmaro2UpdateTiming;

    enum Step
    {
        Idle = 0,
        Downloading,
        CheckDevice,
        WaitNoVolume,
        RequestMassStorage,
        WaitVolume,
        ReopenDevice,
        CopyAndInstall,
        WaitGone,
        WaitBack,
        Failed,
        Succeeded
    };

    // The console's commands: one output report (id 1, 63 data bytes, the code first).
    static constexpr juce::uint8 commandReportId = 1;
    static constexpr int commandLength = 63;
    static constexpr juce::uint8 fullUpdateCommand = 0x52;    // 'R'
    static constexpr juce::uint8 massStorageCommand = 0x4D;   // 'M'
    static constexpr juce::uint8 installCommand = 0x55;       // 'U'
    static constexpr juce::uint8 volumeIdCommand = 0x56;      // 'V'
    static constexpr juce::uint8 acceptedReply = 0x41;        // 'A'

    Velmaro2FirmwareUpdater (FirmwareDevices* devices, juce::TimeSliceThread* thread,
                             FirmwareDataOTA* firmwareData, FirmwareVolumes* volumes, Timing timing = {});
    ~Velmaro2FirmwareUpdater() override;

    void startUpdate() override;
    void prepareFirmware (int deviceId) override;
    void forceFullUpdate() override;

    /** The newest console operating-system version that a manifest text names. */
    static FirmwareVersion readManifest (bool betaChannel, bool testingChannel, int productId,
                                         const juce::String& manifestText);

    static State stepToState (int step);

    int getStep() const noexcept { return step.load(); }

private:
    int useTimeSlice() override;

    bool sendCommand (juce::uint8 code);
    bool exchange (juce::uint8 code, bool& answered);
    bool requestVolumeId();
    bool readVolumeId();
    juce::File findVolume();
    bool isVolumeMounted();
    bool isBackWithoutVolume();
    bool copyArchiveToVolume();
    bool copyFile (const juce::File& source, const juce::File& destination, juce::String& md5OfCopy);
    void reopenDevice();
    void releaseDevice();

    void onDeviceIdChanged (int id);
    void onDeviceAdded (int id);
    void onPausedChanged (bool isPaused);
    void endUpdate (int finalStep);
    static constexpr const char* noFirmwareReason = "no firmware to install";
    /** The worker's or the message thread's end of an update, with its reason. */
    void fail (const char* reason);

    void postState();
    void postProgress (double value);
    void postStateAndProgress (double value);
    void post (std::function<void (Velmaro2FirmwareUpdater&)> call);

    static juce::uint32 now() { return juce::Time::getMillisecondCounter(); }

    FirmwareDevices* const devices;
    juce::TimeSliceThread* const thread;
    FirmwareVolumes* const volumes;
    const Timing timing;

    std::atomic<int> step { Idle };
    /** Why the running update failed (a text of its own, never freed); null before. */
    std::atomic<const char*> failedBecause { nullptr };
    std::atomic<juce::uint32> startTime { 0 };
    std::atomic<int> workerDeviceId { -1 };
    juce::uint32 installDelay = 0;
    int idAtInstall = -1;
    std::array<juce::uint8, commandLength> reply {};
    std::atomic<bool> workerPaused { false };
    std::atomic<bool> fullUpdateRequested { false };

    juce::CriticalSection handleLock;
    std::unique_ptr<FirmwareDeviceHandle> deviceHandle;

    // Shared with the worker: the console's serial number, its volume id and where it is.
    juce::CriticalSection stringLock;
    juce::String serialNumber, volumeId;
    juce::File volumePath;

    juce::CriticalSection archiveLock;
    std::optional<VerifiedArchive> archive;

    sigslot::scoped_connection deviceAddedConnection, downloadStartedConnection, noDownloadConnection;

    juce::WeakReference<Velmaro2FirmwareUpdater> self;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Velmaro2FirmwareUpdater)
};
