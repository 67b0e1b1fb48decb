#pragma once

#include "engine/jobs/WirelessJobs.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

/** The checks of the wireless diagnostics, one stage per run, on one receiver or transmitter:
    firmware integrity (the update flag and the over-the-air query), memory and settings (the
    battery profile, the RFID value, or the unit's storage drive), and the button test (one
    button at a time, through the unit's button report). Set deviceId, call start with the
    stage and its first state; `progress` follows the stage and `finished` brings the final
    state. Problems that do not stop a stage are in getErrors, in the order found. */
class WLumo2Checker : public WirelessJob
{
public:
    enum State
    {
        Idle = 0,
        QueryUpdateFlag = 2,
        IntegrityPause = 3,
        QueryOta = 4,
        CheckBatteryProfile = 5,
        ReadRfid = 6,
        WriteRfid = 7,
        RereadRfid = 8,
        MountStorage = 9,
        DetectStorage = 10,
        /** 11 to 16: the button report turned on for button type 11 to 16. */
        EnableButtonBridge = 11,
        LastButtonType = 16,
        WaitForButtonPress = 17,
        StageSettle = 18,
        Finished = 19,
        Cancelled = 20,
        Failed = 21
    };

    enum Stage
    {
        integrityStage = 0,
        memoryStage = 1,
        buttonStage = 2,
        noStage = 3
    };

    /** Stages 0 and 1 last at least this long. */
    static constexpr int stageMs = 5000;
    /** The storage drive is looked for from this long after the unit was told to show it,
        and given up after the second figure. */
    static constexpr int storageLookFromMs = 5000;
    static constexpr int storageLimitMs = 9999;

    WLumo2Checker (HidDevices& devices, juce::TimeSliceThread& thread);
    ~WLumo2Checker() override;

    /** When a run starts, on the caller's thread. */
    sigslot::signal<> started;
    /** The elapsed part of the stage (5 s make 1), from 0 at the start; -1 while the unit
        switches to its storage. Set on the message thread. */
    Property<double> progress { 0.0 };

    /** Message thread. The stage (0, 1 or 2) and the state it begins at. */
    void start (int stage, int firstState);
    /** Ends the run at the next slice, Cancelled. */
    void cancel();

    /** The problems the current or last run found. */
    juce::StringArray getErrors() const;
    /** 3 while idle. */
    int getStage() const noexcept { return stage.load(); }

    /** How a serial text becomes a drive root; the system's removable volumes unless set. */
    std::function<juce::String (const juce::String& serial)> findDrive;

    /** The bit of the button report that the button of a type (11 to 16) sets, by product. */
    static std::uint8_t buttonBitFor (std::uint16_t productId, int buttonType) noexcept;
    /** Whether an RFID value is one a unit has before it was given its own. */
    static bool isInvalidRfid (juce::uint32 value) noexcept;

    int useTimeSlice() override;

private:
    class ButtonBridge;

    void runEnded() override;
    void addError (const juce::String& text);
    bool checkPresence (int id);
    int stepIntegrity (int id, int s);
    int stepMemory (int id, int s);
    int stepButtons (int id, int s);

    std::atomic<int> stage { noStage };
    std::atomic<bool> cancelRequested { false };
    std::atomic<double> stageStartMs { 0.0 };

    juce::CriticalSection errorLock;
    juce::StringArray errors;

    // The background thread's alone.
    juce::String serialText;
    std::optional<double> storageMountMs;
    std::unique_ptr<ButtonBridge> bridge;
};
