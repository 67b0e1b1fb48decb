#include "engine/jobs/WLumo2FactoryResetter.h"

#include "devices/wireless/WirelessProtocol.h"
#include "engine/session/DeviceKinds.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidModels.h"
#include "transport/hid/HidRequests.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <mutex>

namespace ResetSteps
{
    using Step = WLumo2FactoryResetter::ResetStep;

    /** A parameter packet of the given length: the command and its bytes, then `fill`
        repeated `fillCount` times. */
    Step packet (std::uint8_t length, std::initializer_list<std::uint8_t> bytes, std::uint8_t fill = 0, int fillCount = 0)
    {
        Step s;
        s.reportId = WirelessProtocol::parameterReport;
        s.length = length;
        size_t i = 0;

        for (auto b : bytes)
            s.data[i++] = b;

        for (int n = 0; n < fillCount; ++n)
            s.data[i++] = fill;

        return s;
    }

    Step p27 (std::initializer_list<std::uint8_t> bytes) { return packet (27, bytes); }
    Step p37 (std::initializer_list<std::uint8_t> bytes) { return packet (37, bytes); }
    /** The command, 0 and 24 bytes of 0xFF: a whole block cleared. */
    Step cleared (std::uint8_t command) { return packet (27, { command, 0 }, 0xFF, 24); }

    Step letter (std::initializer_list<std::uint8_t> bytes, bool expectsReply)
    {
        auto s = packet (8, bytes);
        s.reportId = WirelessProtocol::letterReport;
        s.expectsReply = expectsReply;
        s.reEnumerate = true;
        return s;
    }

    /** 'R': the unit restarts, without an answer. */
    Step restart() { return letter ({ 0x52 }, false); }
    /** 'J' with 1: the unit formats its storage, answers and restarts. */
    Step format() { return letter ({ 0x4A, 0x01 }, true); }

    std::map<int, std::vector<Step>> build()
    {
        namespace K = DeviceKind;
        std::map<int, std::vector<Step>> lists;

        lists[K::lumo2Receiver] = { cleared (0x03), p27 ({ 0x04, 0, 1 }), p27 ({ 0x05, 0, 1, 6 }), p27 ({ 0x06 }),
                                    p27 ({ 0x07 }), p27 ({ 0x0A }), restart() };

        lists[K::lumo2Transmitter] = { cleared (0x03), p27 ({ 0x04 }), p27 ({ 0x05 }), p27 ({ 0x06, 0, 1 }),
                                       p27 ({ 0x08, 0, 1 }), p27 ({ 0x0A, 0, 1 }), cleared (0x0B), p27 ({ 0x0C, 0, 0xDF }),
                                       p27 ({ 0x0F }), p27 ({ 0x0D }), p27 ({ 0x0E, 0, 1 }), format() };

        lists[K::peskaReceiver] = { cleared (0x03), p27 ({ 0x05 }), p27 ({ 0x06 }), p27 ({ 0x11, 0, 0xDF }), p27 ({ 0x15 }),
                                    p27 ({ 0x12 }), p27 ({ 0x06, 0, 1 }), p27 ({ 0x14 }), restart() };

        lists[K::peskaTransmitter] = { cleared (0x03), cleared (0x0B), p27 ({ 0x0C, 0, 0xDF }), p27 ({ 0x15 }), restart() };

        lists[K::sarnReceiver] = { cleared (0x03), p27 ({ 0x04, 0, 1 }), p27 ({ 0x07 }), p27 ({ 0x06, 0, 1 }),
                                   p27 ({ 0x05, 0, 1, 6 }), p27 ({ 0x15, 0, 0x16 }), p27 ({ 0x15 }), p27 ({ 0x0A }),
                                   p27 ({ 0x25 }), p27 ({ 0x24, 0, 1 }), p27 ({ 0x13 }), p27 ({ 0x28 }), p27 ({ 0x27 }),
                                   restart() };

        lists[K::sarnTransmitter] = { cleared (0x03), p27 ({ 0x04, 0, 1 }), p27 ({ 0x08, 0, 1 }), p27 ({ 0x0A }),
                                      cleared (0x0B), p27 ({ 0x0C, 0, 0xDF }), p27 ({ 0x23, 0, 1 }), p27 ({ 0x25 }),
                                      p27 ({ 0x13, 0, 1 }), p27 ({ 0x0D }), p27 ({ 0x15, 0, 0x16 }), p27 ({ 0x15 }), format() };
        lists[K::lumoTransmitter] = lists[K::sarnTransmitter];

        lists[K::lumoReceiver] = { cleared (0x03), p27 ({ 0x04, 0, 1 }), p27 ({ 0x07 }), p27 ({ 0x06, 0, 1 }),
                                   p27 ({ 0x05, 0, 1, 6 }), p27 ({ 0x15, 0, 0x16 }), p27 ({ 0x15 }), p27 ({ 0x0A }),
                                   p27 ({ 0x25 }), p27 ({ 0x24, 0, 1 }), p27 ({ 0x13 }), restart() };

        lists[K::quillet] = { cleared (0x03), p27 ({ 0x25 }), p27 ({ 0x0A }), p27 ({ 0x04 }), cleared (0x0B),
                              p27 ({ 0x0C, 0, 0xDF }), p27 ({ 0x15, 0, 0x16 }), p27 ({ 0x15 }), p27 ({ 0x13, 0, 1 }),
                              p27 ({ 0x0D }), p27 ({ 0x23, 0, 1 }), format() };

        lists[K::dravikReceiver] = { p37 ({ 0x33, 1 }), p37 ({ 0x33, 2 }), p37 ({ 0x33 }), p37 ({ 0x3E, 0, 0x0E }),
                                     p37 ({ 0x14, 0, 1 }), p37 ({ 0x3D, 0, 1 }), p37 ({ 0x3D, 0, 2 }), p37 ({ 0x51, 1 }),
                                     p37 ({ 0x51, 2 }), restart() };

        lists[K::dravikCameraReceiver] = { p37 ({ 0x33, 1 }), p37 ({ 0x33, 2 }), p37 ({ 0x33 }), p37 ({ 0x3E, 0, 0x0E }),
                                           p37 ({ 0x41, 0, 0x0C }), p37 ({ 0x14, 0, 1 }), p37 ({ 0x3D, 0, 1 }),
                                           p37 ({ 0x3D, 0, 2 }), p37 ({ 0x51, 1 }), p37 ({ 0x51, 2 }), restart() };
        lists[K::dravikCameraReceiver2] = lists[K::dravikCameraReceiver];

        lists[K::vantorelReceiver] = { p27 ({ 0x2D }) };
        lists[K::vantorelTransmitter] = lists[K::vantorelReceiver];

        lists[K::torvenTransmitter] = { cleared (0x03), p27 ({ 0x25 }), p27 ({ 0x0A }), p27 ({ 0x04 }), cleared (0x0B),
                                        p27 ({ 0x0C, 0, 0xDF }), p27 ({ 0x15, 0, 0x16 }), p27 ({ 0x15 }), p27 ({ 0x23, 0, 1 }) };
        return lists;
    }
}

//==============================================================================
WLumo2FactoryResetter::WLumo2FactoryResetter (HidDevices& d, juce::TimeSliceThread& t) : WirelessJob (d, t)
{
    deviceId.changed.connect ([this] (int id) { kind = kindOf (id); });
}

WLumo2FactoryResetter::~WLumo2FactoryResetter()
{
    thread.removeTimeSliceClient (this);
}

const std::vector<WLumo2FactoryResetter::ResetStep>& WLumo2FactoryResetter::stepsFor (int deviceKind)
{
    static const auto lists = ResetSteps::build();
    static const std::vector<ResetStep> none;
    const auto it = lists.find (deviceKind);
    return it != lists.end() ? it->second : none;
}

int WLumo2FactoryResetter::kindOf (int id) const
{
    const auto info = devices.getDeviceInfo (id);

    if (! info.has_value() || ! isWirelessProductId (info->productId))
        return DeviceKind::none;

    return makeDeviceUID (*info, id).kind;
}

void WLumo2FactoryResetter::start()
{
    const auto k = kind.load();
    initialDelay = k == DeviceKind::dravikReceiver || k == DeviceKind::dravikCameraReceiver || k == DeviceKind::dravikCameraReceiver2
                || k == DeviceKind::vantorelTransmitter;

    // The id is taken once: the background thread never reads the property.
    workingId = deviceId.get();
    beginRun (WaitingForDevice);
    progress.set (0.0);
    started (WaitingForDevice);
}

bool WLumo2FactoryResetter::perform (int id, const ResetStep& step)
{
    std::vector<std::uint8_t> report (step.length, 0);
    std::copy_n (step.data.begin(), std::min<size_t> (step.data.size(), report.size()), report.begin());

    const std::scoped_lock sl (devices.getRequestLock());
    bool ok = devices.writeReport (id, step.reportId, report.data(), (std::uint16_t) report.size());

    if (ok && step.expectsReply)
    {
        std::array<std::uint8_t, 64> reply {};
        ok = waitForHidResponse (step.data[0], reply.data(), (std::uint8_t) reply.size(), id, devices, (std::uint32_t) answerWaitMs)
          && reply[1] == WirelessProtocol::accepted;
    }

    // The unit leaves the bus whatever it answered; the registry finds it again when it is back.
    if (step.reEnumerate)
        devices.invalidateDevice (id);

    return ok;
}

int WLumo2FactoryResetter::useTimeSlice()
{
    const auto step = [this] (int id) { return runStep (id); };
    return stepRun (Done, Failed, timeLimitMs, stepIntervalMs, step, [this] { handle.reset(); });
}

int WLumo2FactoryResetter::runStep (int id)
{
    switch (state.load())
    {
        case WaitingForDevice:
            if (initialDelay.exchange (false))
                return initialDelayMs;

            if (devices.getDeviceInfo (id).has_value())
            {
                kind = kindOf (id);
                stepIndex = 0;
                handle = HidDeviceHandle::create (&devices, id);
                state = RunningSteps;
            }

            break;

        case RunningSteps:
        {
            const auto& steps = stepsFor (kind.load());

            // Nothing to send: the time limit ends the run.
            if (steps.empty())
                break;

            if (! perform (id, steps[(size_t) stepIndex]))
            {
                state = Failed;
                break;
            }

            ++stepIndex;
            postProgress (progress, (double) stepIndex / (double) steps.size());

            if (stepIndex >= (int) steps.size())
                state = Done;

            break;
        }

        default:
            break;
    }

    return stepIntervalMs;
}
