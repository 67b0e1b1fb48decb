#pragma once

#include "console/VlT2Settings.h"
#include "engine/session/DeviceKinds.h"
#include "peers/ConsolePageLinkTargets.h"
#include "peers/ShellOnSimulatedBus.h"
#include "peers/SimulatedConsole.h"
#include "support/MessageLoop.h"

#include <chrono>
#include <memory>

namespace benchfixtures
{
    /** The engine on a simulated bus with one synchronised console (its full tree), and the
        main component's links the console pages take. `kind` is the console's DeviceKind. */
    struct SynchronisedConsole : peers::ShellOnSimulatedBus,
                                 peers::ConsolePageLinkTargets
    {
        SynchronisedConsole (const peers::SimulatedConsole::Options& options, juce::int32 kind)
        {
            using namespace std::chrono_literals;
            console = std::make_unique<peers::SimulatedConsole> (bus, options);
            start();
            key = { console->getDeviceId(), kind };
            testsupport::runMessageLoopUntil ([this] { return session().findSessionInfo (key).connected.get(); }, 10s);
            session().getConsoleState (key).attached.set (true);
            synchronised = testsupport::runMessageLoopUntil ([this] { return session().getConsoleState (key).synchronised.get(); }, 15s);
        }

        ~SynchronisedConsole()
        {
            root.reset();
            engine.reset();
            console.reset();
        }

        std::unique_ptr<peers::SimulatedConsole> console;
        DeviceUID key;
        bool synchronised = false;
        std::unique_ptr<VlT2Settings> root;
        sigslot::signal_st<> restart;
    };
}
