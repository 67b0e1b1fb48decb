#pragma once

#include <juce_core/juce_core.h>

#include "peers/RunLocks.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace peers
{
    /** Held by every test that listens for discovery answers: the discovery port is fixed, so
        two such tests running at once in one network namespace would each hear the other's
        simulated consoles. Waits for the tests before it, in this or another process. */
    struct DiscoveryTestLock : RunLock
    {
        DiscoveryTestLock() : RunLock ("video-discovery-tests", false) {}
    };

    /** The discovery side of a simulated video console on loopback: it hears the discovery
        broadcast (to 127.255.255.255:9999), answers it from its own address and port 9999,
        and keeps the liveness links on its port 9998.

        Each behaviour the application must survive is a mode: the answer can be the console's
        XML, nothing, text that is not XML, or come from the wrong port; a liveness link can
        answer each 5-byte ping, stop answering, answer short, or be closed. A thread of its
        own does all of it; the modes can be changed at any time. */
    class VideoConsoleDiscoveryPeer
    {
    public:
        enum class ReplyMode
        {
            answer,     // the reply text from port 9999
            silent,     // no reply
            notXml,     // "not a console" from port 9999
            wrongPort   // the reply text, from port 9997
        };

        enum class LivenessMode
        {
            answer,        // five bytes for each ping
            stop,          // reads the pings, answers nothing
            shortAnswer,   // two bytes for each ping
            close,         // closes every liveness link, and each new one at once
            flood          // writes bytes on every liveness link as fast as it takes them
        };

        explicit VideoConsoleDiscoveryPeer (juce::String address);
        ~VideoConsoleDiscoveryPeer();

        /** Before start: its liveness port accepts nothing, and its queue is kept full, so a
            connection to it stays pending. */
        void fillLivenessQueue() { queueFull = true; }

        /** Binds its sockets and starts answering. */
        bool start();
        void stop();

        const juce::String& getAddress() const noexcept { return address; }

        void setReplyText (const juce::String& xml);
        void setReplyMode (ReplyMode mode) { replyMode = mode; }
        void setLivenessMode (LivenessMode mode) { livenessMode = mode; }

        /** Every datagram the broadcast brought, as received. */
        std::vector<juce::MemoryBlock> datagramsReceived() const;

        int pingsReceived() const noexcept { return pings; }
        /** Bytes written on the liveness links while flooding. */
        juce::int64 bytesFlooded() const noexcept { return flooded; }
        int livenessLinksAccepted() const noexcept { return accepted; }
        bool hasLivenessLink() const;

        /** A reply as a console writes it; an empty serial number leaves the attribute out,
            and so does an empty update mode. */
        static juce::String replyXml (const juce::String& name, const juce::String& serial = {},
                                      const juce::String& softwareVersion = "1.2.3",
                                      const juce::String& updateMode = {}, int deviceModel = 0,
                                      bool simulator = false);

    private:
        void run();
        void answerDatagram();
        void serveClient (size_t index);
        void floodClient (size_t index);

        const juce::String address;
        int broadcastListener = -1, replySocket = -1, wrongPortSocket = -1, livenessListener = -1;
        std::vector<int> clients, queueFillers;
        bool queueFull = false;
        std::vector<int> clientPingBytes;

        mutable std::mutex lock;
        juce::String replyText;
        std::vector<juce::MemoryBlock> datagrams;

        std::atomic<ReplyMode> replyMode { ReplyMode::answer };
        std::atomic<LivenessMode> livenessMode { LivenessMode::answer };
        std::atomic<int> pings { 0 }, accepted { 0 }, openClients { 0 };
        std::atomic<juce::int64> flooded { 0 };
        std::atomic<bool> running { false };
        std::thread thread;
    };
}
