#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace SIPUtils
{
    /** Where the calling pages get their time: the connecting caption's repeating tick and the
        one-shot fall-back after a failed call. The application uses JUCE's message-thread
        timers; a test installs a clock it steps by hand (ScopedCallingClock), so that nothing
        waits for real time. Message thread only. */
    class CallingClock
    {
    public:
        /** A repeating tick; stopped when destroyed. */
        class Tick
        {
        public:
            virtual ~Tick() = default;
            /** Starts or restarts the tick: the first call comes one interval from now. */
            virtual void start (int intervalMs) = 0;
            virtual void stop() = 0;
            virtual bool isRunning() const = 0;
        };

        virtual ~CallingClock() = default;

        virtual std::unique_ptr<Tick> createTick (std::function<void()> callback) = 0;
        /** Calls the function once, that long from now; the caller guards against its own
            destruction meanwhile. */
        virtual void callAfter (int delayMs, std::function<void()> callback) = 0;

        /** The clock in use: JUCE's timers unless a test installed another. */
        static CallingClock& get();
    };

    /** Installs a clock for as long as it lives (tests). */
    class ScopedCallingClock
    {
    public:
        explicit ScopedCallingClock (CallingClock& clock);
        ~ScopedCallingClock();

    private:
        CallingClock* previous;

        JUCE_DECLARE_NON_COPYABLE (ScopedCallingClock)
    };
}
