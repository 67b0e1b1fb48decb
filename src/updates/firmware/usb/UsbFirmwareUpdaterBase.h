#pragma once

#include "updates/firmware/FirmwareDevices.h"
#include "updates/firmware/FirmwareUpdater.h"
#include "updates/firmware/usb/UsbFirmwareUpdateTiming.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

/** What the two USB microphone updaters share: the worker on the "Firmware Updater" thread,
    its step and watchdog period, the device it follows by serial number, and the reports it
    posts to the message thread (progress, target, the end of an update). */
class UsbFirmwareUpdaterBase : public FirmwareUpdater,
                               protected juce::TimeSliceClient
{
public:
    using Timing = UsbFirmwareUpdateTiming;

    /** A run ends at the subclass's step `failedStep` or `succeededStep`. */
    UsbFirmwareUpdaterBase (FirmwareDevices* devices, juce::TimeSliceThread* thread, FirmwareDataOTA* firmwareData,
                            juce::uint16 makerVendorId, Timing timing, int failedStep, int succeededStep);
    ~UsbFirmwareUpdaterBase() override;

    void forceFullUpdate() override {}

    int getStep() const noexcept { return step.load(); }

protected:
    /** The window's state for a worker step. */
    virtual State stateOfStep (int step) const = 0;

    /** Moves the run on by one step; the milliseconds to the next slice. */
    virtual int runStep() = 0;

    /** While true the worker's slices do nothing (the subclass has paused it). */
    virtual bool isWorkerHeld() const { return false; }

    /** One slice of the step machine: nothing while the worker is held; else a run still
        going once its period has passed fails ("device did not answer"), runStep moves it on,
        and a run that has reached either end is finished. */
    int useTimeSlice() final;

    /** Ends the worker's waits and unregisters it; a subclass calls it first in its destructor. */
    void stopWorker();
    bool isGoingAway() const noexcept { return goingAway.load(); }

    /** Asks for the firmware of a newly chosen device (while no update runs) and follows its
        serial number; the device's record, or empty for none. */
    std::optional<FirmwareDeviceInfo> followDevice (int id);

    /** Begins a run: the target text, a fresh watchdog period and progress, the first step. */
    void beginRun (int firstStep, const char* reasonIfFailed);
    /** Records why the run failed (the first reason counts) and moves to the failed step. */
    void fail (int failedStep, const char* reason);
    /** Unregisters the worker and posts the end of the update with the final step. */
    void finishRun (int finalStep, bool failed);
    /** The image to flash on the device: its verified download, or under the alternate flash
        mode the built-in image; null when there is none. */
    std::unique_ptr<juce::InputStream> chosenImage (const FirmwareDeviceInfo& info) const;

    /** Ends an update that never started, because there was nothing to flash. */
    void postFailureBeforeStart (const juce::String& reason);

    bool periodHasPassed() const { return juce::Time::getMillisecondCounter() - startTime->load() >= timing.watchdogMs; }
    void restartPeriod() { startTime->store (juce::Time::getMillisecondCounter()); }

    void reopenDevice();
    void closeDevice() { deviceHandle.reset(); }

    juce::String getSerialNumber() const;
    void setSerialNumber (const juce::String& serial);

    void postProgress (double value);
    void post (std::function<void (UsbFirmwareUpdaterBase&)> call);

    FirmwareDevices* const devices;
    juce::TimeSliceThread* const thread;
    const juce::uint16 makerVendorId;
    const Timing timing;

    std::atomic<int> step { 0 };
    /** The device the worker talks to: the value of deviceId. */
    std::atomic<int> workerDeviceId { -1 };

private:
    const int endFailed, endSucceeded;
    std::unique_ptr<std::atomic<juce::uint32>> startTime;
    std::unique_ptr<FirmwareDeviceHandle> deviceHandle;   // worker only

    juce::CriticalSection serialLock;
    juce::String serialNumber;   // guarded by serialLock

    std::atomic<bool> goingAway { false };
    /** Why the running update failed (a text of its own, never freed); null before. */
    std::atomic<const char*> failedBecause { nullptr };
    std::atomic<double> latestProgress { 0.0 };
    std::atomic<bool> progressPosted { false };

    sigslot::scoped_connection downloadStartedConnection, noDownloadConnection;

    juce::WeakReference<UsbFirmwareUpdaterBase> self;

    JUCE_DECLARE_WEAK_REFERENCEABLE (UsbFirmwareUpdaterBase)
};
