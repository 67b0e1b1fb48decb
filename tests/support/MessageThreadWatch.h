#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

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

        /** Starts a new measurement. */
        void reset() { state->longest = 0.0; }

    private:
        struct State
        {
            std::atomic<double> longest { 0.0 };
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
                });

                wait (2);
            }
        }

        std::shared_ptr<State> state = std::make_shared<State>();
    };
}
