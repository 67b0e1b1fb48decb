#include "transport/sync/HidSyncFraming.h"
#include "transport/sync/SyncTransportSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    using synctest::expectedReports;
    using synctest::patternMessage;

    std::vector<juce::MemoryBlock> frame (const juce::MemoryBlock& message)
    {
        std::vector<juce::MemoryBlock> reports;
        HidSyncFraming::frameMessage (message.getData(), message.getSize(),
                                      [&reports] (juce::MemoryBlock&& r) { reports.push_back (std::move (r)); });
        return reports;
    }
}

TEST (HidSyncFraming, MessagesAtReportBoundariesAreCutAndPaddedExactly)
{
    struct Case
    {
        size_t size;
        size_t reports;
    };

    const Case cases[] = {
        { 1, 1 },
        { 250, 1 },
        { 251, 1 },
        { 252, 2 },
        { 255, 2 },
        { 256, 2 },
        { 506, 2 },
        { 507, 3 },
        { 761, 3 },
        { 762, 4 },
        { 5000, 20 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("message of " + std::to_string (c.size) + " bytes");
        const auto message = patternMessage (c.size);
        const auto reports = frame (message);
        const auto expected = expectedReports (message);

        ASSERT_EQ (reports.size(), c.reports);
        EXPECT_EQ (HidSyncFraming::countReports (c.size), c.reports);
        ASSERT_EQ (expected.size(), c.reports);

        for (size_t i = 0; i < reports.size(); ++i)
        {
            ASSERT_EQ (reports[i].getSize(), 255u);
            EXPECT_EQ (std::vector<std::uint8_t> (reports[i].begin(), reports[i].end()), expected[i]) << "report " << i;
        }

        // And back: every report in turn, the message comes out of the last one only.
        HidSyncFraming::Reassembler reassembler;

        for (size_t i = 0; i < reports.size(); ++i)
        {
            auto out = reassembler.addReport (reports[i].getData(), reports[i].getSize());
            ASSERT_EQ (out.has_value(), i + 1 == reports.size()) << "report " << i;

            if (out)
            {
                EXPECT_EQ (*out, message);
            }
        }

        EXPECT_FALSE (reassembler.isInMessage());
    }
}

TEST (HidSyncFraming, AnEmptyMessageSendsNothingAndAZeroLengthReportDeliversAnEmptyOne)
{
    EXPECT_TRUE (frame ({}).empty());
    EXPECT_EQ (HidSyncFraming::countReports (0), 0u);

    HidSyncFraming::Reassembler reassembler;
    const std::vector<std::uint8_t> zeroLength (255, 0);
    auto out = reassembler.addReport (zeroLength.data(), zeroLength.size());
    ASSERT_TRUE (out.has_value());
    EXPECT_TRUE (out->isEmpty());
    EXPECT_FALSE (reassembler.isInMessage());
}

TEST (HidSyncFraming, AnImpossibleLengthIsDroppedAndTheNextReportStartsAMessage)
{
    HidSyncFraming::Reassembler reassembler;

    // 0xFFFFFFFF, then a length just past the cap: neither may start a message (nor reserve memory).
    std::vector<std::uint8_t> garbled (255, 0xFF);
    EXPECT_FALSE (reassembler.addReport (garbled.data(), garbled.size()).has_value());
    const auto pastCap = HidSyncFraming::maxIncomingMessageBytes + 1;
    std::vector<std::uint8_t> justTooLong (255, 0x11);
    justTooLong[0] = (std::uint8_t) pastCap;
    justTooLong[1] = (std::uint8_t) (pastCap >> 8);
    justTooLong[2] = (std::uint8_t) (pastCap >> 16);
    justTooLong[3] = (std::uint8_t) (pastCap >> 24);
    EXPECT_FALSE (reassembler.addReport (justTooLong.data(), justTooLong.size()).has_value());

    EXPECT_FALSE (reassembler.isInMessage());
    EXPECT_EQ (reassembler.getDiscardedReports(), 2);

    const auto message = patternMessage (600);
    const auto reports = frame (message);
    std::optional<juce::MemoryBlock> out;

    for (auto& r : reports)
        out = reassembler.addReport (r.getData(), r.getSize());

    ASSERT_TRUE (out.has_value());
    EXPECT_EQ (*out, message);
}

TEST (HidSyncFraming, TwoMessagesBackToBackComeOutAsTwoInOrder)
{
    const auto first = patternMessage (300);
    auto second = patternMessage (40);
    second[0] = 99;

    std::vector<juce::MemoryBlock> reports = frame (first);

    for (auto& r : frame (second))
        reports.push_back (r);

    HidSyncFraming::Reassembler reassembler;
    std::vector<juce::MemoryBlock> messages;

    for (auto& r : reports)
        if (auto out = reassembler.addReport (r.getData(), r.getSize()))
            messages.push_back (*out);

    ASSERT_EQ (messages.size(), 2u);
    EXPECT_EQ (messages[0], first);
    EXPECT_EQ (messages[1], second);
}

TEST (HidSyncFraming, ResetForgetsAMessageInProgress)
{
    const auto reports = frame (patternMessage (600));
    HidSyncFraming::Reassembler reassembler;
    reassembler.addReport (reports[0].getData(), reports[0].getSize());
    EXPECT_TRUE (reassembler.isInMessage());
    EXPECT_EQ (reassembler.getExpectedLength(), 600u);

    reassembler.reset();
    EXPECT_FALSE (reassembler.isInMessage());

    const auto message = patternMessage (10);
    const auto single = frame (message);
    auto out = reassembler.addReport (single[0].getData(), single[0].getSize());
    ASSERT_TRUE (out.has_value());
    EXPECT_EQ (*out, message);
}
