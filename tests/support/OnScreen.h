#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
    /** Puts a component on the screen (Xvfb) in a window of its size for as long as it lives,
        so that it is showing and may announce. Needs a display. */
    struct OnScreen
    {
        explicit OnScreen (juce::Component& content)
        {
            window.setSize (content.getWidth(), content.getHeight());
            window.addAndMakeVisible (content);
            window.addToDesktop (0);
            window.setVisible (true);
        }

        ~OnScreen()
        {
            window.removeAllChildren();
            window.removeFromDesktop();
        }

        juce::Component window;
    };
}
