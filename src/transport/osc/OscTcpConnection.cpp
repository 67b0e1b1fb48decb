#include "transport/osc/OscTcpConnection.h"

#include "transport/osc/OscPacket.h"
#include "transport/osc/SocketIo.h"

namespace Osc
{
    namespace
    {
        constexpr int readinessWaitMs = 100;
        constexpr int idleCountdown = 10;
        constexpr int readChunk = 65536;
    }

    TcpConnection::TcpConnection() : juce::Thread ("OSC TCP Connection Thread") {}

    TcpConnection::~TcpConnection()
    {
        disconnect (2000, false);
    }

    //==============================================================================
    bool TcpConnection::connect (const juce::String& host, bool legacy)
    {
        disconnect (-1, true);
        legacyPeer = legacy;

        auto newSocket = std::make_unique<juce::StreamingSocket>();

        if (! newSocket->connect (host, port, connectTimeoutMs))
            return false;

        std::unique_lock sl (socketLock);
        socket = std::move (newSocket);
        post (EventKind::Connected, generation.load());
        startThread (juce::Thread::Priority::normal);
        return true;
    }

    void TcpConnection::disconnect (int threadStopTimeoutMs, bool notify)
    {
        jassert (juce::Thread::getCurrentThreadId() != getThreadId() || ! isThreadRunning());

        signalThreadShouldExit();

        // Wake the reader and any sender waiting on the socket, then close it.
        {
            std::shared_lock sl (socketLock);

            if (socket != nullptr)
                SocketIo::shutdownBoth (socket->getRawSocketHandle());
        }

        {
            std::unique_lock sl (socketLock);

            if (socket != nullptr)
                socket->close();
        }

        // The reader notices the request within one readiness wait; it is never killed, because
        // killing it could leave a lock held.
        if (! waitForThreadToExit (threadStopTimeoutMs))
        {
            jassertfalse;
            waitForThreadToExit (-1);
        }

        {
            std::unique_lock sl (socketLock);
            socket.reset();
        }

        cancelPendingUpdate();

        {
            std::scoped_lock sl (eventLock);
            ++generation;
            pendingEvents.clear();
        }

        if (notify)
            statusChanged (Status::Disconnected);
    }

    bool TcpConnection::isConnected() const
    {
        std::shared_lock sl (socketLock);
        return socket != nullptr && socket->isConnected() && isThreadRunning();
    }

    int TcpConnection::socketHandle() const
    {
        return socket != nullptr && socket->isConnected() ? socket->getRawSocketHandle() : -1;
    }

    //==============================================================================
    template <typename Packet>
    bool TcpConnection::sendPacket (const Packet& packet)
    {
        if (! sendingEnabled)
            return false;

        logMessageOrBundle (packet);

        juce::MemoryOutputStream out (256);

        // Room for the length, filled in once the packet is encoded, so that prefix and packet
        // go out in one write.
        out.writeInt (0);

        if (! PacketWriter::write (out, packet))
            return false;

        const auto total = (int) out.getDataSize();
        out.setPosition (0);
        out.writeInt (total - 4);   // little-endian, as the console expects
        out.setPosition (total);
        return writeFrame (out) == total;
    }

    void TcpConnection::logMessageOrBundle (const juce::OSCMessage& m) const { logMessage (m, true); }
    void TcpConnection::logMessageOrBundle (const juce::OSCBundle& b) const { logBundle (b, true); }

    bool TcpConnection::send (const juce::OSCBundle& bundle) { return sendPacket (bundle); }
    bool TcpConnection::send (const juce::OSCMessage& message) { return sendPacket (message); }

    int TcpConnection::writeFrame (const juce::MemoryOutputStream& packet)
    {
        return sendBytes (static_cast<const char*> (packet.getData()), (int) packet.getDataSize());
    }

    int TcpConnection::sendBytes (const char* data, int size)
    {
        std::scoped_lock wl (writeLock);
        int written = -1;

        {
            std::shared_lock sl (socketLock);
            const auto fd = socketHandle();

            if (fd < 0)
                return -1;

            written = SocketIo::sendAll (fd, data, size, writeTimeoutMs);

            // A frame cut short would leave the peer reading our next frame's bytes as the rest of
            // this one: end the link instead, so the reader tears it down.
            if (written > 0 && written < size)
                SocketIo::shutdownBoth (fd);
        }

        return written;
    }

    //==============================================================================
    void TcpConnection::post (EventKind kind, juce::uint32 gen,
                              std::variant<juce::MemoryBlock, juce::OSCMessage, juce::OSCBundle> payload)
    {
        {
            std::scoped_lock sl (eventLock);
            pendingEvents.push_back ({ kind, std::move (payload), gen });
        }

        triggerAsyncUpdate();
    }

    void TcpConnection::parsePacket (const juce::MemoryBlock& frame, juce::uint32 gen)
    {
        try
        {
            auto packet = PacketReader::read (frame.getData(), frame.getSize());

            if (auto* message = std::get_if<juce::OSCMessage> (&packet))
                post (EventKind::MessageArrived, gen, std::move (*message));
            else
                post (EventKind::BundleArrived, gen, std::move (std::get<juce::OSCBundle> (packet)));
        }
        catch (const juce::OSCFormatError&)
        {
            post (EventKind::FormatError, gen, frame);
        }
    }

    void TcpConnection::dropSocket()
    {
        {
            std::shared_lock sl (socketLock);

            if (socket != nullptr)
                SocketIo::shutdownBoth (socket->getRawSocketHandle());
        }

        std::unique_lock sl (socketLock);
        socket.reset();
    }

    bool TcpConnection::readAvailable (FrameAssembler& assembler, char* buffer, int bufferSize, juce::uint32 gen)
    {
        SocketIo::ReceiveResult result;

        {
            std::shared_lock sl (socketLock);
            const auto fd = socketHandle();
            result = fd < 0 ? SocketIo::ReceiveResult { SocketIo::ReceiveStatus::error, 0 }
                            : SocketIo::receiveAvailable (fd, buffer, bufferSize);
        }

        switch (result.status)
        {
            case SocketIo::ReceiveStatus::data:
                if (assembler.feed (buffer, (size_t) result.bytes))
                    return true;

                // An oversized frame: the stream cannot be trusted past it.
                dropSocket();
                return false;

            case SocketIo::ReceiveStatus::nothing:
                return true;

            case SocketIo::ReceiveStatus::closed:
                // The peer closed; a frame cut short by it is dropped, not parsed.
                return false;

            case SocketIo::ReceiveStatus::error:
                break;
        }

        dropSocket();
        post (EventKind::ConnectionLost, gen);
        return false;
    }

    void TcpConnection::run()
    {
        const auto gen = generation.load();
        const bool legacy = legacyPeer.load();

        FrameAssembler assembler (maxFrameSize);
        assembler.onFrame = [this, gen] (const juce::MemoryBlock& frame) { parsePacket (frame, gen); };
        assembler.onOversizedFrame = [this, gen] (const juce::MemoryBlock& lengthBytes) {
            post (EventKind::FormatError, gen, lengthBytes);
        };

        juce::HeapBlock<char> buffer (readChunk);
        int countdown = idleCountdown;

        while (! threadShouldExit())
        {
            int ready = -1;

            {
                std::shared_lock sl (socketLock);
                const auto fd = socketHandle();

                if (fd < 0)
                    break;

                ready = SocketIo::waitUntilReady (fd, true, readinessWaitMs);
            }

            if (ready < 0)
            {
                dropSocket();
                break;
            }

            if (ready > 0)
            {
                countdown = idleCountdown;

                if (! readAvailable (assembler, buffer.get(), readChunk, gen))
                    break;

                continue;
            }

            if (--countdown < 0)
            {
                countdown = idleCountdown;

                if (! legacy)
                    post (EventKind::Idle, gen);
            }

            wait (1);
        }

        post (EventKind::ReaderStopped, gen);
    }

    //==============================================================================
    void TcpConnection::handleAsyncUpdate()
    {
        std::vector<Event> batch;

        {
            std::scoped_lock sl (eventLock);
            batch.swap (pendingEvents);
        }

        for (auto& event : batch)
        {
            // A slot may have disconnected or reconnected meanwhile: what is left of this batch
            // then belongs to a link that is gone.
            if (event.generation != generation.load())
                return;

            switch (event.kind)
            {
                case EventKind::Connected:
                    statusChanged (Status::Connected);
                    break;

                case EventKind::ConnectionLost:
                    statusChanged (Status::Disconnected);
                    break;

                case EventKind::FormatError:
                    formatErrorReceived (std::get<juce::MemoryBlock> (event.payload));
                    break;

                case EventKind::MessageArrived:
                    messageReceived (std::get<juce::OSCMessage> (event.payload));
                    break;

                case EventKind::BundleArrived:
                    bundleReceived (std::get<juce::OSCBundle> (event.payload));
                    break;

                case EventKind::Idle:
                {
                    static constexpr char keepAlive[4] {};

                    if (isConnected() && sendBytes (keepAlive, 4) == 4)
                        break;

                    disconnect (-1, true);
                    return;
                }

                case EventKind::ReaderStopped:
                    disconnect (-1, true);
                    return;
            }
        }
    }
}
