#pragma once

#include "core/FirmwareVersion.h"

#include <juce_core/juce_core.h>

/** What the application update check reads of the maker's devices manifest. */
namespace AppUpdateCheck
{
    /** The latest released version of the application; 0.0.0 when the manifest does not
        read as JSON. A missing part counts as 0 ("3.1" is 3.1.0). */
    FirmwareVersion readLatestAppVersion (const juce::String& manifestText);

    /** The highest video console firmware that application version supports, for the
        standard console or (second variant) the board variant; empty when the manifest or
        any member on the way is missing. */
    juce::String readMaxVideoConsoleVersion (const juce::String& appVersionText, const juce::String& manifestText, bool secondVariant);
}
