#include "peers/SimulatedUsbMicrophone.h"
#include "peers/SimulatedWireless.h"
#include "support/MessageLoop.h"
#include "support/MessageThreadWatch.h"
#include "support/SessionOnSimulatedBus.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

/** The longest the message thread is held while devices that answer 500 ms late are used as
    a page uses them: a Talvo USB's voice control and high-pass setting are written through
    its slot record until the microphone holds them, then a LUMO II transmitter arrives and
    is read until its slot shows its name. */
static void device_io_message_thread_max_wait_ms (benchmark::State& state)
{
    using namespace std::chrono_literals;
    constexpr int lateMs = 500;

    testsupport::SessionOnSimulatedBus s;
    auto mic = std::make_unique<peers::SimulatedUsbMicrophone> (*s.bus, 74, std::array<int, 3> { 1, 2, 3 }, "BENCH-MIC");
    s.start();
    testsupport::runMessageLoopFor (300ms);

    const auto micKey = s.keyOf (mic->device);
    double longest = -1.0;

    for (auto _ : state)
    {
        mic->setAnswerDelay (lateMs);
        testsupport::MessageThreadWatch watch;
        auto& record = s.session->findDeviceSessionInfo (micKey);

        record.depthSparklePunch.depth.set (33);
        record.highPassFilter[0].set (HighPassFiltrable (1));
        testsupport::runMessageLoopUntil ([&] { return mic->getVoiceControl (0) == 33 && mic->getSetting (1) == 1; }, 10s);

        peers::SimulatedWireless tx (s.bus, peers::SimulatedWireless::Options { 45, "BENCH-TX" });
        tx.setName ("Late TX");
        tx.setAnswerDelay (lateMs);
        s.scan();

        const auto txKey = makeDeviceUID (45, hashDeviceIdentity (tx.getSpec().vendorId, 45, tx.getSpec().serialNumber));
        testsupport::runMessageLoopUntil ([&] { return s.session->findSessionInfo (txKey).name.get() == "Late TX"; }, 60s);
        testsupport::runMessageLoopFor (100ms);
        longest = watch.longestWaitMs();

        // The transmitter leaves before its peer goes.
        tx.unplug();
        s.scan();
        testsupport::runMessageLoopFor (lateMs * 3ms);
    }

    s.session.reset();
    mic.reset();
    testsupport::drainMessageLoop();

    state.counters["value"] = longest;
    state.SetLabel ("ms");
}
BENCHMARK (device_io_message_thread_max_wait_ms)->Iterations (1);
