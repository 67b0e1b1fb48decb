#include "AllocationCounter.h"
#include "ReportFigure.h"

#include "devices/Plektra.h"
#include "devices/endpoints/CaptureMixer.h"
#include "engine/CorvanePropertyEngine.h"
#include "engine/groups/ConsoleWideGroupSet.h"
#include "engine/groups/ConsoleWideGroups.h"
#include "engine/groups/CurrentShowState.h"
#include "engine/groups/StorageVolume.h"
#include "engine/session/ConsoleHandle.h"
#include "engine/session/CurrentConsole.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "model/ConsoleArrays.h"
#include "model/ConsoleIds.h"
#include "model/SoundPads.h"
#include "model/SystemAndOutputProperties.h"
#include "peers/ConsoleTreeShape.h"
#include "support/TempFolder.h"
#include "transport/hid/HidDevices.h"
#include "updates/GenericFirmwareUpdater.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
    struct NoHidDevices : public HidBackend
    {
        std::vector<HidInterfaceDescription> enumerate() override { return {}; }
        std::unique_ptr<HidBackendDevice> open (const juce::String&) override { return {}; }
    };

    /** A session whose synchronisation client holds a simulated console's whole state, as
        after its full synchronisation: the main console's, or (streamer) the streamer's. */
    struct SynchronisedRecordsConsole
    {
        explicit SynchronisedRecordsConsole (bool streamer = false)
            : selectedDevice (BaseSessionInfo::UID { 7, streamer ? DeviceKind::streamerConsole : DeviceKind::mainConsole })
        {
            access.sysfsRoot = sysfs;
            session = std::make_unique<Session> (devices, updater, appSuspended, access);

            struct Encoder : public juce::ValueTreeSynchroniser
            {
                using juce::ValueTreeSynchroniser::ValueTreeSynchroniser;
                void stateChanged (const void* data, size_t numBytes) override { message = juce::MemoryBlock (data, numBytes); }
                juce::MemoryBlock message;
            };

            auto tree = peers::buildConsoleTree (peers::ConsoleTreeShape::forProduct (streamer ? 0x38 : 0x30));

            // Channel c takes input c, as on a console in use; a streamer's channel its slot's input.
            for (int c = 0; c < VlSyncTypes::numConsoleChannels; ++c)
                findChildWithIndex (tree, ConsoleIds::CHANNEL, c)
                    .setProperty (ConsoleIds::channelInputSource, streamer ? Plektra::inputIndexForSlot (c) : c, nullptr);

            Encoder encoder (tree);
            encoder.sendFullSyncCallback();

            auto& client = session->getSyncClient();
            client.applyIncomingMessage (encoder.message.getData(), encoder.message.getSize());
            client.dispatchPendingMessages();
            client.root.getChildWithName (ConsoleIds::SYSTEM).setProperty (ConsoleIds::systemChannelSelected, 2, nullptr);
        }

        ~SynchronisedRecordsConsole()
        {
            session.reset();
            sysfs.deleteRecursively();
        }

        HidDevices devices { std::make_unique<NoHidDevices>() };
        GenericFirmwareUpdater updater { nullptr, nullptr, nullptr, {} };
        Property<bool> appSuspended { false };
        juce::File sysfs = testsupport::createUniqueTempFolder ("velmaro-bench-sysfs");
        CaptureEndpointAccess access;
        std::unique_ptr<Session> session;
        /** A console that has no slot: the engine binds the session's default mirror. */
        Property<BaseSessionInfo::UID> selectedDevice;
        sigslot::signal_st<int> channelSelected;
    };

    /** Everything the console pages read of the console, as the engine and the main
        component build it. */
    struct ConsoleRecords
    {
        explicit ConsoleRecords (SynchronisedRecordsConsole& c)
            : groups (&c.session->getSyncClient()),
              engine (std::make_unique<CorvanePropertyEngine> (c.session->getSyncClient(), *c.session, c.selectedDevice, c.channelSelected))
        {
        }

        ConsoleWideGroupSet groups;
        std::unique_ptr<CorvanePropertyEngine> engine;
    };

    double recordsMsSince (std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
    }
}

/** The 17 console-wide groups, the property engine with its nine channels, current channel,
    source and calling groups, bound on a synchronised main-console tree. */
static void console_records_build_ms (benchmark::State& state)
{
    SynchronisedRecordsConsole console;
    double totalMs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        auto records = std::make_unique<ConsoleRecords> (console);
        totalMs += recordsMsSince (start);
        ++runs;

        state.PauseTiming();
        records.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        state.ResumeTiming();
    }

    state.counters["value"] = totalMs / (double) runs;
    state.SetLabel ("ms");
}
BENCHMARK (console_records_build_ms)->Iterations (20);

/** The property engine's reaction to the console selecting another of its `channels`: the
    current channel re-pointed, the current source's colour and input mode moved and the
    mirror bindings made again. */
static void switchChannels (benchmark::State& state, bool streamer, int channels)
{
    SynchronisedRecordsConsole console (streamer);
    ConsoleRecords records (console);
    auto& selection = records.engine->currentChannel->systemChannelSelected;
    auto system = console.session->getSyncClient().root.getChildWithName (ConsoleIds::SYSTEM);
    int channel = 2;
    double totalMs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        channel = (channel + 1) % channels;

        state.PauseTiming();
        system.setProperty (ConsoleIds::systemChannelSelected, channel, nullptr);
        state.ResumeTiming();

        // The tree's notification, delivered now instead of from the message loop.
        const auto start = std::chrono::steady_clock::now();
        selection.treePropertyChanged (selection.getNode(), selection.getName());
        totalMs += recordsMsSince (start);
        ++runs;

        state.PauseTiming();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        state.ResumeTiming();
    }

    state.counters["value"] = totalMs / (double) runs;
    state.SetLabel ("ms");
}

static void channel_switch_rebind_ms (benchmark::State& state) { switchChannels (state, false, VlSyncTypes::numConsoleChannels); }
BENCHMARK (channel_switch_rebind_ms)->Iterations (50);

/** The same on the streamer, over its seven channels. */
static void streamer_channel_switch_rebind_ms (benchmark::State& state) { switchChannels (state, true, Plektra::numSlots); }
BENCHMARK (streamer_channel_switch_rebind_ms)->Iterations (50);

/** One current console on the session, as the engine builds it for the window's console
    pages: how long it takes to build (its members refer to the key's slot record and it
    connects to the key and the session's presence). */
static void current_console_build_us (benchmark::State& state)
{
    SynchronisedRecordsConsole console;
    double totalUs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        auto current = std::make_unique<CurrentConsole> (ConsoleHandle { *console.session }, console.selectedDevice);
        totalUs += std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - start).count();
        ++runs;

        state.PauseTiming();
        current.reset();
        state.ResumeTiming();
    }

    state.counters["value"] = totalUs / (double) runs;
    state.SetLabel ("us");
}
BENCHMARK (current_console_build_us)->Iterations (200);

/** What one current console holds on the heap while it lives, its own storage included. */
static void current_console_heap_bytes (benchmark::State& state)
{
    SynchronisedRecordsConsole console;
    const auto before = bench::liveHeapBytes();
    auto current = std::make_unique<CurrentConsole> (ConsoleHandle { *console.session }, console.selectedDevice);
    const auto held = (double) (bench::liveHeapBytes() - before);
    bench::reportFigure (state, held, "bytes", "the current console held nothing on the heap");
}
BENCHMARK (current_console_heap_bytes)->Iterations (1);
