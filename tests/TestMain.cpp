#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    /** Runs one command and waits for it; false when it could not run or failed. */
    bool run (const char* const* argv)
    {
        const auto child = ::fork();

        if (child == 0)
        {
            ::execv (argv[0], const_cast<char* const*> (argv));
            ::_exit (127);
        }

        int status = 0;
        return child > 0 && ::waitpid (child, &status, 0) == child && WIFEXITED (status) && WEXITSTATUS (status) == 0;
    }

    const char* findIp()
    {
        for (const auto* path : { "/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip" })
            if (::access (path, X_OK) == 0)
                return path;

        return nullptr;
    }

    /** A network namespace for this process alone, holding only loopback, as the sandbox's:
        what one test program sends on loopback (a discovery broadcast, a fixed port) never
        reaches another's, so tests that discover devices run side by side. Where no namespace
        may be made (an unprivileged run outside the sandbox), the process stays in the one it
        has, and the tests' lock files keep such tests apart. Called before any thread starts:
        a namespace is a thread's, and threads made later inherit it. */
    void enterNetworkOfOwn()
    {
        const auto* ip = findIp();

        if (ip == nullptr || ::unshare (CLONE_NEWNET) != 0)
            return;

        const char* const up[] = { ip, "link", "set", "lo", "up", nullptr };
        // Broadcasts to 255.255.255.255 reach sockets on loopback too.
        const char* const broadcast[] = { ip, "route", "add", "broadcast", "255.255.255.255", "dev", "lo", "scope", "link", "table", "local", nullptr };

        if (! run (up))
            std::fprintf (stderr, "the network of its own has no loopback\n");

        run (broadcast);
    }

    /** A virtual display for this process alone, started when VELMARO_OWN_DISPLAY is set.
        The toolkit closes menus and call-out boxes as soon as the program loses the foreground,
        and on the display all tests share, any other test's new window takes it; the display's
        one pointer is shared too: a test that must look at an open menu, or that moves the
        pointer, gets a display where no other program's window appears. */
    std::unique_ptr<testsupport::VirtualDisplay> startOwnDisplay()
    {
        if (std::getenv ("VELMARO_OWN_DISPLAY") == nullptr || std::getenv ("DISPLAY") == nullptr)
            return nullptr;

        auto display = std::make_unique<testsupport::VirtualDisplay>();

        if (display->name().empty())
            std::fprintf (stderr, "no display of its own could be started: the shared one is used\n");
        else
            ::setenv ("DISPLAY", display->name().c_str(), 1);

        return display;
    }

    /** An unset DISPLAY means no display here. The toolkit itself falls back to ":0", which
        on a machine running tests is often another test program's virtual display, up only
        while that program runs: a test would draw on someone else's screen and end when it
        went away. No X server answers to a name without a colon, so the toolkit finds no
        display and the display tests skip. */
    void keepAbsentDisplayAbsent()
    {
        const char* display = std::getenv ("DISPLAY");

        if (display == nullptr || *display == 0)
            ::setenv ("DISPLAY", "none", 1);
    }
}

int main (int argc, char** argv)
{
    // JUCE's sockets raise SIGPIPE when a peer has closed: a test must see the error instead.
    std::signal (SIGPIPE, SIG_IGN);

    ::testing::InitGoogleTest (&argc, argv);

    enterNetworkOfOwn();
    const auto display = startOwnDisplay();
    keepAbsentDisplayAbsent();

    // One message manager for the whole run, owned by this (the message) thread.
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
        juce::DeletedAtShutdown::deleteAll();
    }
    return result;
}
