#include "NeedsDisplay.h"
#include "SynchronisedConsole.h"
#include "peers/ConsoleWindow.h"

#include "app/MainComponent.h"
#include "app/MainWindow.h"
#include "app/Translations.h"
#include "console/ChanConfigPopup.h"
#include "console/VlT2Settings.h"
#include "console/settings/DeviceConfigPanel.h"
#include "console/settings/HeadphonesConfig.h"
#include "console/settings/RoutingConfig.h"
#include "core/DeviceSelection.h"
#include "engine/session/ConsoleHandle.h"
#include "engine/session/DeviceKinds.h"
#include "model/ConsoleIds.h"
#include "transport/sync/SyncMultiClient.h"

#include <benchmark/benchmark.h>

namespace
{
    using namespace std::chrono_literals;

    /** A synchronised main console with the links of its pages. */
    struct SynchronisedMainConsole : benchfixtures::SynchronisedConsole
    {
        SynchronisedMainConsole() : SynchronisedConsole (options(), DeviceKind::mainConsole) {}

        static peers::SimulatedConsole::Options options()
        {
            peers::SimulatedConsole::Options o;
            o.serialNumber = "VT2-BENCH";
            return o;
        }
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

    // The pages are built for the console the window's current console names.
    f.engine->selectedDevice.set (f.key);
    f.root = std::make_unique<VlT2Settings> (*f.engine, ConsoleHandle { f.session() }, f.session().getSyncClient(), f.links());
    f.root->setSize (1000, 649);
    double totalMs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        f.root->buildModelPages();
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

/** One "Next channel" in the channel configuration dialog of the main window on a synchronised
    main console: the console's selection is written and every view of the dialog (pictures,
    page dots, colour controls, source setup and its blocks, the processing pages) follows the
    new channel. The console is at rest, as when a user steps through its channels: no lock-out
    and no reset request covers the window under the dialog. */
static void chanconfig_next_channel_ms (benchmark::State& state)
{
    if (skippedWithoutDisplay (state))
        return;

    SynchronisedMainConsole f;

    if (! f.synchronised)
    {
        state.SkipWithError ("the console did not synchronise");
        return;
    }

    peers::putAtRest (*f.console);
    f.console->setProperty ({ ConsoleIds::SYSTEM }, -1, ConsoleIds::updateResetDeviceRequested, false);

    const auto atRest = [&f] {
        namespace ids = ConsoleIds;
        const auto& mirror = f.session().getSyncClient().root;
        const auto value = [&mirror] (const juce::Identifier& node, const juce::Identifier& property) {
            return mirror.getChildWithName (node).getProperty (property);
        };

        return (int) value (ids::RECORDER, ids::recordState) == 0 && (int) value (ids::PADRECORDER, ids::padRecordState) == 0
            && (int) value (ids::SHOWCONTROL, ids::showControlImport) == -1 && ! (bool) value (ids::SHOWCONTROL, ids::showControlLockoutCorvane)
            && ! (bool) value (ids::SYSTEM, ids::disableAllPhysicalButtons) && ! (bool) value (ids::SYSTEM, ids::updateResetDeviceRequested);
    };

    if (! testsupport::runMessageLoopUntil (atRest, 5s))
    {
        state.SkipWithError ("the console did not come to rest");
        return;
    }

    loadTranslations ("en");
    auto window = std::make_unique<CorvaneApplication::MainWindow> ("Velmaro App", *f.engine, *f.watcher, *f.settings, f.restart);
    auto& main = window->getMainComponent();
    f.engine->selectedDevice.set (f.key);
    main.channelConfigRequested (0);
    auto& dialog = main.getPopUps().get<ChanConfigPopup>();
    testsupport::runMessageLoopUntil ([&] { return dialog.getContent() != nullptr && dialog.getContent()->getShownChannel() != nullptr; }, 5s);

    double totalMs = 0.0;
    int runs = 0;

    auto& panel = *dialog.getContent();
    int rebinds = 0;
    sigslot::scoped_connection counting = panel.channelSourceChanged.connect ([&] (int) { ++rebinds; });

    for (auto _ : state)
    {
        const auto before = rebinds;
        const auto start = juce::Time::getMillisecondCounterHiRes();
        panel.getNextArrow().triggerClick();
        // The click, the selection's write and the views' rebinding arrive as messages, as in
        // the window: the step ends once the panel has rebound and the messages posted by then
        // are delivered.
        auto* messages = juce::MessageManager::getInstance();
        const auto deadline = start + 5000.0;

        while (rebinds == before && juce::Time::getMillisecondCounterHiRes() < deadline)
            messages->runDispatchLoopUntil (1);

        const auto moved = rebinds > before;
        messages->runDispatchLoopUntil (1);
        totalMs += juce::Time::getMillisecondCounterHiRes() - start;
        ++runs;

        if (! moved)
        {
            state.SkipWithError ("the dialog did not move on");
            break;
        }
    }

    window.reset();
    juce::LocalisedStrings::setCurrentMappings (nullptr);
    state.counters["value"] = totalMs / (double) juce::jmax (1, runs);
    state.SetLabel ("ms");
}
BENCHMARK (chanconfig_next_channel_ms)->Iterations (20);

/** The device configuration area of a synchronised main console built whole: its tabs,
    selector and every page, the model pages for the console included. */
static void device_config_build_ms (benchmark::State& state)
{
    SynchronisedMainConsole f;

    if (! f.synchronised)
    {
        state.SkipWithError ("the console did not synchronise");
        return;
    }

    f.engine->selectedDevice.set (f.key);
    auto& e = *f.engine;
    Property<bool> accessible { true };
    double totalMs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        auto panel = std::make_unique<DeviceConfigPanel> (f.configTab, f.configButton, *e.brightness, f.session().getSyncClient(), *e.network,
                                                          *e.deviceState, *e.masterChannel, *e.systemState, accessible, *e.currentConsole,
                                                          *e.deviceSelection, *e.hidDevices, ConsoleHandle { f.session() }, f.configRequest, f.mixType, f.resetInfoRequested, f.noticesRequested);
        panel->setSize (951, 649);
        totalMs += juce::Time::getMillisecondCounterHiRes() - start;
        ++runs;

        state.PauseTiming();

        if (panel->getHeadphonesPage() == nullptr)
            state.SkipWithError ("no model page was built");

        panel.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        state.ResumeTiming();
    }

    state.counters["value"] = totalMs / (double) juce::jmax (1, runs);
    state.SetLabel ("ms");
}
BENCHMARK (device_config_build_ms)->Iterations (20);

/** On the routing page of a synchronised main console, the selection moves to another mix:
    the panel listens to that mix's mode and the nine strips leave their mix and take the
    new one's link, disabled flag and level. */
static void routing_mix_switch_ms (benchmark::State& state)
{
    SynchronisedMainConsole f;

    if (! f.synchronised)
    {
        state.SkipWithError ("the console did not synchronise");
        return;
    }

    // Every channel takes a source, so that every strip follows the mix.
    namespace ids = ConsoleIds;
    auto& mirror = f.session().getSyncClient();

    for (int c = 0; c < 9; ++c)
        f.console->setProperty ({ ids::CHANNEL }, c, ids::channelInputSource, c);

    testsupport::runMessageLoopUntil ([&] { return (int) findChildWithIndex (mirror.root, ids::CHANNEL, 8)[ids::channelInputSource] == 8; }, 5s);

    f.engine->selectedDevice.set (f.key);
    RoutingConfig page (mirror, ConsoleHandle { f.session() }, *f.engine->currentConsole, *f.engine->hidDevices, f.mixType);
    page.setSize (720, 600);
    page.pageActive.set (true);
    double totalMs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        const auto next = (f.mixType.get() + 1) % Routing::numMixes;
        const auto start = juce::Time::getMillisecondCounterHiRes();
        f.mixType.set (next);
        totalMs += juce::Time::getMillisecondCounterHiRes() - start;
        ++runs;

        state.PauseTiming();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        state.ResumeTiming();

        if (page.getMixesPanel().getStrip (8).getAttachedMix() != next)
        {
            state.SkipWithError ("the strips did not follow the mix");
            break;
        }
    }

    state.counters["value"] = totalMs / (double) juce::jmax (1, runs);
    state.SetLabel ("ms");
}
BENCHMARK (routing_mix_switch_ms)->Iterations (26);
