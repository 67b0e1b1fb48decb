#pragma once

#include "peers/SimulatedHid.h"
#include "support/MessageLoop.h"
#include "transport/hid/HidDevices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hidtest
{
    /** A registry over a simulated bus, with every signal it emits recorded in order.
        The model lists are reset around each test, as they are process-wide. */
    class HidRegistryFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            setHidVendorIds (HidVendorIds {});
            bus = peers::SimulatedHidBus::create();
        }

        void TearDown() override
        {
            devices.reset();
            setHidVendorIds (HidVendorIds {});
        }

        HidDevices& makeRegistry()
        {
            devices = std::make_unique<HidDevices> (bus->createBackend());
            devices->deviceAdded.connect ([this] (int id) { events.push_back ("+" + std::to_string (id)); });
            devices->deviceRemoved.connect ([this] (int id) { events.push_back ("-" + std::to_string (id)); });
            return *devices;
        }

        static std::string added (int id) { return "+" + std::to_string (id); }
        static std::string removed (int id) { return "-" + std::to_string (id); }

        static peers::SimulatedHidDeviceSpec console (juce::String serial = "A1", std::uint16_t productId = 0x30)
        {
            peers::SimulatedHidDeviceSpec spec;
            spec.productId = productId;
            spec.serialNumber = serial;
            return spec;
        }

        static int idOf (const peers::SimulatedHidDeviceSpec& spec)
        {
            return hashDeviceIdentity (spec.vendorId, spec.productId, spec.serialNumber);
        }

        std::shared_ptr<peers::SimulatedHidBus> bus;
        std::unique_ptr<HidDevices> devices;
        std::vector<std::string> events;
    };
}
