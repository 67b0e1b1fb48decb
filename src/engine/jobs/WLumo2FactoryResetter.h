#pragma once

#include "engine/jobs/WirelessJobs.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class HidDeviceHandle;

/** Restores the factory settings of a wireless receiver or transmitter: its model's fixed
    list of reports, one per slice under the registry's request lock, each acknowledged
    unless marked otherwise, the last one restarting or formatting the unit. Set deviceId,
    call start; `progress` counts the steps done and `finished` brings the final state. A
    run that is not over within 16 s of its start fails, so does a unit whose model has no
    list. */
class WLumo2FactoryResetter : public WirelessJob
{
public:
    enum State
    {
        Idle = 0,
        WaitingForDevice = 1,
        RunningSteps = 2,
        Failed = 3,
        Done = 4
    };

    /** One report of a reset: its id, how many bytes are written (the data, then zeros),
        the data, whether an accepted answer is awaited and whether the unit leaves the bus
        after it. */
    struct ResetStep
    {
        static constexpr int dataLength = 27;

        std::uint8_t reportId = 0;
        std::uint8_t length = 0;
        std::array<std::uint8_t, dataLength> data {};
        bool expectsReply = true;
        bool reEnumerate = false;
    };

    static constexpr int stepIntervalMs = 500;
    /** The Dravik receivers and the Vantorel II transmitter are given this long first. */
    static constexpr int initialDelayMs = 2000;
    static constexpr int answerWaitMs = 2000;
    static constexpr int timeLimitMs = 15999;

    WLumo2FactoryResetter (HidDevices& devices, juce::TimeSliceThread& thread);
    ~WLumo2FactoryResetter() override;

    /** With WaitingForDevice (1) when a run starts. */
    sigslot::signal<int> started;
    /** Steps done over steps in the list, from 0 at the start. Set on the message thread. */
    Property<double> progress { 0.0 };

    /** Message thread. */
    void start();

    /** The device kind of deviceId's unit (0 when it is not a wireless one). */
    int getKind() const noexcept { return kind.load(); }

    /** The steps of a device kind's reset, in order; empty for a kind that has none. */
    static const std::vector<ResetStep>& stepsFor (int deviceKind);

    int useTimeSlice() override;

private:
    int runStep (int id);
    int kindOf (int id) const;
    bool perform (int id, const ResetStep& step);

    std::atomic<int> kind { 0 };
    std::atomic<bool> initialDelay { false };

    // The background thread's alone.
    int stepIndex = 0;
    std::unique_ptr<HidDeviceHandle> handle;
};
