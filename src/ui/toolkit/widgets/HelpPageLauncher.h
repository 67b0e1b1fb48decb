#pragma once

#include <juce_core/juce_core.h>

/** Opens help and support pages in the user's browser.

    Every help or support link of the application goes through here. The address comes from a
    setting, so it is checked before anything runs: only an absolute https:// address that
    juce::URL parses, with a host, and without whitespace, control characters, quotes, "$" or
    backticks. It is then handed as the one argument of xdg-open, started directly (no shell
    ever reads it). JUCE's own browser launch runs the text through a shell on Linux, so it is
    never used for this. Message thread only. */

/** Whether the address is one that openHelpPage opens. */
bool isOpenableHelpPage (const juce::String& address);

/** Starts xdg-open with the address; false, and nothing started, when the address is refused
    or xdg-open cannot be started. */
bool openHelpPage (const juce::String& address);
