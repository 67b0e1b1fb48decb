#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace testsupport
{
    /** How long a wait for something that is to happen gives it unless told otherwise: long
        enough for a loaded machine with two processors, and no cost where it happens sooner,
        as the wait ends when it does. */
    inline constexpr std::chrono::milliseconds eventTimeout { 30000 };

    /** Runs the message loop until the condition holds or the time-out passes.
        Returns whether the condition held. */
    inline bool runMessageLoopUntil (const std::function<bool()>& condition, std::chrono::milliseconds timeout = eventTimeout)
    {
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + (double) timeout.count();

        while (! condition())
        {
            if (juce::Time::getMillisecondCounterHiRes() > deadline)
                return condition();

            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }

        return true;
    }

    /** Runs the message loop for a while, delivering whatever is posted meanwhile. */
    inline void runMessageLoopFor (std::chrono::milliseconds duration)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) duration.count());
    }

    /** Delivers what has been posted so far: runs the message loop for a moment, then until a
        message posted after that moment has come, since the messages come in the order they
        were posted. A moment alone can pass on a loaded machine with posted messages still
        waiting. Returns false only when the message did not come within the time-out. */
    inline bool drainMessageLoop (std::chrono::milliseconds timeout = eventTimeout)
    {
        runMessageLoopFor (std::chrono::milliseconds (20));
        const auto delivered = std::make_shared<std::atomic<bool>> (false);
        juce::MessageManager::callAsync ([delivered] { delivered->store (true); });
        return runMessageLoopUntil ([&delivered] { return delivered->load(); }, timeout);
    }
}
