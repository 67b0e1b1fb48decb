#pragma once

#include "engine/FirmwareVersionTable.h"
#include "peers/SimulatedWireless.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"

#include <functional>
#include <memory>
#include <vector>

/** A session with one wireless receiver of a product on the simulated bus, both its
    transmitter slots in radio contact with a transmitter of a product and held by the
    session. The receiver's own poll is stopped, so that only what a benchmark drives reaches
    the unit. prepare sets the unit up before the session starts. */
template <typename Model>
struct ReceiverOnSession : testsupport::SessionOnSimulatedBus
{
    /** Rows that admit the receiver and its transmitters at any version; before the registry
        is built. */
    struct Rows
    {
        explicit Rows (std::vector<std::uint16_t> products)
        {
            std::vector<FirmwareVersionEntry> rows;

            for (auto p : products)
                rows.push_back ({ p, {}, {}, {}, false });

            resetFirmwareVersionTable (rows);
        }
    };

    ReceiverOnSession (std::uint16_t receiverProduct, std::uint16_t transmitterProduct, std::vector<std::uint16_t> admitted,
                       const std::function<void (peers::SimulatedWireless&)>& prepare = {})
        : rows (std::move (admitted))
    {
        rx = std::make_unique<peers::SimulatedWireless> (bus, peers::SimulatedWireless::Options { receiverProduct, "BENCH-RX" });

        for (int n = 0; n < 2; ++n)
            rx->setTransmitter (n, peers::SimulatedWireless::transmitterInContact (transmitterProduct, (std::uint32_t) (4242 + n), { 1, 2, 3 }));

        if (prepare)
            prepare (*rx);

        start();

        const auto& spec = rx->getSpec();
        key = makeDeviceUID (spec.productId, hashDeviceIdentity (spec.vendorId, spec.productId, spec.serialNumber));
        model = dynamic_cast<Model*> (session->findSessionInfo (key).device.get());
        const BaseSessionInfo::UID first { key.id, DeviceKind::firstTransmitterThroughReceiver },
            second { key.id, DeviceKind::secondTransmitterThroughReceiver };
        bound = model != nullptr && testsupport::runMessageLoopUntil ([&] {
                    return session->findHeldSessionInfo (first) != nullptr && session->findHeldSessionInfo (second) != nullptr;
                });

        if (model != nullptr)
            model->active.set (false);
    }

    ~ReceiverOnSession()
    {
        session.reset();
        rx.reset();
        resetFirmwareVersionTable ({});
    }

    BaseSessionInfo& record() { return session->findSessionInfo (key); }

    Rows rows;
    std::unique_ptr<peers::SimulatedWireless> rx;
    BaseSessionInfo::UID key;
    Model* model = nullptr;
    bool bound = false;
};
