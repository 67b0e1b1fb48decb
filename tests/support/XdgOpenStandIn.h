#pragma once

#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <juce_core/juce_core.h>

#include <sys/stat.h>

#include <cstdlib>

namespace testsupport
{
    /** A stand-in xdg-open first on the path for the object's life: every call writes one
        line, "<number of arguments>|<each argument>|", so a test sees how the help-page
        launcher called it. `marker` is a file that a command smuggled into an address would
        create. */
    struct XdgOpenStandIn
    {
        XdgOpenStandIn()
        {
            const auto script = folder.file ("xdg-open");
            script.replaceWithText ("#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" >> '" + calls.getFullPathName() + "'\necho >> '"
                                        + calls.getFullPathName() + "'\n",
                                    false, false, "\n");
            ::chmod (script.getFullPathName().toRawUTF8(), 0700);
        }

        /** The lines written so far, one per call. */
        juce::StringArray lines() const { return juce::StringArray::fromLines (calls.loadFileAsString().trimEnd()); }

        ScopedTempFolder folder;
        const juce::File calls = folder.file ("calls");
        const juce::File marker = folder.file ("ran");
        ScopedEnvironment path { "PATH", folder.folder.getFullPathName() + ":" + juce::String (std::getenv ("PATH")) };
    };
}
