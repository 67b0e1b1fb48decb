#include "peers/CuttableRelay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <vector>

namespace peers
{
    namespace relaydetail
    {
        sockaddr_in addressOf (const juce::String& address, int port)
        {
            sockaddr_in a {};
            a.sin_family = AF_INET;
            a.sin_port = htons ((uint16_t) port);
            ::inet_pton (AF_INET, address.toRawUTF8(), &a.sin_addr);
            return a;
        }

        // A close that the other side sees as a reset, not as an orderly end.
        void resetAndClose (int fd)
        {
            const linger hard { 1, 0 };
            ::setsockopt (fd, SOL_SOCKET, SO_LINGER, &hard, sizeof (hard));
            ::close (fd);
        }

        // One way of one connection: what was read from one socket and waits to be written to
        // the other.
        struct Direction
        {
            int from = -1, to = -1;
            bool upstream = false;
            std::vector<char> pending;
            size_t offset = 0;
            juce::int64 carried = 0;
            bool ended = false;

            bool hasPending() const { return offset < pending.size(); }
        };

        struct Link
        {
            size_t index = 0;   // in the order connections came
            int client = -1, server = -1;
            Direction up, down;
            bool closed = false;
        };
    }

    CuttableRelay::CuttableRelay (juce::String listenAddress, juce::String server, int serverPortNumber)
        : serverAddress (std::move (server)), serverPort (serverPortNumber)
    {
        listener = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        auto a = relaydetail::addressOf (listenAddress, 0);
        socklen_t size = sizeof (a);

        if (listener < 0 || ::bind (listener, reinterpret_cast<sockaddr*> (&a), sizeof (a)) != 0 || ::listen (listener, 16) != 0
            || ::getsockname (listener, reinterpret_cast<sockaddr*> (&a), &size) != 0)
        {
            if (listener >= 0)
                ::close (listener);

            listener = -1;
            return;
        }

        port = ntohs (a.sin_port);
        ::fcntl (listener, F_SETFL, O_NONBLOCK);
        thread = std::thread ([this] { run(); });
    }

    CuttableRelay::~CuttableRelay()
    {
        stop = true;

        if (thread.joinable())
            thread.join();

        if (listener >= 0)
            ::close (listener);
    }

    void CuttableRelay::cutAfterUpstreamBytes (juce::int64 bytes)
    {
        cut = false;
        cutAt = bytes;
    }

    int CuttableRelay::countConnectionsThatCarried (juce::int64 bytes, bool upstream) const
    {
        std::scoped_lock sl (statsLock);
        return (int) std::count_if (carried.begin(), carried.end(), [bytes, upstream] (const auto& c) {
            return (upstream ? c.first : c.second) >= bytes;
        });
    }

    void CuttableRelay::run()
    {
        using relaydetail::Direction;
        using relaydetail::Link;

        std::vector<std::unique_ptr<Link>> links;
        constexpr size_t chunk = 65536;

        auto closeLink = [] (Link& l, bool reset) {
            if (l.closed)
                return;

            if (reset)
            {
                relaydetail::resetAndClose (l.client);
                relaydetail::resetAndClose (l.server);
            }
            else
            {
                ::close (l.client);
                ::close (l.server);
            }

            l.closed = true;
        };

        while (! stop.load())
        {
            std::vector<pollfd> fds { { listener, POLLIN, 0 } };
            std::map<int, size_t> slot;

            auto want = [&] (int fd, short events) {
                const auto [it, added] = slot.emplace (fd, fds.size());

                if (added)
                    fds.push_back ({ fd, events, 0 });
                else
                    fds[it->second].events |= events;
            };

            for (auto& l : links)
            {
                if (l->closed)
                    continue;

                for (auto* d : { &l->up, &l->down })
                {
                    if (d->hasPending())
                        want (d->to, POLLOUT);
                    else if (! d->ended)
                        want (d->from, POLLIN);
                }
            }

            if (::poll (fds.data(), (nfds_t) fds.size(), 50) <= 0)
                continue;

            auto ready = [&] (int fd, short events) {
                const auto it = slot.find (fd);
                return it != slot.end() && (fds[it->second].revents & (events | POLLERR | POLLHUP)) != 0;
            };

            if ((fds[0].revents & POLLIN) != 0)
            {
                const int client = ::accept4 (listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);

                if (client >= 0)
                {
                    const int server = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                    const auto to = relaydetail::addressOf (serverAddress, serverPort);

                    if (server >= 0 && ::connect (server, reinterpret_cast<const sockaddr*> (&to), sizeof (to)) == 0)
                    {
                        ::fcntl (server, F_SETFL, O_NONBLOCK);
                        const int on = 1;
                        ::setsockopt (client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof (on));
                        ::setsockopt (server, IPPROTO_TCP, TCP_NODELAY, &on, sizeof (on));

                        auto l = std::make_unique<Link>();
                        l->index = (size_t) accepted.load();
                        l->client = client;
                        l->server = server;
                        l->up = Direction { client, server, true };
                        l->down = Direction { server, client, false };
                        links.push_back (std::move (l));
                        ++accepted;

                        std::scoped_lock sl (statsLock);
                        carried.push_back ({ 0, 0 });
                    }
                    else
                    {
                        ::close (client);

                        if (server >= 0)
                            ::close (server);
                    }
                }
            }

            for (auto& l : links)
            {
                for (auto* d : { &l->up, &l->down })
                {
                    if (l->closed)
                        break;

                    if (d->hasPending() && ready (d->to, POLLOUT))
                    {
                        const auto n = ::send (d->to, d->pending.data() + d->offset, d->pending.size() - d->offset, MSG_NOSIGNAL);

                        if (n > 0)
                            d->offset += (size_t) n;
                        else if (n < 0 && errno != EAGAIN && errno != EINTR)
                            closeLink (*l, false);

                        if (! l->closed && ! d->hasPending())
                        {
                            // Everything up to the cut is through: now the link drops.
                            const auto limit = cutAt.load();

                            if (d->upstream && limit >= 0 && d->carried >= limit && ! cut.load())
                            {
                                closeLink (*l, true);
                                cutAt = -1;
                                cut = true;
                            }
                        }
                    }
                    else if (! d->hasPending() && ! d->ended && ready (d->from, POLLIN))
                    {
                        auto most = chunk;
                        const auto limit = cutAt.load();

                        if (d->upstream && limit >= 0)
                            most = (size_t) juce::jlimit<juce::int64> (0, (juce::int64) chunk, limit - d->carried);

                        if (most == 0)
                            continue;

                        d->pending.resize (most);
                        d->offset = 0;
                        const auto n = ::recv (d->from, d->pending.data(), most, 0);

                        if (n > 0)
                        {
                            d->pending.resize ((size_t) n);
                            d->carried += n;

                            std::scoped_lock sl (statsLock);
                            (d->upstream ? carried[l->index].first : carried[l->index].second) = d->carried;
                        }
                        else
                        {
                            d->pending.clear();

                            if (n == 0)
                            {
                                // One side said goodbye: pass it on, and the link ends once
                                // both have.
                                d->ended = true;
                                ::shutdown (d->to, SHUT_WR);

                                if (l->up.ended && l->down.ended)
                                    closeLink (*l, false);
                            }
                            else if (errno != EAGAIN && errno != EINTR)
                            {
                                closeLink (*l, false);
                            }
                        }
                    }
                }
            }

            links.erase (std::remove_if (links.begin(), links.end(), [] (const auto& l) { return l->closed; }), links.end());
        }

        for (auto& l : links)
            closeLink (*l, false);
    }
}
