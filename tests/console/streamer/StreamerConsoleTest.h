#pragma once

#include "devices/Plektra.h"
#include "engine/groups/ConsoleWideGroups.h"
#include "engine/session/BaseSessionInfo.h"
#include "model/ConsoleIds.h"
#include "model/ConsoleTypes.h"
#include "peers/ConsoleSession.h"
#include "peers/SimulatedConsole.h"
#include "peers/SyncChanges.h"
#include "support/MessageLoop.h"
#include "support/ScopedEnvironment.h"
#include "support/Snapshot.h"
#include "support/TempFolder.h"
#include "transport/hid/HidDevices.h"
#include "transport/sync/SyncMultiClient.h"

#include <gtest/gtest.h>

namespace streamertest
{
    using namespace std::chrono_literals;
    namespace ids = ConsoleIds;

    /** The component drawn over the page's dark background, as it is seen. */
    inline void renderOnPage (juce::Component& component, const juce::String& fileName)
    {
        juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff2d2d2d));
        component.paintEntireComponent (g, true);
        testsupport::writePng (image, fileName);
    }

    /** A streamer console (product 0x38) on the simulated bus, in the application's session,
        selected and synchronised, with the settings folder in a temporary home. */
    struct StreamerConsoleTest : public ::testing::Test
    {
        static peers::SimulatedConsole::Options options()
        {
            peers::SimulatedConsole::Options o;
            o.productId = 0x38;
            o.serialNumber = "PLK-0049";
            return o;
        }

        StreamerConsoleTest() : session (devices) {}

        void SetUp() override
        {
            slot = &session.addConsole (console.getDeviceId());
            ASSERT_NE (plektra(), nullptr);
            session.select (slot);
            ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return slot->model->synchronised.get(); }, 30000ms));
            deviceRef.set (slot->record->uid);
            settle();
        }

        Plektra* plektra() { return dynamic_cast<Plektra*> (slot->model); }
        SyncTree& tree() { return *slot->model->syncClient; }
        StreamerMixerMirror& record() { return session.session.getMiscSystem (slot->record->uid); }

        /** Waits until the application has nothing more to send: the console is idle and
            no change arrived for a while (a page's many writes leave over a paced link, and on
            a busy machine one report can trail the last by well over the link's pace). */
        void waitUntilSent()
        {
            for (int round = 0, quietRounds = 0; round < 100; ++round)
            {
                const auto before = console.getReceivedChanges().size();
                testsupport::runMessageLoopFor (150ms);
                quietRounds = console.isIdle() && console.getReceivedChanges().size() == before ? quietRounds + 1 : 0;

                if (quietRounds == 3)
                    return;
            }

            FAIL() << "the application kept sending";
        }

        /** Waits until everything is sent and applied, then forgets what the console got. */
        void settle()
        {
            waitUntilSent();
            console.clearReceived();
        }

        // The console's own values of a source: its stream level, and the headphone level and
        // link flag of its mix record (the first [MIX] node of the source's console input;
        // every input has ten on this console).
        static int mixNodeOf (int source) { return 10 * Plektra::inputIndexForSlot (source); }

        float consoleStream (int source) const
        {
            return (float) console.getProperty ({ ids::PLEKTRASTREAMMIX }, source, ids::streammixmixLevel);
        }

        float consoleHeadphones (int source) const
        {
            const auto text = console.getProperty ({ ids::MIX }, mixNodeOf (source), ids::mixLevelWithAnchor).toString();
            return std::get<float> (VlSyncTypes::MixLevelWithAnchorT::fromString (text).level);
        }

        bool consoleLink (int source) const { return (bool) console.getProperty ({ ids::MIX }, mixNodeOf (source), ids::mixLink); }

        void setConsoleStream (int source, float level)
        {
            console.setProperty ({ ids::PLEKTRASTREAMMIX }, source, ids::streammixmixLevel, level);
        }

        void setConsoleHeadphones (int source, float level)
        {
            VlSyncTypes::MixLevelWithAnchorT v;
            v.level = level;
            v.anchor = 0.0f;
            console.setProperty ({ ids::MIX }, mixNodeOf (source), ids::mixLevelWithAnchor, v.toString());
        }

        void setConsoleLink (int source, bool on) { console.setProperty ({ ids::MIX }, mixNodeOf (source), ids::mixLink, on); }

        void click (juce::Button& b)
        {
            b.triggerClick();
            testsupport::runMessageLoopFor (20ms);
        }

        /** What the console received, for a failure message. */
        juce::String describeReceived() const
        {
            juce::StringArray lines;

            for (const auto& c : peers::propertyChanges (console.getReceivedChanges()))
            {
                juce::StringArray path;

                for (auto i : c.path)
                    path.add (juce::String (i));

                lines.add (path.joinIntoString ("/") + " " + c.property + "=" + c.value.toString());
            }

            return lines.joinIntoString ("; ");
        }

        /** The property changes the console received, of one property. */
        std::vector<peers::PropertyChange> received (const juce::Identifier& property) const
        {
            return peers::propertyChanges (console.getReceivedChanges(), property);
        }

        testsupport::ScopedTempFolder home;
        testsupport::ScopedEnvironment configHome { "XDG_CONFIG_HOME", home.folder.getFullPathName() };

        std::shared_ptr<peers::SimulatedHidBus> bus = peers::SimulatedHidBus::create();
        peers::SimulatedConsole console { bus, options() };
        HidDevices devices { bus->createBackend() };
        peers::ConsoleSession session;
        peers::ConsoleSession::Slot* slot = nullptr;
        Property<DeviceUID> deviceRef;
    };
}
