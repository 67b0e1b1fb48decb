#include "DelayedCall.h"

#include <juce_events/juce_events.h>

#include <cmath>

namespace
{
void callWhenDue (double dueMs, std::function<void()> fn)
{
    const auto leftMs = dueMs - juce::Time::getMillisecondCounterHiRes();

    juce::Timer::callAfterDelay (juce::jmax (1, (int) std::ceil (leftMs)), [dueMs, fn = std::move (fn)]() mutable {
        if (juce::Time::getMillisecondCounterHiRes() < dueMs)
            callWhenDue (dueMs, std::move (fn));
        else
            fn();
    });
}
} // namespace

void callAfterAtLeast (int milliseconds, std::function<void()> fn)
{
    callWhenDue (juce::Time::getMillisecondCounterHiRes() + milliseconds, std::move (fn));
}
