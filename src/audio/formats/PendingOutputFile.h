#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

/** A file that appears under its final name only once it is complete.

    The content goes to a hidden sibling created exclusively (so nothing that already exists
    is opened, appended to or truncated); commit renames it into place without replacing
    anything, and discard (or destruction without commit) deletes it. A failure therefore
    leaves neither a partial file nor a touched existing one. */
class PendingOutputFile
{
public:
    explicit PendingOutputFile (const juce::File& target);
    ~PendingOutputFile();

    /** Whether the temporary sibling was created. */
    bool isOpen() const noexcept { return temporary != juce::File(); }
    juce::Result getOpenResult() const { return openResult; }

    const juce::File& getTarget() const noexcept { return target; }
    const juce::File& getTemporaryFile() const noexcept { return temporary; }

    /** A stream on the temporary file; its write failures are remembered here. */
    std::unique_ptr<juce::FileOutputStream> createStream();

    bool hasWriteFailed() const noexcept { return failed->load(); }

    /** Moves the finished file into place (with an MP3's seek table beside it). Fails when a
        write had failed or the target appeared meanwhile; the temporary is deleted then. */
    juce::Result commit();

    /** Deletes the temporary file and anything made beside it. */
    void discard();

    /** Renames without ever replacing: fails when the destination exists. */
    static juce::Result renameNoReplace (const juce::File& from, const juce::File& to);

private:
    juce::File target, temporary;
    juce::Result openResult { juce::Result::ok() };
    std::shared_ptr<std::atomic<bool>> failed = std::make_shared<std::atomic<bool>> (false);
    bool finished = false;

    JUCE_DECLARE_NON_COPYABLE (PendingOutputFile)
};
