#include "devices/endpoints/CommsInputDevice.h"
#include "peers/FakeSoundCards.h"
#include "peers/SimulatedHid.h"
#include "support/MessageLoop.h"
#include "transport/hid/HidDevices.h"

#include <gtest/gtest.h>

namespace
{
    using testsupport::runMessageLoopUntil;

    constexpr juce::uint16 micProductId = 0x4C;
    const juce::String micSerial = "MIC-0001";

    /** One USB microphone on the simulated bus, its sound card in a fake sysfs tree with a
        fake capture control, and the capture endpoint of a slot. */
    struct CaptureEndpointTest : public ::testing::Test
    {
        CaptureEndpointTest()
        {
            peers::SimulatedHidDeviceSpec spec;
            spec.productId = micProductId;
            spec.serialNumber = micSerial;
            microphone = bus->plug (spec);
            devices.scanDevices();
        }

        int microphoneId() const { return hashDeviceIdentity (getHidVendorIds().maker, micProductId, micSerial); }

        std::shared_ptr<peers::FakeCaptureControl> addOwnCard (int card = 2)
        {
            return cards.addUsbCard (card, getHidVendorIds().maker, micProductId, micSerial);
        }

        std::unique_ptr<CommsInputDevice> makeEndpoint (int channel)
        {
            auto endpoint = std::make_unique<CommsInputDevice> (devices, cards.access());
            endpoint->channel.set ((juce::uint8) channel);
            return endpoint;
        }

        std::shared_ptr<peers::SimulatedHidBus> bus = peers::SimulatedHidBus::create();
        std::shared_ptr<peers::SimulatedHidDevice> microphone;
        HidDevices devices { bus->createBackend() };
        peers::FakeSoundCards cards;
    };
}

TEST_F (CaptureEndpointTest, WholeControlReadsItsFirstChannelAndWritesAllWithoutEchoingPolls)
{
    auto control = addOwnCard();
    auto endpoint = makeEndpoint (0);
    endpoint->deviceId.set (microphoneId());

    EXPECT_TRUE (endpoint->isOpen());
    EXPECT_TRUE (endpoint->volumeAvailable.get());
    EXPECT_EQ (endpoint->minLevelDb.get(), -12.0f);
    EXPECT_EQ (endpoint->maxLevelDb.get(), 24.0f);
    EXPECT_EQ (endpoint->levelStepDb.get(), 0.5f);
    EXPECT_EQ (endpoint->levelDb.get(), 3.0f);

    // A level changed on the card (by another program) arrives with a later poll and is not
    // written back: writing the first channel to all would flatten the other one.
    control->levels = { 9.0f, 6.0f };
    ASSERT_TRUE (runMessageLoopUntil ([&] { return endpoint->levelDb.get() == 9.0f; }));
    EXPECT_TRUE (control->writes.empty());
    EXPECT_EQ (control->levels[1], 6.0f);

    // The application's change goes to the whole control.
    endpoint->levelDb.set (-4.5f);
    ASSERT_EQ (control->writes.size(), 1u);
    EXPECT_EQ (control->writes[0], std::make_pair (CaptureMixer::master, -4.5f));
    EXPECT_EQ (control->levels, (std::vector<float> { -4.5f, -4.5f }));
}

TEST_F (CaptureEndpointTest, ChannelNumbersAddressTheControlsChannels)
{
    struct Case
    {
        int channel;
        int channelCount;
        bool available;
        float level;
    };

    for (const auto& c : { Case { 1, 2, true, 3.0f }, Case { 2, 2, true, 6.0f }, Case { 3, 2, false, 0.0f },
                           Case { 0, 1, true, 3.0f }, Case { 1, 1, false, 0.0f }, Case { 0, 0, false, 0.0f } })
    {
        peers::FakeSoundCards freshCards;
        auto control = freshCards.addUsbCard (2, getHidVendorIds().maker, micProductId, micSerial);
        control->levels.resize ((size_t) c.channelCount);
        CommsInputDevice endpoint (devices, freshCards.access());
        endpoint.channel.set ((juce::uint8) c.channel);
        endpoint.deviceId.set (microphoneId());

        SCOPED_TRACE ("channel " + std::to_string (c.channel) + " of " + std::to_string (c.channelCount));
        EXPECT_TRUE (endpoint.isOpen());
        EXPECT_EQ (endpoint.volumeAvailable.get(), c.available);
        EXPECT_EQ (endpoint.levelDb.get(), c.level);

        if (! c.available)
        {
            // Not usable for this channel: no limits, no step, nothing written.
            EXPECT_EQ (endpoint.minLevelDb.get(), 0.0f);
            EXPECT_EQ (endpoint.maxLevelDb.get(), 0.0f);
            EXPECT_EQ (endpoint.levelStepDb.get(), 0.0f);
            continue;
        }

        endpoint.levelDb.set (1.5f);
        ASSERT_EQ (control->writes.size(), 1u);
        EXPECT_EQ (control->writes[0].first, c.channel == 0 ? CaptureMixer::master : c.channel - 1);
    }
}

TEST_F (CaptureEndpointTest, IdMinusOneClosesResetsBothLimitsAndKeepsTheStep)
{
    auto control = addOwnCard();
    auto endpoint = makeEndpoint (0);
    endpoint->deviceId.set (microphoneId());
    ASSERT_TRUE (endpoint->volumeAvailable.get());

    endpoint->deviceId.set (-1);

    EXPECT_FALSE (endpoint->isOpen());
    EXPECT_FALSE (endpoint->volumeAvailable.get());
    EXPECT_EQ (endpoint->minLevelDb.get(), 0.0f);
    EXPECT_EQ (endpoint->maxLevelDb.get(), 0.0f);
    EXPECT_EQ (endpoint->levelStepDb.get(), 0.5f);

    // Nothing is addressed without an id, and the poll has stopped.
    endpoint->levelDb.set (7.0f);
    control->levels = { 12.0f, 12.0f };
    testsupport::runMessageLoopFor (std::chrono::milliseconds (2 * CommsInputDevice::pollIntervalMs + 50));
    EXPECT_TRUE (control->writes.empty());
    EXPECT_EQ (endpoint->levelDb.get(), 7.0f);
}

TEST_F (CaptureEndpointTest, PresentDeviceWithoutCardIsOpenAndFindsACardThatAppearsLater)
{
    // Other cards: one of another serial number, one that is not on USB.
    cards.addUsbCard (0, getHidVendorIds().maker, micProductId, "MIC-0002");
    cards.tree.addPlatformCard (1);

    auto endpoint = makeEndpoint (0);
    endpoint->deviceId.set (microphoneId());

    EXPECT_TRUE (endpoint->isOpen());
    EXPECT_FALSE (endpoint->volumeAvailable.get());
    EXPECT_EQ (endpoint->levelStepDb.get(), 0.0f);
    EXPECT_EQ (cards.controls[0]->opens, 0);

    // The sound card of a composite device can register after its HID interface.
    auto control = addOwnCard (3);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return endpoint->volumeAvailable.get(); }));
    EXPECT_EQ (endpoint->levelStepDb.get(), 0.5f);
    EXPECT_EQ (control->opens, 1);
}

TEST_F (CaptureEndpointTest, IdWithoutHidRecordIsNotOpen)
{
    addOwnCard();
    auto endpoint = makeEndpoint (0);
    endpoint->deviceId.set (microphoneId() + 1);

    EXPECT_FALSE (endpoint->isOpen());
    EXPECT_FALSE (endpoint->volumeAvailable.get());

    // The same endpoint opens once it is given the present device.
    endpoint->deviceId.set (microphoneId());
    EXPECT_TRUE (endpoint->isOpen());
    EXPECT_TRUE (endpoint->volumeAvailable.get());
}

//==============================================================================
TEST (UsbSoundCards, CardIsTheOneWhoseUsbDeviceHasTheSameVendorProductAndSerial)
{
    peers::FakeSoundCardTree tree;
    tree.addPlatformCard (0);
    tree.addUsbCard (1, 0x17a0, 0x0030, "VT2-A");
    tree.addUsbCard (2, 0x17a0, 0x0030, "VT2-B");
    tree.addUsbCard (3, 0x17a0, 0x004f, "");
    tree.addUsbCard (4, 0x17a0, 0x0030, "VT2-B");

    const UsbSoundCards cards (tree.getRoot());

    struct Case
    {
        juce::uint16 vendor, product;
        const char* serial;
        std::optional<int> card;
    };

    for (const auto& c : { Case { 0x17a0, 0x0030, "VT2-A", 1 }, Case { 0x17a0, 0x0030, "VT2-B", 2 },
                           Case { 0x17a0, 0x004f, "", 3 }, Case { 0x17a0, 0x004f, "X", std::nullopt },
                           Case { 0x17a0, 0x0030, "vt2-a", std::nullopt }, Case { 0x17a1, 0x0030, "VT2-A", std::nullopt },
                           Case { 0x17a0, 0x0031, "VT2-A", std::nullopt } })
        EXPECT_EQ (cards.findCard (c.vendor, c.product, c.serial), c.card) << c.serial << " " << c.product;

    EXPECT_EQ (UsbSoundCards (tree.getRoot().getChildFile ("missing")).findCard (0x17a0, 0x0030, "VT2-A"), std::nullopt);
}
