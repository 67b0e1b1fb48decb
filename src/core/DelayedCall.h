#pragma once

#include <functional>

/** Calls the function once on the message thread after the delay, as
    juce::Timer::callAfterDelay does. The toolkit's own delayed call frees itself only when it
    runs, so one still waiting when the toolkit shuts down was left behind (a leak at every
    exit with a call pending); this one is deleted then, unrun, with the toolkit's other
    objects that live until shutdown. */
void callAfterDelay (int milliseconds, std::function<void()> function);

/** Calls the function once on the message thread when at least the delay has passed. The
    toolkit's timer thread charges a newly started timer with the time it had already been
    asleep, or waiting on a busy message thread, so a plain delayed call can come much earlier
    than asked; this one looks at the clock when it fires and waits out the rest. */
void callAfterAtLeast (int milliseconds, std::function<void()> function);
