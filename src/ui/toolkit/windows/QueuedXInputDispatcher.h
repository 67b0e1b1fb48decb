#pragma once

#include <juce_events/juce_events.h>

/** Hands JUCE the X input that already waits in Xlib's queue, and sends the requests that
    wait in Xlib's output buffer.

    JUCE (7.0.5) reads its X connection only when the connection's socket brings more data. A
    round trip made on the same connection reads what has arrived by then into Xlib's queue,
    where it waits for whatever input comes next. The OpenGL renderer's buffer swaps do this:
    with frames drawn only when something is new, a pointer that comes to rest on a control is
    not seen there until it moves again. So does the destruction of a closing window: the
    windows below keep its pixels (a confirmation box still drawn under the next one, a menu
    after its choice) until the mouse moves. Requests made outside JUCE's drawing, such as a
    pointer warp, likewise wait unsent. The application owns one from start-up to shutdown; it
    looks every few milliseconds, at no more cost than a look at the queue's length when
    nothing waits. Message thread only; does nothing without an X display. */
class QueuedXInputDispatcher : private juce::Timer
{
public:
    static constexpr int intervalMs = 10;

    QueuedXInputDispatcher();
    ~QueuedXInputDispatcher() override;

    /** One look (the timer's work): sends what waits to be sent, then dispatches what waits
        in the queue as JUCE dispatches what the connection brings. */
    static void dispatchQueued();

private:
    void timerCallback() override { dispatchQueued(); }

    JUCE_DECLARE_NON_COPYABLE (QueuedXInputDispatcher)
};
