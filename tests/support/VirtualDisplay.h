#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport
{
    /** A virtual display (Xvfb) of its own, for as long as the object lives: nothing another
        test program opens appears on it, and it ends with the thread that made it, however
        that ends. Its name is empty when no server could be started. */
    class VirtualDisplay
    {
    public:
        VirtualDisplay()
        {
            // The screen is 1280 x 800 unless VELMARO_RUNNER_SCREEN names another
            // ("<width>x<height>x<depth>", to picture a window on a larger screen).
            const auto screen = screenGeometry();
            int fds[2];

            if (::pipe2 (fds, O_CLOEXEC) != 0)
                return;

            const auto parent = ::getpid();
            server = ::fork();

            if (server == 0)
            {
                ::prctl (PR_SET_PDEATHSIG, SIGTERM);

                if (::getppid() != parent)
                    ::_exit (1);

                ::dup2 (fds[1], 3);
                const int null = ::open ("/dev/null", O_WRONLY);
                ::dup2 (null, 1);
                ::dup2 (null, 2);
                // No reset when the last client leaves: a client connecting while the server
                // resets (the next runner of the same home) can wait for its answer forever.
                ::execlp ("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset", (char*) nullptr);
                ::_exit (127);
            }

            ::close (fds[1]);
            std::string number;
            char c = 0;

            // The server writes its display number once it accepts connections.
            while (server > 0 && ::read (fds[0], &c, 1) == 1 && c != '\n')
                number += c;

            ::close (fds[0]);

            if (server > 0 && ! number.empty())
                displayName = ":" + number;
        }

        ~VirtualDisplay()
        {
            if (server > 0)
            {
                ::kill (server, SIGTERM);
                ::waitpid (server, nullptr, 0);
            }
        }

        /** ":<n>", or empty when the server did not start. */
        const std::string& name() const noexcept { return displayName; }

        VirtualDisplay (const VirtualDisplay&) = delete;
        VirtualDisplay& operator= (const VirtualDisplay&) = delete;

    private:
        static std::string screenGeometry()
        {
            const char* wanted = std::getenv ("VELMARO_RUNNER_SCREEN");
            const std::string text = wanted != nullptr ? wanted : "";
            int width = 0, height = 0, depth = 0;
            char end = 0;

            if (std::sscanf (text.c_str(), "%dx%dx%d%c", &width, &height, &depth, &end) == 3 && width >= 640 && width <= 7680 && height >= 480
                && height <= 4320 && (depth == 16 || depth == 24))
                return std::to_string (width) + "x" + std::to_string (height) + "x" + std::to_string (depth);

            return "1280x800x24";
        }

        pid_t server = -1;
        std::string displayName;
    };
}
