#include "ui/toolkit/dialogs/ToolWindows.h"

void showToolWindowOver (juce::TopLevelWindow& window, juce::Component& centreOn, int styleFlags)
{
    if (! (window.isOnDesktop() && window.isVisible()))
    {
        window.addToDesktop (styleFlags);
        window.setAlwaysOnTop (true);
        window.centreAroundComponent (&centreOn, window.getWidth(), window.getHeight());
        window.setVisible (true);
    }

    window.toFront (true);
}

void hideToolWindow (juce::TopLevelWindow& window)
{
    window.removeFromDesktop();
    window.setVisible (false);
}
