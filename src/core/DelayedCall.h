#pragma once

#include <functional>

/** Calls the function once on the message thread after the delay, as
    juce::Timer::callAfterDelay does. The toolkit's own delayed call frees itself only when it
    runs, so one still waiting when the toolkit shuts down was left behind (a leak at every
    exit with a call pending); this one is deleted then, unrun, with the toolkit's other
    objects that live until shutdown. */
void callAfterDelay (int milliseconds, std::function<void()> function);
