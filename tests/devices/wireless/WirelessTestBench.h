#pragma once

#include "devices/wireless/WirelessRxDevice.h"
#include "peers/SimulatedWireless.h"
#include "support/DeviceSettling.h"
#include "support/MessageLoop.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidModels.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>

namespace testsupport
{
    /** The registry on a simulated bus with every known product admitted (the test
        override of the production list), and a LUMO II transmitter and receiver on it. */
    struct WirelessTestBench
    {
        struct AdmitAll
        {
            AdmitAll() { setHidVendorIds (HidVendorIds {}); }
            ~AdmitAll() { setHidVendorIds (HidVendorIds {}); }
        };

        explicit WirelessTestBench (FirmwareVersion firmware = { 2, 5, 0 })
            : tx (std::make_unique<peers::SimulatedWireless> (bus, peers::SimulatedWireless::Options { 45, "TX1", firmware })),
              rx (std::make_unique<peers::SimulatedWireless> (bus, peers::SimulatedWireless::Options { 46, "RX1", firmware }))
        {
            devices.scanDevices();
        }

        static int idOf (const peers::SimulatedWireless& peer)
        {
            const auto& spec = peer.getSpec();
            return hashDeviceIdentity (spec.vendorId, spec.productId, spec.serialNumber);
        }

        /** Runs the message loop until the model's polls have been applied a few times. */
        static void letPollsRun (int polls = 2)
        {
            runMessageLoopFor (std::chrono::milliseconds (polls * 500 + 150));
        }

        /** Runs the message loop until the models' first reads have been stored and what they
            queued on their request threads has gone out and been answered; false on time-out. */
        static bool settle (std::initializer_list<WirelessDevice*> models)
        {
            return settleDevices ([models] {
                return std::all_of (models.begin(), models.end(), [] (WirelessDevice* m) { return isIdle (*m); });
            });
        }

        /** Builds a model for a unit 200 times (even rounds the transmitter, odd ones the
            receiver), starts it polling, lets some run a while, unplugs the unit under every
            fifth while it works, and destroys it: the models' threads must end cleanly and
            leave the units closed. makeModel gets the round and whether it is a receiver's. */
        static void churnModels (HidDevices& devices, peers::SimulatedWireless& transmitter, peers::SimulatedWireless& receiver,
                                 const std::function<std::unique_ptr<WirelessDevice> (int round, bool receiver)>& makeModel,
                                 int seed)
        {
            juce::Random random (seed);

            for (int i = 0; i < 200; ++i)
            {
                const bool isReceiver = (i % 2) != 0;
                auto& peer = isReceiver ? receiver : transmitter;
                auto model = makeModel (i, isReceiver);
                model->active.set (true);
                model->deviceId.set (idOf (peer));

                if (i % 10 == 0)
                    runMessageLoopFor (std::chrono::milliseconds (random.nextInt (300)));

                if (i % 5 == 0)
                {
                    peer.unplug();
                    devices.scanDevices();
                }

                drainMessageLoop();
                model.reset();

                if (i % 5 == 0)
                {
                    peer.replug();
                    devices.scanDevices();
                }
            }

            drainMessageLoop();
        }

        AdmitAll admitAll;
        std::shared_ptr<peers::SimulatedHidBus> bus = peers::SimulatedHidBus::create();
        HidDevices devices { bus->createBackend() };
        std::unique_ptr<peers::SimulatedWireless> tx, rx;
    };

    /** The registry on a simulated bus with every known product admitted, for a suite that
        plugs its own units: plug() adds one, bind() builds a model on the registry, binds it
        to a unit and waits for its first read (settled says whether it came in time). */
    struct WirelessUnitsBench
    {
        std::unique_ptr<peers::SimulatedWireless> plug (const peers::SimulatedWireless::Options& options)
        {
            auto unit = std::make_unique<peers::SimulatedWireless> (bus, options);
            devices.scanDevices();
            return unit;
        }

        template <typename Model, typename... Options>
        std::unique_ptr<Model> bind (const peers::SimulatedWireless& unit, Options... options)
        {
            auto model = std::make_unique<Model> (devices, options...);
            model->deviceId.set (WirelessTestBench::idOf (unit));
            settled = WirelessTestBench::settle ({ model.get() });
            return model;
        }

        WirelessTestBench::AdmitAll admitAll;
        std::shared_ptr<peers::SimulatedHidBus> bus = peers::SimulatedHidBus::create();
        HidDevices devices { bus->createBackend() };
        bool settled = false;
    };
}
