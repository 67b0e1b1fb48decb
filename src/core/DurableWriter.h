#pragma once

#include "core/AtomicFile.h"

#include <functional>
#include <memory>
#include <string>

/** Replaces files the way AtomicFile does, on a thread of its own, so that whoever asks never
    waits on the disk: a sync can take a second while other programs write.

    Writes end in the order they were asked. A write asked while an earlier one for the same
    file has not started yet takes that one's place, so a burst of changes costs one write and
    the last content wins. The destructor waits for every write asked before it. */
class DurableWriter
{
public:
    /** Called on the writer's thread when a write failed, with AtomicFile's reason. */
    using FailureHandler = std::function<void (const juce::File& target, const juce::String& error)>;

    explicit DurableWriter (FailureHandler onFailure = {});
    ~DurableWriter();

    DurableWriter (const DurableWriter&) = delete;
    DurableWriter& operator= (const DurableWriter&) = delete;

    /** Hands the bytes over and returns at once. Any thread. */
    void write (const juce::File& target, std::string bytes, AtomicFile::Access access);

    /** Waits until every write asked so far has ended. True when all of them since the last
        wait reached the disk; false, with the first failure's reason in error, otherwise. */
    bool waitUntilWritten (juce::String* error = nullptr);

    /** True while a write is asked and has not ended. */
    bool isWriting() const;

private:
    struct State;
    std::unique_ptr<State> state;
};
