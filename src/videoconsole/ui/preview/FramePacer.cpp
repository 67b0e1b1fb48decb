#include "videoconsole/ui/preview/FramePacer.h"

#include <cmath>

#include <sys/resource.h>

namespace
{
    /** How many times the calling thread has given up its processor of its own accord. */
    long voluntarySwitchesOfThisThread() noexcept
    {
        rusage usage {};
        return ::getrusage (RUSAGE_THREAD, &usage) == 0 ? usage.ru_nvcsw : -1;
    }
}

FramePacer::FramePacer (std::function<void()> ask, double budget)
    : askForFrame (std::move (ask)),
      budgetMs (budget)
{
}

FramePacer::~FramePacer()
{
    stop();
}

double FramePacer::nowMs() noexcept
{
    return juce::Time::getMillisecondCounterHiRes();
}

void FramePacer::start()
{
    running = true;

    if (wantedSince.load() != 0.0)
        triggerAsyncUpdate();
}

void FramePacer::stop()
{
    running = false;
    cancelPendingUpdate();
    stopTimer();
}

void FramePacer::want()
{
    // The first want since the last answer marks when wanting began; later ones add nothing.
    auto none = 0.0;

    if (wantedSince.compare_exchange_strong (none, nowMs()))
        triggerAsyncUpdate();
}

void FramePacer::frameBegun()
{
    switchesAtBegin = voluntarySwitchesOfThisThread();
    const auto now = nowMs();
    lastBegun = now;

    // This frame draws what is newest now: every want that came before it is answered.
    auto since = wantedSince.load();

    if (since != 0.0 && since <= now)
        wantedSince.compare_exchange_strong (since, 0.0);
}

void FramePacer::frameDone()
{
    const auto switches = voluntarySwitchesOfThisThread();

    if (switchesAtBegin >= 0 && switches > switchesAtBegin)
        ++waited;

    switchesAtBegin = -1;
}

void FramePacer::handleAsyncUpdate()
{
    askWhenDue();
}

void FramePacer::timerCallback()
{
    stopTimer();
    askWhenDue();
}

void FramePacer::askWhenDue()
{
    if (! running || wantedSince.load() == 0.0)
        return;

    const auto wait = lastBegun.load() + budgetMs - nowMs();

    if (wait > 0.0)
    {
        if (! isTimerRunning())
        {
            ++keptApart;
            startTimer (juce::jmax (1, (int) std::ceil (wait)));
        }

        return;
    }

    wantedSince = 0.0;
    ++asked;
    askForFrame();
}
