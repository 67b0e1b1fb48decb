#pragma once

#include "console/calling/CallingClock.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

/** A calling clock that moves only when the test says so: installed for its lifetime, it runs
    the ticks and one-shot calls that fall due, in time order, as `advance` steps the time. */
class ManualCallingClock : public SIPUtils::CallingClock
{
public:
    ManualCallingClock() = default;

    std::unique_ptr<Tick> createTick (std::function<void()> callback) override
    {
        auto tick = std::make_unique<ManualTick> (*this, std::move (callback));
        ticks.push_back (tick.get());
        return tick;
    }

    void callAfter (int delayMs, std::function<void()> callback) override
    {
        oneShots.emplace (now + delayMs, std::move (callback));
    }

    /** Moves the time forward, running every tick and call that falls due on the way. */
    void advance (int ms)
    {
        const auto target = now + ms;

        for (;;)
        {
            auto next = target + 1;

            for (auto* t : ticks)
                if (t->running)
                    next = std::min (next, t->due);

            if (! oneShots.empty())
                next = std::min (next, oneShots.begin()->first);

            if (next > target)
                break;

            now = next;

            if (! oneShots.empty() && oneShots.begin()->first == now)
            {
                auto call = std::move (oneShots.begin()->second);
                oneShots.erase (oneShots.begin());
                call();
                continue;
            }

            for (auto* t : ticks)
            {
                if (t->running && t->due == now)
                {
                    t->due += t->interval;
                    t->callback();
                    break;
                }
            }
        }

        now = target;
    }

    int pendingCalls() const { return (int) oneShots.size(); }

private:
    struct ManualTick : Tick
    {
        ManualTick (ManualCallingClock& c, std::function<void()> cb) : clock (c), callback (std::move (cb)) {}

        ~ManualTick() override { clock.ticks.erase (std::remove (clock.ticks.begin(), clock.ticks.end(), this), clock.ticks.end()); }

        void start (int intervalMs) override
        {
            interval = intervalMs;
            due = clock.now + intervalMs;
            running = true;
        }

        void stop() override { running = false; }
        bool isRunning() const override { return running; }

        ManualCallingClock& clock;
        std::function<void()> callback;
        int interval = 0;
        long long due = 0;
        bool running = false;
    };

    long long now = 0;
    std::vector<ManualTick*> ticks;
    std::multimap<long long, std::function<void()>> oneShots;
    SIPUtils::ScopedCallingClock installed { *this };
};
