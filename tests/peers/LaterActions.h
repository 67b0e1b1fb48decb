#pragma once

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace peers
{
    /** Runs actions a while from now, in order, on a thread of its own: what a simulated
        device does by itself later, such as coming back to the bus. stop() (or the
        destructor) ends the thread; actions not yet due are dropped. */
    class LaterActions
    {
    public:
        LaterActions() : thread ([this] { run(); }) {}
        ~LaterActions() { stop(); }

        void later (int delayMs, std::function<void()> action)
        {
            {
                const std::scoped_lock sl (lock);
                actions.emplace (juce::Time::getMillisecondCounterHiRes() + delayMs, std::move (action));
            }

            changed.notify_all();
        }

        void stop()
        {
            {
                const std::scoped_lock sl (lock);
                stopping = true;
            }

            changed.notify_all();

            if (thread.joinable())
                thread.join();
        }

    private:
        void run()
        {
            std::unique_lock lk (lock);

            while (! stopping)
            {
                if (actions.empty())
                {
                    changed.wait (lk);
                    continue;
                }

                const auto wait = actions.begin()->first - juce::Time::getMillisecondCounterHiRes();

                if (wait > 0)
                {
                    changed.wait_for (lk, std::chrono::microseconds ((long long) (wait * 1000.0)));
                    continue;
                }

                auto action = std::move (actions.begin()->second);
                actions.erase (actions.begin());
                lk.unlock();
                action();
                lk.lock();
            }
        }

        std::mutex lock;
        std::condition_variable changed;
        std::multimap<double, std::function<void()>> actions;
        bool stopping = false;
        std::thread thread;
    };
}
