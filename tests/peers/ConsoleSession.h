#pragma once
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/DeviceKinds.h"
#include "peers/QuietVideoConsoles.h"

#include "devices/SyncTreeDevice.h"
#include "engine/session/Session.h"
#include "peers/FakeSoundCards.h"
#include "peers/SimulatedConsole.h"
#include "support/MessageLoop.h"
#include "transport/hid/HidDevices.h"
#include "transport/sync/SyncMultiClient.h"
#include "updates/GenericFirmwareUpdater.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace peers
{
    /** The application's session over a registry, seen from its consoles: each console the
        session placed in a slot, with its model and the slot's console-wide values, the
        pages' selection of one console, and the drive poll over the models.

        A typical test:
            ConsoleSession session (devices);   // takes up the consoles plugged so far
            auto& a = session.addConsole (consoleA.getDeviceId());
            session.select (&a);
            runMessageLoopUntil ([&] { return a.model->synchronised.get(); });
            ... a page writes ...
            session.settle (consoleA);          // consoleA got it all; its log starts afresh */
    class ConsoleSession
    {
    public:
        /** One console's slot: its model (built by the session's factory) and the record's
            console-wide values, the very ones the model works on. */
        struct Slot
        {
            int deviceId = -1;
            BaseSessionInfo* record = nullptr;
            SyncTreeDevice* model = nullptr;
            ConsoleState* state = nullptr;
        };

        explicit ConsoleSession (HidDevices& hid)
            : devices (hid),
              session (devices, updater, appSuspended, soundCards.access(), quietVideoConsoles()),
              client (session.getSyncClient())
        {
        }

        /** The slot the session filled for the console with this id. */
        Slot& addConsole (int deviceId)
        {
            auto slot = std::make_unique<Slot>();
            slot->deviceId = deviceId;

            for (int i = 0; i < Session::slotCount; ++i)
            {
                auto& record = session.getSlot (i);

                if (record.uid.id == deviceId)
                {
                    slot->record = &record;
                    slot->model = dynamic_cast<SyncTreeDevice*> (record.device.get());
                    slot->state = &record.console;
                }
            }

            jassert (slot->model != nullptr);
            slots.push_back (std::move (slot));
            return *slots.back();
        }

        /** Releases the console's slot, as its removal does. */
        void removeConsole (int deviceId)
        {
            for (auto& s : slots)
                if (s->deviceId == deviceId)
                    session.removeDevice (s->record->uid);

            std::erase_if (slots, [deviceId] (auto& s) { return s->deviceId == deviceId; });
        }

        /** The pages' selection: the chosen console's record becomes attached, every other
            one detached (each set only if it differs), in slot order. */
        void select (const Slot* selected)
        {
            for (auto& s : slots)
                s->state->attached.set (s.get() == selected);
        }

        /** The consoles the session holds now. */
        int consoleCount() const
        {
            int n = 0;

            for (int i = 0; i < Session::slotCount; ++i)
                if (isConsoleKind (session.getSlot (i).uid.kind))
                    ++n;

            return n;
        }

        /** The drive poll over the consoles' models. */
        void pollDrives (StorageVolumes& volumes, juce::StringArray* claimed = nullptr)
        {
            juce::StringArray consoleFolders, padFolders, claimedFolders;
            volumes.findCandidates (consoleFolders, padFolders);

            for (auto& s : slots)
                s->model->matchStorageVolumes (consoleFolders, padFolders, claimedFolders);

            if (claimed != nullptr)
                *claimed = claimedFolders;
        }

        /** Waits until the console has received everything the session sent and has applied
            it, then forgets what it received so far. */
        void settle (SimulatedConsole& console) { settle (client, console); }

        /** The same for a session held elsewhere, through its synchronisation client. */
        static void settle (SyncMultiClient& sessionClient, SimulatedConsole& console)
        {
            ASSERT_TRUE (waitUntilApplied (sessionClient, console));
            console.clearReceived();
        }

        /** Waits until the console has received everything the session sent and has applied
            it, keeping what it received; false when that did not happen in time. */
        static bool waitUntilApplied (SyncMultiClient& sessionClient, SimulatedConsole& console)
        {
            // The application's writes go out ten reports a second: let every one go first.
            testsupport::drainMessageLoop();

            if (auto connection = sessionClient.getActiveConnection())
                if (! connection->waitUntilSent (20000))
                    return false;

            if (! testsupport::runMessageLoopUntil ([&] { return console.isIdle(); }))
                return false;

            testsupport::runMessageLoopFor (std::chrono::milliseconds (150));
            return true;
        }

        HidDevices& devices;
        GenericFirmwareUpdater updater { nullptr, nullptr, nullptr, {} };
        Property<bool> appSuspended { false };
        peers::FakeSoundCards soundCards;
        Session session;
        SyncMultiClient& client;
        std::vector<std::unique_ptr<Slot>> slots;
    };
}
