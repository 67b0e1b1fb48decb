#pragma once

#include "support/HeapUse.h"
#include "support/Sanitizers.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <fstream>
#include <string>
#include <thread>
#include <time.h>
#include <utility>

namespace testsupport
{
    /** What one piece of work cost: how long the thread that ran it was held, and the most
        memory the process took beyond what it held when the work began.

        The memory is the kernel's high-water mark of the process's resident memory, reset as
        the work begins (so it counts every thread, and nothing the allocator kept from
        before). Under a sanitizer, whose shadow memory and quarantine make resident memory
        meaningless (the address and thread sanitizers), or where the mark cannot be reset, it is the allocator's own count of live
        heap bytes, sampled on a thread of its own.

        A typical test:
            const auto cost = testsupport::measureWork ([&] { remote->handleOscMessage (m); });
            EXPECT_LT (cost.threadMilliseconds, 100.0);
            EXPECT_LT (cost.peakExtraMegabytes, 50.0); */
    struct WorkCost
    {
        /** From start to end, as the user waits. */
        double milliseconds = 0.0;
        /** The processor time of the thread that ran it: what the work itself costs, whatever
            else the machine runs meanwhile (a budget test on a shared machine asserts this). */
        double threadMilliseconds = 0.0;
        double peakExtraMegabytes = 0.0;
    };

    namespace workcost
    {
        /** A line of /proc/self/status in kilobytes ("VmRSS", "VmHWM"); 0 when it is missing. */
        inline std::size_t statusKilobytes (const std::string& key)
        {
            std::ifstream status ("/proc/self/status");
            std::string line;

            while (std::getline (status, line))
                if (line.rfind (key + ":", 0) == 0)
                    return (std::size_t) std::stoull (line.substr (key.size() + 1));

            return 0;
        }

        /** Sets the high-water mark back to what the process holds now. */
        inline bool resetHighWaterMark()
        {
            std::ofstream clear ("/proc/self/clear_refs");
            clear << "5";
            return clear.good();
        }

        constexpr double megabytes (std::size_t bytes) { return (double) bytes / (1024.0 * 1024.0); }

        /** The calling thread's processor time so far. */
        inline double threadMilliseconds()
        {
            timespec t {};
            ::clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
            return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
        }
    }

    template <typename Work>
    WorkCost measureWork (Work&& work)
    {
        WorkCost cost;

        if (! sanitizerOwnsAllocator && workcost::resetHighWaterMark())
        {
            const auto residentBefore = workcost::statusKilobytes ("VmRSS");
            const auto start = juce::Time::getMillisecondCounterHiRes();
            const auto threadStart = workcost::threadMilliseconds();
            std::forward<Work> (work)();
            cost.threadMilliseconds = workcost::threadMilliseconds() - threadStart;
            cost.milliseconds = juce::Time::getMillisecondCounterHiRes() - start;
            const auto highWater = workcost::statusKilobytes ("VmHWM");
            cost.peakExtraMegabytes = highWater > residentBefore ? workcost::megabytes ((highWater - residentBefore) * 1024) : 0.0;
            return cost;
        }

        const auto before = liveHeapBytes();
        std::atomic<std::size_t> peak { before };
        std::atomic<bool> done { false };

        std::thread sampler ([&] {
            while (! done.load())
            {
                const auto now = liveHeapBytes();

                if (now > peak.load())
                    peak = now;

                std::this_thread::sleep_for (std::chrono::microseconds (200));
            }
        });

        const auto start = juce::Time::getMillisecondCounterHiRes();
        const auto threadStart = workcost::threadMilliseconds();
        std::forward<Work> (work)();
        cost.threadMilliseconds = workcost::threadMilliseconds() - threadStart;
        cost.milliseconds = juce::Time::getMillisecondCounterHiRes() - start;
        done = true;
        sampler.join();
        cost.peakExtraMegabytes = workcost::megabytes (std::max (peak.load(), liveHeapBytes()) - before);
        return cost;
    }
}
