#pragma once

#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/shows/QuenlorSFTPClient.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "engine/session/VideoConsoleSlots.h"
#include "peers/CuttableRelay.h"
#include "peers/LoopbackSshd.h"
#include "peers/SimulatedVideoConsole.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"

#include <functional>
#include <optional>

namespace testsupport
{
    /** A session that has found a simulated video console on loopback, whose files sshd serves
        at the console's address (the console's tree: shows, default media, logos). Serve files
        first, then link(): the console's OSC link comes up and its file client logs in.

        A typical test:
            VideoConsoleOnSshd v;
            v.sshd.serve ("VlzShows/Default/clip.mp4", bytes);
            ASSERT_TRUE (v.link());
            auto& model = v.model();

        Through a relay, the file client's link can be dropped in the middle of a transfer. */
    struct VideoConsoleOnSshd
    {
        enum class FileLink
        {
            direct,
            throughRelay
        };

        /** `softwareVersion` is what the console's discovery reply says it runs. */
        explicit VideoConsoleOnSshd (FileLink fileLink = FileLink::direct, const juce::String& softwareVersion = "1.2.3")
        {
            if (fileLink == FileLink::throughRelay)
                relay = std::make_unique<peers::CuttableRelay> (sshd.getAddress(), sshd.getAddress(), sshd.getPort());

            auto& device = s.videoConsoles.device;
            device.sftp.privateKeyFile = sshd.getClientKeyFile();
            device.sftp.baseFolder = sshd.getRoot().getFullPathName();
            device.sftp.knownHostsFile = sshd.getKnownHostsFile();
            device.sftp.port = relay != nullptr ? relay->getPort() : sshd.getPort();
            device.sftpUser = sshd.getUserName();
            s.start();

            key = { QuenlorDevices::parseIPv4 (console.getAddress()), DeviceKind::videoConsole };
            s.session->getVideoConsoles().getDiscovery().applyReplies (
                { { console.getAddress(), peers::VideoConsoleDiscoveryPeer::replyXml ("Loopback show", "LS-7", softwareVersion), QuenlorDevices::ethernet } });
        }

        ~VideoConsoleOnSshd()
        {
            s.session.reset();
            drainMessageLoop();
        }

        /** The OSC link up (and with it the file client), the show editable. */
        bool link()
        {
            BaseSessionInfo* slot = nullptr;

            for (int i = 0; i < Session::slotCount; ++i)
                if (s.session->getSlot (i).uid == key)
                    slot = &s.session->getSlot (i);

            if (! consoleStarted || ! sshd.isRunning() || slot == nullptr)
                return false;

            slot->video.connectRequested();

            if (! console.acceptClient() || ! until ([slot] { return slot->video.oscLinkUp.get(); }))
                return false;

            return report ("/show/showfile", { juce::OSCArgument ("Show"), juce::OSCArgument (1) }, [this] { return model().showFileEditable.get(); });
        }

        /** Another console found beside this one (without files of its own) and linked: its
            key, or nothing when it does not come up. */
        std::optional<DeviceUID> linkAnother (peers::SimulatedVideoConsole& other)
        {
            const DeviceUID otherKey { QuenlorDevices::parseIPv4 (other.getAddress()), DeviceKind::videoConsole };
            s.session->getVideoConsoles().getDiscovery().applyReplies (
                { { other.getAddress(), peers::VideoConsoleDiscoveryPeer::replyXml ("Other show", "OS-8", "1.2.3"), QuenlorDevices::ethernet } });
            auto* slot = s.session->findHeldSessionInfo (otherKey);

            if (slot == nullptr)
                return std::nullopt;

            slot->video.connectRequested();

            if (! other.acceptClient() || ! until ([slot] { return slot->video.oscLinkUp.get(); }))
                return std::nullopt;

            return otherKey;
        }

        /** The console reports, and the test waits until the mirror shows it. */
        bool report (const juce::String& address, std::initializer_list<juce::OSCArgument> arguments, std::function<bool()> arrived)
        {
            return console.report (address, arguments) && until (std::move (arrived));
        }

        static bool until (std::function<bool()> condition, int ms = (int) testsupport::eventTimeout.count())
        {
            return runMessageLoopUntil (condition, std::chrono::milliseconds (ms));
        }

        QuenlorInfo& model() { return s.session->getVideoConsoles().findQuenlorInfo (key); }
        QuenlorSFTPClient& client() { return s.session->getVideoConsoles().getDevice<QuenlorSFTPClient> (key); }
        juce::File media (const juce::String& name) const { return sshd.getMediaFolder().getChildFile (name); }

        peers::SimulatedVideoConsole console;
        const bool consoleStarted = console.start();
        peers::LoopbackSshd sshd { console.getAddress() };
        std::unique_ptr<peers::CuttableRelay> relay;
        SessionOnSimulatedBus s;
        DeviceUID key;
    };
}
