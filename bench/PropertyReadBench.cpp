#include "AllocationCounter.h"
#include "ReportFigure.h"

#include "core/RecordMembers.h"
#include "model/ConsoleStateRecords.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

// What it costs a page to read a value, by the route it takes to the value: the home record
// itself, a copy bound to it both ways, or a record whose every member refers to the home's
// (referTo). The record is a main console's whole mixer, as a mixer page's refresh reads it,
// so the references' table holds one entry per value of that mixer while it is read.
namespace propertyreadbench
{
    using Mixer = MixerRecords<19, 9>;

    /** Reads every listed value of the record once; the count of values read. */
    size_t readEveryValue (Mixer& record)
    {
        size_t read = 0;

        RecordMembers::visit (record, [&read]<typename L, typename T> (Property_Base<L, T>& property) {
            auto value = property.get();
            benchmark::DoNotOptimize (value);
            ++read;
        });

        return read;
    }

    /** Nanoseconds per value read, over whole-record reads of `record`. */
    void reportReadsOf (benchmark::State& state, Mixer& record)
    {
        size_t reads = 0;
        const auto start = std::chrono::steady_clock::now();

        for (auto _ : state)
            reads += readEveryValue (record);

        const double ns = std::chrono::duration<double, std::nano> (std::chrono::steady_clock::now() - start).count();
        state.counters["value"] = reads > 0 ? ns / (double) reads : 0.0;
        state.SetLabel ("ns");
    }

    /** The heap bytes held per value by joining `name` to `home` with `join`. */
    template <typename Join>
    double heapBytesPerValue (Join&& join)
    {
        auto home = std::make_unique<Mixer>();
        auto name = std::make_unique<Mixer>();
        const auto before = bench::liveHeapBytes();
        join (*home, *name);
        const auto after = bench::liveHeapBytes();
        const auto values = readEveryValue (*name);
        RecordMembers::stopReferring (*name);
        return (double) (after - before) / (double) values;
    }
}

/** A value read from its home record. */
static void plain_read_ns (benchmark::State& state)
{
    auto home = std::make_unique<propertyreadbench::Mixer>();
    propertyreadbench::reportReadsOf (state, *home);
}
BENCHMARK (plain_read_ns);

/** A value read from a copy bound both ways to the home (the read is the copy's own). */
static void bound_copy_read_ns (benchmark::State& state)
{
    auto home = std::make_unique<propertyreadbench::Mixer>();
    auto copy = std::make_unique<propertyreadbench::Mixer>();
    RecordMembers::bind (*home, *copy);
    propertyreadbench::reportReadsOf (state, *copy);
}
BENCHMARK (bound_copy_read_ns);

/** A value read through a property that refers to the home's. */
static void referring_read_ns (benchmark::State& state)
{
    auto home = std::make_unique<propertyreadbench::Mixer>();
    auto name = std::make_unique<propertyreadbench::Mixer>();
    RecordMembers::refer (*home, *name);
    propertyreadbench::reportReadsOf (state, *name);
    RecordMembers::stopReferring (*name);
}
BENCHMARK (referring_read_ns);

/** What a bound copy holds on the heap per value, beside the copy's own storage. */
static void bound_copy_heap_bytes (benchmark::State& state)
{
    const double bytes = propertyreadbench::heapBytesPerValue ([] (auto& home, auto& copy) { RecordMembers::bind (home, copy); });
    bench::reportFigure (state, bytes, "bytes", "binding held nothing on the heap");
}
BENCHMARK (bound_copy_heap_bytes)->Iterations (1);

/** What a referring property holds on the heap per value. */
static void referring_heap_bytes (benchmark::State& state)
{
    const double bytes = propertyreadbench::heapBytesPerValue ([] (auto& home, auto& name) { RecordMembers::refer (home, name); });
    bench::reportFigure (state, bytes, "bytes", "referring held nothing on the heap");
}
BENCHMARK (referring_heap_bytes)->Iterations (1);
