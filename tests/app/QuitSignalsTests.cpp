#include "app/QuitSignals.h"

#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
    using testsupport::ScopedEnvironment;

    /** This test program started again to run the disabled helper test below, with its output
        read line by line, so that the test can signal it at a known point. */
    class HelperProcess
    {
    public:
        explicit HelperProcess (bool hangOnQuit)
        {
            ScopedEnvironment hang ("VELMARO_HANG_ON_QUIT", hangOnQuit ? "1" : "0");

            int fds[2];
            if (::pipe2 (fds, O_CLOEXEC) != 0)
                return;

            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init (&actions);
            posix_spawn_file_actions_adddup2 (&actions, fds[1], STDOUT_FILENO);

            const auto exe = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString();
            std::string a0 = exe, a1 = "--gtest_also_run_disabled_tests", a2 = "--gtest_filter=QuitSignalsHelper.DISABLED_RunsUntilAskedToQuit";
            char* argv[] = { a0.data(), a1.data(), a2.data(), nullptr };

            if (posix_spawn (&pid, exe.c_str(), &actions, nullptr, argv, environ) != 0)
                pid = -1;

            posix_spawn_file_actions_destroy (&actions);
            ::close (fds[1]);
            output = fds[0];
        }

        ~HelperProcess()
        {
            if (pid > 0 && ! exited)
            {
                ::kill (pid, SIGKILL);
                ::waitpid (pid, nullptr, 0);
            }

            if (output >= 0)
                ::close (output);
        }

        /** Reads the helper's output until it holds the line, or the time runs out. The limits
            are wide: a sanitized build of this program on a busy machine is slow to start and end. */
        bool waitForLine (const juce::String& line, int timeoutMs = 60000)
        {
            const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

            while (! text.contains (line + "\n"))
            {
                const auto now = juce::Time::getMillisecondCounter();
                if (now >= deadline)
                    return false;

                pollfd p { output, POLLIN, 0 };
                if (::poll (&p, 1, (int) (deadline - now)) <= 0)
                    return false;

                char buffer[256];
                const auto n = ::read (output, buffer, sizeof (buffer));
                if (n <= 0)
                    return false;

                text += juce::String (buffer, (size_t) n);
            }

            return true;
        }

        void signal (int sig) const { ::kill (pid, sig); }

        /** The wait status once the helper has ended, or nothing after the time-out. */
        std::optional<int> waitForExit (int timeoutMs = 60000)
        {
            const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

            do
            {
                int status = 0;
                if (::waitpid (pid, &status, WNOHANG) == pid)
                {
                    exited = true;
                    return status;
                }

                juce::Thread::sleep (5);
            } while (juce::Time::getMillisecondCounter() < deadline);

            return {};
        }

        pid_t pid = -1;
        juce::String text;

    private:
        int output = -1;
        bool exited = false;
    };
}

// Runs only inside the helper process: a message loop that quits, as the application does,
// when its quit is asked for. With VELMARO_HANG_ON_QUIT=1 the quit never finishes.
TEST (QuitSignalsHelper, DISABLED_RunsUntilAskedToQuit)
{
    const bool hang = juce::SystemStats::getEnvironmentVariable ("VELMARO_HANG_ON_QUIT", {}) == "1";

    {
        QuitSignals signals ([hang] {
            std::printf ("quit asked on the message thread: %s\n",
                         juce::MessageManager::getInstance()->isThisTheMessageThread() ? "yes" : "no");
            std::fflush (stdout);

            if (! hang)
                juce::MessageManager::getInstance()->stopDispatchLoop();
        });

        // Ready is said from inside the running loop, once it has waited for events at least
        // once. The thread sanitizer's runtime drops an asynchronous signal that arrives during
        // a thread's first blocking call, so a signal sent just before the loop's first wait
        // would be lost in a sanitized build (a plain build is not affected).
        juce::MessageManager::callAsync ([] {
            std::printf ("ready\n");
            std::fflush (stdout);
        });
        juce::MessageManager::getInstance()->runDispatchLoop();
    }

    std::printf ("shutdown ran\n");
    std::fflush (stdout);
}

class QuitSignalTest : public ::testing::TestWithParam<int>
{
};

TEST_P (QuitSignalTest, QuitsThroughTheNormalPathAndExitsCleanly)
{
    HelperProcess helper (false);
    ASSERT_GT (helper.pid, 0);
    ASSERT_TRUE (helper.waitForLine ("ready")) << helper.text;

    helper.signal (GetParam());

    ASSERT_TRUE (helper.waitForLine ("shutdown ran")) << helper.text;
    EXPECT_TRUE (helper.text.contains ("quit asked on the message thread: yes\n")) << helper.text;

    const auto status = helper.waitForExit();
    ASSERT_TRUE (status.has_value());
    ASSERT_TRUE (WIFEXITED (*status)) << "ended by signal " << WTERMSIG (*status);
    EXPECT_EQ (WEXITSTATUS (*status), 0);
}

INSTANTIATE_TEST_SUITE_P (Signals, QuitSignalTest, ::testing::Values (SIGTERM, SIGHUP, SIGINT),
                          [] (const auto& row) { return juce::String (sigabbrev_np (row.param)).toStdString(); });

TEST (QuitSignals, ASecondSignalWhileQuittingEndsAtOnce)
{
    HelperProcess helper (true);
    ASSERT_GT (helper.pid, 0);
    ASSERT_TRUE (helper.waitForLine ("ready")) << helper.text;

    helper.signal (SIGTERM);
    ASSERT_TRUE (helper.waitForLine ("quit asked on the message thread: yes")) << helper.text;

    helper.signal (SIGTERM);
    const auto status = helper.waitForExit();
    ASSERT_TRUE (status.has_value());
    ASSERT_TRUE (WIFEXITED (*status));
    EXPECT_EQ (WEXITSTATUS (*status), 128 + SIGTERM);
    EXPECT_FALSE (helper.text.contains ("shutdown ran"));
}
