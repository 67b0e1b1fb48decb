// A delayed call asked for while the message thread was busy comes no earlier than asked.

#include "ui/toolkit/DelayedCall.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

using namespace std::chrono_literals;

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
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return calledAt.has_value(); }, 5s));
        return calledAt.value_or (asked) - asked;
    }
}

TEST (DelayedCall, ComesNoEarlierThanAskedAfterTheMessageThreadWasBusy)
{
    for (int run = 0; run < 3; ++run)
        EXPECT_GE (msUntilCalledAfterABusySpell ([] (int ms, std::function<void()> fn) { callAfterAtLeast (ms, std::move (fn)); }), 100.0)
            << "run " << run;
}
