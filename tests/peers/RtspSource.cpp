#include "peers/RtspSource.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace peers
{
    const juce::Colour RtspSource::barColours[7] { juce::Colour (255, 255, 255), juce::Colour (255, 255, 0),
                                                   juce::Colour (0, 255, 255), juce::Colour (0, 255, 0),
                                                   juce::Colour (255, 0, 255), juce::Colour (255, 0, 0),
                                                   juce::Colour (0, 0, 255) };

    RtspSource::RtspSource (const juce::String& address, const Options& o)
    {
        const auto script = juce::File (VELMARO_SOURCE_DIR).getChildFile ("tests/peers/rtsp_source.py");
        juce::StringArray args { "/usr/bin/python3", script.getFullPathName(), address, "--port", juce::String (o.port),
                                 "--size", juce::String (o.width) + "x" + juce::String (o.height), "--rate", juce::String (o.rate),
                                 "--gop", juce::String (o.gop) };

        if (o.auth != Auth::none)
            args.addArray ({ "--auth", o.auth == Auth::basic ? "basic" : "digest", "--user", o.user, "--password", o.password });

        if (o.audioFirst)
            args.add ("--audio-first");

        if (o.noVideo)
            args.add ("--no-video");

        if (o.pattern.isNotEmpty())
            args.addArray ({ "--pattern", o.pattern });

        process = std::make_unique<juce::ChildProcess>();

        if (! process->start (args, juce::ChildProcess::wantStdOut))
            return;

        // The one line it prints: "READY <pid>".
        juce::String line;
        char c = 0;

        while (process->readProcessOutput (&c, 1) == 1 && c != '\n')
            line << c;

        const auto tokens = juce::StringArray::fromTokens (line, " ", "");

        if (tokens.size() == 2 && tokens[0] == "READY")
            pid = tokens[1].getIntValue();
    }

    RtspSource::~RtspSource()
    {
        if (pid > 0 && paused)
            ::kill (pid, SIGCONT);

        if (process != nullptr)
        {
            process->kill();
            process->waitForProcessToFinish (5000);
        }
    }

    void RtspSource::pause()
    {
        if (pid > 0 && ::kill (pid, SIGSTOP) == 0)
            paused = true;
    }

    void RtspSource::resume()
    {
        if (pid > 0 && ::kill (pid, SIGCONT) == 0)
            paused = false;
    }

    //==============================================================================
    SilentTcpPeer::SilentTcpPeer (const juce::String& address, int port)
    {
        listener = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int yes = 1;
        ::setsockopt (listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof (yes));

        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_port = htons ((uint16_t) port);
        ::inet_pton (AF_INET, address.toRawUTF8(), &a.sin_addr);

        if (::bind (listener, (sockaddr*) &a, sizeof (a)) != 0 || ::listen (listener, 8) != 0)
        {
            ::close (listener);
            listener = -1;
            return;
        }

        thread = std::thread ([this] {
            std::vector<int> held;

            while (running)
            {
                pollfd p { listener, POLLIN, 0 };

                if (::poll (&p, 1, 50) > 0)
                {
                    const int fd = ::accept4 (listener, nullptr, nullptr, SOCK_CLOEXEC);

                    if (fd >= 0)
                    {
                        held.push_back (fd);
                        ++accepted;
                    }
                }
            }

            for (auto fd : held)
                ::close (fd);
        });
    }

    SilentTcpPeer::~SilentTcpPeer()
    {
        running = false;

        if (thread.joinable())
            thread.join();

        if (listener >= 0)
            ::close (listener);
    }
}
