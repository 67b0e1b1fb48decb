#include "peers/AppRunnerProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace peers
{
    namespace
    {
        /** With VELMARO_RUNNER_TRACE set, every line to and from a runner goes to standard error
            with the milliseconds since the test program started: where a slow test waits. */
        void trace (const char* direction, const juce::String& line)
        {
            static const bool tracing = std::getenv ("VELMARO_RUNNER_TRACE") != nullptr;
            static const auto start = juce::Time::getMillisecondCounterHiRes();

            if (tracing)
                std::fprintf (stderr, "[%9.1f] %s %s\n", juce::Time::getMillisecondCounterHiRes() - start, direction,
                              line.substring (0, 160).toRawUTF8());
        }
    }

    AppRunnerProcess::~AppRunnerProcess()
    {
        if (isRunning())
        {
            send ("quit");

            if (! waitForExit (std::chrono::milliseconds (5000)))
                kill();
        }

        if (toChild >= 0)
            ::close (toChild);

        if (fromChild >= 0)
            ::close (fromChild);
    }

    juce::File AppRunnerProcess::getRunnerBinary()
    {
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
            .getSiblingFile ("velmaro_app_runner");
    }

    bool AppRunnerProcess::start (const juce::StringArray& arguments, const Environment& environment)
    {
        int in[2], out[2];

        if (::pipe2 (in, O_CLOEXEC) != 0)
            return false;

        if (::pipe2 (out, O_CLOEXEC) != 0)
        {
            ::close (in[0]);
            ::close (in[1]);
            return false;
        }

        juce::StringArray env;

        for (char** e = environ; *e != nullptr; ++e)
        {
            const auto entry = juce::String (juce::CharPointer_UTF8 (*e));
            const auto name = entry.upToFirstOccurrenceOf ("=", false, false);

            if (! environment.removed.contains (name) && ! environment.variables.containsKey (name))
                env.add (entry);
        }

        for (auto& key : environment.variables.getAllKeys())
            env.add (key + "=" + environment.variables[key]);

        juce::StringArray argv { getRunnerBinary().getFullPathName() };
        argv.addArray (arguments);

        std::vector<std::string> argStorage, envStorage;

        for (auto& a : argv)
            argStorage.push_back (a.toStdString());

        for (auto& e : env)
            envStorage.push_back (e.toStdString());

        std::vector<char*> argPointers, envPointers;

        for (auto& a : argStorage)
            argPointers.push_back (a.data());

        for (auto& e : envStorage)
            envPointers.push_back (e.data());

        argPointers.push_back (nullptr);
        envPointers.push_back (nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_adddup2 (&actions, in[0], 0);
        posix_spawn_file_actions_adddup2 (&actions, out[1], 1);

        const auto result = ::posix_spawn (&pid, argPointers[0], &actions, nullptr, argPointers.data(), envPointers.data());
        posix_spawn_file_actions_destroy (&actions);

        ::close (in[0]);
        ::close (out[1]);
        toChild = in[1];
        fromChild = out[0];

        if (result != 0)
        {
            pid = -1;
            return false;
        }

        return true;
    }

    void AppRunnerProcess::send (const juce::String& command)
    {
        if (toChild < 0)
            return;

        trace (">", command);
        const auto line = (command + "\n").toStdString();
        const char* data = line.data();
        size_t left = line.size();

        while (left > 0)
        {
            const auto written = ::write (toChild, data, left);

            if (written < 0 && errno == EINTR)
                continue;

            if (written <= 0)
                return;

            data += written;
            left -= (size_t) written;
        }
    }

    bool AppRunnerProcess::fill (int timeoutMs)
    {
        if (fromChild < 0)
            return false;

        pollfd p { fromChild, POLLIN, 0 };
        const auto ready = ::poll (&p, 1, juce::jmax (0, timeoutMs));

        if (ready <= 0)
            return ready < 0 && errno == EINTR;

        char buffer[4096];
        const auto n = ::read (fromChild, buffer, sizeof (buffer));

        if (n <= 0)
        {
            ::close (fromChild);
            fromChild = -1;
            return false;
        }

        pending += juce::String::fromUTF8 (buffer, (int) n);
        return true;
    }

    std::optional<juce::String> AppRunnerProcess::readLine (std::chrono::milliseconds timeout)
    {
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + (double) timeout.count();

        for (;;)
        {
            const auto newline = pending.indexOfChar ('\n');

            if (newline >= 0)
            {
                auto line = pending.substring (0, newline);
                pending = pending.substring (newline + 1);

                // JUCE plays the alert sound on Linux as a terminal bell on standard output (as
                // when a modal box refuses a click elsewhere): each bell is a line of its own,
                // before the line it came into.
                if (const auto bells = line.length() - line.removeCharacters ("\a").length(); bells > 0)
                {
                    const auto rest = line.removeCharacters ("\a");
                    juce::String queued;

                    for (int i = 1; i < bells; ++i)
                        queued << "bell\n";

                    pending = queued + (rest.isNotEmpty() ? rest + "\n" : juce::String()) + pending;
                    line = "bell";
                }

                transcript.add (line);
                trace ("<", line);
                return line;
            }

            const auto left = deadline - juce::Time::getMillisecondCounterHiRes();

            if (fromChild < 0 || left <= 0)
                return std::nullopt;

            fill ((int) left + 1);
        }
    }

    std::optional<juce::String> AppRunnerProcess::waitFor (const juce::String& prefix, std::chrono::milliseconds timeout)
    {
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + (double) timeout.count();

        for (;;)
        {
            const auto left = deadline - juce::Time::getMillisecondCounterHiRes();

            if (left <= 0)
                return std::nullopt;

            auto line = readLine (std::chrono::milliseconds ((int) left));

            if (! line)
                return std::nullopt;

            if (line->startsWith (prefix))
                return line;
        }
    }

    std::optional<juce::String> AppRunnerProcess::ask (const juce::String& command, std::chrono::milliseconds timeout)
    {
        send (command);
        return waitFor (command.upToFirstOccurrenceOf (" ", false, false) + " ", timeout);
    }

    std::optional<int> AppRunnerProcess::waitForExit (std::chrono::milliseconds timeout)
    {
        if (exitCode)
            return exitCode;

        if (pid < 0)
            return std::nullopt;

        const auto deadline = juce::Time::getMillisecondCounterHiRes() + (double) timeout.count();

        for (;;)
        {
            int status = 0;
            const auto r = ::waitpid (pid, &status, WNOHANG);

            if (r == pid)
            {
                exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);

                // Everything it printed becomes lines of the transcript.
                while (readLine (std::chrono::milliseconds (200)))
                {
                }

                return exitCode;
            }

            if (r < 0 || juce::Time::getMillisecondCounterHiRes() >= deadline)
                return std::nullopt;

            // Keep the pipe drained, so a chatty child never blocks on a full pipe; the lines
            // stay for readLine.
            if (! fill (10))
                juce::Thread::sleep (10);
        }
    }

    bool AppRunnerProcess::isRunning()
    {
        return pid >= 0 && ! waitForExit (std::chrono::milliseconds (0)).has_value();
    }

    void AppRunnerProcess::kill()
    {
        if (pid >= 0 && ! exitCode)
        {
            ::kill (pid, SIGKILL);
            waitForExit (std::chrono::milliseconds (5000));
        }
    }
}
