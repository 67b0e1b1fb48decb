#include "peers/SimulatedHid.h"
#include "support/MessageLoop.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidRequests.h"
#include "transport/sync/HidSyncFraming.h"
#include "transport/sync/HidSyncMultiClientConnection.h"
#include "transport/sync/SyncTransportSupport.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace
{
    /** One console-like HID interface on the simulated bus, open in the registry, with a
        connection to it whose deliveries are recorded. */
    class HidSyncConnectionTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            setHidVendorIds (HidVendorIds {});
            device = bus->plug ({});
            devices = std::make_unique<HidDevices> (bus->createBackend());
            deviceId = hashDeviceIdentity (device->getSpec().vendorId, device->getSpec().productId, device->getSpec().serialNumber);
            ASSERT_TRUE (devices->getDeviceInfo (deviceId).has_value());
            handle = std::make_unique<HidDeviceHandle> (devices.get(), deviceId);

            connection = std::make_shared<HidSyncMultiClientConnection> (devices.get(), deviceId);
            connection->onMessage = [this] (const juce::MemoryBlock& m) {
                received.push_back (m);
                allOnMessageThread = allOnMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
            };
            connection->onConnected = [this] { ++connects; };
            connection->onDisconnected = [this] { ++disconnects; };
        }

        void TearDown() override
        {
            connection.reset();
            handle.reset();
            devices.reset();
        }

        /** What the device has been sent, payloads of report 3 only. */
        std::vector<std::vector<std::uint8_t>> written() const
        {
            std::vector<std::vector<std::uint8_t>> payloads;

            for (auto& r : device->getWrittenReports())
            {
                EXPECT_EQ (r.reportId, 3);
                payloads.push_back (r.payload);
            }

            return payloads;
        }

        bool waitForWritten (size_t count, std::chrono::milliseconds timeout = 30000ms)
        {
            return testsupport::runMessageLoopUntil ([&] { return device->getWrittenReports().size() >= count; }, timeout);
        }

        bool waitForReceived (size_t count)
        {
            return testsupport::runMessageLoopUntil ([&] { return received.size() >= count; }, 30000ms);
        }

        /** The device sends a message, framed as the console frames it. */
        void deviceSends (const juce::MemoryBlock& message, std::uint8_t reportId = 4)
        {
            for (auto& payload : synctest::expectedReports (message))
                device->pushInputReport (reportId, payload);
        }

        std::shared_ptr<peers::SimulatedHidBus> bus = peers::SimulatedHidBus::create();
        std::shared_ptr<peers::SimulatedHidDevice> device;
        std::unique_ptr<HidDevices> devices;
        int deviceId = 0;
        std::unique_ptr<HidDeviceHandle> handle;
        std::shared_ptr<HidSyncMultiClientConnection> connection;

        std::vector<juce::MemoryBlock> received;
        bool allOnMessageThread = true;
        int connects = 0, disconnects = 0;
    };
}

TEST_F (HidSyncConnectionTest, SentMessagesGoOutAsReport3CutAtEveryBoundary)
{
    connection->start();
    EXPECT_EQ (connects, 1);

    std::vector<std::vector<std::uint8_t>> expected;

    for (size_t size : { 251u, 252u, 255u, 256u, 507u })
    {
        const auto message = synctest::patternMessage (size, (int) size);
        connection->send (message);

        for (auto& r : synctest::expectedReports (message))
            expected.push_back (r);
    }

    connection->send ({});   // nothing at all

    ASSERT_TRUE (waitForWritten (expected.size(), 30000ms));
    testsupport::runMessageLoopFor (150ms);
    EXPECT_EQ (written(), expected);
}

TEST_F (HidSyncConnectionTest, ReceivedReportsBecomeWholeMessagesOnTheMessageThread)
{
    connection->start();
    std::vector<juce::MemoryBlock> sent;

    for (size_t size : { 1u, 251u, 252u, 255u, 256u, 507u, 3000u })
    {
        sent.push_back (synctest::patternMessage (size, (int) size));
        deviceSends (sent.back());
    }

    ASSERT_TRUE (waitForReceived (sent.size()));
    EXPECT_EQ (received, sent);
    EXPECT_TRUE (allOnMessageThread);
}

TEST_F (HidSyncConnectionTest, OnlyInputReport4ReachesTheReassembly)
{
    connection->start();

    const auto other = synctest::patternMessage (300, 1);
    const auto wanted = synctest::patternMessage (20, 2);
    deviceSends (other, 5);
    deviceSends (wanted);

    ASSERT_TRUE (waitForReceived (1));
    testsupport::runMessageLoopFor (100ms);
    ASSERT_EQ (received.size(), 1u);
    EXPECT_EQ (received[0], wanted);
}

TEST_F (HidSyncConnectionTest, AGarbledLengthIsDroppedAndTheNextMessageArrivesWhole)
{
    connection->start();

    device->pushInputReport (4, std::vector<std::uint8_t> (255, 0xEE));
    const auto message = synctest::patternMessage (700);
    deviceSends (message);

    ASSERT_TRUE (waitForReceived (1));
    EXPECT_EQ (received[0], message);
    EXPECT_EQ (connection->getDiscardedReports(), 1);
}

TEST_F (HidSyncConnectionTest, TheTailOfAMessageSentBeforeTheStartOrCutOffByASilenceSwallowsNoLaterMessage)
{
    // The tail of a long message whose start is gone: read as a start, its first bytes give a
    // length that is plausible and longer than anything that follows.
    std::vector<std::uint8_t> tail (255, 0);
    tail[2] = 0x01;   // 65536 bytes

    const auto first = synctest::patternMessage (700, 1);
    const auto second = synctest::patternMessage (300, 2);

    // Sent while nothing listened: forgotten at the start.
    device->pushInputReport (4, tail);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return device->getPendingInputCount() == 0; }, 30000ms));
    testsupport::runMessageLoopFor (50ms);
    connection->start();
    deviceSends (first);
    ASSERT_TRUE (waitForReceived (1));
    EXPECT_EQ (received[0], first);

    // Arriving while the connection runs, then nothing more: the next message after the
    // silence is read on its own.
    device->pushInputReport (4, tail);
    testsupport::runMessageLoopFor (std::chrono::milliseconds (HidSyncMultiClientConnection::messageGapLimitMs + 300));
    deviceSends (second);
    ASSERT_TRUE (waitForReceived (2));
    EXPECT_EQ (received[1], second);
}

TEST_F (HidSyncConnectionTest, ABurstIsWrittenInOrderAtWorstOneReportEvery100Ms)
{
    connection->start();
    const auto message = synctest::patternMessage (1200);   // 5 reports
    const auto expected = synctest::expectedReports (message);
    ASSERT_EQ (expected.size(), 5u);

    const auto startMs = juce::Time::getMillisecondCounterHiRes();
    connection->send (message);
    ASSERT_TRUE (waitForWritten (5));
    const auto elapsedMs = juce::Time::getMillisecondCounterHiRes() - startMs;

    EXPECT_EQ (written(), expected);
    // The send thread waits between reports once the wake-ups of the burst are used up, so
    // the five go out over a few pacing periods: never all at once (a slow machine only adds
    // time), and never one per 2 s write wait, which would take 8 s; a slow machine's delays
    // to half a second of pacing stay far below the 6 s bound.
    EXPECT_GE (elapsedMs, 2.5 * HidSyncMultiClientConnection::sendPacingMs);
    EXPECT_LT (elapsedMs, 6000.0);
}

TEST_F (HidSyncConnectionTest, ADeviceThatHasLeftTheRegistryGetsNothingMoreQueued)
{
    connection->start();
    connection->send (synctest::patternMessage (10));
    ASSERT_TRUE (waitForWritten (1));

    bus->unplug (device);
    devices->scanDevices();
    ASSERT_FALSE (devices->getDeviceInfo (deviceId).has_value());

    connection->send (synctest::patternMessage (10));
    testsupport::runMessageLoopFor (300ms);
    EXPECT_EQ (device->getWrittenReports().size(), 1u);
}

TEST_F (HidSyncConnectionTest, StartRightAfterDeactivateWaitsForTheOldThreadsAndRunsAgain)
{
    // The send thread is inside a slow write when the connection is stopped and started
    // again; the restarted connection must still carry messages both ways.
    device->setWriteDelay (400);
    connection->start();
    connection->send (synctest::patternMessage (10, 1));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return device->getReadCalls() > 0; }));
    juce::Thread::sleep (50);   // let the send thread enter its write

    connection->deactivate();
    EXPECT_FALSE (connection->isRunning());
    connection->start();
    EXPECT_TRUE (connection->isRunning());
    EXPECT_EQ (connects, 2);
    EXPECT_EQ (disconnects, 1);

    device->setWriteDelay (0);
    device->clearWrittenReports();
    const auto after = synctest::patternMessage (10, 2);
    connection->send (after);
    ASSERT_TRUE (waitForWritten (1));
    EXPECT_EQ (written()[0], synctest::expectedReports (after)[0]);

    const auto incoming = synctest::patternMessage (40, 3);
    deviceSends (incoming);
    ASSERT_TRUE (waitForReceived (1));
    EXPECT_EQ (received.back(), incoming);
}

TEST_F (HidSyncConnectionTest, NothingIsDeliveredBetweenDeactivateAndStart)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    connection->start();
    connection->deactivate();
    deviceSends (synctest::patternMessage (30));
    testsupport::runMessageLoopFor (200ms);
    EXPECT_TRUE (received.empty());
}

TEST_F (HidSyncConnectionTest, ThreadsCarryTheirNamesAndAreGoneWhenTheConnectionIs)
{
    EXPECT_EQ (synctest::threadNames().count ("HidSyncTxThread"), 0u);

    connection->start();

    // Each thread names itself as it starts.
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([] {
        auto names = synctest::threadNames();
        return names.count ("HidSyncTxThread") == 1 && names.count ("HidSyncRxThread") == 1;
    }));

    // Destruction waits for both threads to finish on their own.
    connection.reset();
    auto names = synctest::threadNames();
    EXPECT_EQ (names.count ("HidSyncTxThread"), 0u);
    EXPECT_EQ (names.count ("HidSyncRxThread"), 0u);
}
