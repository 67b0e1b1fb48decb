#include "updates/firmware/usb/UsbFirmwareUpdaterBase.h"

#include "updates/manifests/BuiltInFirmware.h"
#include "updates/manifests/FirmwareDataOTA.h"

namespace
{
    constexpr int downloadingStep = 1;
}

UsbFirmwareUpdaterBase::UsbFirmwareUpdaterBase (FirmwareDevices* d, juce::TimeSliceThread* t, FirmwareDataOTA* data,
                                                juce::uint16 makerVendor, Timing tm, int failedStep, int succeededStep)
    : FirmwareUpdater (data),
      devices (d),
      thread (t),
      makerVendorId (makerVendor),
      timing (tm),
      endFailed (failedStep),
      endSucceeded (succeededStep),
      startTime (std::make_unique<std::atomic<juce::uint32>> (juce::Time::getMillisecondCounter()))
{
    self = this;

    if (firmwareData != nullptr)
    {
        downloadStartedConnection = firmwareData->downloadStarted.connect ([this] {
            step = downloadingStep;
            stateChanged (stateOfStep (step.load()));
        });

        noDownloadConnection = firmwareData->noDownloadNeeded.connect ([this] { stateChanged (stateOfStep (step.load())); });
    }
}

UsbFirmwareUpdaterBase::~UsbFirmwareUpdaterBase()
{
    stopWorker();
}

void UsbFirmwareUpdaterBase::stopWorker()
{
    goingAway = true;
    downloadStartedConnection.disconnect();
    noDownloadConnection.disconnect();
    thread->removeTimeSliceClient (this);
    deviceHandle.reset();
}

//==============================================================================
juce::String UsbFirmwareUpdaterBase::getSerialNumber() const
{
    const juce::ScopedLock sl (serialLock);
    return serialNumber;
}

void UsbFirmwareUpdaterBase::setSerialNumber (const juce::String& serial)
{
    const juce::ScopedLock sl (serialLock);
    serialNumber = serial;
}

std::optional<FirmwareDeviceInfo> UsbFirmwareUpdaterBase::followDevice (int id)
{
    workerDeviceId = id;
    setSerialNumber ({});

    const auto info = devices->getDeviceInfo (id);

    if (! info.has_value())
        return {};

    if (step.load() == 0 && firmwareData != nullptr)
        firmwareData->requestFirmware (info, flashMode.get() == FlashMode::Alternate);

    setSerialNumber (info->serialNumber);
    return info;
}

//==============================================================================
void UsbFirmwareUpdaterBase::beginRun (int firstStep, const char* reasonIfFailed)
{
    post ([] (UsbFirmwareUpdaterBase& u) { u.target.set ("Device"); });

    workerDeviceId = deviceId.get();
    restartPeriod();
    progress.set (0.0);
    latestProgress = 0.0;
    failedBecause = reasonIfFailed;
    step = firstStep;
    thread->addTimeSliceClient (this);
}

int UsbFirmwareUpdaterBase::useTimeSlice()
{
    if (isWorkerHeld())
        return timing.sliceIntervalMs;

    if (const auto s = step.load(); s != endFailed && s != endSucceeded && periodHasPassed())
        fail (endFailed, "device did not answer");

    const int next = runStep();

    if (const auto s = step.load(); s == endFailed || s == endSucceeded)
        finishRun (s, s == endFailed);

    return next;
}

std::unique_ptr<juce::InputStream> UsbFirmwareUpdaterBase::chosenImage (const FirmwareDeviceInfo& info) const
{
    if (flashMode.get() != FlashMode::Normal)
        return getBuiltInFirmwareImage (info.productId, true);

    return firmwareData != nullptr ? firmwareData->takeFirmwareStream (info) : nullptr;
}

void UsbFirmwareUpdaterBase::fail (int failedStep, const char* reason)
{
    const char* none = nullptr;
    failedBecause.compare_exchange_strong (none, reason);
    step = failedStep;
}

void UsbFirmwareUpdaterBase::finishRun (int finalStep, bool failed)
{
    thread->removeTimeSliceClient (this);
    restartPeriod();
    deviceHandle.reset();
    step = 0;

    const char* reason = failedBecause.exchange (nullptr);
    const auto state = stateOfStep (finalStep);

    post ([state, failed, reason] (UsbFirmwareUpdaterBase& u) {
        u.failureReason.set (failed ? juce::translate (reason != nullptr ? reason : "update did not finish") : juce::String());

        if (u.deviceId.get() != -1)
            u.deviceId.set (-1);

        u.flashMode.set (FlashMode::Normal);
        u.progress.set (1.0);
        u.setSerialNumber ({});
        u.finished (state);
    });
}

void UsbFirmwareUpdaterBase::postFailureBeforeStart (const juce::String& reason)
{
    post ([reason] (UsbFirmwareUpdaterBase& u) {
        if (u.step.load() > downloadingStep)
            return;

        u.step = 0;
        u.failureReason.set (reason);

        if (u.deviceId.get() != -1)
            u.deviceId.set (-1);

        u.flashMode.set (FlashMode::Normal);
        u.progress.set (1.0);
        u.setSerialNumber ({});
        u.finished (State::Failed);
    });
}

//==============================================================================
void UsbFirmwareUpdaterBase::reopenDevice()
{
    deviceHandle.reset();
    deviceHandle = std::make_unique<FirmwareDeviceHandle> (*devices, workerDeviceId.load());
}

void UsbFirmwareUpdaterBase::postProgress (double value)
{
    latestProgress = value;

    // One call in the queue at a time carries the latest figure.
    if (! progressPosted.exchange (true))
        post ([] (UsbFirmwareUpdaterBase& u) {
            u.progressPosted = false;
            u.progress.set (u.latestProgress.load());
        });
}

void UsbFirmwareUpdaterBase::post (std::function<void (UsbFirmwareUpdaterBase&)> call)
{
    juce::MessageManager::callAsync ([weak = self, call = std::move (call)] {
        if (auto* u = weak.get())
            call (*u);
    });
}
