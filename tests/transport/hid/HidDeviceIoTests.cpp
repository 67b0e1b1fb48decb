#include "transport/hid/HidTestFixture.h"

#include "transport/hid/HidDeviceReader.h"
#include "support/MessageThreadWatch.h"

#include <chrono>
#include <thread>

namespace
{
    using Clock = std::chrono::steady_clock;

    class HidDeviceIo : public hidtest::HidRegistryFixture
    {
    protected:
        void SetUp() override
        {
            HidRegistryFixture::SetUp();
            auto spec = console ("IO");
            spec.inputReports = { { 4, 255 }, { 9, 26 } };
            spec.outputReports = { { 3, 255 }, { 9, 26 } };
            device = bus->plug (spec);
            id = idOf (spec);
            makeRegistry().openDevice (id);
        }

        /** Waits until the reader thread has taken everything the device delivered. */
        void waitUntilReaderHasDrained()
        {
            ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return device->getPendingInputCount() == 0; }));
            const auto calls = device->getReadCalls();
            ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return device->getReadCalls() > calls; }));
        }

        static std::vector<std::uint8_t> bytes (std::initializer_list<int> values)
        {
            std::vector<std::uint8_t> v;

            for (auto x : values)
                v.push_back ((std::uint8_t) x);

            return v;
        }

        std::shared_ptr<peers::SimulatedHidDevice> device;
        int id = 0;
    };
}

TEST_F (HidDeviceIo, WritePadsToTheReportLengthAndRejectsOneByteTooMany)
{
    const std::vector<std::uint8_t> full (255, 0xAB), tooLong (256, 0xAB);

    EXPECT_TRUE (devices->writeReport (id, 3, full.data(), (std::uint16_t) full.size()));
    EXPECT_FALSE (devices->writeReport (id, 3, tooLong.data(), (std::uint16_t) tooLong.size()));

    // A report is padded to its own declared length, not the longest one.
    const auto shortCommand = bytes ({ 0x11, 0x22 });
    EXPECT_TRUE (devices->writeReport (id, 9, shortCommand.data(), 2));
    const std::vector<std::uint8_t> longCommand (27, 1);
    EXPECT_FALSE (devices->writeReport (id, 9, longCommand.data(), 27));

    // A report the device does not declare is never sent.
    EXPECT_FALSE (devices->writeReport (id, 7, shortCommand.data(), 2));

    const auto written = device->getWrittenReports();
    ASSERT_EQ (written.size(), 2u);
    EXPECT_EQ (written[0].reportId, 3);
    EXPECT_EQ (written[0].payload, full);
    EXPECT_EQ (written[1].reportId, 9);
    ASSERT_EQ (written[1].payload.size(), 26u);
    EXPECT_EQ (written[1].payload[0], 0x11);
    EXPECT_EQ (written[1].payload[1], 0x22);
    EXPECT_EQ (written[1].payload[25], 0);
}

TEST_F (HidDeviceIo, ReadCopiesOnlyThePayloadOfShortReportsAndSkipsEmptyOnes)
{
    device->pushRawInputReport (bytes ({ 4 }));   // id alone: skipped
    device->pushRawInputReport (bytes ({ 4, 0x10, 0x20 }));
    device->pushInputReport (9, bytes ({ 0x41, 0x42 }));   // padded to 26

    std::uint8_t buffer[64];
    std::memset (buffer, 0xEE, sizeof (buffer));

    ASSERT_TRUE (devices->readReport (id, buffer, 64, 1000));
    EXPECT_EQ (buffer[0], 0x10);
    EXPECT_EQ (buffer[1], 0x20);
    EXPECT_EQ (buffer[2], 0xEE);   // nothing beyond the report's payload

    std::uint8_t withId[255];
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return devices->readReportWithId (id, withId) == 9; }));
    EXPECT_EQ (withId[0], 0x41);

    // Nothing left: 255 means "no report in time".
    EXPECT_EQ (devices->readReportWithId (id, withId), 255);
}

TEST_F (HidDeviceIo, ZeroTimeoutReadTakesAQueuedReportOrFailsAtOnce)
{
    std::uint8_t buffer[8];
    EXPECT_LT (testsupport::callHeldMs ([&] { EXPECT_FALSE (devices->readReport (id, buffer, 8, 0)); }), 100.0);

    device->pushInputReport (4, bytes ({ 7 }));
    waitUntilReaderHasDrained();
    EXPECT_TRUE (devices->readReport (id, buffer, 8, 0));
    EXPECT_EQ (buffer[0], 7);
}

TEST_F (HidDeviceIo, SlowConsumerLosesTheOldestReportsBeyondTheLimit)
{
    constexpr int sent = 300;

    for (int i = 0; i < sent; ++i)
        device->pushInputReport (4, bytes ({ i & 0xFF, i >> 8 }));

    waitUntilReaderHasDrained();

    std::vector<int> received;
    std::uint8_t buffer[2];

    while (devices->readReport (id, buffer, 2, 0))
        received.push_back (buffer[0] | (buffer[1] << 8));

    ASSERT_EQ ((int) received.size(), HidDeviceReader::maxUnreadReports);
    EXPECT_EQ (received.front(), sent - HidDeviceReader::maxUnreadReports);
    EXPECT_EQ (received.back(), sent - 1);
}

TEST_F (HidDeviceIo, DiscardingOneReportIdKeepsTheOthersInTheirOrder)
{
    for (int i = 0; i < 3; ++i)
    {
        device->pushInputReport (4, bytes ({ 0x40 + i }));
        device->pushInputReport (9, bytes ({ 0x90 + i }));
    }

    ASSERT_NO_FATAL_FAILURE (waitUntilReaderHasDrained());
    EXPECT_EQ (devices->discardUnreadReports (id, 4), 3);
    EXPECT_EQ (devices->discardUnreadReports (id + 1, 4), 0);   // not open

    std::uint8_t buffer[255] {};

    for (int i = 0; i < 3; ++i)
    {
        ASSERT_EQ (devices->readReportWithId (id, buffer), 9) << i;
        EXPECT_EQ (buffer[0], 0x90 + i);
    }

    EXPECT_EQ (devices->readReportWithId (id, buffer), 255);
}

TEST_F (HidDeviceIo, OpensAreCountedAndTheLastCloseReleasesTheDevice)
{
    EXPECT_EQ (devices->getOpenCount (id), 1);
    devices->openDevice (id);
    EXPECT_EQ (devices->getOpenCount (id), 2);
    EXPECT_EQ (device->getOpenHandleCount(), 1);   // still one reader

    devices->closeDevice (id);
    EXPECT_EQ (devices->getOpenCount (id), 1);
    EXPECT_EQ (device->getOpenHandleCount(), 1);

    devices->closeDevice (id);
    EXPECT_EQ (devices->getOpenCount (id), 0);
    EXPECT_EQ (device->getOpenHandleCount(), 0);

    devices->closeDevice (id);      // not open: ignored
    devices->openDevice (424242);   // not present: nothing
    EXPECT_EQ (devices->getOpenCount (424242), 0);

    std::uint8_t buffer[4] {};
    EXPECT_FALSE (devices->readReport (id, buffer, 4, 0));
    EXPECT_EQ (devices->readReportWithId (id, buffer), 0);
    EXPECT_FALSE (devices->writeReport (id, 3, buffer, 4));
}

TEST_F (HidDeviceIo, InvalidatedDeviceFailsReadsAndWritesWhilePresentAndOpen)
{
    device->pushInputReport (4, bytes ({ 1 }));
    waitUntilReaderHasDrained();

    devices->invalidateDevice (id);

    std::uint8_t buffer[4] {};
    EXPECT_FALSE (devices->readReport (id, buffer, 4, 50));
    EXPECT_EQ (devices->readReportWithId (id, buffer), 0);
    EXPECT_FALSE (devices->writeReport (id, 3, buffer, 4));
    EXPECT_TRUE (devices->getDeviceInfo (id).has_value());
    EXPECT_EQ (devices->getOpenCount (id), 1);

    // Opened afresh, the device works again.
    devices->closeDevice (id);
    devices->openDevice (id);
    EXPECT_TRUE (devices->writeReport (id, 3, buffer, 4));
}

TEST_F (HidDeviceIo, StuckWriteFailsAtItsTimeoutAndTheDeviceStillClosesCleanly)
{
    device->setWriteDelay (60000);
    std::uint8_t payload[4] { 1, 2, 3, 4 };

    // It waits its time-out on the clock, and no longer than that, leaving out the time the
    // machine's load kept this thread off the processors.
    const auto start = Clock::now();
    const auto held = testsupport::callHeldMs ([&] { EXPECT_FALSE (devices->writeReport (id, 3, payload, 4)); });
    const auto elapsed = Clock::now() - start;
    EXPECT_GE (elapsed, std::chrono::milliseconds (HidDevices::writeTimeoutMs - 50));
    EXPECT_LT (held, HidDevices::writeTimeoutMs + 1500.0);

    // The registry is free again once the caller has given up.
    EXPECT_TRUE (devices->getDeviceInfo (id).has_value());

    // Unplugging ends the platform write; the scan then closes the reader without waiting long.
    bus->unplug (device);
    EXPECT_LT (testsupport::callHeldMs ([&] { devices->scanDevices(); }), 1000.0);
    EXPECT_EQ (device->getOpenHandleCount(), 0);
}

TEST_F (HidDeviceIo, UnpluggedDeviceStopsItsReaderAndIsClosedByTheNextScan)
{
    device->pushInputReport (4, bytes ({ 5 }));
    waitUntilReaderHasDrained();
    bus->unplug (device);

    // What arrived before is still there to take; nothing more comes.
    std::uint8_t buffer[4] {};
    EXPECT_TRUE (devices->readReport (id, buffer, 4, 100));
    EXPECT_EQ (buffer[0], 5);
    EXPECT_FALSE (devices->readReport (id, buffer, 4, 50));

    devices->scanDevices();
    EXPECT_EQ (events, (std::vector<std::string> { removed (id) }));
    EXPECT_EQ (devices->getOpenCount (id), 0);
    EXPECT_EQ (device->getOpenHandleCount(), 0);
}
