#include "console/VlT2Settings.h"
#include "engine/session/DeviceKinds.h"
#include "peers/ShellOnSimulatedBus.h"
#include "peers/SimulatedConsole.h"
#include "transport/sync/SyncMultiClient.h"

#include <benchmark/benchmark.h>

namespace
{
    using namespace std::chrono_literals;

    /** The engine on a simulated bus with one synchronised main console (its full tree), and
        the main component's links the console pages take. */
    struct SynchronisedMainConsole : peers::ShellOnSimulatedBus
    {
        SynchronisedMainConsole()
        {
            peers::SimulatedConsole::Options o;
            o.serialNumber = "VT2-BENCH";
            console = std::make_unique<peers::SimulatedConsole> (bus, o);
            start();
            key = { console->getDeviceId(), DeviceKind::mainConsole };
            testsupport::runMessageLoopUntil ([this] { return session().findSessionInfo (key).connected.get(); }, 10s);
            session().getConsoleState (key).attached.set (true);
            synchronised = testsupport::runMessageLoopUntil ([this] { return session().getConsoleState (key).treeReady.get(); }, 15s);
        }

        ~SynchronisedMainConsole()
        {
            root.reset();
            engine.reset();
            console.reset();
        }

        ConsolePageLinks links()
        {
            return { channelConfigRequested, channelConfigShowSignal, transferPageSignal, configTab, configButton, streamerConfigIndex,
                     effectsIndex, effectsPopupType, presentationInfoRequested, resetInfoRequested, plektraInfoRequested };
        }

        std::unique_ptr<peers::SimulatedConsole> console;
        DeviceUID key;
        bool synchronised = false;
        sigslot::signal_st<int> channelConfigRequested;
        sigslot::signal_st<bool> channelConfigShowSignal, presentationInfoRequested, resetInfoRequested, plektraInfoRequested;
        sigslot::signal_st<> transferPageSignal;
        Property<int> configTab { 1 }, configButton { 7 }, streamerConfigIndex { -1 }, effectsIndex { -1 }, effectsPopupType { 6 };
        std::unique_ptr<VlT2Settings> root;
    };
}

/** The console page root building a main console's page set (home page, audio setup page,
    pads page) on its synchronised tree, as selecting the console does. */
static void console_pageset_build_ms (benchmark::State& state)
{
    SynchronisedMainConsole f;

    if (! f.synchronised)
    {
        state.SkipWithError ("the console did not synchronise");
        return;
    }

    f.root = std::make_unique<VlT2Settings> (*f.engine, f.session(), f.session().getSyncClient(), f.links());
    f.root->setSize (1000, 649);
    double totalMs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        f.root->buildModelPages (f.key);
        totalMs += juce::Time::getMillisecondCounterHiRes() - start;
        ++runs;

        state.PauseTiming();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        state.ResumeTiming();
    }

    if (f.root->getAudioSetupPanel() == nullptr)
        state.SkipWithError ("no page set was built");

    state.counters["value"] = totalMs / (double) runs;
    state.SetLabel ("ms");
}
BENCHMARK (console_pageset_build_ms)->Iterations (20);
