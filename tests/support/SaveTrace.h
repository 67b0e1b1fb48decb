#pragma once

#include <juce_core/juce_core.h>

#include <chrono>

namespace testsupport
{
    /** Set for a child test of traceSave: the file it is to save once. */
    inline constexpr const char* savedFileVariable = "VELMARO_TRACED_SAVE";

    /** How one save of `target` reached the disk, read from the system calls themselves: this
        test program runs its test `childTest` under strace, with `savedFileVariable` naming
        the target, and the calls on the file that is renamed onto the target are given back
        in their order: "create <mode>" (the mode it was created with), "fsync file",
        "rename", "fsync folder" (the target's folder, after the rename). Empty, with the
        reason in `problem`, when no such rename was seen. */
    juce::StringArray traceSave (const juce::String& childTest, const juce::File& target, juce::String& problem);

    /** Runs this test program's test `childTest` with every fsync held `delay` long before
        it starts (strace's delay injection: a disk that other programs keep busy), with
        `savedFileVariable` naming `target`. True when the child's test passed; otherwise
        false, with what the child said in `problem`. */
    bool runWithSlowSyncs (const juce::String& childTest, const juce::File& target, std::chrono::milliseconds delay, juce::String& problem);
}
