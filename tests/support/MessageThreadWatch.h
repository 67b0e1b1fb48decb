#pragma once

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace testsupport
{
    /** Measures how long the message thread keeps a posted message waiting: a thread of its
        own posts a stamped message every 2 ms and each delivery notes how late it came. The
        longest wait is how long the message thread was held at a stretch (by a device it
        waited for, or by anything else), as long as the test keeps the message loop running.

        A typical test:
            testsupport::MessageThreadWatch watch;
            ... run the message loop while the work happens ...
            EXPECT_LT (watch.longestWaitMs(), 50.0); */
    class MessageThreadWatch : private juce::Thread
    {
    public:
        MessageThreadWatch() : juce::Thread ("Message thread watch") { startThread(); }

        ~MessageThreadWatch() override
        {
            signalThreadShouldExit();
            notify();
            // Deliveries still queued hold the state themselves.
            waitForThreadToExit (-1);
        }

        /** The longest wait of the messages delivered so far, in milliseconds (run the
            message loop briefly before asking, so that the last ones are counted). */
        double longestWaitMs() const { return state->longest.load(); }

        /** The wait that this share of the deliveries so far (0 to 1) came within, in
            milliseconds: how long the message thread is held at a stretch most of the time. */
        double waitWithinMs (double share) const
        {
            const std::scoped_lock sl (state->lock);

            if (state->waits.empty())
                return 0.0;

            auto sorted = state->waits;
            std::sort (sorted.begin(), sorted.end());
            const auto i = (size_t) juce::jlimit (0.0, (double) sorted.size() - 1.0, share * (double) sorted.size());
            return sorted[i];
        }

        /** Starts a new measurement. */
        void reset()
        {
            state->longest = 0.0;
            const std::scoped_lock sl (state->lock);
            state->waits.clear();
        }

    private:
        struct State
        {
            std::atomic<double> longest { 0.0 };
            std::mutex lock;
            /** Every wait, up to about ten minutes' worth. */
            std::vector<double> waits;
            static constexpr size_t maxWaits = 300000;
        };

        void run() override
        {
            while (! threadShouldExit())
            {
                const auto stamp = juce::Time::getMillisecondCounterHiRes();

                juce::MessageManager::callAsync ([s = state, stamp] {
                    const auto waited = juce::Time::getMillisecondCounterHiRes() - stamp;

                    if (waited > s->longest.load())
                        s->longest = waited;

                    const std::scoped_lock sl (s->lock);

                    if (s->waits.size() < State::maxWaits)
                        s->waits.push_back (waited);
                });

                wait (2);
            }
        }

        std::shared_ptr<State> state = std::make_shared<State>();
    };
}
