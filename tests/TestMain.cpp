#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    /** A virtual display for this process alone, started when VELMARO_OWN_DISPLAY is set.
        The toolkit closes menus and call-out boxes as soon as the program loses the foreground,
        and on the display all tests share, any other test's new window takes it: a test that
        must look at an open menu gets a display where no other program's window appears. */
    class OwnDisplay
    {
    public:
        OwnDisplay()
        {
            if (std::getenv ("VELMARO_OWN_DISPLAY") == nullptr || std::getenv ("DISPLAY") == nullptr)
                return;

            int fds[2];

            if (pipe2 (fds, O_CLOEXEC) != 0)
                return;

            const auto parent = getpid();
            server = fork();

            if (server == 0)
            {
                // Ends with this process, however it ends.
                prctl (PR_SET_PDEATHSIG, SIGTERM);

                if (getppid() != parent)
                    _exit (1);

                dup2 (fds[1], 3);
                const int null = open ("/dev/null", O_WRONLY);
                dup2 (null, 1);
                dup2 (null, 2);
                execlp ("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp", (char*) nullptr);
                _exit (127);
            }

            close (fds[1]);
            std::string number;
            char c = 0;

            // The server writes its display number once it accepts connections.
            while (server > 0 && read (fds[0], &c, 1) == 1 && c != '\n')
                number += c;

            close (fds[0]);

            if (server > 0 && ! number.empty())
                setenv ("DISPLAY", (":" + number).c_str(), 1);
            else
                std::fprintf (stderr, "no display of its own could be started: the shared one is used\n");
        }

        ~OwnDisplay()
        {
            if (server > 0)
            {
                kill (server, SIGTERM);
                waitpid (server, nullptr, 0);
            }
        }

    private:
        pid_t server = -1;
    };
}

int main (int argc, char** argv)
{
    // JUCE's sockets raise SIGPIPE when a peer has closed: a test must see the error instead.
    std::signal (SIGPIPE, SIG_IGN);

    ::testing::InitGoogleTest (&argc, argv);

    const OwnDisplay display;

    // One message manager for the whole run, owned by this (the message) thread.
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
        juce::DeletedAtShutdown::deleteAll();
    }
    return result;
}
