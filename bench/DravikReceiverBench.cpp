#include "ReceiverOnSession.h"
#include "ReportFigure.h"
#include "WirelessPollApply.h"
#include "devices/wireless/WDravik.h"

#include <benchmark/benchmark.h>

/** The message thread's share of one Dravik receiver poll with both transmitter slots bound:
    applying what the poll read (the routing and the second output gain of a receiver with
    both gains (125), both transmitters' letter status with its coded LED brightness) into
    the model and, through the mirrors, into the slot records. */
static void dravik_poll_readback_us (benchmark::State& state)
{
    ReceiverOnSession<WDravikRx> b (125, 105, { 105, 125 });
    double value = 0.0;

    if (b.bound)
    {
        value = medianPollApplyUs (*b.model, 40, [&b] (int i) {
            // Every value the poll reads changes, so every apply stores and notifies.
            b.rx->setRegister (20, { (std::uint8_t) (i % 3) });
            b.rx->setRegister (65, { (std::uint8_t) (i % 2 == 0 ? 0 : 18) });

            for (int n = 0; n < 2; ++n)
            {
                auto status = b.rx->getTransmitter (n);
                status.batteryLevel = (std::uint8_t) (10 + (i + n) % 60);
                status.ledBrightness = i % 2 == 0 ? WirelessDeviceTypes::ledsMid : WirelessDeviceTypes::ledsBright;
                b.rx->setTransmitter (n, status);
            }
        });
    }

    bench::reportFigure (state, value, "us", "no Dravik receiver with both transmitter slots");
}
BENCHMARK (dravik_poll_readback_us)->Iterations (1);
