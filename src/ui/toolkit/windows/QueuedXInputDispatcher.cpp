// JUCE's X11 declarations (its display and lock) come with its GUI header only when asked
// for before it is first included, so this file stands outside the unity batches and the
// precompiled headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/toolkit/windows/QueuedXInputDispatcher.h"

#include <juce_events/native/juce_linux_EventLoopInternal.h>

QueuedXInputDispatcher::QueuedXInputDispatcher()
{
    startTimer (intervalMs);
}

QueuedXInputDispatcher::~QueuedXInputDispatcher()
{
    stopTimer();
}

void QueuedXInputDispatcher::dispatchQueued()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    if (display == nullptr)
        return;

    int waiting = 0;

    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        XFlush (display);
        waiting = XEventsQueued (display, QueuedAlready);
    }

    // JUCE's own handler of the connection: it takes every queued event in turn.
    if (waiting > 0)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (ConnectionNumber (display));
}
