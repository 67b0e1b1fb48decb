#pragma once

#include "transport/osc/OscPacket.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace peers
{
    /** A loopback stand-in for the video console's OSC side: it listens on one loopback
        address at the console's port, accepts one client and speaks the console's framing
        (a 4-byte little-endian length before each OSC packet; length 0 is a keep-alive).

        A background thread reads the client's stream and decodes every frame; the raw bytes
        are kept as well, for tests that compare exact bytes. Waits pump the message loop when
        called on the message thread, so the connection under test keeps working meanwhile.

        The console's port is fixed, so each test gives its peer an address of its own
        (uniqueLoopbackAddress() derives one from the running test's name).
    */
    class OscTcpPeer
    {
    public:
        static constexpr int consolePort = 10024;

        /** What the peer received in one frame. */
        struct Frame
        {
            enum class Kind
            {
                message,
                bundle,
                keepAlive,
                malformed
            };

            Kind kind = Kind::malformed;
            std::optional<juce::OSCMessage> message;
            std::optional<juce::OSCBundle> bundle;
            juce::MemoryBlock bytes;   // the frame's body, as received
        };

        explicit OscTcpPeer (juce::String address, int port = consolePort);
        ~OscTcpPeer();

        const juce::String& getAddress() const noexcept { return address; }

        /** Binds and listens. */
        bool listen();

        /** Accepts one client (dropping any earlier one) and starts reading it. */
        bool acceptClient (int timeoutMs = 30000);

        bool hasClient() const;

        /** Accepts a further waiting client without reading it, leaving the client this peer
            reads alone; the caller owns the socket. -1 when none waited within the time. */
        int acceptFurtherClient (int timeoutMs);

        /** Whether a client is waiting to be accepted. */
        bool hasPendingClient() const;

        /** True once the client has closed its side (or the stream failed). */
        bool clientHasClosed() const noexcept { return clientClosed; }

        //==============================================================================
        /** Frames received so far and not yet taken. */
        size_t pendingFrames() const;

        /** Takes the oldest received frame, waiting up to the time-out for one. */
        std::optional<Frame> nextFrame (int timeoutMs = 30000);

        /** Takes frames until a message (or bundle) arrives, skipping keep-alives. */
        std::optional<juce::OSCMessage> nextMessage (int timeoutMs = 30000);
        std::optional<juce::OSCBundle> nextBundle (int timeoutMs = 30000);

        int keepAlivesReceived() const noexcept { return keepAlives; }
        int messagesReceived() const noexcept { return messages; }

        /** Every byte the client has sent since it was accepted. */
        juce::MemoryBlock rawBytesReceived() const;

        /** Waits (pumping the message loop on the message thread) until the condition holds. */
        static bool waitUntil (const std::function<bool()>& condition, int timeoutMs);

        //==============================================================================
        bool send (const juce::OSCMessage& message);
        bool send (const juce::OSCBundle& bundle);

        /** Sends one frame: the body's length, then the body as it is. */
        bool sendFrame (const void* body, size_t size);
        bool sendFrame (const juce::MemoryBlock& body) { return sendFrame (body.getData(), body.getSize()); }

        /** Sends bytes as they are (to split frames, send lengths of any kind, or garbage). */
        bool sendRaw (const void* data, size_t size);
        bool sendRaw (const juce::MemoryBlock& data) { return sendRaw (data.getData(), data.getSize()); }

        /** Encodes a message or bundle as a frame (length prefix included). */
        static juce::MemoryBlock frameOf (const juce::OSCMessage& message);
        static juce::MemoryBlock frameOf (const juce::OSCBundle& bundle);

        /** When set (before acceptClient), every frame goes to it on the reader thread, in
            arrival order, instead of into the queue that nextFrame reads. Peers that answer
            by themselves (the simulated video console) read the stream this way. */
        std::function<void (const Frame&)> frameHandler;

        /** Closes the client connection (the listener stays). */
        void closeClient();

        /** Closes the client and stops listening. */
        void close();

        /** An address in 127.0.0.0/8 derived from the running test's full name, so tests that
            run side by side never share the console's port on one address. */
        static juce::String uniqueLoopbackAddress();

    private:
        class Reader;

        void replaceReader (std::unique_ptr<Reader> fresh);

        const juce::String address;
        const int port;
        int listener = -1;
        std::unique_ptr<Reader> reader;   // written under sendLock, which its thread sends under

        mutable std::mutex lock;
        std::deque<Frame> frames;
        juce::MemoryBlock raw;
        std::atomic<int> keepAlives { 0 }, messages { 0 };
        std::atomic<bool> clientClosed { false };
        std::mutex sendLock;
    };
}
