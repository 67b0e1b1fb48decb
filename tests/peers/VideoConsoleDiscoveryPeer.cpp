#include "peers/VideoConsoleDiscoveryPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace peers
{
    namespace
    {
        constexpr int discoveryPort = 9999, livenessPort = 9998, wrongPort = 9997;

        sockaddr_in socketAddress (const juce::String& host, int port)
        {
            sockaddr_in a {};
            a.sin_family = AF_INET;
            a.sin_port = htons ((std::uint16_t) port);
            ::inet_pton (AF_INET, host.toRawUTF8(), &a.sin_addr);
            return a;
        }

        int boundSocket (int type, const juce::String& host, int port, int backlog = 8)
        {
            const auto fd = ::socket (AF_INET, type | SOCK_CLOEXEC, 0);

            if (fd < 0)
                return -1;

            // Every simulated console hears the same broadcast port.
            const int yes = 1;
            ::setsockopt (fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof (yes));

            const auto a = socketAddress (host, port);

            if (::bind (fd, reinterpret_cast<const sockaddr*> (&a), sizeof (a)) != 0
                || (type == SOCK_STREAM && ::listen (fd, backlog) != 0))
            {
                ::close (fd);
                return -1;
            }

            return fd;
        }

        void closeSocket (int& fd)
        {
            if (fd >= 0)
                ::close (fd);

            fd = -1;
        }
    }

    VideoConsoleDiscoveryPeer::VideoConsoleDiscoveryPeer (juce::String addressToUse)
        : address (std::move (addressToUse)),
          replyText (replyXml ("Simulated console " + address, "SIM-" + address))
    {
    }

    VideoConsoleDiscoveryPeer::~VideoConsoleDiscoveryPeer()
    {
        stop();
    }

    bool VideoConsoleDiscoveryPeer::start()
    {
        broadcastListener = boundSocket (SOCK_DGRAM, "127.255.255.255", discoveryPort);
        replySocket = boundSocket (SOCK_DGRAM, address, discoveryPort);
        wrongPortSocket = boundSocket (SOCK_DGRAM, address, wrongPort);
        livenessListener = boundSocket (SOCK_STREAM, address, livenessPort, queueFull ? 0 : 8);

        if (broadcastListener < 0 || replySocket < 0 || wrongPortSocket < 0 || livenessListener < 0)
        {
            stop();
            return false;
        }

        if (queueFull)
        {
            // Connections that are never accepted fill the queue; later ones stay pending.
            for (int i = 0; i < 4; ++i)
            {
                const auto fd = ::socket (AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
                const auto a = socketAddress (address, livenessPort);
                ::connect (fd, reinterpret_cast<const sockaddr*> (&a), sizeof (a));
                queueFillers.push_back (fd);
            }
        }

        running = true;
        thread = std::thread ([this] { run(); });
        return true;
    }

    void VideoConsoleDiscoveryPeer::stop()
    {
        running = false;

        if (thread.joinable())
            thread.join();

        for (auto& c : clients)
            closeSocket (c);

        for (auto& c : queueFillers)
            closeSocket (c);

        queueFillers.clear();
        clients.clear();
        clientPingBytes.clear();
        openClients = 0;
        closeSocket (broadcastListener);
        closeSocket (replySocket);
        closeSocket (wrongPortSocket);
        closeSocket (livenessListener);
    }

    void VideoConsoleDiscoveryPeer::setReplyText (const juce::String& xml)
    {
        std::scoped_lock sl (lock);
        replyText = xml;
    }

    std::vector<juce::MemoryBlock> VideoConsoleDiscoveryPeer::datagramsReceived() const
    {
        std::scoped_lock sl (lock);
        return datagrams;
    }

    bool VideoConsoleDiscoveryPeer::hasLivenessLink() const
    {
        return openClients > 0;
    }

    juce::String VideoConsoleDiscoveryPeer::replyXml (const juce::String& name, const juce::String& serial,
                                                      const juce::String& softwareVersion, const juce::String& updateMode,
                                                      int deviceModel, bool simulator)
    {
        juce::XmlElement e ("ZorvDevice");
        e.setAttribute ("name", name);

        if (serial.isNotEmpty())
            e.setAttribute ("serial_no", serial);

        e.setAttribute ("sw_version", softwareVersion);

        if (updateMode.isNotEmpty())
            e.setAttribute ("updateMode", updateMode);

        e.setAttribute ("device_model", deviceModel);

        if (simulator)
            e.setAttribute ("simulator", "0");

        return e.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }

    //==============================================================================
    void VideoConsoleDiscoveryPeer::run()
    {
        while (running)
        {
            std::vector<pollfd> fds { { broadcastListener, POLLIN, 0 }, { queueFull ? -1 : livenessListener, POLLIN, 0 } };
            const auto flooding = livenessMode == LivenessMode::flood;

            for (auto c : clients)
                fds.push_back ({ c, (short) (flooding ? POLLIN | POLLOUT : POLLIN), 0 });

            if (::poll (fds.data(), (nfds_t) fds.size(), 20) <= 0)
                continue;

            if ((fds[0].revents & POLLIN) != 0)
                answerDatagram();

            if ((fds[1].revents & POLLIN) != 0)
            {
                const auto c = ::accept4 (livenessListener, nullptr, nullptr, SOCK_CLOEXEC);

                if (c >= 0)
                {
                    ++accepted;
                    clients.push_back (c);
                    clientPingBytes.push_back (0);
                    ++openClients;
                }
            }

            for (size_t i = 0; i < clients.size(); ++i)
            {
                if (i + 2 >= fds.size() || fds[i + 2].fd != clients[i])
                    continue;

                if ((fds[i + 2].revents & (POLLIN | POLLHUP | POLLERR)) != 0)
                    serveClient (i);

                if (clients[i] >= 0 && (fds[i + 2].revents & POLLOUT) != 0)
                    floodClient (i);
            }

            if (livenessMode == LivenessMode::close)
                for (auto& c : clients)
                    if (c >= 0)
                    {
                        closeSocket (c);
                        --openClients;
                    }

            for (size_t i = clients.size(); i-- > 0;)
            {
                if (clients[i] < 0)
                {
                    clients.erase (clients.begin() + (long) i);
                    clientPingBytes.erase (clientPingBytes.begin() + (long) i);
                }
            }
        }
    }

    void VideoConsoleDiscoveryPeer::answerDatagram()
    {
        char buffer[4096];
        sockaddr_in sender {};
        socklen_t senderSize = sizeof (sender);
        const auto n = ::recvfrom (broadcastListener, buffer, sizeof (buffer), MSG_DONTWAIT,
                                   reinterpret_cast<sockaddr*> (&sender), &senderSize);

        if (n < 0)
            return;

        juce::String text;

        {
            std::scoped_lock sl (lock);
            datagrams.emplace_back (buffer, (size_t) n);
            text = replyText;
        }

        const auto mode = replyMode.load();

        if (mode == ReplyMode::silent)
            return;

        if (mode == ReplyMode::notXml)
            text = "not a console";

        const auto from = mode == ReplyMode::wrongPort ? wrongPortSocket : replySocket;
        ::sendto (from, text.toRawUTF8(), text.getNumBytesAsUTF8(), 0, reinterpret_cast<const sockaddr*> (&sender), senderSize);
    }

    void VideoConsoleDiscoveryPeer::floodClient (size_t index)
    {
        static const std::vector<char> junk (65536, 'x');
        const auto n = ::send (clients[index], junk.data(), junk.size(), MSG_DONTWAIT | MSG_NOSIGNAL);

        if (n > 0)
            flooded += n;
    }

    void VideoConsoleDiscoveryPeer::serveClient (size_t index)
    {
        auto& fd = clients[index];
        char buffer[256];
        const auto n = ::recv (fd, buffer, sizeof (buffer), MSG_DONTWAIT);

        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
        {
            closeSocket (fd);
            --openClients;
            return;
        }

        if (n < 0)
            return;

        // Each five bytes are one ping.
        auto& bytes = clientPingBytes[index];
        bytes += (int) n;

        while (bytes >= 5)
        {
            bytes -= 5;
            ++pings;
            const auto mode = livenessMode.load();

            if (mode == LivenessMode::answer)
                ::send (fd, "pong", 5, MSG_NOSIGNAL);
            else if (mode == LivenessMode::shortAnswer)
                ::send (fd, "po", 2, MSG_NOSIGNAL);
        }
    }
}
