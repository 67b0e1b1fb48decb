#pragma once

#include "support/HeapUse.h"
#include "support/Sanitizers.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <time.h>
#include <utility>
#include <vector>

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
            EXPECT_LT (cost.threadMilliseconds, testsupport::scaledBudgetMs (100.0));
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

    namespace workcost
    {
        /** A fixed piece of ordinary work (texts built, sorted and looked up, numbers added):
            what a parse or a layout does, and what a sanitizer slows as it slows them. */
        inline std::size_t referenceWork()
        {
            std::vector<juce::String> texts;
            texts.reserve (20000);

            for (int i = 0; i < 20000; ++i)
                texts.push_back ("Item " + juce::String ((i * 7919) % 20000) + " of " + juce::String (20000));

            std::sort (texts.begin(), texts.end());
            std::map<juce::String, int> index;

            for (size_t i = 0; i < texts.size(); i += 4)
                index[texts[i]] = (int) i;

            std::size_t sum = 0;

            for (const auto& t : texts)
                if (const auto found = index.find (t); found != index.end())
                    sum += (std::size_t) found->second + (std::size_t) t.hashCode();

            return sum;
        }

        /** The processor time the reference work takes on an unloaded development machine
            without a sanitizer: the speed that the budgets of the tests were set on. */
        constexpr double referenceMilliseconds = 20.0;
    }

    /** How many times slower this thread runs ordinary work now than the machine the budgets
        were set on (never below 1, nor below the sanitizer's own allowance): the best of three
        runs of the reference work, so the speed of this machine in this run, with a sanitizer
        or without, scales a budget rather than deciding it. Measured again at each call, so a
        test asks just before or after the work it bounds. */
    inline double machineSlowdown()
    {
        auto best = 1.0e9;
        std::size_t keep = 0;

        for (int round = 0; round < 3; ++round)
        {
            const auto start = workcost::threadMilliseconds();
            keep += workcost::referenceWork();
            best = std::min (best, workcost::threadMilliseconds() - start);
        }

        juce::ignoreUnused (keep);
        return std::max ({ 1.0, sanitizerSlowdown, best / workcost::referenceMilliseconds });
    }

    /** A budget of processor time set on the development machine, for this machine now. */
    inline double scaledBudgetMs (double budgetMs) { return budgetMs * machineSlowdown(); }
}
