#include "peers/OscTcpPeer.h"

#include "support/MessageLoop.h"
#include "transport/osc/FrameAssembler.h"
#include "transport/osc/SocketIo.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace peers
{
    //==============================================================================
    class OscTcpPeer::Reader final : public juce::Thread
    {
    public:
        Reader (OscTcpPeer& p, int clientSocket)
            : juce::Thread ("OSC test peer"), peer (p), client (clientSocket)
        {
            // The peer accepts whatever the client sends, however large.
            assembler.onFrame = [this] (const juce::MemoryBlock& body) { received (body); };
            assembler.onKeepAlive = [this] {
                ++peer.keepAlives;
                Frame f;
                f.kind = Frame::Kind::keepAlive;
                push (std::move (f));
            };
        }

        ~Reader() override
        {
            signalThreadShouldExit();
            Osc::SocketIo::shutdownBoth (fd());
            waitForThreadToExit (-1);
            ::close (client);
        }

        int fd() const { return client; }

        bool write (const void* data, size_t size)
        {
            return Osc::SocketIo::sendAll (fd(), data, (int) size, 5000) == (int) size;
        }

    private:
        void run() override
        {
            juce::HeapBlock<char> buffer (65536);

            while (! threadShouldExit())
            {
                const auto ready = Osc::SocketIo::waitUntilReady (fd(), true, 50);

                if (ready == 0)
                    continue;

                const auto result = ready < 0 ? Osc::SocketIo::ReceiveResult { Osc::SocketIo::ReceiveStatus::error, 0 }
                                              : Osc::SocketIo::receiveAvailable (fd(), buffer.get(), 65536);

                if (result.status == Osc::SocketIo::ReceiveStatus::nothing)
                    continue;

                if (result.status != Osc::SocketIo::ReceiveStatus::data)
                    break;

                {
                    std::scoped_lock sl (peer.lock);
                    peer.raw.append (buffer.get(), (size_t) result.bytes);
                }

                assembler.feed (buffer.get(), (size_t) result.bytes);
            }

            peer.clientClosed = true;
        }

        void received (const juce::MemoryBlock& body)
        {
            Frame f;
            f.bytes = body;

            try
            {
                auto packet = Osc::PacketReader::read (body.getData(), body.getSize());

                if (auto* m = std::get_if<juce::OSCMessage> (&packet))
                {
                    f.kind = Frame::Kind::message;
                    f.message = *m;
                    ++peer.messages;
                }
                else
                {
                    f.kind = Frame::Kind::bundle;
                    f.bundle = std::get<juce::OSCBundle> (packet);
                }
            }
            catch (const juce::OSCFormatError&)
            {
                f.kind = Frame::Kind::malformed;
            }

            push (std::move (f));
        }

        void push (Frame f)
        {
            if (peer.frameHandler != nullptr)
            {
                peer.frameHandler (f);
                return;
            }

            std::scoped_lock sl (peer.lock);
            peer.frames.push_back (std::move (f));
        }

        OscTcpPeer& peer;
        const int client;
        Osc::FrameAssembler assembler { std::numeric_limits<int>::max() };
    };

    //==============================================================================
    OscTcpPeer::OscTcpPeer (juce::String addressToUse, int portToUse)
        : address (std::move (addressToUse)), port (portToUse) {}

    OscTcpPeer::~OscTcpPeer()
    {
        close();
    }

    // Plain sockets rather than juce::StreamingSocket: closing a juce listener pokes it with a
    // connection to 127.0.0.1 at the same port, which could reach another test's peer there.
    bool OscTcpPeer::listen()
    {
        close();

        sockaddr_in sa {};
        sa.sin_family = AF_INET;
        sa.sin_port = htons ((uint16_t) port);

        if (::inet_pton (AF_INET, address.toRawUTF8(), &sa.sin_addr) != 1)
            return false;

        listener = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);

        if (listener < 0)
            return false;

        const int yes = 1;
        ::setsockopt (listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof (yes));

        if (::bind (listener, reinterpret_cast<const sockaddr*> (&sa), sizeof (sa)) == 0 && ::listen (listener, 4) == 0)
            return true;

        ::close (listener);
        listener = -1;
        return false;
    }

    bool OscTcpPeer::hasPendingClient() const
    {
        return listener >= 0 && Osc::SocketIo::waitUntilReady (listener, true, 0) == 1;
    }

    bool OscTcpPeer::acceptClient (int timeoutMs)
    {
        if (listener < 0)
            return false;

        closeClient();

        if (! waitUntil ([this] { return Osc::SocketIo::waitUntilReady (listener, true, 0) == 1; }, timeoutMs))
            return false;

        const auto client = ::accept4 (listener, nullptr, nullptr, SOCK_CLOEXEC);

        if (client < 0)
            return false;

        const int yes = 1;
        ::setsockopt (client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof (yes));

        {
            std::scoped_lock sl (lock);
            frames.clear();
            raw.reset();
        }

        keepAlives = 0;
        messages = 0;
        clientClosed = false;
        replaceReader (std::make_unique<Reader> (*this, client));
        return true;
    }

    void OscTcpPeer::replaceReader (std::unique_ptr<Reader> fresh)
    {
        // The old reader's thread may be sending: take it out under the lock and stop it
        // outside it; the new one runs only once it is in place, so its first reply is sent.
        std::unique_ptr<Reader> old;

        {
            std::scoped_lock sl (sendLock);
            old = std::move (reader);
        }

        old.reset();

        if (fresh == nullptr)
            return;

        auto* started = fresh.get();

        {
            std::scoped_lock sl (sendLock);
            reader = std::move (fresh);
        }

        started->startThread();
    }

    int OscTcpPeer::acceptFurtherClient (int timeoutMs)
    {
        if (listener < 0 || Osc::SocketIo::waitUntilReady (listener, true, timeoutMs) != 1)
            return -1;

        const auto client = ::accept4 (listener, nullptr, nullptr, SOCK_CLOEXEC);

        if (client >= 0)
        {
            const int yes = 1;
            ::setsockopt (client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof (yes));
        }

        return client;
    }

    bool OscTcpPeer::hasClient() const
    {
        return reader != nullptr && ! clientClosed;
    }

    void OscTcpPeer::closeClient()
    {
        replaceReader (nullptr);
    }

    void OscTcpPeer::close()
    {
        closeClient();

        if (listener >= 0)
            ::close (listener);

        listener = -1;
    }

    //==============================================================================
    bool OscTcpPeer::waitUntil (const std::function<bool()>& condition, int timeoutMs)
    {
        if (juce::MessageManager::getInstanceWithoutCreating() != nullptr
            && juce::MessageManager::getInstance()->isThisTheMessageThread())
            return testsupport::runMessageLoopUntil (condition, std::chrono::milliseconds (timeoutMs));

        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > deadline)
                return condition();

            juce::Thread::sleep (2);
        }

        return true;
    }

    size_t OscTcpPeer::pendingFrames() const
    {
        std::scoped_lock sl (lock);
        return frames.size();
    }

    std::optional<OscTcpPeer::Frame> OscTcpPeer::nextFrame (int timeoutMs)
    {
        if (! waitUntil ([this] { return pendingFrames() > 0; }, timeoutMs))
            return std::nullopt;

        std::scoped_lock sl (lock);
        auto f = std::move (frames.front());
        frames.pop_front();
        return f;
    }

    std::optional<juce::OSCMessage> OscTcpPeer::nextMessage (int timeoutMs)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (auto f = nextFrame ((int) std::max<juce::int64> (0, (juce::int64) deadline - juce::Time::getMillisecondCounter())))
            if (f->kind == Frame::Kind::message)
                return f->message;

        return std::nullopt;
    }

    std::optional<juce::OSCBundle> OscTcpPeer::nextBundle (int timeoutMs)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (auto f = nextFrame ((int) std::max<juce::int64> (0, (juce::int64) deadline - juce::Time::getMillisecondCounter())))
            if (f->kind == Frame::Kind::bundle)
                return f->bundle;

        return std::nullopt;
    }

    juce::MemoryBlock OscTcpPeer::rawBytesReceived() const
    {
        std::scoped_lock sl (lock);
        return raw;
    }

    //==============================================================================
    template <typename Packet>
    static juce::MemoryBlock encodeFrame (const Packet& packet)
    {
        juce::MemoryOutputStream out;
        out.writeInt (0);
        const bool ok = Osc::PacketWriter::write (out, packet);
        jassert (ok);
        juce::ignoreUnused (ok);
        auto frame = out.getMemoryBlock();
        Osc::FrameAssembler::writeLength (frame.getData(), (juce::int32) frame.getSize() - 4);
        return frame;
    }

    juce::MemoryBlock OscTcpPeer::frameOf (const juce::OSCMessage& message) { return encodeFrame (message); }
    juce::MemoryBlock OscTcpPeer::frameOf (const juce::OSCBundle& bundle) { return encodeFrame (bundle); }

    bool OscTcpPeer::send (const juce::OSCMessage& message) { return sendRaw (frameOf (message)); }
    bool OscTcpPeer::send (const juce::OSCBundle& bundle) { return sendRaw (frameOf (bundle)); }

    bool OscTcpPeer::sendFrame (const void* body, size_t size)
    {
        juce::MemoryBlock frame (4 + size);
        Osc::FrameAssembler::writeLength (frame.getData(), (juce::int32) size);

        if (size > 0)
            frame.copyFrom (body, 4, size);

        return sendRaw (frame);
    }

    bool OscTcpPeer::sendRaw (const void* data, size_t size)
    {
        std::scoped_lock sl (sendLock);
        return reader != nullptr && reader->write (data, size);
    }

    //==============================================================================
    juce::String OscTcpPeer::uniqueLoopbackAddress()
    {
        juce::String name ("velmaro");

        if (auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
            name = juce::String (info->test_suite_name()) + "." + info->name();

        // FNV-1a over the name; 127.0.x.x is left to tests that pick addresses by hand.
        juce::uint32 h = 2166136261u;

        for (auto c : name)
            h = (h ^ (juce::uint32) c) * 16777619u;

        return "127." + juce::String (1 + (h % 254)) + "." + juce::String ((h >> 8) % 256) + "."
             + juce::String (1 + ((h >> 16) % 254));
    }
}
