#pragma once

#include "peers/SimulatedUsbMicrophone.h"
#include "support/MessageLoop.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidModels.h"

#include <gtest/gtest.h>

#include <memory>

namespace usbmictest
{
    /** A registry over a simulated bus with every known product admitted (the model lists
        are process-wide, so they are reset around each test). Plug microphones, then make
        the registry. */
    class UsbMicFixture : public ::testing::Test
    {
    protected:
        UsbMicFixture() { setHidVendorIds (HidVendorIds {}); }
        ~UsbMicFixture() override { setHidVendorIds (HidVendorIds {}); }

        std::unique_ptr<peers::SimulatedUsbMicrophone> plug (std::uint16_t productId, std::array<int, 3> firmware = { 1, 2, 3 },
                                                             const juce::String& serial = "MIC1")
        {
            return std::make_unique<peers::SimulatedUsbMicrophone> (*bus, productId, firmware, serial);
        }

        HidDevices& registry()
        {
            if (devices == nullptr)
                devices = std::make_unique<HidDevices> (bus->createBackend());

            return *devices;
        }

        static int idOf (const peers::SimulatedUsbMicrophone& mic)
        {
            const auto& spec = mic.device->getSpec();
            return hashDeviceIdentity (spec.vendorId, spec.productId, spec.serialNumber);
        }

        /** Pumps the message loop until the condition holds (5 s at most). */
        static bool eventually (const std::function<bool()>& condition) { return testsupport::runMessageLoopUntil (condition); }

        std::shared_ptr<peers::SimulatedHidBus> bus = peers::SimulatedHidBus::create();
        std::unique_ptr<HidDevices> devices;
    };
}
