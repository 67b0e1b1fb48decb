#include "core/DelayedCall.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

using namespace std::chrono_literals;

TEST (DelayedCall, RunsOnceOnTheMessageThreadAndMayStartAnother)
{
    int calls = 0, nested = 0;
    bool onMessageThread = false;
    double firstAt = 0.0, nestedAt = 0.0;

    callAfterDelay (60, [&] {
        ++calls;
        firstAt = juce::Time::getMillisecondCounterHiRes();
        onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();

        // One started from inside a delayed call runs too (the first is already gone).
        callAfterDelay (20, [&] {
            ++nested;
            nestedAt = juce::Time::getMillisecondCounterHiRes();
        });
    });

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return nested > 0; }, 30s));
    // Quiet long enough for a second call of either to have come.
    testsupport::runMessageLoopFor (200ms);

    EXPECT_EQ (calls, 1);
    EXPECT_EQ (nested, 1);
    EXPECT_TRUE (onMessageThread);
    EXPECT_GT (nestedAt, firstAt);
}

namespace
{
    struct Ticking final : juce::Timer
    {
        void timerCallback() override {}
    };

    // The timer thread posts a due timer's call and waits for the message thread to take it;
    // whatever is started meanwhile is charged that wait.
    double msUntilCalledAfterABusySpell (const std::function<void (int, std::function<void()>)>& call)
    {
        Ticking ticking;
        ticking.startTimer (1);
        testsupport::runMessageLoopFor (20ms);
        std::this_thread::sleep_for (200ms);

        const auto asked = juce::Time::getMillisecondCounterHiRes();
        std::optional<double> calledAt;
        call (100, [&] { calledAt = juce::Time::getMillisecondCounterHiRes(); });
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return calledAt.has_value(); }, 30s));
        return calledAt.value_or (asked) - asked;
    }
}

TEST (DelayedCall, ComesNoEarlierThanAskedAfterTheMessageThreadWasBusy)
{
    for (int run = 0; run < 3; ++run)
        EXPECT_GE (msUntilCalledAfterABusySpell ([] (int ms, std::function<void()> fn) { callAfterAtLeast (ms, std::move (fn)); }), 100.0)
            << "run " << run;
}
