#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
    /** A mouse event now with the given buttons, during a press that began at `press`. */
    inline juce::MouseEvent pointerEvent (juce::Component& receiver, juce::Component& origin, juce::Point<int> press,
                                          juce::Point<int> at, juce::ModifierKeys mods)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(),
                 at.toFloat(),
                 mods,
                 juce::MouseInputSource::defaultPressure,
                 juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation,
                 juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY,
                 &receiver,
                 &origin,
                 now,
                 press.toFloat(),
                 now,
                 1,
                 false };
    }
}
