#pragma once

#include "transport/osc/FrameAssembler.h"
#include "transport/osc/OscConnection.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <variant>
#include <vector>

namespace Osc
{
    /** The OSC link to a video console over TCP.

        Each OSC packet travels as one frame: its length as a 4-byte signed little-endian
        number, then the packet. A frame of length 0 is a keep-alive; after about 1.1 s
        without incoming data one is sent, and a link that cannot take it is torn down.

        A reader thread ("OSC TCP Connection Thread") polls the socket with 100 ms readiness
        waits and never blocks in a read; what it decodes is delivered through the signals on
        the message thread, in arrival order. While more than maxUndeliveredCost waits for the
        message thread, the reader stops reading and the rest waits in the socket (the peer's
        writes wait with it), so a busy message thread never makes the link hoard memory and
        nothing is lost. Sending works from any thread. Nothing reconnects by itself: the
        owner calls connect again.
    */
    class TcpConnection final : public Connection,
                                private juce::AsyncUpdater,
                                private juce::Thread
    {
    public:
        /** The video console's OSC port. */
        static constexpr int port = 10024;
        static constexpr int connectTimeoutMs = 3000;

        /** How long a frame write may wait for a peer that does not read, before the link is
            given up. */
        static constexpr int writeTimeoutMs = 2000;

        TcpConnection();
        ~TcpConnection() override;

        /** Tears any earlier link down (emitting Disconnected), then connects to the host's
            OSC port and starts the reader. Connected is reported later, on the message thread.
            A legacy peer is never sent keep-alives. Call it on the message thread. */
        bool connect (const juce::String& host, bool legacy);

        /** Stops the reader, drops the socket and everything not yet delivered; with notify,
            emits Disconnected on the calling thread. The reader always stops within one
            readiness wait, so it is never killed: the time-out only bounds the first wait
            (-1 for none). Never call it from a slot that runs on the reader thread. */
        void disconnect (int threadStopTimeoutMs, bool notify);

        bool isConnected() const;

        bool send (const juce::OSCBundle& bundle) override;
        bool send (const juce::OSCMessage& message) override;

        /** Writes bytes as they are, with no length prefix. Returns the count written, or -1
            when there is no connected socket. */
        int sendBytes (const char* data, int size);

        /** The largest frame accepted from the peer; a larger one drops the link. */
        static constexpr int maxFrameSize = FrameAssembler::defaultMaxFrameSize;

        /** How much decoded input may wait for the message thread before the reader pauses:
            each event counts a fixed part for its objects plus eight times its frame's bytes,
            which bounds what a decoded packet holds in memory (an int32 argument takes five
            bytes on the wire and about forty once decoded). */
        static constexpr size_t maxUndeliveredCost = (size_t) 16 * 1024 * 1024;
        static constexpr size_t eventCost = 256;
        static constexpr size_t costPerFrameByte = 8;

    private:
        enum class EventKind
        {
            Connected = 0,
            ConnectionLost = 1,
            FormatError = 2,
            MessageArrived = 3,
            BundleArrived = 4,
            Idle = 5,
            ReaderStopped = 6
        };

        struct Event
        {
            EventKind kind;
            std::variant<juce::MemoryBlock, juce::OSCMessage, juce::OSCBundle> payload;
            juce::uint32 generation;
            size_t cost;
        };

        void run() override;
        void handleAsyncUpdate() override;

        void post (EventKind kind, juce::uint32 gen, std::variant<juce::MemoryBlock, juce::OSCMessage, juce::OSCBundle> payload = {},
                   size_t frameBytes = 0);
        /** Gives back the cost of events delivered or dropped, waking a paused reader. */
        void release (size_t cost);
        void parsePacket (const juce::MemoryBlock& frame, juce::uint32 gen);
        bool readAvailable (FrameAssembler& assembler, char* buffer, int bufferSize, juce::uint32 gen);
        void dropSocket();
        int writeFrame (const juce::MemoryOutputStream& packet);
        int socketHandle() const;

        template <typename Packet>
        bool sendPacket (const Packet& packet);
        void logMessageOrBundle (const juce::OSCMessage& message) const;
        void logMessageOrBundle (const juce::OSCBundle& bundle) const;

        // Shared for each use of the socket (reads, waits and writes may overlap), exclusive
        // to close, replace or delete it, so a descriptor is never used after it was closed.
        mutable std::shared_mutex socketLock;
        std::unique_ptr<juce::StreamingSocket> socket;

        // Keeps concurrent senders' frames from interleaving on the stream.
        std::mutex writeLock;

        std::vector<Event> pendingEvents;
        std::mutex eventLock;

        // The cost of every event posted and not yet delivered or dropped, whether still in
        // pendingEvents or in the batch being delivered.
        std::atomic<size_t> undeliveredCost { 0 };

        std::atomic<bool> legacyPeer { false };

        // Every connect and disconnect starts a new generation; events of an older one are
        // dropped, so a late event of a torn-down link never reaches the next one.
        std::atomic<juce::uint32> generation { 0 };

        JUCE_DECLARE_NON_COPYABLE (TcpConnection)
    };
}
