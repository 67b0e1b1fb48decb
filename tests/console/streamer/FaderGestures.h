#pragma once

#include "console/streamer/PlektraChanStrip.h"
#include "support/MouseEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace streamertest
{
    /** A mouse gesture on a streamer fader as JUCE delivers it: the slider handles the event
        first, then the fader, which listens to it. The pointer is on the thumb, so a press
        does not move the value. */
    inline juce::MouseEvent sliderEvent (juce::Slider& slider, juce::ModifierKeys mods)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> at ((float) slider.getWidth() * 0.5f, slider.getPositionOfValue (slider.getValue()));
        return testsupport::pointerEventAt (slider, slider, at, at, now, now, mods);
    }

    inline juce::ModifierKeys buttonWith (bool ctrl)
    {
        return ctrl ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier)
                    : juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    }

    inline void pressFader (PlektraFader& fader, bool withCtrl = false)
    {
        const auto e = sliderEvent (fader.slider, buttonWith (withCtrl));
        fader.slider.mouseDown (e);
        fader.mouseDown (e);
    }

    /** Moves a held fader to a value (the slider's own listeners run at once). */
    inline void moveFader (PlektraFader& fader, double value) { fader.slider.setValue (value, juce::sendNotificationSync); }

    inline void releaseFader (PlektraFader& fader, bool withCtrl = false)
    {
        const auto e = sliderEvent (fader.slider, buttonWith (withCtrl));
        fader.slider.mouseUp (e);
        fader.mouseUp (e);
    }

    /** The slider shows the level (its steps of 0.01 are not exact in binary). */
    inline bool showsLevel (const PlektraFader& fader, double level) { return std::abs (fader.slider.getValue() - level) < 1.0e-6; }

    /** Press, move to the value, release. */
    inline void dragFader (PlektraFader& fader, double value)
    {
        pressFader (fader);
        moveFader (fader, value);
        releaseFader (fader);
    }
}
