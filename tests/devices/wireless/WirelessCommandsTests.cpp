#include "devices/wireless/WirelessCommands.h"
#include "devices/wireless/WirelessProtocol.h"
#include "peers/SimulatedHid.h"
#include "support/MessageThreadWatch.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidModels.h"

#include <gtest/gtest.h>

namespace
{
    /** A bare device on the letter channel whose answers the test decides. */
    struct LetterDevice
    {
        LetterDevice()
        {
            setHidVendorIds (HidVendorIds {});
            peers::SimulatedHidDeviceSpec spec;
            spec.productId = 45;
            spec.serialNumber = "L1";
            spec.inputReports = { { 1, 16 } };
            spec.outputReports = { { 1, 16 } };
            device = bus->plug (spec);
            devices.scanDevices();
            id = hashDeviceIdentity (spec.vendorId, spec.productId, spec.serialNumber);
        }

        ~LetterDevice() { setHidVendorIds (HidVendorIds {}); }

        /** Answers each letter with [letter, status, byte2] from the table; no entry, no answer. */
        void answer (std::map<std::uint8_t, std::pair<std::uint8_t, std::uint8_t>> table)
        {
            device->setOutputHandler ([table] (peers::SimulatedHidDevice& d, const peers::SimulatedHidDevice::Report& r) {
                if (auto it = table.find (r.payload[0]); it != table.end())
                    d.pushInputReport (1, { r.payload[0], it->second.first, it->second.second });
            });
        }

        std::shared_ptr<peers::SimulatedHidBus> bus = peers::SimulatedHidBus::create();
        HidDevices devices { bus->createBackend() };
        std::shared_ptr<peers::SimulatedHidDevice> device;
        int id = -1;
    };

    double elapsedMs (double since) { return juce::Time::getMillisecondCounterHiRes() - since; }
}

TEST (WirelessLetterCommands, SetFlagSendsItsLetterAndWaitsOnlyForAnAskedNo)
{
    struct Case
    {
        bool yes, noReply;
        std::uint8_t letter, byte1;
        bool answered;   // the device answers 'A'
        bool expected;
        bool waitsForTimeOut;
    };

    const Case cases[] = {
        { true, false, 'Y', 1, false, true, false },   // 'Y' never waits
        { true, true, 'Y', 0, false, true, false },
        { false, true, 'N', 0, false, true, false },   // told not to answer: done once written
        { false, false, 'N', 1, true, true, false },
        { false, false, 'N', 1, false, false, true },   // asked, but no answer comes
    };

    for (auto& c : cases)
    {
        LetterDevice d;

        if (c.answered)
            d.answer ({ { c.letter, { 0x41, 0 } } });

        // On the clock for a wait that must happen; without the time the load kept this
        // thread off the processors for one that must not.
        const auto start = juce::Time::getMillisecondCounterHiRes();
        const auto held = testsupport::callHeldMs ([&] { EXPECT_EQ (hidCommandSetFlag (d.id, d.devices, c.yes, c.noReply), c.expected); });
        const auto took = elapsedMs (start);

        const auto written = d.device->getWrittenReports();
        ASSERT_EQ (written.size(), 1u);
        EXPECT_EQ (written[0].payload[0], c.letter);
        EXPECT_EQ (written[0].payload[1], c.byte1);

        if (c.waitsForTimeOut)
            EXPECT_GE (took, 1900.0);
        else
            EXPECT_LT (held, 1000.0);
    }
}

TEST (WirelessLetterCommands, QueriesReadTheirAnswerByteAndLeaveOutputsAloneWhenRefused)
{
    LetterDevice d;
    d.answer ({ { '6', { 0x41, 1 } }, { '8', { 0x41, 0 } }, { 'B', { 'R', 1 } } });

    bool isSet = false, isZero = false;
    EXPECT_TRUE (hidCommand6 (d.id, isSet, d.devices));
    EXPECT_TRUE (isSet);
    EXPECT_TRUE (hidCommand8 (d.id, isZero, d.devices));
    EXPECT_TRUE (isZero);

    std::uint8_t value = 42;
    EXPECT_FALSE (hidCommandB (d.id, value, d.devices));
    EXPECT_EQ (value, 42);
}

TEST (WirelessLetterCommands, BatteryProfileCheckRepairsOnlyWhenTheFirstAnswerAsks)
{
    struct Case
    {
        std::uint8_t wAnswer;
        bool vAccepted;
        bool expected;
        int writes;
    };

    for (auto c : { Case { 0, false, true, 1 }, Case { 1, true, true, 2 }, Case { 1, false, false, 2 } })
    {
        LetterDevice d;
        d.answer ({ { 'w', { 0x41, c.wAnswer } }, { 'v', { std::uint8_t (c.vAccepted ? 0x41 : 'R'), 0 } } });
        EXPECT_EQ (hidCommandWV (d.id, d.devices), c.expected);
        EXPECT_EQ ((int) d.device->getWrittenReports().size(), c.writes);
    }
}

TEST (WirelessLetterCommands, MassStorageNoticeIsOneEightByteReportWithoutAnAnswer)
{
    LetterDevice d;
    EXPECT_TRUE (sendHidCommand (d.id, d.devices));

    const auto written = d.device->getWrittenReports();
    ASSERT_EQ (written.size(), 1u);
    EXPECT_EQ (written[0].reportId, 1);
    EXPECT_EQ (written[0].payload[0], 0x51);
    EXPECT_FALSE (sendHidCommand (987654, d.devices));   // not a device
}
