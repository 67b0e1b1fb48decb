#include "updates/firmware/wireless/WirelessUpdaterBase.h"

WirelessUpdaterBase::WirelessUpdaterBase (FirmwareDevices* d, juce::TimeSliceThread* t, FirmwareDataOTA* data)
    : FirmwareUpdater (data),
      hidDevices (d),
      updaterThread (t),
      lastActivity (std::make_unique<std::atomic<juce::uint32>> (juce::Time::getMillisecondCounter()))
{
    self = this;
    paused.changed.connect ([this] (bool p) { onPausedChanged (p); });
}

WirelessUpdaterBase::~WirelessUpdaterBase()
{
    stopWorker();
    releaseDeviceHandle();
}

void WirelessUpdaterBase::onPausedChanged (bool nowPaused)
{
    // A worker that was held starts its watchdog period afresh.
    if (! nowPaused)
        refreshActivity();

    isPaused = nowPaused;
}

void WirelessUpdaterBase::stopWorker()
{
    // Every wait of the worker ends early from here, so removing it waits only briefly.
    goingAway = true;
    downloadStartedConnection.disconnect();
    noDownloadConnection.disconnect();
    updaterThread->removeTimeSliceClient (this);
}

void WirelessUpdaterBase::fail (int failedStep, const char* reason)
{
    const char* none = nullptr;
    failedBecause.compare_exchange_strong (none, reason);
    step = failedStep;
}

bool WirelessUpdaterBase::pause (int milliseconds)
{
    return pauseUnlessStopped (milliseconds, [this] { return shouldStop(); });
}

bool WirelessUpdaterBase::shouldStop() const
{
    return goingAway.load() || updaterThread->threadShouldExit();
}

void WirelessUpdaterBase::openDeviceHandle()
{
    deviceHandle.reset();
    deviceHandle = std::make_unique<FirmwareDeviceHandle> (*hidDevices, workerDeviceId.load());
}

juce::String WirelessUpdaterBase::getSerialNumber() const
{
    const juce::ScopedLock sl (serialLock);
    return serialNumber;
}

bool WirelessUpdaterBase::isSameDevice()
{
    const auto info = hidDevices->getDeviceInfo (workerDeviceId.load());
    const auto serial = getSerialNumber();
    return info.has_value() && serial.isNotEmpty() && info->serialNumber == serial;
}

bool WirelessUpdaterBase::waitForReply (juce::uint8 code, juce::uint8* buffer, int length, int timeoutMs)
{
    const int id = workerDeviceId.load();
    const auto start = juce::Time::getMillisecondCounter();

    while (juce::Time::getMillisecondCounter() - start < (juce::uint32) juce::jmax (0, timeoutMs) && ! shouldStop())
    {
        buffer[0] = 0;

        if (hidDevices->readReport (id, buffer, length, 2))
        {
            if (buffer[0] == code)
                return true;

            continue;
        }

        if (! hidDevices->getDeviceInfo (id).has_value())
            return false;

        juce::Thread::sleep (1);
    }

    return false;
}

//==============================================================================
void WirelessUpdaterBase::postProgress (double value)
{
    workerProgress = value;
    post ([value] (WirelessUpdaterBase& u) { u.progress.set (value); });
}

void WirelessUpdaterBase::postTarget (const juce::String& text)
{
    post ([text] (WirelessUpdaterBase& u) { u.target.set (text); });
}

void WirelessUpdaterBase::post (std::function<void (WirelessUpdaterBase&)> call)
{
    juce::MessageManager::callAsync ([weak = self, call = std::move (call)] {
        if (auto* u = weak.get())
            call (*u);
    });
}

void WirelessUpdaterBase::postEnd (State finalState, const char* reason)
{
    post ([finalState, reason] (WirelessUpdaterBase& u) {
        if (u.deviceId.get() != -1)
            u.deviceId.set (-1);

        u.progress.set (1.0);

        {
            const juce::ScopedLock sl (u.serialLock);
            u.serialNumber = {};
        }

        const bool failed = finalState == State::Failed;
        u.failureReason.set (failed ? juce::translate (reason != nullptr ? reason : "update did not finish") : juce::String());
        u.finished (finalState);
    });
}
