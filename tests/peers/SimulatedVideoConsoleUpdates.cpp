// The simulated video console's firmware update side: the updater's own OSC link, the
// install request, the scripted progress and the restart.

#include "peers/SimulatedVideoConsole.h"

#include "core/FirmwareVersion.h"
#include "transport/osc/FrameAssembler.h"
#include "transport/osc/OscPacket.h"
#include "transport/osc/SocketIo.h"
#include "updates/net/VerifiedDownload.h"

#include <unistd.h>

#include <deque>

namespace peers
{
    class SimulatedVideoConsole::UpdateSide
    {
    public:
        UpdateSide (SimulatedVideoConsole& c, UpdateScript s)
            : console (c), script (std::move (s)), legacy (isLegacy (script.runningVersion))
        {
            worker = std::thread ([this] { run(); });
        }

        ~UpdateSide()
        {
            stopping = true;
            worker.join();
            dropLink();
        }

        static bool isLegacy (const juce::String& version)
        {
            FirmwareVersion v;
            int build = 0;
            return ! parseVersionWithBuild (version, v, build) || v.toNumber() <= 0x10000u;
        }

        std::vector<InstallRequest> requests() const
        {
            std::scoped_lock sl (lock);
            return requestLog;
        }

        juce::MemoryBlock bytes() const
        {
            std::scoped_lock sl (lock);
            return raw;
        }

        int keepAlivesReceived() const
        {
            std::scoped_lock sl (lock);
            return keepAlives;
        }

        std::atomic<int> linksAccepted { 0 }, restartCount { 0 };
        std::atomic<bool> backFromRestart { false };

        bool hasLink() const { return link.load() >= 0; }

    private:
        struct Report
        {
            juce::int64 dueMs;
            juce::OSCMessage message;
        };

        void run()
        {
            juce::HeapBlock<char> buffer (65536);

            while (! stopping)
            {
                sendDueReports();
                finishRestart();

                if (link.load() < 0)
                {
                    acceptLink();
                    continue;
                }

                const auto fd = link.load();
                const auto ready = Osc::SocketIo::waitUntilReady (fd, true, 20);

                if (ready == 0)
                    continue;

                const auto result = ready < 0 ? Osc::SocketIo::ReceiveResult { Osc::SocketIo::ReceiveStatus::error, 0 }
                                              : Osc::SocketIo::receiveAvailable (fd, buffer.get(), 65536);

                if (result.status == Osc::SocketIo::ReceiveStatus::nothing)
                    continue;

                if (result.status != Osc::SocketIo::ReceiveStatus::data)
                {
                    dropLink();
                    continue;
                }

                {
                    std::scoped_lock sl (lock);
                    raw.append (buffer.get(), (size_t) result.bytes);
                }

                if (legacy)
                    readBarePacket (buffer.get(), (size_t) result.bytes);
                else
                    assembler->feed (buffer.get(), (size_t) result.bytes);
            }
        }

        void acceptLink()
        {
            // Restarting: nobody is let in.
            if (restartEndsMs > 0)
            {
                juce::Thread::sleep (20);
                return;
            }

            const auto fd = console.peer != nullptr ? console.peer->acceptFurtherClient (20) : -1;

            if (fd < 0)
                return;

            {
                std::scoped_lock sl (lock);
                raw.reset();
                keepAlives = 0;
                pendingBare.reset();
            }

            // Each link starts its framing afresh.
            assembler = std::make_unique<Osc::FrameAssembler> (std::numeric_limits<int>::max());
            assembler->onFrame = [this] (const juce::MemoryBlock& body) { received (body, true); };
            assembler->onKeepAlive = [this] {
                std::scoped_lock sl (lock);
                ++keepAlives;
            };

            link = fd;
            ++linksAccepted;
        }

        void dropLink()
        {
            const auto fd = link.exchange (-1);

            if (fd >= 0)
            {
                Osc::SocketIo::shutdownBoth (fd);
                ::close (fd);
            }
        }

        // A legacy console takes whatever arrives as one packet, once it reads whole.
        void readBarePacket (const char* data, size_t size)
        {
            juce::MemoryBlock packet;

            {
                std::scoped_lock sl (lock);
                pendingBare.append (data, size);
                packet = pendingBare;
            }

            try
            {
                Osc::PacketReader::read (packet.getData(), packet.getSize());
            }
            catch (const juce::OSCFormatError&)
            {
                return;
            }

            {
                std::scoped_lock sl (lock);
                pendingBare.reset();
            }

            received (packet, false);
        }

        void received (const juce::MemoryBlock& body, bool framed)
        {
            juce::OSCMessage message { juce::OSCAddressPattern ("/") };

            try
            {
                auto packet = Osc::PacketReader::read (body.getData(), body.getSize());

                if (auto* m = std::get_if<juce::OSCMessage> (&packet))
                    message = *m;
                else
                    return;
            }
            catch (const juce::OSCFormatError&)
            {
                return;
            }

            if (message.getAddressPattern().toString() == "/device/fwUpdateReady")
                onInstallRequest (message, framed);
        }

        void onInstallRequest (const juce::OSCMessage& message, bool framed)
        {
            InstallRequest request;
            request.message = message;
            request.framed = framed;

            if (message.size() >= 2 && message[0].isString() && message[1].isString())
            {
                const juce::File uploaded (message[0].getString());

                if (uploaded.isAChildOf (script.servedRoot) && uploaded.existsAsFile())
                    request.md5Matched = md5OfFile (uploaded) == message[1].getString()
                                      && script.ending != UpdateScript::Ending::damagedInTransit;
            }

            {
                std::scoped_lock sl (lock);
                requestLog.push_back (request);
            }

            // A legacy console installs without a word.
            if (legacy || script.ending == UpdateScript::Ending::silent)
                return;

            auto at = now();
            auto queue = [&] (std::initializer_list<juce::OSCArgument> arguments) {
                at += script.stepMs;
                juce::OSCMessage m { juce::OSCAddressPattern ("/device/upgradeProgress") };

                for (const auto& a : arguments)
                    m.addArgument (a);

                reports.push_back ({ at, m });
            };

            const juce::String stage ("firmware");

            if (! request.md5Matched)
            {
                queue ({ stage, 0, juce::String ("Install failed") });
                return;
            }

            queue ({ stage, 10, juce::String ("Downloading") });
            queue ({ stage, 40, juce::String ("Downloading") });

            if (script.ending == UpdateScript::Ending::withoutStatus)
            {
                queue ({ stage, 50 });
                return;
            }

            queue ({ stage, 60, juce::String ("Installing") });
            queue ({ stage, 90, juce::String ("Installing") });

            if (script.ending == UpdateScript::Ending::stuckInstalling)
            {
                queue ({ stage, 100, juce::String ("Installing") });
                return;
            }

            queue ({ stage, 100, juce::String ("Install OK") });
            restartDueMs = at + script.stepMs;
        }

        void sendDueReports()
        {
            const auto t = now();

            while (! reports.empty() && reports.front().dueMs <= t)
            {
                const auto frame = OscTcpPeer::frameOf (reports.front().message);
                reports.pop_front();

                if (const auto fd = link.load(); fd >= 0)
                    Osc::SocketIo::sendAll (fd, frame.getData(), (int) frame.getSize(), 2000);
            }

            if (restartDueMs > 0 && restartDueMs <= t)
            {
                restartDueMs = 0;
                restart();
            }
        }

        void restart()
        {
            ++restartCount;
            dropLink();
            console.closeClient();

            if (script.discovery != nullptr)
            {
                script.discovery->setReplyMode (VideoConsoleDiscoveryPeer::ReplyMode::silent);
                script.discovery->setLivenessMode (VideoConsoleDiscoveryPeer::LivenessMode::close);
            }

            restartEndsMs = now() + script.restartMs;
        }

        void finishRestart()
        {
            if (restartEndsMs <= 0 || now() < restartEndsMs)
                return;

            restartEndsMs = 0;

            if (script.discovery != nullptr)
            {
                if (script.replyAfterRestart.isNotEmpty())
                    script.discovery->setReplyText (script.replyAfterRestart);

                script.discovery->setLivenessMode (VideoConsoleDiscoveryPeer::LivenessMode::answer);
                script.discovery->setReplyMode (VideoConsoleDiscoveryPeer::ReplyMode::answer);
            }

            backFromRestart = true;
        }

        static juce::int64 now() { return (juce::int64) juce::Time::getMillisecondCounterHiRes(); }

        SimulatedVideoConsole& console;
        const UpdateScript script;
        const bool legacy;

        std::atomic<bool> stopping { false };
        std::atomic<int> link { -1 };
        std::unique_ptr<Osc::FrameAssembler> assembler;

        // The worker's own.
        std::deque<Report> reports;
        juce::int64 restartDueMs = 0, restartEndsMs = 0;

        mutable std::mutex lock;
        std::vector<InstallRequest> requestLog;
        juce::MemoryBlock raw, pendingBare;
        int keepAlives = 0;

        std::thread worker;
    };

    //==============================================================================
    void SimulatedVideoConsole::UpdateSideDeleter::operator() (UpdateSide* side) const
    {
        delete side;
    }

    void SimulatedVideoConsole::takeUpdates (UpdateScript script)
    {
        updates.reset();
        updates.reset (new UpdateSide (*this, std::move (script)));
    }

    std::vector<SimulatedVideoConsole::InstallRequest> SimulatedVideoConsole::installRequests() const
    {
        return updates != nullptr ? updates->requests() : std::vector<InstallRequest> {};
    }

    juce::MemoryBlock SimulatedVideoConsole::updaterBytes() const
    {
        return updates != nullptr ? updates->bytes() : juce::MemoryBlock();
    }

    int SimulatedVideoConsole::updaterKeepAlives() const { return updates != nullptr ? updates->keepAlivesReceived() : 0; }
    int SimulatedVideoConsole::updaterLinksAccepted() const { return updates != nullptr ? updates->linksAccepted.load() : 0; }
    bool SimulatedVideoConsole::hasUpdaterLink() const { return updates != nullptr && updates->hasLink(); }
    int SimulatedVideoConsole::restarts() const { return updates != nullptr ? updates->restartCount.load() : 0; }
    bool SimulatedVideoConsole::isBackFromRestart() const { return updates != nullptr && updates->backFromRestart.load(); }
}
