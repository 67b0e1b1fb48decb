#pragma once

#include "SynchronisedConsole.h"

#include "engine/session/ConsoleHandle.h"
#include "transport/sync/SyncMultiClient.h"

#include <chrono>
#include <memory>

namespace benchfixtures
{
    /** A synchronised streamer console, selected, and the console pages built for it. */
    struct SynchronisedStreamer : SynchronisedConsole
    {
        SynchronisedStreamer() : SynchronisedConsole (options(), DeviceKind::streamerConsole)
        {
            engine->selectedDevice.set (key);
            root = std::make_unique<VlT2Settings> (*engine, ConsoleHandle { session() }, session().getSyncClient(), links());
            root->setSize (1000, 649);
            waitUntilQuiet();
        }

        static peers::SimulatedConsole::Options options()
        {
            peers::SimulatedConsole::Options o;
            o.productId = 0x38;
            o.serialNumber = "PLK-BENCH";
            return o;
        }

        /** Whatever the page sends when it is built leaves over a paced link: wait until
            nothing more arrives. */
        void waitUntilQuiet()
        {
            using namespace std::chrono_literals;

            for (int round = 0; round < 100; ++round)
            {
                const auto before = console->getReceivedChanges().size();
                testsupport::runMessageLoopFor (150ms);

                if (console->isIdle() && console->getReceivedChanges().size() == before)
                    return;
            }
        }
    };
}
