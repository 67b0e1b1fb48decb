#pragma once

#include "peers/LaterActions.h"
#include "peers/SimulatedWireless.h"
#include "peers/SimulatedWirelessLoader.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace peers
{
    /** A wireless unit that takes a firmware update the way a real one does: it starts in
        normal mode (a SimulatedWireless); "O" on report 1 (or the "S" an old unit is sent
        before it) hands its interface to the update mode (a SimulatedWirelessUpdateMode,
        which answers that command), and once "Y" has started
        the new firmware it leaves the bus and comes back in normal mode with the new version,
        under the product id it had last (product 30 comes back as 45, 31 as 46). It can take
        the next update after that.

        The two modes share report 1, where "Y" means something else in each; only one of
        them hears the bus at a time.

        A typical test:
            auto bus = peers::SimulatedHidBus::create();
            peers::SimulatedWirelessUnit unit (bus, { { 86, "TX1", { 1, 2, 0 } }, { 1, 33, 0 } });
            ...
            EXPECT_EQ (unit.getFirmware(), FirmwareVersion (1, 33, 0)); */
    class SimulatedWirelessUnit
    {
    public:
        struct Options
        {
            SimulatedWireless::Options normal;
            /** The version it runs once an update has started its new firmware. */
            FirmwareVersion newFirmware { 9, 9, 9 };
            /** How long it is away between "Y" and coming back. */
            int restartMs = 60;
            /** Called for each normal-mode unit as it comes onto the bus (the first one and
                each one that comes back), to give it again what a test set on the unit. */
            std::function<void (SimulatedWireless&)> preparesNormal;
            /** Called on the bus's writer thread as the unit enters update mode, with the
                update mode before it hears its first command. */
            std::function<void (SimulatedWirelessUpdateMode&)> updateModeEntered;
        };

        SimulatedWirelessUnit (std::shared_ptr<SimulatedHidBus> bus, Options options);
        ~SimulatedWirelessUnit();

        /** The normal-mode unit now on the bus, or null while it is in update mode (or away).
            Valid until the unit next changes mode: call it while no update runs. */
        SimulatedWireless* getNormal() const;
        /** The update mode of the last update, kept (off the bus) once the unit has come back,
            so a test can read what it was sent. Null before the first update. */
        SimulatedWirelessUpdateMode* getUpdateMode() const;
        /** The update mode of the n-th time (from 0) the unit entered update mode, or null. */
        SimulatedWirelessUpdateMode* getUpdateMode (int n) const;
        bool isInUpdateMode() const;
        /** How many updates have started their new firmware. */
        int getUpdatesTaken() const;
        FirmwareVersion getFirmware() const;
        std::uint16_t getProductId() const;
        int getDeviceId() const;

        /** Leaves the bus in whichever mode it is (mid-update too), and comes back in it (also
            an update mode that left on its own). A unit pulled while it restarts stays away
            until it is plugged again. */
        void unplug();
        void replug();
        /** On the bus now (false while it restarts after an update). */
        bool isPlugged() const;

    private:
        void comeBack (std::uint16_t productId);
        void enterUpdateMode (const SimulatedWireless::Packet& packet);
        void leaveUpdateMode();

        std::shared_ptr<SimulatedHidBus> bus;
        const Options options;

        mutable std::mutex lock;
        std::unique_ptr<SimulatedWireless> normal;
        std::unique_ptr<SimulatedWirelessUpdateMode> updateMode;
        /** The update modes before the last one, off the bus. */
        std::vector<std::unique_ptr<SimulatedWirelessUpdateMode>> pastUpdateModes;
        /** Normal-mode units whose interface went over to the update mode; they go with it. */
        std::unique_ptr<SimulatedWireless> handedOver;
        FirmwareVersion firmware;
        std::uint16_t productId = 0;
        bool inUpdateMode = false;
        bool pulled = false;
        /** The product id it comes back under once plugged again, when it restarted pulled. */
        std::uint16_t comingBackAs = 0;
        int updatesTaken = 0;

        LaterActions actions;
    };
}
