#include "console/calling/CallingClock.h"

#include "core/DelayedCall.h"

namespace SIPUtils
{
    namespace
    {
        class TimerTick final : public CallingClock::Tick,
                                private juce::Timer
        {
        public:
            explicit TimerTick (std::function<void()> cb) : callback (std::move (cb)) {}
            ~TimerTick() override { stopTimer(); }

            void start (int intervalMs) override { startTimer (intervalMs); }
            void stop() override { stopTimer(); }
            bool isRunning() const override { return isTimerRunning(); }

        private:
            void timerCallback() override
            {
                if (callback)
                    callback();
            }

            std::function<void()> callback;
        };

        class TimerClock final : public CallingClock
        {
        public:
            std::unique_ptr<Tick> createTick (std::function<void()> callback) override
            {
                return std::make_unique<TimerTick> (std::move (callback));
            }

            void callAfter (int delayMs, std::function<void()> callback) override
            {
                callAfterDelay (delayMs, std::move (callback));
            }
        };

        CallingClock*& installed()
        {
            static CallingClock* clock = nullptr;
            return clock;
        }
    }

    CallingClock& CallingClock::get()
    {
        static TimerClock timers;
        auto* clock = installed();
        return clock != nullptr ? *clock : timers;
    }

    ScopedCallingClock::ScopedCallingClock (CallingClock& clock) : previous (installed())
    {
        installed() = &clock;
    }

    ScopedCallingClock::~ScopedCallingClock()
    {
        installed() = previous;
    }
}
