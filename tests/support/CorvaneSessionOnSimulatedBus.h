#pragma once

#include "engine/FirmwareVersionTable.h"
#include "engine/jobs/WirelessJobs.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/CorvaneSession.h"
#include "peers/SimulatedWireless.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"

#include <memory>
#include <vector>

namespace testsupport
{
    /** The application's session on the simulated bus with the engine's disk formatter, and
        the USB transmitters a test plugs (LUMO II 45 and SARN 86 are admitted while it lives).

        A typical test:
            CorvaneSessionOnSimulatedBus t;
            auto& tx = t.plug (86, "BB02");
            t.startAndWaitForTheStartUpPass();
            EXPECT_EQ (t.session().pendingMountDevices.get().size(), 1u); */
    struct CorvaneSessionOnSimulatedBus
    {
        CorvaneSessionOnSimulatedBus()
        {
            resetFirmwareVersionTable ({ { 45, {}, {}, {}, false }, { 86, {}, {}, {}, false }, { 99, {}, {}, {}, false }, { 105, {}, {}, {}, false } });
            thread.startThread();
            s.makeSession = [this] {
                return std::make_unique<CorvaneSession> (s.devices, *s.updater, s.appSuspended, s.soundCards.access(), s.videoConsoles,
                                                         formatter);
            };
        }

        ~CorvaneSessionOnSimulatedBus()
        {
            s.session.reset();
            units.clear();
            thread.stopThread (2000);
            resetFirmwareVersionTable ({});
        }

        peers::SimulatedWireless& plug (std::uint16_t productId, const juce::String& serial, bool inChargeCase = false)
        {
            units.push_back (std::make_unique<peers::SimulatedWireless> (s.bus, peers::SimulatedWireless::Options { productId, serial }));

            if (inChargeCase)
                units.back()->setChargeCase (true, 3);

            return *units.back();
        }

        CorvaneSession& session() { return static_cast<CorvaneSession&> (*s.session); }

        DeviceUID keyOf (const peers::SimulatedWireless& unit) const { return s.keyOf (unit.getDevice()); }
        BaseSessionInfo& record (const peers::SimulatedWireless& unit) { return session().findSessionInfo (keyOf (unit)); }
        MassStorageState stateOf (const peers::SimulatedWireless& unit) { return record (unit).wireless.massStorageState.get(); }

        /** Starts the session and waits for its pass over the devices already plugged in. */
        void startAndWaitForTheStartUpPass()
        {
            s.start();
            runMessageLoopFor (std::chrono::milliseconds (CorvaneSession::startUpPassDelayMs + 200));
        }

        /** The registry sees what was plugged or unplugged since, and the session settles. */
        bool rescan()
        {
            s.scan();
            return s.settle();
        }

        SessionOnSimulatedBus s;
        juce::TimeSliceThread thread { "formatter" };
        WLumo2DiskFormatter formatter { s.devices, thread };
        std::vector<std::unique_ptr<peers::SimulatedWireless>> units;
    };
}
