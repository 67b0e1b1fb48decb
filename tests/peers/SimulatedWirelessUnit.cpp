#include "peers/SimulatedWirelessUnit.h"

#include "transport/hid/HidModels.h"

#include <utility>

namespace peers
{
    SimulatedWirelessUnit::SimulatedWirelessUnit (std::shared_ptr<SimulatedHidBus> b, Options o)
        : bus (std::move (b)), options (std::move (o)), firmware (options.normal.firmware), productId (options.normal.productId)
    {
        comeBack (productId);
    }

    SimulatedWirelessUnit::~SimulatedWirelessUnit()
    {
        actions.stop();

        std::unique_ptr<SimulatedWirelessUpdateMode> u;
        std::vector<std::unique_ptr<SimulatedWirelessUpdateMode>> past;
        std::unique_ptr<SimulatedWireless> n, h;

        {
            const std::scoped_lock sl (lock);
            u = std::move (updateMode);
            past = std::move (pastUpdateModes);
            n = std::move (normal);
            h = std::move (handedOver);
        }

        // The update mode first: it may hold the interface the normal unit plugged.
        u.reset();
        past.clear();
        h.reset();
        n.reset();
    }

    void SimulatedWirelessUnit::comeBack (std::uint16_t id)
    {
        auto o = options.normal;
        o.takesUpdates = true;

        {
            const std::scoped_lock sl (lock);

            if (pulled)
            {
                comingBackAs = id;
                return;
            }

            o.productId = id;
            o.firmware = firmware;
        }

        auto unit = std::make_unique<SimulatedWireless> (bus, o);
        unit->setPacketListener ([this] (const SimulatedWireless::Packet& packet) {
            if (packet.reportId == WirelessProtocol::letterReport && ! packet.bytes.empty() && (packet.bytes[0] == 'O' || packet.bytes[0] == 'S'))
                enterUpdateMode (packet);
        });

        if (options.preparesNormal)
            options.preparesNormal (*unit);

        const std::scoped_lock sl (lock);
        normal = std::move (unit);
    }

    void SimulatedWirelessUnit::enterUpdateMode (const SimulatedWireless::Packet& packet)
    {
        // On the bus's writer thread, inside the normal unit's handler (its lock free).
        SimulatedWirelessUpdateMode* taking = nullptr;

        {
            const std::scoped_lock sl (lock);

            if (inUpdateMode || normal == nullptr)
                return;

            SimulatedWirelessUpdateMode::Options o;
            o.productId = productId;
            o.serial = options.normal.serial;
            o.firmware = firmware;
            o.secondVendor = options.normal.secondVendor;
            o.handedOver = normal->getDevice();
            o.started = [this] { actions.later (0, [this] { leaveUpdateMode(); }); };

            // The old update mode (if any) is off the bus and kept for the test; the normal
            // unit stays alive, as its interface is now the update mode's.
            if (updateMode != nullptr)
                pastUpdateModes.push_back (std::move (updateMode));

            updateMode = std::make_unique<SimulatedWirelessUpdateMode> (bus, o);
            handedOver = std::move (normal);
            inUpdateMode = true;
            taking = updateMode.get();
        }

        if (options.updateModeEntered)
            options.updateModeEntered (*taking);

        taking->hear ({ packet.reportId, packet.bytes });
    }

    void SimulatedWirelessUnit::leaveUpdateMode()
    {
        std::uint16_t id = 0;

        {
            const std::scoped_lock sl (lock);

            if (! inUpdateMode || updateMode == nullptr)
                return;

            id = updateMode->getProductId();
        }

        // The update mode has left the bus for good on hearing "Y".
        std::unique_ptr<SimulatedWireless> old;

        {
            const std::scoped_lock sl (lock);
            old = std::move (handedOver);
            firmware = options.newFirmware;
            productId = id;
            inUpdateMode = false;
            ++updatesTaken;
        }

        old.reset();
        actions.later (options.restartMs, [this, id] { comeBack (id); });
    }

    SimulatedWireless* SimulatedWirelessUnit::getNormal() const
    {
        const std::scoped_lock sl (lock);
        return normal.get();
    }

    SimulatedWirelessUpdateMode* SimulatedWirelessUnit::getUpdateMode() const
    {
        const std::scoped_lock sl (lock);
        return updateMode.get();
    }

    SimulatedWirelessUpdateMode* SimulatedWirelessUnit::getUpdateMode (int n) const
    {
        const std::scoped_lock sl (lock);

        if (n >= 0 && n < (int) pastUpdateModes.size())
            return pastUpdateModes[(size_t) n].get();

        return n == (int) pastUpdateModes.size() ? updateMode.get() : nullptr;
    }

    bool SimulatedWirelessUnit::isInUpdateMode() const
    {
        const std::scoped_lock sl (lock);
        return inUpdateMode;
    }

    int SimulatedWirelessUnit::getUpdatesTaken() const
    {
        const std::scoped_lock sl (lock);
        return updatesTaken;
    }

    FirmwareVersion SimulatedWirelessUnit::getFirmware() const
    {
        const std::scoped_lock sl (lock);
        return firmware;
    }

    std::uint16_t SimulatedWirelessUnit::getProductId() const
    {
        const std::scoped_lock sl (lock);
        return productId;
    }

    int SimulatedWirelessUnit::getDeviceId() const
    {
        const auto vendor = options.normal.secondVendor ? getHidVendorIds().second : getHidVendorIds().maker;
        return hashDeviceIdentity (vendor, getProductId(), options.normal.serial);
    }

    void SimulatedWirelessUnit::unplug()
    {
        SimulatedWirelessUpdateMode* inUpdate = nullptr;
        SimulatedWireless* inNormal = nullptr;

        {
            const std::scoped_lock sl (lock);
            pulled = true;
            inUpdate = inUpdateMode ? updateMode.get() : nullptr;
            inNormal = inUpdateMode ? nullptr : normal.get();
        }

        // Outside the lock: unplugging waits for a handler still running, which may be
        // waiting for the lock to enter update mode.
        if (inUpdate != nullptr)
            inUpdate->unplug();
        else if (inNormal != nullptr)
            inNormal->unplug();
    }

    void SimulatedWirelessUnit::replug()
    {
        SimulatedWirelessUpdateMode* inUpdate = nullptr;
        SimulatedWireless* inNormal = nullptr;
        std::uint16_t returning = 0;

        {
            const std::scoped_lock sl (lock);

            pulled = false;
            inUpdate = inUpdateMode ? updateMode.get() : nullptr;
            inNormal = inUpdateMode ? nullptr : normal.get();

            if (inUpdate == nullptr && inNormal == nullptr)
                returning = std::exchange (comingBackAs, 0);
        }

        if (inUpdate != nullptr)
        {
            // Plugged in again by hand: whatever pulled it out mid-image is over.
            inUpdate->unplugAfterBlocks (-1);
            inUpdate->replug();
        }
        else if (inNormal != nullptr)
        {
            inNormal->replug();
        }
        else if (returning != 0)
        {
            comeBack (returning);
        }
    }

    bool SimulatedWirelessUnit::isPlugged() const
    {
        const std::scoped_lock sl (lock);
        std::shared_ptr<SimulatedHidDevice> device;

        if (inUpdateMode && updateMode != nullptr)
            device = updateMode->getDevice();
        else if (normal != nullptr)
            device = normal->getDevice();

        return device != nullptr && device->isPlugged();
    }
}
