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
        juce::Thread::notify();   // a reader waiting for the message thread to catch up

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

            for (const auto& event : pendingEvents)
                release (event.cost);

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
                              std::variant<juce::MemoryBlock, juce::OSCMessage, juce::OSCBundle> payload, size_t frameBytes)
    {
        const auto cost = eventCost + costPerFrameByte * frameBytes;
        undeliveredCost += cost;

        {
            std::scoped_lock sl (eventLock);
            pendingEvents.push_back ({ kind, std::move (payload), gen, cost });
        }

        triggerAsyncUpdate();
    }

    void TcpConnection::release (size_t cost)
    {
        const auto before = undeliveredCost.fetch_sub (cost);

        if (before > maxUndeliveredCost && before - cost <= maxUndeliveredCost)
            notify();
    }

    void TcpConnection::parsePacket (const juce::MemoryBlock& frame, juce::uint32 gen)
    {
        try
        {
            auto packet = PacketReader::read (frame.getData(), frame.getSize());

            if (auto* message = std::get_if<juce::OSCMessage> (&packet))
                post (EventKind::MessageArrived, gen, std::move (*message), frame.getSize());
            else
                post (EventKind::BundleArrived, gen, std::move (std::get<juce::OSCBundle> (packet)), frame.getSize());
        }
        catch (const juce::OSCFormatError&)
        {
            post (EventKind::FormatError, gen, frame, frame.getSize());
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
            post (EventKind::FormatError, gen, lengthBytes, lengthBytes.getSize());
        };

        juce::HeapBlock<char> buffer (readChunk);
        int countdown = idleCountdown;

        while (! threadShouldExit())
        {
            // While the message thread is behind, what arrives waits in the socket, and the
            // peer's writes wait with it; delivery wakes the reader once it has caught up.
            // The link is not idle meanwhile.
            if (undeliveredCost.load() > maxUndeliveredCost)
            {
                countdown = idleCountdown;
                wait (readinessWaitMs);
                continue;
            }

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

        // Each event is let go and its cost given back once it has been delivered; what is left
        // of the batch when delivery stops early is given back however it stops.
        size_t next = 0;
        const juce::ScopeGuard giveBack { [&] {
            size_t rest = 0;

            for (auto i = next; i < batch.size(); ++i)
                rest += batch[i].cost;

            release (rest);
        } };

        for (; next < batch.size(); ++next)
        {
            auto& event = batch[next];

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

            event.payload = juce::MemoryBlock();
            release (event.cost);
        }
    }
}
