// A console that sends a double where the application keeps an integer or a float: every
// double, a NaN, an infinity or one past the type's range included, reads as a value of the
// type (clamped, a NaN as 0), never through an undefined conversion, and nothing is written
// back to the console for it.

#include "model/ConsoleIds.h"
#include "model/ConsoleTypes.h"
#include "model/SyncProperty.h"
#include "model/SyncSignal.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ids = ConsoleIds;

namespace consolenumbers
{
    constexpr auto intMin = std::numeric_limits<int>::min();
    constexpr auto intMax = std::numeric_limits<int>::max();
    constexpr auto int64Min = std::numeric_limits<juce::int64>::min();
    constexpr auto int64Max = std::numeric_limits<juce::int64>::max();
    constexpr auto inf = std::numeric_limits<double>::infinity();
    constexpr auto floatInf = std::numeric_limits<float>::infinity();

    struct NumberCase
    {
        double sent;
        int asInt;
        juce::int64 asInt64;
        float asFloat;   // NaN: expected NaN
    };

    const NumberCase numberCases[] = {
        { 3.7, 3, 3, 3.7f },
        { -3.7, -3, -3, -3.7f },
        { 1.0e30, intMax, int64Max, 1.0e30f },
        { -1.0e30, intMin, int64Min, -1.0e30f },
        { 1.0e300, intMax, int64Max, floatInf },
        { -1.0e300, intMin, int64Min, -floatInf },
        { inf, intMax, int64Max, floatInf },
        { -inf, intMin, int64Min, -floatInf },
        { std::numeric_limits<double>::quiet_NaN(), 0, 0, std::numeric_limits<float>::quiet_NaN() },
        { -2.5e9, intMin, -2500000000LL, -2.5e9f },
        { 9.3e18, intMax, int64Max, 9.3e18f },
    };

    /** The console's own change of a node's properties to one value, sent through the
        synchroniser's messages and taken in. */
    bool consoleSets (peers::SimulatedConsoleTree& console, const juce::Identifier& node,
                      std::initializer_list<juce::Identifier> properties, const juce::var& value)
    {
        auto device = console.deviceNode (node);

        if (! device.isValid())
            return false;

        for (const auto& p : properties)
            device.setProperty (p, value, nullptr);

        testsupport::drainMessageLoop();
        return true;
    }

    /** Nothing was written back to the console since the last look. */
    ::testing::AssertionResult nothingWrittenBack (peers::SimulatedConsoleTree& console)
    {
        const auto written = console.sent.size();
        console.sent.clear();

        if (written == 0)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << written << " messages written back";
    }
}

TEST (ConsoleNumbersOfAnySize, ADoubleFromTheConsoleReadsAsABoundedNumberAndIsNotWrittenBack)
{
    using namespace consolenumbers;
    peers::SimulatedConsoleTree console;
    console.receiveFullState();

    SyncProperty<int> i (&console, { ids::SYSTEM }, ids::systemDateTimezone, 5);
    SyncProperty<juce::int64> l (&console, { ids::SYSTEM }, ids::lastRecordingID, 6);
    SyncProperty<float> f (&console, { ids::SYSTEM }, ids::engineMode, 0.5f);
    console.settle();

    for (const auto& c : numberCases)
    {
        SCOPED_TRACE (c.sent);

        ASSERT_TRUE (consoleSets (console, ids::SYSTEM, { ids::systemDateTimezone, ids::lastRecordingID, ids::engineMode }, c.sent));

        EXPECT_EQ (i.getValue(), c.asInt);
        EXPECT_EQ (l.getValue(), c.asInt64);

        if (std::isnan (c.asFloat))
            EXPECT_TRUE (std::isnan (f.getValue())) << f.getValue();
        else
            EXPECT_EQ (f.getValue(), c.asFloat);

        EXPECT_TRUE (nothingWrittenBack (console));
    }
}

TEST (ConsoleNumbersOfAnySize, ASignalsDoubleFromTheConsoleReadsAsABoundedInteger)
{
    using namespace consolenumbers;
    peers::SimulatedConsoleTree console;
    console.receiveFullState();

    SyncSignal<int> signal (&console, { ids::PADRECORDER }, ids::padRecordClear, 0);
    console.settle();
    bool toggle = false;

    for (const auto& c : numberCases)
    {
        SCOPED_TRACE (c.sent);
        toggle = ! toggle;
        ASSERT_TRUE (consoleSets (console, ids::PADRECORDER, { ids::padRecordClear }, SyncSignalRecord { c.sent, toggle }.serialise()));

        EXPECT_EQ (signal.getValue(), c.asInt);
        EXPECT_TRUE (nothingWrittenBack (console));
    }
}

TEST (ConsoleNumbersOfAnySize, TextOrASixtyFourBitNumberForAnIntegerReadsClampedIntoItsRange)
{
    using namespace consolenumbers;

    struct Case
    {
        const char* name;
        juce::var sent;
        int asInt;
        juce::int64 asInt64;
    };

    const Case cases[] = {
        { "64-bit past the int range", (juce::int64 (1) << 32) + 5, intMax, (juce::int64 (1) << 32) + 5 },
        { "64-bit below the int range", -(juce::int64 (1) << 40), intMin, -(juce::int64 (1) << 40) },
        { "64-bit within", juce::int64 (-12), -12, -12 },
        { "text within", " 42abc", 42, 42 },
        { "text without digits", "abc", 0, 0 },
        { "text of the smallest int", "-2147483648", intMin, -2147483648LL },
        { "text past the int range", "2147483648", intMax, 2147483648LL },
        { "text of the smallest 64-bit number", "-9223372036854775808", intMin, int64Min },
        { "text of the largest 64-bit number", "9223372036854775807", intMax, int64Max },
        { "text past the 64-bit range", "99999999999999999999999", intMax, int64Max },
        { "text below the 64-bit range", "-99999999999999999999999", intMin, int64Min },
        // Wrapped round, these digits would read as a small number.
        { "text that wraps to a small number", "18446744073709551621", intMax, int64Max },
    };

    peers::SimulatedConsoleTree console;
    console.receiveFullState();

    SyncProperty<int> i (&console, { ids::SYSTEM }, ids::systemDateTimezone, 5);
    SyncProperty<juce::int64> l (&console, { ids::SYSTEM }, ids::lastRecordingID, 6);
    console.settle();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (consoleSets (console, ids::SYSTEM, { ids::systemDateTimezone, ids::lastRecordingID }, c.sent));

        EXPECT_EQ (i.getValue(), c.asInt);
        EXPECT_EQ (l.getValue(), c.asInt64);
        EXPECT_TRUE (nothingWrittenBack (console));
    }
}

TEST (ConsoleNumbersOfAnySize, AMixLevelTextPastTheFloatRangeReadsAsAnInfinity)
{
    using consolenumbers::floatInf;
    struct Case
    {
        const char* text;
        float level, anchor;
    };

    const Case cases[] = {
        { "1e300|-1e300", floatInf, -floatInf },
        { "0.5|1e39", 0.5f, floatInf },
        { "-1e39|0.25", -floatInf, 0.25f },
        { "3.4e38|-3.4e38", 3.4e38f, -3.4e38f },
    };

    for (const auto& c : cases)
    {
        const auto v = VlSyncTypes::MixLevelWithAnchorT::fromString (c.text);
        EXPECT_EQ (std::get<float> (v.level), c.level) << c.text;
        EXPECT_EQ (std::get<float> (v.anchor), c.anchor) << c.text;
    }
}
