#pragma once

#include "engine/session/BaseSessionInfo.h"
#include "engine/session/Session.h"
#include "support/DeviceKeyPrinting.h"
#include "support/DeviceSettling.h"
#include "peers/FakeSoundCards.h"
#include "peers/QuietVideoConsoles.h"
#include "peers/SimulatedHid.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidModels.h"
#include "updates/GenericFirmwareUpdater.h"
#include "updates/manifests/FirmwareDataOTA.h"

#include <functional>
#include <memory>
#include <vector>

namespace testsupport
{
    /** The application's session on a simulated HID bus: the registry, the USB firmware
        updater, the application's suspended flag and a sysfs tree without sound cards. Plug
        devices, then start the session; the registry's scan is driven by the test
        (scan()) as well as by its own timer.

        A typical test:
            SessionOnSimulatedBus s;
            auto console = s.plug (0x30, "VT2-A");
            s.start();
            EXPECT_EQ (s.session->getSlot (0).uid, s.keyOf (console)); */
    struct SessionOnSimulatedBus
    {
        /** Plugs a bare HID device reporting the firmware version (minor and patch below 16). */
        std::shared_ptr<peers::SimulatedHidDevice> plug (juce::uint16 productId, const juce::String& serial,
                                                         FirmwareVersion firmware = { 1, 2, 3 })
        {
            peers::SimulatedHidDeviceSpec spec;
            spec.productId = productId;
            spec.serialNumber = serial;
            spec.versionNumber = (std::uint16_t) ((firmware.major << 8) | (firmware.minor << 4) | firmware.patch);
            return bus->plug (spec);
        }

        void unplug (const std::shared_ptr<peers::SimulatedHidDevice>& device) { bus->unplug (device); }

        /** One registry scan: arrivals and removals are announced now. */
        void scan() { devices.scanDevices(); }

        /** Builds the session and returns once the devices present have been taken up and
            their first exchanges answered (startWithoutWaiting returns at once). */
        void start()
        {
            startWithoutWaiting();
            settle();
        }

        void startWithoutWaiting()
        {
            scan();
            updater = makeUpdater ? makeUpdater()
                                  : std::make_unique<GenericFirmwareUpdater> (nullptr, firmwareData.get(), nullptr, GenericFirmwareUpdater::Options {});
            session = makeSession ? makeSession() : std::make_unique<Session> (devices, *updater, appSuspended, soundCards.access(), videoConsoles);
        }

        /** Runs the message loop until the devices' exchanges are done and answered. */
        bool settle() { return testsupport::settleDevices (*session); }

        static int idOf (const std::shared_ptr<peers::SimulatedHidDevice>& device)
        {
            const auto& spec = device->getSpec();
            return hashDeviceIdentity (spec.vendorId, spec.productId, spec.serialNumber);
        }

        BaseSessionInfo::UID keyOf (const std::shared_ptr<peers::SimulatedHidDevice>& device) const
        {
            return makeDeviceUID (device->getSpec().productId, idOf (device));
        }

        std::vector<BaseSessionInfo::UID> slotKeys() const
        {
            std::vector<BaseSessionInfo::UID> keys;

            for (int i = 0; i < Session::slotCount; ++i)
                keys.push_back (session->getSlot (i).uid);

            return keys;
        }

        /** The model lists are process-wide: every admitted product, as set at start-up. */
        struct ModelLists
        {
            ModelLists() { setHidVendorIds (HidVendorIds {}); }
            ~ModelLists() { setHidVendorIds (HidVendorIds {}); }
        };

        ModelLists modelLists;
        std::shared_ptr<peers::SimulatedHidBus> bus = peers::SimulatedHidBus::create();
        HidDevices devices { bus->createBackend() };
        /** The published versions the session compares with; none unless a test sets it
            before start(). */
        std::unique_ptr<FirmwareDataOTA> firmwareData;
        /** Set before start() for an updater that can really update devices (its parts must
            outlive the session); otherwise one that reaches no device. */
        std::function<std::unique_ptr<GenericFirmwareUpdater>()> makeUpdater;
        std::unique_ptr<GenericFirmwareUpdater> updater;
        /** Set before start() for a session of another class, built on the members here. */
        std::function<std::unique_ptr<Session>()> makeSession;
        Property<bool> appSuspended { false };
        peers::FakeSoundCards soundCards;
        /** Quiet unless a test about video consoles says otherwise before start(). */
        VideoConsoleOptions videoConsoles = peers::quietVideoConsoles();
        std::unique_ptr<Session> session;

        /** The session goes first: it listens to the updater and the registry. */
        ~SessionOnSimulatedBus() { session.reset(); }
    };
}
