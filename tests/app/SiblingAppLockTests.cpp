#include "app/SiblingApps.h"

#include "support/MessageLoop.h"
#include "support/TempFolder.h"

#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sys/stat.h>

using namespace std::chrono_literals;

namespace
{
    using testsupport::ScopedEnvironment;

    juce::File makePrivateFolder (const juce::String& prefix)
    {
        return testsupport::createUniqueTempFolder (prefix);
    }

    /** Another process of this user holding a lock: this very test program, running the
        disabled helper test below, until the release file appears (or it is killed).
        Starting the program can take many seconds (a sanitized build on a busy machine), so
        the holder says when it holds the lock, and the tests time only what comes after. */
    struct LockHolder
    {
        LockHolder (const juce::String& lockName, const juce::File& runtimeFolder, const juce::File& release)
            : held (release.getSiblingFile ("held-" + juce::File::createLegalFileName (lockName)))
        {
            held.deleteFile();

            ScopedEnvironment a ("VELMARO_HOLD_LOCK", lockName);
            ScopedEnvironment b ("VELMARO_RELEASE_FILE", release.getFullPathName());
            ScopedEnvironment c ("XDG_RUNTIME_DIR", runtimeFolder.getFullPathName());
            ScopedEnvironment d ("VELMARO_HELD_FILE", held.getFullPathName());

            process.start (juce::StringArray {
                               juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                               "--gtest_also_run_disabled_tests",
                               "--gtest_filter=SiblingAppLockHelper.DISABLED_HoldsTheNamedLockUntilReleased" },
                           0);
        }

        ~LockHolder() { process.kill(); }

        bool isHolding() const
        {
            return testsupport::runMessageLoopUntil ([this] { return held.exists(); }, 180s);
        }

        juce::File held;
        juce::ChildProcess process;
    };
}

// Runs only inside the helper process started by LockHolder.
TEST (SiblingAppLockHelper, DISABLED_HoldsTheNamedLockUntilReleased)
{
    const auto name = juce::SystemStats::getEnvironmentVariable ("VELMARO_HOLD_LOCK", {});
    const juce::File release (juce::SystemStats::getEnvironmentVariable ("VELMARO_RELEASE_FILE", {}));
    const juce::File held (juce::SystemStats::getEnvironmentVariable ("VELMARO_HELD_FILE", {}));
    ASSERT_TRUE (name.isNotEmpty());

    SiblingAppLock lock (name);
    ASSERT_TRUE (lock.enter (5000));
    held.create();

    const auto deadline = juce::Time::getMillisecondCounter() + 30000;
    while (! release.exists() && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (10);

    lock.exit();
}

struct SiblingAppLockFixture : public ::testing::Test
{
    juce::File runtime { makePrivateFolder ("velmaro-runtime") };
    juce::File otherUsersRuntime { makePrivateFolder ("velmaro-runtime-other") };
    juce::File release { runtime.getChildFile ("release") };
    ScopedEnvironment xdg { "XDG_RUNTIME_DIR", runtime.getFullPathName() };

    ~SiblingAppLockFixture() override
    {
        runtime.deleteRecursively();
        otherUsersRuntime.deleteRecursively();
    }

    static bool becomes (std::optional<int> expected)
    {
        return testsupport::runMessageLoopUntil ([&] { return findRunningSiblingApp() == expected; }, 15s);
    }
};

TEST (SiblingApps, NamesByType)
{
    const char* names[] = { "Velmaro App", "Corvane Mobile", "ZORV Scrivo", "ZORV Lintra", "ZORV OMNIQ" };

    for (int type = 0; type < 5; ++type)
    {
        EXPECT_EQ (getSiblingAppName (type), names[type]);
        EXPECT_EQ (makeSiblingAppLock (type)->getName(), names[type]);
    }

    EXPECT_EQ (getSiblingAppName (-1), "");
    EXPECT_EQ (getSiblingAppName (5), "");
}

TEST_F (SiblingAppLockFixture, NothingRunningWhenNoLockIsHeld)
{
    EXPECT_EQ (findRunningSiblingApp(), std::nullopt);

    // Testing leaves nothing held: the same locks can be taken at once afterwards.
    SiblingAppLock lintra ("ZORV Lintra");
    EXPECT_TRUE (lintra.enter (0));
    EXPECT_EQ (lintra.getFile().getParentDirectory(), runtime);
}

TEST_F (SiblingAppLockFixture, ALockHeldByAnotherProcessIsFoundAndReleasedWhenItEnds)
{
    {
        LockHolder omniq ("ZORV OMNIQ", runtime, release);
        ASSERT_TRUE (omniq.isHolding());
        ASSERT_TRUE (becomes (4));
        release.create();
        EXPECT_TRUE (becomes (std::nullopt)) << "released on request";
    }

    release.deleteFile();

    {
        // Lintra is tested before OMNIQ; a killed holder frees its lock with it.
        LockHolder omniq ("ZORV OMNIQ", runtime, release);
        LockHolder lintra ("ZORV Lintra", runtime, release);
        ASSERT_TRUE (omniq.isHolding() && lintra.isHolding());
        ASSERT_TRUE (becomes (3));
        lintra.process.kill();
        EXPECT_TRUE (becomes (4));
        omniq.process.kill();
        EXPECT_TRUE (becomes (std::nullopt));
    }
}

TEST_F (SiblingAppLockFixture, OwnAppLockDoesNotCountAsASibling)
{
    LockHolder own ("Velmaro App", runtime, release);
    ASSERT_TRUE (own.isHolding());

    SiblingAppLock probe ("Velmaro App");
    EXPECT_FALSE (probe.enter (0));
    EXPECT_EQ (findRunningSiblingApp(), std::nullopt);
    release.create();
}

TEST_F (SiblingAppLockFixture, AnotherUsersLockOfTheSameNameDoesNotBlock)
{
    LockHolder elsewhere ("ZORV Lintra", otherUsersRuntime, release);
    ASSERT_TRUE (elsewhere.isHolding());

    {
        // Seen from the other user's side, the lock is held...
        ScopedEnvironment theirs ("XDG_RUNTIME_DIR", otherUsersRuntime.getFullPathName());
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([] { return findRunningSiblingApp() == 3; }, 30s));
    }

    // ...but not from ours.

    SiblingAppLock probe ("ZORV Lintra");
    probe.exit();   // exiting a lock never entered does nothing
    EXPECT_TRUE (probe.enter (0));
    probe.exit();
    EXPECT_EQ (findRunningSiblingApp(), std::nullopt);
    release.create();
}

TEST_F (SiblingAppLockFixture, LocksInOneProcessExcludeEachOtherAndCountReentry)
{
    SiblingAppLock first ("ZORV Lintra"), second ("ZORV Lintra");

    ASSERT_TRUE (first.enter (0));
    EXPECT_TRUE (first.enter (0));
    EXPECT_FALSE (second.enter (0));
    EXPECT_TRUE (second.wasHeldElsewhere());

    const auto started = juce::Time::getMillisecondCounterHiRes();
    EXPECT_FALSE (second.enter (60));
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - started, 50.0);

    first.exit();
    EXPECT_FALSE (second.enter (0)) << "still entered once";
    first.exit();
    EXPECT_TRUE (second.enter (0));
    second.exit();
}

TEST_F (SiblingAppLockFixture, SharedOrForeignRuntimeFolderFallsBackToAPrivateFolderInHome)
{
    auto home = makePrivateFolder ("velmaro-home");
    ScopedEnvironment homeEnv ("HOME", home.getFullPathName());

    auto shared = makePrivateFolder ("velmaro-shared");
    ::chmod (shared.getFullPathName().toRawUTF8(), 01777);

    for (const auto& folder : juce::StringArray { shared.getFullPathName(), "relative/folder", "" })
    {
        ScopedEnvironment runtimeEnv ("XDG_RUNTIME_DIR", folder);
        const auto lockFolder = SiblingAppLock::getLockFolder();
        EXPECT_EQ (lockFolder, home.getChildFile (".cache/ZORV/locks")) << folder;

        struct stat st
        {};
        ASSERT_EQ (::stat (lockFolder.getFullPathName().toRawUTF8(), &st), 0);
        EXPECT_EQ (st.st_mode & 0777, 0700u);

        SiblingAppLock lock ("ZORV OMNIQ");
        EXPECT_TRUE (lock.enter (0));
        EXPECT_TRUE (lock.getFile().existsAsFile());
    }

    shared.deleteRecursively();
    home.deleteRecursively();
}
