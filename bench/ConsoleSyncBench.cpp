#include "model/ConsoleIds.h"
#include "peers/ConsoleTreeShape.h"
#include "transport/sync/HidSyncFraming.h"
#include "transport/sync/SyncMultiClient.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace
{
    /** The simulated main console's whole state, as its synchroniser encodes it in answer to
        a full-synchronisation request, and the report payloads that carry it. */
    struct ConsoleFullState
    {
        ConsoleFullState()
        {
            struct Encoder : public juce::ValueTreeSynchroniser
            {
                using juce::ValueTreeSynchroniser::ValueTreeSynchroniser;
                void stateChanged (const void* data, size_t numBytes) override { message = juce::MemoryBlock (data, numBytes); }
                juce::MemoryBlock message;
            };

            Encoder encoder (tree);
            encoder.sendFullSyncCallback();
            message = encoder.message;

            HidSyncFraming::frameMessage (message.getData(), message.getSize(),
                                          [this] (juce::MemoryBlock&& r) { reports.push_back (std::move (r)); });
        }

        juce::ValueTree tree = peers::buildConsoleTree (peers::ConsoleTreeShape::forProduct (0x30));
        juce::MemoryBlock message;
        std::vector<juce::MemoryBlock> reports;
    };

    const ConsoleFullState& fullState()
    {
        static const ConsoleFullState state;
        return state;
    }

    double threadCpuMs()
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
    }

    /** A client that hands nothing on: only decoding and applying are measured. */
    struct MirrorOnly : public SyncMultiClient
    {};
}

/** CPU time the application spends on a whole console state once its reports have arrived:
    putting the message back together, checking it, decoding it and replacing the mirror. */
static void fullsync_apply_ms (benchmark::State& state)
{
    const auto& source = fullState();
    MirrorOnly client;
    double totalMs = 0.0;
    int rounds = 0;

    for (auto _ : state)
    {
        HidSyncFraming::Reassembler reassembler;
        const auto before = threadCpuMs();

        for (auto& report : source.reports)
            if (auto message = reassembler.addReport (report.getData(), report.getSize()))
                client.applyIncomingMessage (message->getData(), message->getSize());

        totalMs += threadCpuMs() - before;
        ++rounds;

        state.PauseTiming();

        if (! client.synchronised || ! client.root.isEquivalentTo (source.tree))
            state.SkipWithError ("the mirror does not equal the console's tree");

        client.dispatchPendingMessages();
        state.ResumeTiming();
    }

    state.counters["value"] = totalMs / rounds;
    state.SetLabel ("ms");
}
BENCHMARK (fullsync_apply_ms)->Iterations (50)->Unit (benchmark::kMillisecond);

/** Bytes of the whole console state as the synchroniser sends it. */
static void fullsync_bytes (benchmark::State& state)
{
    const auto& source = fullState();

    for (auto _ : state)
        benchmark::DoNotOptimize (source.message.getSize());

    state.counters["value"] = (double) source.message.getSize();
    state.SetLabel ("bytes");
}
BENCHMARK (fullsync_bytes)->Iterations (1);

/** HID reports (255-byte payloads) that carry the whole state. */
static void fullsync_reports (benchmark::State& state)
{
    const auto& source = fullState();

    for (auto _ : state)
        benchmark::DoNotOptimize (source.reports.size());

    state.counters["value"] = (double) source.reports.size();
    state.SetLabel ("reports");
}
BENCHMARK (fullsync_reports)->Iterations (1);
