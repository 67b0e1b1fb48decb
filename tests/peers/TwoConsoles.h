#pragma once

#include "peers/SimulatedConsole.h"
#include "peers/ConsoleSession.h"
#include "support/MessageLoop.h"
#include "transport/hid/HidDevices.h"

#include <gtest/gtest.h>

namespace peers
{
    /** Two simulated consoles on one simulated HID bus (a main console "VT2-A" and a compact
        one "VT2-B", small trees), each with the model the session built for it. */
    struct TwoConsolesTest : public ::testing::Test
    {
        TwoConsolesTest() : session (devices) {}

        void SetUp() override
        {
            a = &session.addConsole (consoleA.getDeviceId());
            b = &session.addConsole (consoleB.getDeviceId());
        }

        /** Selects the console and waits until its whole state has arrived. */
        bool selectAndWait (ConsoleSession::Slot* slot)
        {
            session.select (slot);
            return testsupport::runMessageLoopUntil ([&] { return slot->model->synchronised.get(); });
        }

        /** The mirror equals the console's own tree, every node and property. */
        bool mirrorEquals (const peers::SimulatedConsole& console)
        {
            return session.client.root.isEquivalentTo (console.copyTree());
        }

        std::shared_ptr<peers::SimulatedHidBus> bus = peers::SimulatedHidBus::create();
        peers::SimulatedConsole consoleA { bus, peers::SimulatedConsole::Options::withSmallTree (0x30, "VT2-A") };
        peers::SimulatedConsole consoleB { bus, peers::SimulatedConsole::Options::withSmallTree (0x4F, "VT2-B") };
        HidDevices devices { bus->createBackend() };
        ConsoleSession session;
        ConsoleSession::Slot* a = nullptr;
        ConsoleSession::Slot* b = nullptr;
    };
}
