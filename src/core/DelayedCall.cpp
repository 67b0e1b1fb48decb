#include "core/DelayedCall.h"

#include <juce_events/juce_events.h>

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
}

void callAfterDelay (int milliseconds, std::function<void()> function)
{
    new DelayedCall (milliseconds, std::move (function));   // deletes itself when it runs, or at shutdown
}
