#pragma once

#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/osc/QuenlorOscMetersClient.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "engine/session/VideoConsoleHandle.h"
#include "engine/session/VideoConsoleSlots.h"
#include "peers/SimulatedVideoConsole.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"
#include "videoconsole/ui/audio/AudioSourceIndex.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace audiopages
{
    inline bool until (const std::function<bool()>& condition, int ms = (int) testsupport::eventTimeout.count())
    {
        return testsupport::runMessageLoopUntil (condition, std::chrono::milliseconds (ms));
    }

    /** A page or panel of the audio windows hosted alone over its own window state (device,
        source, keep-open) and dialogues, as its window holds it, 342 px high. */
    template <typename Panel>
    struct HostedAudioPanel
    {
        HostedAudioPanel (Session& session, int width) : panel (VideoConsoleHandle (session, device), source, keepOpen, dialogues)
        {
            host.setSize (width, 342);
            host.addAndMakeVisible (panel);
            host.addChildComponent (dialogues);
            panel.setBounds (host.getLocalBounds());
            dialogues.setBounds (host.getLocalBounds());
        }

        void show (DeviceUID key, int s)
        {
            device.set (key);
            source.set (QuenlorTypes::AudioSourceType (s));
            panel.active.set (true);
        }

        void moveTo (int s) { source.set (QuenlorTypes::AudioSourceType (s)); }

        Property<DeviceUID> device;
        typename Panel::SourceProperty source { QuenlorTypes::AudioSourceType (AudioSourceIndex::none) };
        Property<bool> keepOpen { false };
        VLZephanDialogues dialogues;
        juce::Component host;
        Panel panel;
    };

    /** Simulated video consoles on loopback held in the slots of the application's session, each
        with its OSC link up, as the audio pages find them. Discovery is played by the test (its
        replies are handed to the session), so nothing broadcasts; the links are real TCP on
        loopback addresses of the consoles' own. */
    struct ConsolesInSlots
    {
        explicit ConsolesInSlots (int count = 1)
        {
            s.start();

            std::vector<QuenlorDevices::Reply> replies;

            for (int i = 0; i < count; ++i)
            {
                auto& c = *consoles.emplace_back (std::make_unique<peers::SimulatedVideoConsole>());
                ok = ok && c.start();
                replies.push_back ({ c.getAddress(),
                                     peers::VideoConsoleDiscoveryPeer::replyXml ("Studio " + juce::String (i + 1), "AUD-" + juce::String (i + 1), "2.4.1"),
                                     QuenlorDevices::wifi });
            }

            if (! ok)
                return;

            session().getVideoConsoles().getDiscovery().applyReplies (replies);

            for (auto& c : consoles)
            {
                auto* slot = slotOf (keyOf (*c));
                ok = ok && slot != nullptr;

                if (! ok)
                    return;

                slot->video.connectRequested();
                ok = ok && c->acceptClient() && until ([slot] { return slot->video.oscLinkUp.get(); });
            }

            // The handshake's own traffic is over before a test looks.
            for (auto& c : consoles)
            {
                ok = ok && c->nothingReceivedWithin (250);
                taken[c.get()] = c->receivedCount();
            }
        }

        Session& session() { return *s.session; }
        peers::SimulatedVideoConsole& console (int i = 0) { return *consoles[(size_t) i]; }
        DeviceUID key (int i = 0) const { return keyOf (*consoles[(size_t) i]); }
        QuenlorInfo& mirror (int i = 0) { return s.session->getVideoConsoles().findQuenlorInfo (key (i)); }
        QuenlorMetersClient& meters (int i = 0) { return s.session->getVideoConsoles().getDevice<QuenlorMetersClient> (key (i)); }

        static DeviceUID keyOf (const peers::SimulatedVideoConsole& c)
        {
            return { QuenlorDevices::parseIPv4 (c.getAddress()), DeviceKind::videoConsole };
        }

        BaseSessionInfo* slotOf (DeviceUID k)
        {
            for (int i = 0; i < Session::slotCount; ++i)
                if (s.session->getSlot (i).uid == k)
                    return &s.session->getSlot (i);

            return nullptr;
        }

        /** Reports from the console in the address form, then waits until the mirror has taken
            everything reported so far (a barrier: the console names a value last). */
        bool reportAndRoute (int i, std::vector<juce::OSCMessage> reports)
        {
            auto& c = console (i);

            for (auto& m : reports)
                if (! (peers::SimulatedVideoConsole::isAudioAddress (m.getAddressPattern().toString()) ? c.reportAudio (m) : c.report (m)))
                    return false;

            return routed (i);
        }

        /** Waits until every report sent so far has reached the mirror. */
        bool routed (int i = 0)
        {
            const auto value = "barrier " + juce::String (++barriers);
            auto& c = console (i);
            return c.report ("/show/name", { value }) && until ([this, i, value] { return mirror (i).showName.get() == value; });
        }

        /** What the console received since the last call, as describe writes it, once the
            link has been quiet for quietMs (so that a message sent twice, or the rest of a
            burst slowed down by a busy machine, would be seen). */
        std::vector<juce::String> sentSinceLastLook (int i = 0, int quietMs = 200)
        {
            auto& c = console (i);
            const auto giveUp = juce::Time::getMillisecondCounter() + 10000;

            while (! c.nothingReceivedWithin (quietMs) && juce::Time::getMillisecondCounter() < giveUp)
                ;
            const auto log = c.received();
            std::vector<juce::String> lines;

            for (auto n = taken[&c]; n < log.size(); ++n)
                if (log[n].address != "/meters/masks")
                    lines.push_back (peers::SimulatedVideoConsole::describe (log[n].message));

            taken[&c] = log.size();
            return lines;
        }

        testsupport::SessionOnSimulatedBus s;
        std::vector<std::unique_ptr<peers::SimulatedVideoConsole>> consoles;
        std::map<const peers::SimulatedVideoConsole*, size_t> taken;
        int barriers = 0;
        bool ok = true;
    };

    /** The rightmost column a drawable paints into when drawn at the origin of a wide image
        (-1 when it paints nothing). */
    inline int rightmostPaintedColumn (const juce::Drawable& d)
    {
        juce::Image image (juce::Image::ARGB, 64, 32, true);
        {
            juce::Graphics g (image);
            d.drawAt (g, 0.0f, 0.0f, 1.0f);
        }

        for (int x = image.getWidth() - 1; x >= 0; --x)
            for (int y = 0; y < image.getHeight(); ++y)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return x;

        return -1;
    }

    inline juce::OSCMessage msg (const juce::String& address, std::initializer_list<juce::OSCArgument> arguments = {})
    {
        return peers::SimulatedVideoConsole::message (address, arguments);
    }
}
