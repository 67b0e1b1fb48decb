#include "core/DelayedCall.h"

#include <juce_events/juce_events.h>

#include <cmath>

namespace
{
    class DelayedCall final : private juce::Timer,
                              private juce::DeletedAtShutdown
    {
    public:
        DelayedCall (int milliseconds, std::function<void()> f) : function (std::move (f)) { startTimer (milliseconds); }

    private:
        void timerCallback() override
        {
            stopTimer();
            // Gone before the call, which may start another delayed call or end the run.
            auto call = std::move (function);
            delete this;

            if (call)
                call();
        }

        std::function<void()> function;
    };

    void callWhenDue (double dueMs, std::function<void()> function)
    {
        const auto leftMs = dueMs - juce::Time::getMillisecondCounterHiRes();

        callAfterDelay (juce::jmax (1, (int) std::ceil (leftMs)), [dueMs, f = std::move (function)]() mutable {
            if (juce::Time::getMillisecondCounterHiRes() < dueMs)
                callWhenDue (dueMs, std::move (f));
            else if (f)
                f();
        });
    }
}

void callAfterDelay (int milliseconds, std::function<void()> function)
{
    new DelayedCall (milliseconds, std::move (function));   // deletes itself when it runs, or at shutdown
}

void callAfterAtLeast (int milliseconds, std::function<void()> function)
{
    callWhenDue (juce::Time::getMillisecondCounterHiRes() + milliseconds, std::move (function));
}
