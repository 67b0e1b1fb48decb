#include "console/VlT2Settings.h"
#include "console/streamer/PlektraAudioSetup.h"
#include "engine/session/DeviceKinds.h"
#include "peers/ShellOnSimulatedBus.h"
#include "peers/SimulatedConsole.h"
#include "support/MessageLoop.h"
#include "transport/sync/SyncMultiClient.h"

#include <benchmark/benchmark.h>

namespace
{
    using namespace std::chrono_literals;

    /** The engine on a simulated bus with one synchronised streamer console, selected, and
        the console pages built for it. */
    struct SynchronisedStreamer : peers::ShellOnSimulatedBus
    {
        SynchronisedStreamer()
        {
            peers::SimulatedConsole::Options o;
            o.productId = 0x38;
            o.serialNumber = "PLK-BENCH";
            console = std::make_unique<peers::SimulatedConsole> (bus, o);
            start();
            key = { console->getDeviceId(), DeviceKind::streamerConsole };
            testsupport::runMessageLoopUntil ([this] { return session().findSessionInfo (key).connected.get(); }, 10s);
            session().getConsoleState (key).attached.set (true);
            synchronised = testsupport::runMessageLoopUntil ([this] { return session().getConsoleState (key).treeReady.get(); }, 15s);
            engine->selectedDevice.set (key);
            root = std::make_unique<VlT2Settings> (*engine, session(), session().getSyncClient(), links());
            root->setSize (1000, 649);
            testsupport::runMessageLoopFor (300ms);
            testsupport::runMessageLoopUntil ([this] { return console->isIdle(); }, 5s);
            testsupport::runMessageLoopFor (100ms);
        }

        ~SynchronisedStreamer()
        {
            root.reset();
            engine.reset();
            console.reset();
        }

        ConsolePageLinks links()
        {
            return { channelConfigRequested, channelConfigShowSignal, transferPageSignal, configTab, configButton, streamerConfigIndex,
                     effectsIndex, effectsPopupType, presentationInfoRequested, resetInfoRequested, plektraInfoRequested,
                     configRequest, mixType, noticesRequested };
        }

        std::unique_ptr<peers::SimulatedConsole> console;
        DeviceUID key;
        bool synchronised = false;
        sigslot::signal_st<int> channelConfigRequested;
        sigslot::signal_st<bool> channelConfigShowSignal, presentationInfoRequested, resetInfoRequested, plektraInfoRequested;
        sigslot::signal_st<> transferPageSignal;
        Property<int> configTab { 1 }, configButton { 7 }, streamerConfigIndex { -1 }, effectsIndex { -1 }, effectsPopupType { 6 };
        Property<std::pair<DeviceUID, bool>> configRequest { { DeviceUID(), false } };
        Property<int> mixType { 0 };
        Property<unsigned char> noticesRequested { 0 };
        std::unique_ptr<VlT2Settings> root;
    };
}

/** One 10 ms tick of the streamer page's seven strips with no fader moved: each reads its two
    faders and the console record and writes nothing. Fails when the ticks sent the console
    anything. */
static void plektra_strips_idle_tick_us (benchmark::State& state)
{
    SynchronisedStreamer f;
    auto* page = f.root != nullptr ? f.root->getPlektraAudioSetup() : nullptr;

    if (! f.synchronised || page == nullptr)
    {
        state.SkipWithError ("the streamer console did not synchronise or has no audio setup page");
        return;
    }

    f.console->clearReceived();
    double totalUs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();

        for (int i = 0; i < PlektraAudioSetup::numStrips; ++i)
            page->strip (i).timerCallback();

        totalUs += (juce::Time::getMillisecondCounterHiRes() - start) * 1000.0;
        ++runs;
    }

    testsupport::runMessageLoopFor (200ms);

    if (! f.console->getReceivedChanges().empty())
        state.SkipWithError ("an idle tick sent the console a change");

    state.counters["value"] = totalUs / (double) runs;
    state.SetLabel ("us");
}
BENCHMARK (plektra_strips_idle_tick_us)->Iterations (2000);
