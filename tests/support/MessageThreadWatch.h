#pragma once

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport
{
    namespace threadwatch
    {
        /** The calling thread's kernel id. */
        inline long currentThreadId() { return (long) ::syscall (SYS_gettid); }

        /** How long a thread of this process has waited, ready to run, for a processor so far
            (milliseconds; 0 when the kernel does not say): the time the machine's load, not
            the code, kept it from running. */
        inline double runQueueMs (long threadId)
        {
            if (threadId <= 0)
                return 0.0;

            std::ifstream stat ("/proc/self/task/" + std::to_string (threadId) + "/schedstat");
            unsigned long long onCpu = 0, waiting = 0;

            if (! (stat >> onCpu >> waiting))
                return 0.0;

            return (double) waiting / 1.0e6;
        }

        /** The ids of this process's threads whose names begin with the text. */
        inline std::vector<long> threadsNamed (const std::string& prefix)
        {
            std::vector<long> ids;

            for (const auto& entry : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
            {
                std::ifstream comm (entry.getChildFile ("comm").getFullPathName().toStdString());
                std::string name;

                if (std::getline (comm, name) && name.rfind (prefix, 0) == 0)
                    ids.push_back ((long) entry.getFileName().getLargeIntValue());
            }

            return ids;
        }
    }

    /** How long a call held its caller, in milliseconds: the time it took on the clock, less
        the time the calling thread spent ready to run but kept off the processors meanwhile
        (the machine's load, not the call). A call that waits for a device, sleeps or blocks
        counts whole. */
    inline double callHeldMs (const std::function<void()>& call)
    {
        const auto self = threadwatch::currentThreadId();
        const auto keptOffBefore = threadwatch::runQueueMs (self);
        const auto start = juce::Time::getMillisecondCounterHiRes();
        call();
        const auto took = juce::Time::getMillisecondCounterHiRes() - start;
        return std::max (0.0, took - (threadwatch::runQueueMs (self) - keptOffBefore));
    }

    /** Measures how long the message thread keeps a posted message waiting: a thread of its
        own posts a stamped message every 2 ms and each delivery notes how late it came. The
        longest wait is how long the message thread was held at a stretch (by a device it
        waited for, or by anything else), as long as the test keeps the message loop running.

        It counts what the code holds, not what the machine's load adds: the time the message
        thread (and any thread whose name begins with one of holdersNamed, which may hold it
        through a lock) spent ready to run but kept off the processors meanwhile is taken off
        each wait, and so is the time the watch's own thread was kept off while posting. A wait
        the code spends working or sleeping counts whole, however busy the machine is.

        Construct it on the message thread. A typical test:
            testsupport::MessageThreadWatch watch;
            ... run the message loop while the work happens ...
            EXPECT_LT (watch.longestWaitMs(), 50.0); */
    class MessageThreadWatch : private juce::Thread
    {
    public:
        explicit MessageThreadWatch (juce::StringArray holdersNamed = {})
            : juce::Thread ("Message thread watch"),
              holderNames (std::move (holdersNamed))
        {
            if (juce::MessageManager::existsAndIsCurrentThread())
                state->messageThreadId = threadwatch::currentThreadId();

            startThread();
        }

        ~MessageThreadWatch() override
        {
            signalThreadShouldExit();
            notify();
            // Deliveries still queued hold the state themselves.
            waitForThreadToExit (-1);
        }

        /** The longest wait of the messages delivered so far, in milliseconds (run the
            message loop briefly before asking, so that the last ones are counted). */
        double longestWaitMs() const
        {
            const auto waits = sortedWaits();
            return waits.empty() ? 0.0 : waits.back();
        }

        /** The wait that this share of the deliveries so far (0 to 1) came within, in
            milliseconds: how long the message thread is held at a stretch most of the time. */
        double waitWithinMs (double share) const
        {
            const auto sorted = sortedWaits();

            if (sorted.empty())
                return 0.0;

            const auto i = (size_t) juce::jlimit (0.0, (double) sorted.size() - 1.0, share * (double) sorted.size());
            return sorted[i];
        }

        /** The longest wait as the clock saw it, the load's share included: for a message. */
        double longestClockWaitMs() const
        {
            const std::scoped_lock sl (state->lock);
            auto longest = 0.0;

            for (const auto& w : state->waits)
                longest = std::max (longest, w.clock);

            return longest;
        }

        /** Starts a new measurement. */
        void reset()
        {
            const std::scoped_lock sl (state->lock);
            state->waits.clear();
            state->posting.clear();
            state->firstCounted = state->nextSequence;
        }

    private:
        struct Wait
        {
            /** As the clock saw it, and with the share of the message thread's (and the
                holders') time off the processors taken off. */
            double clock = 0.0, held = 0.0;
            size_t sequence = 0;
        };

        struct State
        {
            std::atomic<long> messageThreadId { 0 };
            mutable std::mutex lock;
            /** Every wait, up to about ten minutes' worth, and how long the watch's thread was
                kept off the processors while posting each message (by sequence). */
            std::vector<Wait> waits;
            std::vector<std::pair<size_t, double>> posting;
            size_t nextSequence = 0, firstCounted = 0;
            std::vector<long> holders;
            static constexpr size_t maxWaits = 300000;
        };

        static double keptOffMs (const State& s, const std::vector<long>& holders)
        {
            auto total = threadwatch::runQueueMs (s.messageThreadId.load());

            for (auto id : holders)
                total += threadwatch::runQueueMs (id);

            return total;
        }

        std::vector<double> sortedWaits() const
        {
            const std::scoped_lock sl (state->lock);
            std::vector<double> out;
            out.reserve (state->waits.size());

            for (const auto& w : state->waits)
            {
                auto held = w.held;
                const auto i = w.sequence - state->firstCounted;

                if (w.sequence >= state->firstCounted && i < state->posting.size() && state->posting[i].first == w.sequence)
                    held -= state->posting[i].second;

                out.push_back (std::max (0.0, held));
            }

            std::sort (out.begin(), out.end());
            return out;
        }

        void run() override
        {
            const auto ownId = threadwatch::currentThreadId();
            auto lastLookedForHolders = -1.0e9;

            while (! threadShouldExit())
            {
                // Threads that hold the message thread may start after the watch.
                if (! holderNames.isEmpty() && juce::Time::getMillisecondCounterHiRes() - lastLookedForHolders > 250.0)
                {
                    std::vector<long> found;

                    for (const auto& name : holderNames)
                        for (auto id : threadwatch::threadsNamed (name.toStdString()))
                            found.push_back (id);

                    const std::scoped_lock sl (state->lock);
                    state->holders = std::move (found);
                    lastLookedForHolders = juce::Time::getMillisecondCounterHiRes();
                }

                std::vector<long> holders;
                size_t sequence = 0;

                {
                    const std::scoped_lock sl (state->lock);
                    holders = state->holders;
                    sequence = state->nextSequence++;
                }

                const auto ownBefore = threadwatch::runQueueMs (ownId);
                const auto keptOff = keptOffMs (*state, holders);
                const auto stamp = juce::Time::getMillisecondCounterHiRes();

                juce::MessageManager::callAsync ([s = state, stamp, keptOff, holders, sequence] {
                    const auto waited = juce::Time::getMillisecondCounterHiRes() - stamp;

                    if (s->messageThreadId.load() == 0)
                        s->messageThreadId = threadwatch::currentThreadId();

                    const auto keptOffSince = keptOffMs (*s, holders) - keptOff;
                    const std::scoped_lock sl (s->lock);

                    if (s->waits.size() < State::maxWaits && sequence >= s->firstCounted)
                        s->waits.push_back ({ waited, waited - keptOffSince, sequence });
                });

                {
                    const auto ownDelay = threadwatch::runQueueMs (ownId) - ownBefore;
                    const std::scoped_lock sl (state->lock);

                    if (sequence >= state->firstCounted && state->posting.size() < State::maxWaits)
                        state->posting.emplace_back (sequence, ownDelay);
                }

                wait (2);
            }
        }

        juce::StringArray holderNames;
        std::shared_ptr<State> state = std::make_shared<State>();
    };
}
