#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

/** Replacing a file the user would miss, so that a write cut short (a crash, a full disk, a
    killed process) leaves the previous file whole. */
namespace AtomicFile
{
    enum class Access
    {
        usual,     // as the process's umask gives
        userOnly   // 0600: the content is the user's own
    };

    /** Writes the bytes to a hidden temporary sibling created with its final mode, flushes it
        to the disk, renames it over the target and flushes the folder, so that the new file
        survives a crash or a power cut once this returns. Creates the target's folder (0700)
        when it is missing. False, with the reason in error, when the file could not be
        written (the previous file is then unchanged) or the folder not flushed after the
        rename (the new file is then in place). */
    bool replace (const juce::File& target, const void* data, std::size_t numBytes, Access access, juce::String& error);
}
