#pragma once

#include "devices/videoconsole/discovery/NetworkAdapters.h"
#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/Session.h"
#include "engine/session/VideoConsoleSlots.h"
#include "peers/SimulatedVideoConsole.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "support/MessageLoop.h"
#include "support/OpenAlerts.h"
#include "support/SessionOnSimulatedBus.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace networkpages
{
    inline bool until (const std::function<bool()>& condition, int ms = (int) testsupport::eventTimeout.count())
    {
        return testsupport::runMessageLoopUntil (condition, std::chrono::milliseconds (ms));
    }

    inline bool inSandbox()
    {
        for (const auto& n : NetworkAdapters::listInterfaceNames())
            if (n != "lo")
                return false;

        return true;
    }

    /** The page on the settings area's dark gradient, for people to look at. */
    inline juce::File pictureOnSettingsBackground (juce::Component& page, const juce::String& name)
    {
        juce::Image image (juce::Image::ARGB, page.getWidth(), page.getHeight(), true);
        {
            juce::Graphics g (image);
            g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff212121u), 0.0f, juce::Colours::black, (float) page.getHeight()));
            g.fillAll();
            g.drawImageAt (page.createComponentSnapshot (page.getLocalBounds()), 0, 0);
        }
        return testsupport::writePng (image, name);
    }

    /** The message box open over the pages, or null. */
    using testsupport::currentAlert;

    inline juce::TextButton* alertButton (juce::AlertWindow& alert, const juce::String& text)
    {
        for (auto* child : alert.getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == text)
                return b;

        return nullptr;
    }

    /** Collects the lines the console's OSC link writes. */
    struct SinkLines : juce::Logger
    {
        explicit SinkLines (std::shared_ptr<juce::StringArray> l) : lines (std::move (l)) {}
        void logMessage (const juce::String& m) override { lines->add (m); }
        std::shared_ptr<juce::StringArray> lines;
    };

    /** A simulated video console on loopback, found by the application's session and linked
        over OSC, as the settings area finds and links the selected console. `deviceUid` is
        the settings area's selected identity: null until select(). Discovery broadcasts, so
        only inside scripts/in-sandbox. */
    struct NetworkConsole
    {
        using Console = peers::SimulatedVideoConsole;

        explicit NetworkConsole (const juce::String& softwareVersion = "1.1.0")
        {
            session.videoConsoles.discovery = {};
            started = console.start();
            answers = std::make_unique<peers::VideoConsoleDiscoveryPeer> (console.getAddress());
            answers->setReplyText (peers::VideoConsoleDiscoveryPeer::replyXml ("Network console", "NET-1", softwareVersion));
            started = started && answers->start();
            key = { QuenlorDevices::parseIPv4 (console.getAddress()), DeviceKind::videoConsole };
        }

        /** Found, linked and its state burst taken in. */
        bool connect()
        {
            if (! started)
                return false;

            session.start();
            auto& s = *session.session;

            if (! until ([&] { return s.findSessionInfo (key).connected.get(); }, 8000))
                return false;

            auto& video = s.findSessionInfo (key).video;
            video.connectRequested();
            return console.acceptClient() && until ([&] { return video.oscLinkUp.get(); }) && settled();
        }

        /** Everything reported so far has reached the mirror: a marker report made after it
            comes back. */
        bool settled()
        {
            const auto marker = "Settled " + juce::String (++markers);
            return console.report ("/show/name", { marker }) && until ([&] { return mirror().showName.get() == marker; });
        }

        void select() { deviceUid.set (key); }

        QuenlorInfo& mirror() { return session.session->getVideoConsoles().findQuenlorInfo (key); }
        Session& app() { return *session.session; }

        /** The messages the console received for an address since the last clearCounts. */
        std::vector<juce::OSCMessage> sent (const juce::String& address) const
        {
            std::vector<juce::OSCMessage> found;
            const auto all = console.received();

            for (size_t i = clearedAt; i < all.size(); ++i)
                if (all[i].address == address)
                    found.push_back (all[i].message);

            return found;
        }

        int count (const juce::String& address) const { return (int) sent (address).size(); }

        void clearCounts() { clearedAt = console.receivedCount(); }

        /** The console's own Wi-Fi report: "/device/wifi/status" as the link reads it. */
        bool reportWifi (juce::uint32 address, bool joining, const juce::String& ssid, bool enabled)
        {
            return console.report ("/device/wifi/status", { (int) address, 0, 0, 0, 0, joining ? 1 : 0, ssid, enabled ? 1 : 0 });
        }

        bool reportWired (juce::uint32 address, juce::uint32 netmask, juce::uint32 gateway)
        {
            return console.report ("/device/wired/status", { (int) address, (int) netmask, (int) gateway });
        }

        peers::DiscoveryTestLock discoveryLock;
        testsupport::SessionOnSimulatedBus session;
        Console console;
        std::unique_ptr<peers::VideoConsoleDiscoveryPeer> answers;
        DeviceUID key;
        Property<DeviceUID> deviceUid;
        size_t clearedAt = 0;
        int markers = 0;
        bool started = false;
    };
}

#define NETWORK_PAGES_IN_SANDBOX()   \
    if (! networkpages::inSandbox()) \
    GTEST_FAIL() << "discovery broadcasts on every interface: run this test inside scripts/in-sandbox"
