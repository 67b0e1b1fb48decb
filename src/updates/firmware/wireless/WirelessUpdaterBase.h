#pragma once

#include "updates/firmware/FirmwareDevices.h"
#include "updates/firmware/FirmwareUpdater.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

/** What the two wireless updaters share: the worker on the "Firmware Updater" thread, its
    step and the time of its last sign of progress, the unit it talks to (by id, and by serial
    number once it leaves and comes back), waits that end early once the updater is going
    away, and the reports it posts to the message thread, which do nothing once the updater
    has gone. */
class WirelessUpdaterBase : public FirmwareUpdater,
                            protected juce::TimeSliceClient
{
public:
    int getStep() const noexcept { return step.load(); }

protected:
    WirelessUpdaterBase (FirmwareDevices* devices, juce::TimeSliceThread* updaterThread, FirmwareDataOTA* firmwareData);
    ~WirelessUpdaterBase() override;

    /** Ends the worker's waits, stops following the download and unregisters the worker; a
        subclass calls it first in its destructor. */
    void stopWorker();

    /** Records why the run failed (the first reason counts) and moves to the failed step. */
    void fail (int failedStep, const char* reason);

    /** False when the updater is going away: every wait ends early then. */
    bool pause (int milliseconds);
    bool shouldStop() const;

    void openDeviceHandle();
    void releaseDeviceHandle() { deviceHandle.reset(); }

    juce::String getSerialNumber() const;
    /** The worker's unit is on the bus under its id and has the serial number followed. */
    bool isSameDevice();
    /** Reads reports until one starting with the code comes (true), the unit leaves or the
        time passes. */
    bool waitForReply (juce::uint8 code, juce::uint8* buffer, int length, int timeoutMs);

    void refreshActivity() { *lastActivity = juce::Time::getMillisecondCounter(); }

    void postProgress (double value);
    void postTarget (const juce::String& text);
    void post (std::function<void (WirelessUpdaterBase&)> call);
    /** Posts a run's end: the updater lets go of its device, shows full progress, forgets the
        serial number, shows why it failed (when it did) and announces the final state. */
    void postEnd (State finalState, const char* reason);

    /** post, for a call that takes the updater as the subclass it is. */
    template <typename Updater, typename Call>
    void postTo (Call call)
    {
        post ([call = std::move (call)] (WirelessUpdaterBase& u) { call (static_cast<Updater&> (u)); });
    }

    FirmwareDevices* const hidDevices;
    juce::TimeSliceThread* const updaterThread;

    std::atomic<int> step { 0 };
    std::atomic<bool> isPaused { false };
    std::atomic<bool> goingAway { false };
    /** Why the running update failed (a text of its own, never freed); null before. */
    std::atomic<const char*> failedBecause { nullptr };
    std::unique_ptr<std::atomic<juce::uint32>> lastActivity;
    /** The device the worker talks to; follows a unit that comes back under another id. */
    std::atomic<int> workerDeviceId { -1 };

    juce::CriticalSection serialLock;
    juce::String serialNumber;   // guarded by serialLock

    /** The worker's own copy of the figure it last posted. */
    double workerProgress = 0.0;

    sigslot::scoped_connection downloadStartedConnection, noDownloadConnection;
    std::unique_ptr<FirmwareDeviceHandle> deviceHandle;   // worker only while a run goes on

private:
    void onPausedChanged (bool nowPaused);

    juce::WeakReference<WirelessUpdaterBase> self;

    JUCE_DECLARE_WEAK_REFERENCEABLE (WirelessUpdaterBase)
};
