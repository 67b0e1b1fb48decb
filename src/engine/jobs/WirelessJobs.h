#pragma once

#include "core/Property_Base.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

class HidDevices;

/** The frame of the background jobs that act on a wireless transmitter by its HID device id,
    without a device model: set `deviceId`, call start on the message thread; the job steps on
    the engine's background time-slice thread and, when the run ends, sets `deviceId` back to
    -1 and emits `finished` with the final state, once, on the message thread. */
class WirelessJob : public juce::TimeSliceClient
{
public:
    ~WirelessJob() override;

    /** The HID device id the next run works on; -1 once a run has ended. */
    Property<int> deviceId { -1 };
    /** The final state of a run, on the message thread. */
    sigslot::signal<int> finished;

    /** 0 while idle. */
    int getState() const noexcept { return state.load(); }

protected:
    WirelessJob (HidDevices& devices, juce::TimeSliceThread& thread);

    /** Registers with the thread (again) and restarts the step timer. */
    void beginRun (int firstState);
    /** A final state was reached: the worker lets go of its device, the job is idle again,
        and the end is posted to the message thread. */
    void endRun (int finalState);
    /** Sets a progress value on the message thread, in the order posted; nothing once the
        job has gone. */
    void postProgress (Property<double>& target, double value);
    /** Runs on the message thread as an ended run is announced, before deviceId returns to
        -1, unless another run has started meanwhile. */
    virtual void runEnded() {}
    juce::uint32 msSinceStep() const noexcept { return juce::Time::getMillisecondCounter() - stepStart.load(); }
    void restartStep() noexcept { stepStart = juce::Time::getMillisecondCounter(); }

    /** One step of a run that ends at `doneState` or `failedState`: nothing once the run has
        ended (it waits for the message thread to take the job off the thread); a run whose
        step has gone on for longer than `limitMs` fails; `step`, given the device's id, moves
        it on and gives the milliseconds to the next step; a run at either end restarts the
        step timer, runs `ending` and ends. */
    template <typename Step, typename Ending>
    int stepRun (int doneState, int failedState, int limitMs, int idleIntervalMs, Step&& step, Ending&& ending)
    {
        const int id = workingId;

        // A run that ended while the message thread was busy must not run again.
        if (state.load() == 0)
            return idleIntervalMs;

        if (msSinceStep() > (juce::uint32) limitMs)
            state = failedState;

        const int next = step (id);

        if (const int s = state; s == doneState || s == failedState)
        {
            restartStep();
            ending();
            endRun (s);
        }

        return next;
    }

    HidDevices& devices;
    juce::TimeSliceThread& thread;
    std::atomic<int> state { 0 };
    std::atomic<int> workingId { -1 };
    std::atomic<juce::uint32> stepStart { 0 };

    JUCE_DECLARE_WEAK_REFERENCEABLE (WirelessJob)
    JUCE_DECLARE_NON_COPYABLE (WirelessJob)
};

//==============================================================================
/** Copies a LUMO II transmitter's storage into a new "BackUp <date>" folder on the desktop:
    the transmitter is asked to show its storage, its drive is found by the volume serial that
    its serial number names, and the drive is copied. Symbolic links are not followed.

    The copy goes a slice at a time (a few files or chunks, or some milliseconds' worth), so
    the other jobs of the background thread keep their turns while a large drive is copied. */
class WLumo2BackUp : public WirelessJob
{
public:
    enum State
    {
        Idle = 0,
        WaitingForDevice = 1,
        SwitchingToStorage = 2,
        WaitingForStorage = 3,
        PreparingFolder = 4,
        Copying = 5,
        Done = 6,
        Failed = 7
    };

    static constexpr int deviceWaitMs = 2000;
    static constexpr int storagePauseMs = 3000;
    static constexpr int driveWaitMs = 4999;

    WLumo2BackUp (HidDevices& devices, juce::TimeSliceThread& thread);
    ~WLumo2BackUp() override;

    sigslot::signal<> started;

    void start();

    /** Where the backups go: the user's desktop unless set (tests). Message thread, while idle. */
    juce::File desktopFolder;
    /** How a serial text becomes a drive root; the system's removable volumes unless set. */
    std::function<juce::String (const juce::String& serial)> findDrive;
    /** The pause for the storage to appear, and how long the drive is looked for after it
        (tests shorten them). */
    int storagePause = storagePauseMs;
    int driveWait = driveWaitMs;

    /** "BackUp " and the local date and time, with no "/" or ":". */
    static juce::String folderNameFor (juce::Time time);

    int useTimeSlice() override;

    /** What one slice of the copy does at most: this many entries made or chunks copied,
        and no more once this long has passed. */
    static constexpr int copyUnitsPerSlice = 16;
    static constexpr int copySliceMs = 20;
    static constexpr int copyChunkBytes = 256 * 1024;

private:
    class TreeCopy;

    juce::String serialText, drivePath, destinationPath;
    /** The copy under way; the background thread's alone. */
    std::unique_ptr<TreeCopy> copy;
};

//==============================================================================
/** Formats a LUMO II or SARN transmitter's storage: the letter 'J' with 1, an accepted answer,
    then the device back on the bus; all within four seconds. */
class WLumo2DiskFormatter : public WirelessJob
{
public:
    enum State
    {
        Idle = 0,
        Checking = 1,
        Formatting = 2,
        WaitingForDevice = 3,
        Failed = 4,
        Done = 5
    };

    static constexpr int timeLimitMs = 3999;
    static constexpr int answerWaitMs = 4000;

    WLumo2DiskFormatter (HidDevices& devices, juce::TimeSliceThread& thread);
    ~WLumo2DiskFormatter() override;

    /** With Checking (1) when a run starts. */
    sigslot::signal<int> started;

    void start();

    int useTimeSlice() override;

private:
    static constexpr int stepIntervalMs = 500;

    int runStep (int id);
    bool isFormattable (int id) const;
};
