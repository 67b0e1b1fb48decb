#pragma once

#include "peers/SimulatedConsole.h"
#include "support/ConsoleSession.h"
#include "support/MessageLoop.h"
#include "transport/hid/HidDevices.h"

#include <gtest/gtest.h>

namespace testsupport
{
    /** Two simulated consoles on one simulated HID bus (a main console "VT2-A" and a compact
        one "VT2-B", small trees), each with the model the session built for it. */
    struct TwoConsolesTest : public ::testing::Test
    {
        TwoConsolesTest() : session (devices) {}

        static peers::SimulatedConsole::Options consoleOptions (std::uint16_t productId, const char* serial)
        {
            peers::SimulatedConsole::Options o;
            o.productId = productId;
            o.serialNumber = serial;
            o.shape = peers::ConsoleTreeShape::small();
            return o;
        }

        void SetUp() override
        {
            a = &session.addConsole (consoleA.getDeviceId());
            b = &session.addConsole (consoleB.getDeviceId());
        }

        /** Selects the console and waits until its whole state has arrived. */
        bool selectAndWait (ConsoleSession::Slot* slot)
        {
            session.select (slot);
            return runMessageLoopUntil ([&] { return slot->model->synchronised.get(); });
        }

        /** The mirror equals the console's own tree, every node and property. */
        bool mirrorEquals (const peers::SimulatedConsole& console)
        {
            return session.client.root.isEquivalentTo (console.copyTree());
        }

        std::shared_ptr<peers::SimulatedHidBus> bus = peers::SimulatedHidBus::create();
        peers::SimulatedConsole consoleA { bus, consoleOptions (0x30, "VT2-A") };
        peers::SimulatedConsole consoleB { bus, consoleOptions (0x4F, "VT2-B") };
        HidDevices devices { bus->createBackend() };
        ConsoleSession session;
        ConsoleSession::Slot* a = nullptr;
        ConsoleSession::Slot* b = nullptr;
    };
}
