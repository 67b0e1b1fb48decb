#include "model/tables/TimeZones.h"
#include "core/DateTimeUtilities.h"
#include "transport/osc/OscArguments.h"
#include "core/TextUtilities.h"
#include "core/VersionStrings.h"

#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <limits>

#include <cstdlib>
#include <ctime>
#include <optional>

namespace
{
    using testsupport::ScopedEnvironment;
}

TEST (SharedUtilities, VersionStringsParseByTable)
{
    struct Case
    {
        const char* text;
        VersionNumber expected;
    };
    const Case cases[] = {
        { "2.0.105", { 2, 0, 105 } },
        { "1..3", { 1, 0, 3 } },
        { "300.256.-1", { 44, 0, 255 } },
        { " 7.x8.9abc", { 7, 0, 9 } },
        { "..", { 0, 0, 0 } },
        { "2.0", noVersionNumber },
        { "2.0.105.1", noVersionNumber },
        { "", noVersionNumber },
        { "2", noVersionNumber },
    };

    for (const auto& c : cases)
    {
        const auto v = parseVersionString (c.text);
        EXPECT_EQ (v, c.expected) << "\"" << c.text << "\" gave " << (int) v.major << "." << (int) v.minor << "." << (int) v.patch;
    }

    EXPECT_EQ (parseVersionString ("1.2"), noVersionNumber);
}

TEST (SharedUtilities, SipPeerNamePrefersNameThenUriWithoutOurScheme)
{
    const auto call = [] (const char* name, const char* uri) {
        auto* o = new juce::DynamicObject();   // owned by the var
        if (name != nullptr) o->setProperty ("peername", name);
        if (uri != nullptr) o->setProperty ("peeruri", uri);
        return juce::var (o);
    };

    EXPECT_EQ (parseSipPeerName (call ("Studio B", "zorv:1234")), "Studio B");
    EXPECT_EQ (parseSipPeerName (call ("", "zorv:1234")), "1234");
    EXPECT_EQ (parseSipPeerName (call (nullptr, "zorv:zorv:7")), "zorv:7");
    EXPECT_EQ (parseSipPeerName (call ("", "sip:guest@example.test")), "sip:guest@example.test");
    EXPECT_EQ (parseSipPeerName (call ("", "ZORV:5")), "ZORV:5");
    EXPECT_EQ (parseSipPeerName (call (nullptr, nullptr)), "");
    EXPECT_EQ (parseSipPeerName (juce::var()), "");
}

TEST (SharedUtilities, NonAsciiCharactersAreReplacedOnePerCodePoint)
{
    const auto narrowNbsp = juce::String::charToString ((juce::juce_wchar) 0x202f);
    const auto emoji = juce::String::charToString ((juce::juce_wchar) 0x1f399);

    EXPECT_EQ (replaceNonAsciiCharacters ("10:42" + narrowNbsp + "PM", " "), "10:42 PM");
    EXPECT_EQ (replaceNonAsciiCharacters ("10:42" + narrowNbsp + "PM", ""), "10:42PM");
    EXPECT_EQ (replaceNonAsciiCharacters ("plain ascii ~!", " "), "plain ascii ~!");
    EXPECT_EQ (replaceNonAsciiCharacters ("mic" + emoji + "1", "_"), "mic_1");
    EXPECT_EQ (replaceNonAsciiCharacters (juce::String::fromUTF8 ("caf\xc3\xa9"), "?"), "caf?");
}

TEST (SharedUtilities, OscArgumentsAreReadOnlyWhenPresentAndOfTheirType)
{
    juce::OSCMessage m ("/device/name");
    m.addString ("Zephan");
    m.addInt32 (42);
    m.addFloat32 (1.5f);

    EXPECT_EQ (getOscStringArgument (m, 0), "Zephan");
    EXPECT_EQ (getOscStringArgument (m, 1), "");
    EXPECT_EQ (getOscStringArgument (m, 3), "");
    EXPECT_EQ (getOscStringArgument (m, -1), "");

    EXPECT_EQ (getOscIntArgument (m, 1), 42);
    EXPECT_EQ (getOscIntArgument (m, 0), 0);
    EXPECT_EQ (getOscIntArgument (m, 2), 0);
    EXPECT_EQ (getOscIntArgument (m, 3), 0);
    EXPECT_EQ (getOscIntArgument (m, -1), 0);
}

TEST (SharedUtilities, VarsBecomeOscArgumentsByType)
{
    juce::OSCMessage m ("/x");
    addOscArgumentFromVar (m, juce::var ((juce::int64) 4294967298LL));
    addOscArgumentFromVar (m, juce::var ((juce::int64) -2));
    addOscArgumentFromVar (m, true);
    addOscArgumentFromVar (m, false);
    addOscArgumentFromVar (m, 7);
    addOscArgumentFromVar (m, 2.5);
    addOscArgumentFromVar (m, juce::var());
    addOscArgumentFromVar (m, "text");

    ASSERT_EQ (m.size(), 10);

    const std::pair<char, int> ints[] = { { 0, 2 }, { 1, 1 }, { 2, -2 }, { 3, -1 }, { 4, 1 }, { 5, 0 }, { 6, 7 } };
    for (const auto& [index, value] : ints)
    {
        ASSERT_TRUE (m[index].isInt32()) << (int) index;
        EXPECT_EQ (m[index].getInt32(), value) << (int) index;
    }

    ASSERT_TRUE (m[7].isFloat32());
    EXPECT_EQ (m[7].getFloat32(), 2.5f);
    ASSERT_TRUE (m[8].isFloat32());
    EXPECT_EQ (m[8].getFloat32(), 0.0f);
    ASSERT_TRUE (m[9].isString());
    EXPECT_EQ (m[9].getString(), "text");
}

TEST (SharedUtilities, ADoublePastTheFloatRangeGoesAsAnInfinity)
{
    const struct
    {
        double value;
        float sent;
    } cases[] = {
        { 1.0e300, std::numeric_limits<float>::infinity() },
        { -1.0e300, -std::numeric_limits<float>::infinity() },
        { 1.0e30, 1.0e30f },
        { -0.25, -0.25f },
    };

    for (const auto& c : cases)
    {
        juce::OSCMessage m ("/x");
        addOscArgumentFromVar (m, c.value);
        ASSERT_EQ (m.size(), 1);
        ASSERT_TRUE (m[0].isFloat32());
        EXPECT_EQ (m[0].getFloat32(), c.sent) << c.value;
    }
}

TEST (SharedUtilities, LeadingIndexIsPeeledOffAnAddress)
{
    struct Case
    {
        const char* address;
        int index;
        const char* rest;
    };
    const Case cases[] = {
        { "12/gain", 12, "gain" },
        { "7", 7, "" },
        { "/mute", 0, "mute" },
        { "3/eq/1/gain", 3, "eq/1/gain" },
        { " -4x/level", -4, "level" },
        { "", 0, "" },
    };

    for (const auto& c : cases)
    {
        juce::String address (c.address);
        EXPECT_EQ (takeLeadingIndex (address), c.index) << c.address;
        EXPECT_EQ (address, c.rest) << c.address;
    }
}

TEST (SharedUtilities, DaysInMonthByTable)
{
    struct Case
    {
        int year, month, days;
    };
    // clang-format off
    const Case cases[] = {
        { 2000, 2, 29 }, { 2024, 2, 29 }, { 1900, 2, 28 }, { 2023, 2, 28 },
        { 2023, 1, 31 }, { 2023, 4, 30 }, { 2023, 6, 30 }, { 2023, 7, 31 }, { 2023, 8, 31 },
        { 2023, 9, 30 }, { 2023, 11, 30 }, { 2023, 12, 31 },
        { 2023, 0, 0 }, { 2023, 13, 0 }, { 2023, -1, 0 },
    };
    // clang-format on

    for (const auto& c : cases)
        EXPECT_EQ (daysInMonth (c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST (SharedUtilities, LocalStandardOffsetIgnoresDaylightSavingByTable)
{
    struct Case
    {
        const char* zone;
        int minutes;
    };
    const Case cases[] = {
        { "UTC", 0 },
        { "Pacific/Marquesas", -570 },
        { "Asia/Kolkata", 330 },
        { "Asia/Kathmandu", 345 },
        { "America/New_York", -300 },
        { "Europe/Berlin", 60 },
        { "Australia/Adelaide", 570 },
        { "Pacific/Chatham", 765 },
        // 9:30 west with daylight saving in force nearly all year: still the standard offset.
        { "MRQ9:30MRD,J1/0,J365/25", -570 },
        { "IST-5:30IDT,J1/0,J365/25", 330 },
    };

    for (const auto& c : cases)
    {
        ScopedEnvironment tz ("TZ", c.zone);
        EXPECT_EQ (getLocalStandardOffsetMinutes(), c.minutes) << c.zone;
    }
}

TEST (SharedUtilities, TimeZoneRowsMatchByOffsetWithTheWestFlagDecidingTheSign)
{
    struct Row
    {
        const char* label;
        int hours;
        int minutes;
        bool west;
    };

    // Western rows may hold a positive hour (the Etc/GMT+n zones): only the flag gives the sign.
    const Row rows[] = {
        { "(UTC-12:00) International Date Line West", 12, 0, true },
        { "(UTC-09:30) Marquesas Islands", -9, 30, true },
        { "(UTC-02:00) Coordinated Universal Time-02", 2, 0, true },
        { "(UTC) Coordinated Universal Time", 0, 0, false },
        { "(UTC+00:00) Dublin, Edinburgh, Lisbon, London", 0, 0, false },
        { "(UTC+05:30) Chennai, Kolkata, Mumbai, New Delhi", 5, 30, false },
        { "(UTC+05:30) Sri Jayawardenepura", 5, 30, false },
        { "(UTC+12:45) Chatham Islands", 12, 45, false },
    };

    struct Case
    {
        int offset;
        int index;
    };
    const Case cases[] = { { -720, 0 }, { -570, 1 }, { -120, 2 }, { 0, 3 }, { 330, 5 }, { 765, 7 }, { 570, -1 }, { 720, -1 } };

    for (const auto& c : cases)
        EXPECT_EQ (findTimeZoneIndex (c.offset, rows, std::size (rows)), c.index) << c.offset;
}

TEST (SharedUtilities, CurrentTimeZoneIsFoundInTheZoneTableByTable)
{
    struct Case
    {
        const char* zone;
        const char* label;
    };
    const Case cases[] = {
        { "Pacific/Marquesas", "(UTC-09:30) Marquesas Islands" },
        { "MRQ9:30MRD,J1/0,J365/25", "(UTC-09:30) Marquesas Islands" },   // during daylight saving
        { "Asia/Kolkata", "(UTC+05:30)" },
        { "Asia/Kathmandu", "(UTC+05:45)" },
        { "Pacific/Chatham", "(UTC+12:45) Chatham Islands" },
        { "America/New_York", "(UTC-05:00)" },
        { "Etc/GMT+12", "(UTC-12:00) International Date Line West" },
        { "UTC", "(UTC" },
    };

    for (const auto& c : cases)
    {
        ScopedEnvironment tz ("TZ", c.zone);
        const auto index = getCurrentTimeZoneIndex();
        ASSERT_TRUE (juce::isPositiveAndBelow (index, TimeZones::count)) << c.zone;

        const auto& zones = TimeZones::all();
        EXPECT_TRUE (zones[(size_t) index].displayName.startsWith (c.label)) << c.zone << " gave " << zones[(size_t) index].displayName;

        // It is the first entry with that offset.
        for (int i = 0; i < index; ++i)
            EXPECT_NE (timeZoneRowOffsetMinutes (zones[(size_t) i]), timeZoneRowOffsetMinutes (zones[(size_t) index])) << c.zone;
    }

    ScopedEnvironment odd ("TZ", "ODD-5:15");
    EXPECT_EQ (getCurrentTimeZoneIndex(), -1);
}
