#include "app/firmware/FirmwareUpdateRows.h"
#include "engine/FirmwareVersionTable.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/WirelessHandle.h"
#include "peers/SimulatedUsbMicrophone.h"
#include "peers/SimulatedWireless.h"
#include "support/MessageLoop.h"
#include "support/MessageThreadWatch.h"
#include "support/SessionOnSimulatedBus.h"
#include "transport/hid/HidRequestThread.h"
#include "wireless/WirelessDiagnosticsPanels.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace
{
    using namespace std::chrono_literals;

    constexpr int deviceIoLateMs = 500;

    /** A unit answers 500 ms late, or not at all. */
    void answerLateOrNever (peers::SimulatedWireless& unit, bool answers)
    {
        unit.setAnswerDelay (deviceIoLateMs);
        unit.setAnswering (answers);
    }

    DeviceUID keyOfUnit (const peers::SimulatedWireless& unit)
    {
        const auto& spec = unit.getSpec();
        return makeDeviceUID (spec.productId, hashDeviceIdentity (spec.vendorId, spec.productId, spec.serialNumber));
    }

    /** Every road on which the message thread once waited for a device, each with a unit that
        answers late and with one that does not answer. */
    struct DeviceIoRoads
    {
        DeviceIoRoads()
        {
            auto rows = makeStartupFirmwareVersionRows ({ 1, 0, 0 }, { 1, 0, 0 }, { 1, 0, 0 });

            for (std::uint16_t product : { 45, 46, 74, 86, 88 })
                rows.push_back ({ product, {}, {}, {}, false });

            resetFirmwareVersionTable (rows);
            mic = std::make_unique<peers::SimulatedUsbMicrophone> (*s.bus, 74, std::array<int, 3> { 1, 2, 3 }, "BENCH-MIC");
            receiver = std::make_unique<peers::SimulatedWireless> (s.bus, peers::SimulatedWireless::Options { 88, "BENCH-SRX" });
            receiver->setRegister (39, { 0x82 });
            receiver->setRegister (6, { 4 });
            s.start();
            testsupport::runMessageLoopFor (300ms);

            // The first row and panel load their typefaces and pictures: done before the
            // measurement, which is about waits on devices.
            HidRequestThread queries ("Battery Questions");
            FirmwareUpdateComponent::ItemWithBattery row (s.devices, queries, { -1, 0 }, {}, nullptr);
            Property<WirelessDiagnosticsComponent::ModeType> mode { WirelessDiagnosticsComponent::WaitForDevice };
            sigslot::signal_st<> updateRequested;
            sigslot::signal<> closeRequested;
            WirelessDiagnosticsComponent::WaitForDevicePanel panel (s.devices, WirelessHandle { *s.session }, updateRequested, mode, closeRequested);
        }

        ~DeviceIoRoads()
        {
            s.session.reset();
            mic.reset();
            receiver.reset();
            testsupport::drainMessageLoop();
        }

        /** A Talvo USB's voice control and high-pass setting written through its slot record. */
        void microphoneWrites (bool answers, juce::uint8 depth)
        {
            mic->setAnswerDelay (deviceIoLateMs);
            mic->setSilent (! answers);
            auto& record = s.session->findDeviceSessionInfo (s.keyOf (mic->device));
            record.microphone.depthSparklePunch.depth.set (depth);
            record.microphone.highPassFilter[0].set (HighPassFiltrable (record.microphone.highPassFilter[0].get() == HighPassFiltrable (1) ? 0 : 1));
            testsupport::runMessageLoopUntil ([&] { return answers && mic->getVoiceControl (0) == depth; }, answers ? 10s : 3s);
            mic->setSilent (false);
            mic->setAnswerDelay (0);
            s.settle();
        }

        /** The SARN receiver's time-code switch, off and on, through its slot record. */
        void timecodeSwitch (bool answers)
        {
            answerLateOrNever (*receiver, answers);
            auto& w = s.session->getWirelessState (keyOfUnit (*receiver));

            for (bool on : { false, true })
            {
                w.timecodeEnabled.set (on);
                s.settle();
            }

            answerLateOrNever (*receiver, true);
            receiver->setAnswerDelay (0);
            s.settle();
        }

        /** The update window's battery check of a unit plugged while the window holds the
            session's intake. */
        void batteryCheck (bool answers)
        {
            s.session->deviceIntakePaused.set (true);
            peers::SimulatedWireless unit (s.bus, peers::SimulatedWireless::Options { 86, "BENCH-BAT" });
            answerLateOrNever (unit, answers);
            s.scan();

            HidRequestThread queries ("Battery Questions");
            FirmwareUpdateComponent::ItemWithBattery row (s.devices, queries, keyOfUnit (unit), "BENCH-BAT", nullptr);
            row.connected.set (true);
            testsupport::runMessageLoopUntil ([&] { return row.getCheckState() == 2; }, 10s);

            unit.unplug();
            s.scan();
            queries.waitUntilIdle (5000);
            testsupport::drainMessageLoop();
            s.session->deviceIntakePaused.set (false);
        }

        /** The diagnostics wizard's wait step with one unit plugged in alone. */
        void wizardWait (bool answers)
        {
            s.session->deviceIntakePaused.set (true);
            Property<WirelessDiagnosticsComponent::ModeType> mode { WirelessDiagnosticsComponent::WaitForDevice };
            sigslot::signal_st<> updateRequested;
            sigslot::signal<> closeRequested;
            WirelessDiagnosticsComponent::WaitForDevicePanel panel (s.devices, WirelessHandle { *s.session }, updateRequested, mode, closeRequested);
            panel.active.set (true);

            peers::SimulatedWireless unit (s.bus, peers::SimulatedWireless::Options { 86, "BENCH-DIAG" });
            answerLateOrNever (unit, answers);
            s.scan();
            testsupport::runMessageLoopUntil ([&] { return panel.beginButton.isVisible() || panel.updateButton.isVisible(); }, 15s);

            panel.active.set (false);
            unit.unplug();
            s.scan();
            s.settle();
            s.session->deviceIntakePaused.set (false);
        }

        /** A LUMO II transmitter arrives and is read until its slot shows its name (one that
            does not answer is given six seconds). */
        void arrival (bool answers)
        {
            peers::SimulatedWireless tx (s.bus, peers::SimulatedWireless::Options { 45, "BENCH-TX" });
            tx.setName ("Late TX");
            answerLateOrNever (tx, answers);
            s.scan();

            const auto txKey = keyOfUnit (tx);
            testsupport::runMessageLoopUntil ([&] { return answers && s.session->findSessionInfo (txKey).name.get() == "Late TX"; },
                                              answers ? 60s : 6s);

            // The transmitter leaves before its peer goes.
            tx.unplug();
            s.scan();
            testsupport::runMessageLoopFor (deviceIoLateMs * 3ms);
            s.settle();
        }

        testsupport::SessionOnSimulatedBus s;
        std::unique_ptr<peers::SimulatedUsbMicrophone> mic;
        std::unique_ptr<peers::SimulatedWireless> receiver;
    };
}

/** The longest the message thread is held while devices that answer 500 ms late, and devices
    that never answer, are used as the pages and windows use them: a Talvo USB's voice control
    and high-pass setting written through its slot record, a SARN receiver's time-code switch,
    the update window's battery check, the diagnostics wizard's wait step and a LUMO II
    transmitter's arrival. */
static void device_io_message_thread_max_wait_ms (benchmark::State& state)
{
    DeviceIoRoads roads;
    double longest = -1.0;

    for (auto _ : state)
    {
        testsupport::MessageThreadWatch watch;

        for (const bool answers : { true, false })
        {
            roads.microphoneWrites (answers, answers ? 33 : 44);
            roads.timecodeSwitch (answers);
            roads.batteryCheck (answers);
            roads.wizardWait (answers);
            roads.arrival (answers);
        }

        testsupport::runMessageLoopFor (100ms);
        longest = watch.longestWaitMs();
    }

    state.counters["value"] = longest;
    state.SetLabel ("ms");
}
BENCHMARK (device_io_message_thread_max_wait_ms)->Iterations (1);
