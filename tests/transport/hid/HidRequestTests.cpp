#include "transport/hid/HidTestFixture.h"

#include "transport/hid/HidRequests.h"
#include "support/MessageThreadWatch.h"

#include <chrono>
#include <future>
#include <thread>

namespace
{
    using Clock = std::chrono::steady_clock;
    using Report = peers::SimulatedHidDevice::Report;

    /** A microphone-like device answering report 9 requests with [command, 'A', ...]. */
    class HidRequests : public hidtest::HidRegistryFixture
    {
    protected:
        void SetUp() override
        {
            HidRegistryFixture::SetUp();
            auto spec = console ("REQ", 0x33);
            spec.inputReports = { { 9, 26 } };
            spec.outputReports = { { 9, 26 } };
            device = bus->plug (spec);
            id = idOf (spec);
            makeRegistry();
            handle = HidDeviceHandle::create (devices.get(), id);
        }

        void TearDown() override
        {
            handle.reset();
            HidRegistryFixture::TearDown();
        }

        void answerEveryCommand (int delayMs = 0)
        {
            device->setOutputHandler ([delayMs] (peers::SimulatedHidDevice& d, const Report& r) {
                std::vector<std::uint8_t> reply { r.payload[0], 'A', (std::uint8_t) (r.payload[0] + 1) };

                if (delayMs > 0)
                    d.pushInputReportAfter (delayMs, 9, reply);
                else
                    d.pushInputReport (9, reply);
            });
        }

        int request (std::uint8_t command, int timeoutMs, bool responseWanted = true)
        {
            const std::uint8_t data[] { command, 0, 0 };
            std::memset (response, 0xEE, sizeof (response));
            return sendHidRequest (9, command, data, sizeof (data), response, 26, id, *devices, responseWanted, timeoutMs);
        }

        std::shared_ptr<peers::SimulatedHidDevice> device;
        std::unique_ptr<HidDeviceHandle> handle;
        int id = 0;
        std::uint8_t response[26] {};
    };
}

TEST_F (HidRequests, AnsweredRequestGivesZeroWithTheResponse)
{
    answerEveryCommand();

    EXPECT_EQ (request (0x12, 2000), hidRequestOk);
    EXPECT_EQ (response[0], 0x12);
    EXPECT_EQ (response[1], 'A');
    EXPECT_EQ (response[2], 0x13);
    EXPECT_EQ (response[3], 0);   // cleared before the wait, then filled by the 26-byte reply
}

TEST_F (HidRequests, RequestWithoutResponseReturnsAfterTheWriteAndLeavesTheBufferAlone)
{
    device->setSilent (true);

    EXPECT_EQ (request (0x20, 2000, false), hidRequestOk);
    EXPECT_EQ (response[0], 0xEE);
    EXPECT_EQ (device->getWrittenReports().size(), 1u);
}

TEST_F (HidRequests, FailedWritesGiveOne)
{
    // One byte more than the output report holds: refused without writing or waiting.
    std::vector<std::uint8_t> tooLong (27, 0x12);
    EXPECT_LT (testsupport::callHeldMs ([&] {
                   EXPECT_EQ (sendHidRequest (9, 0x12, tooLong.data(), (std::uint16_t) tooLong.size(), response, 26, id, *devices, true, 2000),
                              hidRequestWriteFailed);
               }),
               500.0);
    EXPECT_TRUE (device->getWrittenReports().empty());

    device->setWritesFail (true);
    EXPECT_EQ (request (0x12, 2000), hidRequestWriteFailed);

    device->setWritesFail (false);
    handle.reset();   // not open
    EXPECT_EQ (request (0x12, 2000), hidRequestWriteFailed);
}

TEST_F (HidRequests, SilentOrLateDeviceGivesTwoAtTheTimeout)
{
    device->setSilent (true);
    auto start = Clock::now();
    EXPECT_EQ (request (0x12, 150), hidRequestNoResponse);
    EXPECT_GE (Clock::now() - start, std::chrono::milliseconds (140));

    // A time-out of 0 writes, reads nothing and gives up at once.
    device->setSilent (false);
    answerEveryCommand();
    EXPECT_EQ (request (0x12, 0), hidRequestNoResponse);
    EXPECT_EQ (device->getWrittenReports().size(), 2u);
}

TEST_F (HidRequests, LateAnswerCountsOnlyWithinTheTimeout)
{
    answerEveryCommand (300);
    EXPECT_EQ (request (0x30, 2000), hidRequestOk);
    EXPECT_EQ (response[0], 0x30);

    EXPECT_EQ (request (0x31, 100), hidRequestNoResponse);

    // The late answer to 0x31 is stale by the next request and is dropped.
    EXPECT_EQ (request (0x32, 2000), hidRequestOk);
    EXPECT_EQ (response[0], 0x32);
    EXPECT_EQ (response[2], 0x33);
}

TEST_F (HidRequests, StaleReportsQueuedBeforeTheRequestAreDropped)
{
    device->pushInputReport (9, { 0x05, 'A', 0x55 });
    device->pushInputReport (9, { 0x07, 'N', 0x77 });
    answerEveryCommand();

    EXPECT_EQ (request (0x09, 2000), hidRequestOk);
    EXPECT_EQ (response[0], 0x09);
    EXPECT_EQ (response[2], 0x0A);

    std::uint8_t rest[26];
    EXPECT_FALSE (devices->readReport (id, rest, 26, 50));
}

TEST_F (HidRequests, UnplugDuringTheWaitEndsItAtTheNextScanNotAtTheTimeout)
{
    // The request's own time-out is twice the test's wait: a request that has ended within
    // the wait ended at the unplug, however slow the machine.
    device->setSilent (true);
    auto result = std::async (std::launch::async, [this] { return request (0x12, 120000); });

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return device->getWrittenReports().size() == 1; }));
    bus->unplug (device);

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return result.wait_for (std::chrono::milliseconds (0)) == std::future_status::ready; }, std::chrono::milliseconds (60000)));
    EXPECT_EQ (result.get(), hidRequestNoResponse);
}

TEST_F (HidRequests, WaitForReportTakesAnyReport)
{
    device->pushInputReport (9, { 0x77 });
    std::uint8_t buffer[26] {};
    EXPECT_TRUE (waitForHidReport (buffer, 26, id, *devices, 30000));
    EXPECT_EQ (buffer[0], 0x77);
    EXPECT_FALSE (waitForHidReport (buffer, 26, id, *devices, 50));
}

TEST_F (HidRequests, DspVariantDependsOnVendorAndProduct)
{
    struct Case
    {
        std::uint16_t vid, pid;
        bool known;
        std::uint8_t reportId;
    };
    const auto maker = getHidVendorIds().maker;

    const Case cases[] = {
        { maker, 21, true, 8 },
        { maker, 26, true, 8 },
        { maker, 84, true, 8 },
        { maker, 35, true, 10 },
        { maker, 0x33, true, 8 },
        { maker, 0x30, false, 0 },
        { getHidVendorIds().second, 21, false, 0 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.pid);
        auto spec = console ("DSP" + juce::String (c.pid), c.pid);
        spec.vendorId = c.vid;
        auto plugged = bus->plug (spec);

        // Admission does not matter here, only presence: admit everything of the master list.
        devices->scanDevices();
        const auto deviceId = idOf (spec);
        const bool present = devices->getDeviceInfo (deviceId).has_value();

        std::uint8_t reportId = 0xAA;
        EXPECT_EQ (getDspVariant (deviceId, reportId, *devices), c.known && present);
        EXPECT_EQ (reportId, c.known && present ? c.reportId : 0xAA);

        bus->unplug (plugged);
        devices->scanDevices();
    }

    std::uint8_t reportId = 0xAA;
    EXPECT_FALSE (getDspVariant (123, reportId, *devices));
    EXPECT_EQ (reportId, 0xAA);
}
