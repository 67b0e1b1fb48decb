#include "devices/wireless/WirelessCommands.h"
#include "peers/SimulatedWireless.h"
#include "transport/hid/HidDevices.h"

#include <gtest/gtest.h>

TEST (WirelessBatteryQuery, EveryUnitIsAskedInThePacketLengthItsFirmwareTakes)
{
    struct Case
    {
        std::uint16_t productId;
        FirmwareVersion firmware;
        std::uint8_t percent;
        bool low;
    };

    // A LUMO II below 2.3.3 takes only its short packets; the SARN units always the long ones.
    const Case cases[] = {
        { 45, { 2, 3, 2 }, 4, true },
        { 45, { 2, 3, 2 }, 60, false },
        { 46, { 2, 0, 9 }, 3, true },
        { 45, { 2, 3, 3 }, 4, true },
        { 45, { 2, 5, 0 }, 5, false },
        { 86, { 1, 2, 0 }, 4, true },
    };

    setHidVendorIds (HidVendorIds {});

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.productId) + " at " + c.firmware.toString() + ", " + juce::String (c.percent) + "%");
        auto bus = peers::SimulatedHidBus::create();
        peers::SimulatedWireless unit (bus, { c.productId, "BAT", c.firmware });
        unit.setBattery (c.percent);
        HidDevices devices (bus->createBackend());
        const auto& spec = unit.getDevice()->getSpec();
        const int id = hashDeviceIdentity (spec.vendorId, spec.productId, spec.serialNumber);

        bool low = ! c.low;
        ASSERT_TRUE (queryBatteryLow (low, devices, id));
        EXPECT_EQ (low, c.low);
    }
}
