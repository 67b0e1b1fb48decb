#pragma once

#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
    /** A mouse event as JUCE hands it to a component (or to a component listening to the one
        the press began in) with the given buttons and modifier keys, during a press that began
        at `pressPosition` (what drags and releases measure their distance from), with the
        press's start and the event's own time. */
    inline juce::MouseEvent pointerEventAt (juce::Component& receiver, juce::Component& origin, juce::Point<float> position,
                                            juce::Point<float> pressPosition, juce::Time pressTime, juce::Time eventTime,
                                            juce::ModifierKeys mods)
    {
        return { juce::Desktop::getInstance().getMainMouseSource(),
                 position,
                 mods,
                 juce::MouseInputSource::defaultPressure,
                 juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation,
                 juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY,
                 &receiver,
                 &origin,
                 eventTime,
                 pressPosition,
                 pressTime,
                 1,
                 false };
    }

    /** The same with the left button held. */
    inline juce::MouseEvent mouseEventAt (juce::Component& receiver, juce::Component& origin, juce::Point<int> position,
                                          juce::Point<int> pressPosition, juce::Time pressTime, juce::Time eventTime)
    {
        return pointerEventAt (receiver, origin, position.toFloat(), pressPosition.toFloat(), pressTime, eventTime,
                               juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    }

    /** The same at the press position itself. */
    inline juce::MouseEvent mouseEventAt (juce::Component& receiver, juce::Component& origin, juce::Point<int> position,
                                          juce::Time pressTime, juce::Time eventTime)
    {
        return mouseEventAt (receiver, origin, position, position, pressTime, eventTime);
    }

    /** A mouse event now with the given buttons, during a press that began at `press`. */
    inline juce::MouseEvent pointerEvent (juce::Component& receiver, juce::Component& origin, juce::Point<int> press,
                                          juce::Point<int> at, juce::ModifierKeys mods)
    {
        const auto now = juce::Time::getCurrentTime();
        return pointerEventAt (receiver, origin, at.toFloat(), press.toFloat(), now, now, mods);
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

    /** A click as code makes it (no mouse), then whatever the click posted has run. */
    inline void triggerClickAndDrain (juce::Button& button)
    {
        button.triggerClick();
        drainMessageLoop();
    }

}
