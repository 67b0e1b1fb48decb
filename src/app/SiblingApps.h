#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

/** A named lock between processes of one user, held on a lock file of that name.

    The file lives in the user's runtime folder ($XDG_RUNTIME_DIR) or, without one, in a
    private folder under the user's home, never in a folder every user shares, so another
    user's file can neither block us nor be mistaken for a running application. The lock is
    an advisory lock of the open file (flock), released when the holder exits or crashes.
    Entering again from the same object only counts up; each enter needs an exit. */
class SiblingAppLock
{
public:
    explicit SiblingAppLock (const juce::String& name);
    ~SiblingAppLock();

    /** Tries to take the lock: 0 ms tries once, a negative time-out waits for ever. */
    bool enter (int timeOutMilliseconds = -1);
    void exit();

    /** Whether this object holds the lock now. */
    bool isHeld() const noexcept { return enterCount > 0; }

    /** True when the last failed enter met a lock held by someone else (rather than a file
        that could not be opened). */
    bool wasHeldElsewhere() const noexcept { return heldElsewhere; }

    const juce::String& getName() const noexcept { return name; }
    juce::File getFile() const;

    /** The folder of this user's lock files (created when missing). */
    static juce::File getLockFolder();

private:
    juce::String name;
    int handle = -1;
    int enterCount = 0;
    bool heldElsewhere = false;

    JUCE_DECLARE_NON_COPYABLE (SiblingAppLock)
};

/** 0 "Velmaro App" (this application), 1 "Corvane Mobile", 2 "ZORV Scrivo", 3 "ZORV Lintra",
    4 "ZORV OMNIQ"; any other type gives an empty string. */
juce::String getSiblingAppName (int type);

/** A lock named after the application type, not yet entered. */
std::unique_ptr<SiblingAppLock> makeSiblingAppLock (int type);

/** The first of "ZORV Lintra" and "ZORV OMNIQ" whose lock is held by another process, if any.
    Each lock is held only for the moment of its test. */
std::optional<int> findRunningSiblingApp();
