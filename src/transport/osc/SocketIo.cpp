#include "transport/osc/SocketIo.h"

#include <juce_core/juce_core.h>

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

namespace Osc::SocketIo
{
    ReceiveResult receiveAvailable (int fd, void* buffer, int maxBytes) noexcept
    {
        if (fd < 0)
            return { ReceiveStatus::error, 0 };

        for (;;)
        {
            const auto n = ::recv (fd, buffer, (size_t) maxBytes, MSG_DONTWAIT);

            if (n > 0)
                return { ReceiveStatus::data, (int) n };

            if (n == 0)
                return { ReceiveStatus::closed, 0 };

            if (errno == EINTR)
                continue;

            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return { ReceiveStatus::nothing, 0 };

            return { ReceiveStatus::error, 0 };
        }
    }

    int waitUntilReady (int fd, bool forReading, int timeoutMs) noexcept
    {
        if (fd < 0)
            return -1;

        pollfd pfd { fd, (short) (forReading ? POLLIN : POLLOUT), 0 };
        const auto result = ::poll (&pfd, 1, timeoutMs);

        if (result < 0)
            return errno == EINTR ? 0 : -1;

        if (result == 0)
            return 0;

        // A hang-up with data still queued is readable: the read then sees the data, and then
        // the end of the stream.
        if ((pfd.revents & (forReading ? POLLIN : POLLOUT)) != 0)
            return 1;

        return -1;
    }

    int sendAll (int fd, const void* data, int size, int timeoutMs) noexcept
    {
        if (fd < 0)
            return -1;

        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        auto src = static_cast<const char*> (data);
        int written = 0;

        while (written < size)
        {
            const auto n = ::send (fd, src + written, (size_t) (size - written), MSG_DONTWAIT | MSG_NOSIGNAL);

            if (n > 0)
            {
                written += (int) n;
                continue;
            }

            if (n < 0 && errno == EINTR)
                continue;

            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            {
                const auto now = juce::Time::getMillisecondCounter();

                if (now >= deadline || waitUntilReady (fd, false, (int) (deadline - now)) != 1)
                    break;

                continue;
            }

            break;
        }

        return written == 0 && size > 0 ? -1 : written;
    }

    void shutdownBoth (int fd) noexcept
    {
        if (fd >= 0)
            ::shutdown (fd, SHUT_RDWR);
    }
}
