#include "ReportFigure.h"
#include "WirelessPollApply.h"
#include "devices/wireless/WDravik.h"
#include "engine/FirmwareVersionTable.h"
#include "peers/SimulatedWireless.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"

#include <benchmark/benchmark.h>

namespace
{
    /** A session with a Dravik receiver with the second output gain (125) on the simulated
        bus, both its transmitters linked and holding their slots. The receiver's own poll is
        stopped, so that only what the benchmark drives reaches the unit. */
    struct DravikReceiverBus : testsupport::SessionOnSimulatedBus
    {
        DravikReceiverBus()
        {
            rx = std::make_unique<peers::SimulatedWireless> (bus, peers::SimulatedWireless::Options { 125, "BENCH-DRX" });

            for (int n = 0; n < 2; ++n)
                rx->setTransmitter (n, peers::SimulatedWireless::transmitterInContact (105, 0, { 1, 2, 3 }));

            start();

            const auto& spec = rx->getSpec();
            key = makeDeviceUID (spec.productId, hashDeviceIdentity (spec.vendorId, spec.productId, spec.serialNumber));
            model = dynamic_cast<WDravikRx*> (session->findSessionInfo (key).device.get());
            const BaseSessionInfo::UID first { key.id, DeviceKind::firstTransmitterThroughReceiver },
                second { key.id, DeviceKind::secondTransmitterThroughReceiver };
            bound = model != nullptr && testsupport::runMessageLoopUntil ([&] {
                        return session->findHeldSessionInfo (first) != nullptr && session->findHeldSessionInfo (second) != nullptr;
                    });

            if (model != nullptr)
                model->active.set (false);
        }

        ~DravikReceiverBus()
        {
            session.reset();
            rx.reset();
            resetFirmwareVersionTable ({});
        }

        /** Rows that admit the Dravik receiver at any version; before the registry is built. */
        struct Rows
        {
            Rows() { resetFirmwareVersionTable ({ { 125, {}, {}, {}, false } }); }
        };

        Rows rows;
        std::unique_ptr<peers::SimulatedWireless> rx;
        BaseSessionInfo::UID key;
        WDravikRx* model = nullptr;
        bool bound = false;
    };
}

/** The message thread's share of one Dravik receiver poll with both transmitter slots bound:
    applying what the poll read (the routing and the second output gain, both transmitters'
    letter status with its coded LED brightness) into the model and, through the mirrors, into
    the slot records. */
static void dravik_poll_readback_us (benchmark::State& state)
{
    DravikReceiverBus b;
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
