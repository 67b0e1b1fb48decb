#include "core/DelayedCall.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <chrono>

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

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return nested > 0; }, 10s));
    // Quiet long enough for a second call of either to have come.
    testsupport::runMessageLoopFor (200ms);

    EXPECT_EQ (calls, 1);
    EXPECT_EQ (nested, 1);
    EXPECT_TRUE (onMessageThread);
    EXPECT_GT (nestedAt, firstAt);
}
