#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

namespace testsupport
{
    /** Creates a new folder (mode 0700) under the system's temporary folder, atomically, so
        that tests running side by side in separate processes never share one. */
    inline juce::File createUniqueTempFolder (const juce::String& prefix)
    {
        auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile (prefix + "-XXXXXX")
                           .getFullPathName()
                           .toStdString();

        if (::mkdtemp (pattern.data()) == nullptr)
            return {};

        return juce::File (juce::String (pattern));
    }
}

namespace testsupport
{
    /** A fresh temporary folder, removed with everything in it when the object goes. */
    struct ScopedTempFolder
    {
        explicit ScopedTempFolder (const juce::String& prefix = "velmaro-test") : folder (createUniqueTempFolder (prefix)) {}
        ~ScopedTempFolder() { folder.deleteRecursively(); }

        ScopedTempFolder (const ScopedTempFolder&) = delete;
        ScopedTempFolder& operator= (const ScopedTempFolder&) = delete;

        juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

        juce::File folder;
    };
}
