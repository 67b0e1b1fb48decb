#pragma once

#include <cstddef>

namespace Osc::SocketIo
{
    /** Outcome of a non-blocking receive. */
    enum class ReceiveStatus
    {
        data,      // bytes were read
        nothing,   // nothing available right now
        closed,    // the peer closed its side of the stream
        error      // the socket failed
    };

    struct ReceiveResult
    {
        ReceiveStatus status = ReceiveStatus::nothing;
        int bytes = 0;
    };

    /** Reads what is available on a socket without waiting. */
    ReceiveResult receiveAvailable (int fd, void* buffer, int maxBytes) noexcept;

    /** Waits for a socket to become readable (or writable): 1 when ready, 0 on time-out,
        -1 on error or hang-up. */
    int waitUntilReady (int fd, bool forReading, int timeoutMs) noexcept;

    /** Writes all bytes, waiting while the socket's buffer is full, for at most timeoutMs in
        total. Returns the number of bytes written: less than size when the socket failed or
        the time ran out (the stream is then cut mid-frame and should be dropped). Never
        raises SIGPIPE. */
    int sendAll (int fd, const void* data, int size, int timeoutMs) noexcept;

    /** Shuts both directions down, waking every thread that waits on the socket. */
    void shutdownBoth (int fd) noexcept;
}
