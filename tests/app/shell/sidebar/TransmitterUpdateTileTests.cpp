#include "app/shell/sidebar/ConsoleTiles.h"
#include "devices/wireless/WirelessProtocol.h"
#include "engine/session/TransmitterSlots.h"
#include "peers/ShellOnSimulatedBus.h"
#include "peers/SimulatedWireless.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

namespace transmitterUpdateTileTests
{
    using namespace std::chrono_literals;

    WirelessProtocol::TransmitterStatus heardTransmitter (FirmwareVersion firmware)
    {
        WirelessProtocol::TransmitterStatus status;
        status.serial = 4242;
        status.productId = 45;
        status.firmwareWord = WirelessProtocol::encodeFirmwareWord (firmware);
        status.batteryLevel = 50;
        return status;
    }

    TEST (TransmitterUpdateTile, AReceiverWhoseTransmitterIsOutdatedIsShownAsItsUpdateTileUntilTheTransmitterIsCurrent)
    {
        peers::ShellOnSimulatedBus f;
        auto rows = makeStartupFirmwareVersionRows (peers::ShellOnSimulatedBus::requiredFirmware, peers::ShellOnSimulatedBus::requiredFirmware,
                                                    peers::ShellOnSimulatedBus::requiredFirmware);
        rows.push_back ({ 45, { 2, 5, 0 }, {}, {}, false });
        rows.push_back ({ 46, { 0, 0, 0 }, {}, {}, false });
        resetFirmwareVersionTable (rows);

        peers::SimulatedWireless receiver (f.bus, { 46, "RX46", { 2, 5, 0 } });
        receiver.setTransmitter (0, heardTransmitter ({ 2, 4, 9 }));
        f.start();

        const auto& spec = receiver.getDevice()->getSpec();
        const DeviceUID key { hashDeviceIdentity (spec.vendorId, spec.productId, spec.serialNumber), DeviceKind::lumo2Receiver };
        auto& transmitters = f.session().getTransmitters();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return transmitters.isTransmitterUpdateWaiting (key); }, 30s));

        auto& sidebar = f.showSidebar();
        sidebar.getList().rebuild();
        auto* tile = peers::ShellOnSimulatedBus::findTile<OutdatedDevice> (sidebar.getList(), key);
        ASSERT_NE (tile, nullptr);
        EXPECT_EQ (tile->getUpdateBadgeColour(), juce::Colour (0xffff9900));
        testsupport::renderToPng (sidebar, "sidebar-transmitter-update-tile.png");

        int requests = 0;
        sigslot::scoped_connection c = f.firmwareUpdateRequested.connect ([&] { ++requests; });
        testsupport::click (*tile);
        EXPECT_EQ (requests, 1);

        // The transmitter is current again: the receiver's ordinary tile returns.
        receiver.setTransmitter (0, heardTransmitter ({ 2, 5, 0 }));
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! transmitters.isTransmitterUpdateWaiting (key); }, 30s));
        sidebar.getList().rebuild();
        EXPECT_EQ (peers::ShellOnSimulatedBus::findTile<OutdatedDevice> (sidebar.getList(), key), nullptr);
        EXPECT_NE (peers::ShellOnSimulatedBus::findTile<DeviceComponent> (sidebar.getList(), key), nullptr);
        testsupport::renderToPng (sidebar, "sidebar-transmitter-current-tile.png");
    }
}
