#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace peers
{
    /** A TCP relay on a loopback address in front of a server (a loopback sshd), that drops a
        link in the middle of what it carries, as a cable pulled or a radio link lost: the
        client sees its connection reset while it sends, the server sees it go.

        Every connection to the relay's port is passed on to the server and carried both ways
        untouched, until a cut is armed: then the first connection whose bytes towards the
        server reach the given count has exactly that many passed on, and both of its sockets
        are reset. Connections after it, and the others, go on as before. */
    class CuttableRelay
    {
    public:
        CuttableRelay (juce::String listenAddress, juce::String serverAddress, int serverPort);
        ~CuttableRelay();

        bool isRunning() const noexcept { return listener >= 0; }
        int getPort() const noexcept { return port; }

        /** Arms one cut after this many bytes towards the server on one connection. */
        void cutAfterUpstreamBytes (juce::int64 bytes);

        /** Whether the armed cut has happened. */
        bool hasCut() const noexcept { return cut.load(); }

        /** How many connections the relay took. */
        int countConnections() const noexcept { return accepted.load(); }

        /** How many of them carried at least this many bytes towards the server (upstream) or
            towards the client. */
        int countConnectionsThatCarried (juce::int64 bytes, bool upstream) const;

    private:
        void run();

        const juce::String serverAddress;
        const int serverPort;
        int listener = -1;
        int port = 0;

        std::atomic<juce::int64> cutAt { -1 };
        std::atomic<bool> cut { false }, stop { false };
        std::atomic<int> accepted { 0 };
        mutable std::mutex statsLock;
        std::vector<std::pair<juce::int64, juce::int64>> carried;   // up and down, per connection in the order they came
        std::thread thread;

        JUCE_DECLARE_NON_COPYABLE (CuttableRelay)
    };
}
