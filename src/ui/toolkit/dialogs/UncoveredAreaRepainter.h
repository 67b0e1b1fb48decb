#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Repaints what one of the application's windows uncovered on its other windows when it
    closed, hid, moved or shrank: an alert box, a menu, a call-out box or a window of its own.

    On X11, JUCE (7.0.5) destroys a closing window with a round trip to the server that pulls
    the exposure events of the windows below into its queue; it reads that queue only once the
    connection brings more input, so until the user moves the mouse those windows keep the
    closed window's pixels (a confirmation box still drawn under the next one, a menu still
    drawn after its choice). Watching the desktop's windows and repainting each uncovered area
    at once keeps what the user sees right whatever input comes. The application owns one,
    from start-up to shutdown. Message thread only. */
class UncoveredAreaRepainter : private juce::Timer
{
public:
    /** How often the windows are looked at. */
    static constexpr int intervalMs = 40;

    UncoveredAreaRepainter();
    ~UncoveredAreaRepainter() override;

    /** One look at the windows (the timer's work): every area a window left is repainted on
        the windows it uncovered. */
    void check();

private:
    void timerCallback() override { check(); }

    struct Seen
    {
        juce::Component::SafePointer<juce::Component> window;
        juce::Rectangle<int> bounds;
    };

    std::vector<Seen> seen;

    JUCE_DECLARE_NON_COPYABLE (UncoveredAreaRepainter)
};
