#pragma once

#include <juce_core/juce_core.h>

/** What the application tells a user whose device it holds back until its firmware is
    updated: the window's row and the main window say it alike. */
namespace UpdateRequiredTexts
{
    /** "Update Required". */
    inline juce::String title() { return juce::translate ("FW_UPDATE_REQUIRED"); }

    /** Why the device cannot be used yet. */
    inline juce::String message() { return juce::translate ("FW_UPDATE_REQUIRED_MESSAGE"); }

    /** What to do when an update is offered. */
    inline juce::String whenOffered() { return juce::translate ("Click the device in the list to update it."); }

    /** What to do when nothing could be fetched to install: the offers are read when the
        application starts. */
    inline juce::String whenNotFetched()
    {
        return juce::translate ("No update for it could be fetched: connect this computer to the internet, then restart Velmaro App.");
    }
}
