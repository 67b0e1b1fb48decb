#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
    /** A mouse event as JUCE hands it to a component (or to a component listening to the one
        the press began in) during a press that began at `pressPosition` (what drags and
        releases measure their distance from), with the press's start and the event's own time. */
    inline juce::MouseEvent mouseEventAt (juce::Component& receiver, juce::Component& origin, juce::Point<int> position,
                                          juce::Point<int> pressPosition, juce::Time pressTime, juce::Time eventTime)
    {
        return { juce::Desktop::getInstance().getMainMouseSource(),
                 position.toFloat(),
                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                 juce::MouseInputSource::defaultPressure,
                 juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation,
                 juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY,
                 &receiver,
                 &origin,
                 eventTime,
                 pressPosition.toFloat(),
                 pressTime,
                 1,
                 false };
    }

    /** The same at the press position itself. */
    inline juce::MouseEvent mouseEventAt (juce::Component& receiver, juce::Component& origin, juce::Point<int> position,
                                          juce::Time pressTime, juce::Time eventTime)
    {
        return mouseEventAt (receiver, origin, position, position, pressTime, eventTime);
    }

    /** An event at `at` on the component now, during a press that began at `press`. */
    inline juce::MouseEvent dragEventAt (juce::Component& target, juce::Point<int> press, juce::Point<int> at)
    {
        const auto t = juce::Time::getCurrentTime();
        return mouseEventAt (target, target, at, press, t, t);
    }

    /** A click on the component at the position: press and release at once. */
    inline void click (juce::Component& target, juce::Point<int> position = { 20, 20 })
    {
        const auto now = juce::Time::getCurrentTime();
        target.mouseDown (mouseEventAt (target, target, position, now, now));
        target.mouseUp (mouseEventAt (target, target, position, now, now));
    }

}
