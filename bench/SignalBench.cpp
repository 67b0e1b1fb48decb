#include "AllocationCounter.h"

#include "core/sigslot/signal.hpp"

#include <benchmark/benchmark.h>

#include <optional>

static void signal_construct_allocs (benchmark::State& state)
{
    std::size_t allocs = 0, made = 0;

    for (auto _ : state)
    {
        const auto before = bench::allocationCount();
        std::optional<sigslot::signal<int>> sig;
        sig.emplace();
        benchmark::DoNotOptimize (*sig);
        allocs += bench::allocationCount() - before;
        ++made;
    }

    state.counters["value"] = (double) allocs / (double) made;
    state.SetLabel ("allocs");
}
BENCHMARK (signal_construct_allocs);

static void signal_emit_ns (benchmark::State& state)
{
    sigslot::signal<int> sig;
    int sum = 0;
    sig.connect ([&sum] (int v) { sum += v; });

    for (auto _ : state)
        sig (1);

    benchmark::DoNotOptimize (sum);
}
BENCHMARK (signal_emit_ns);

static void signal_st_emit_ns (benchmark::State& state)
{
    sigslot::signal_st<int> sig;
    int sum = 0;
    sig.connect ([&sum] (int v) { sum += v; });

    for (auto _ : state)
        sig (1);

    benchmark::DoNotOptimize (sum);
}
BENCHMARK (signal_st_emit_ns);
