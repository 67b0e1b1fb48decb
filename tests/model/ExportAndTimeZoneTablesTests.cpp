#include "audio/export/ExportPresets.h"
#include "model/tables/TimeZones.h"

#include <gtest/gtest.h>

#include <set>

TEST (ExportPresets, SevenPlatformsInPageOrderWithTheirFormats)
{
    const auto& presets = ExportPresets::all();
    ASSERT_EQ (presets.size(), 7u);

    juce::StringArray names;
    for (const auto& p : presets)
        names.add (p.name);

    EXPECT_EQ (names.joinIntoString (","), "Spotify,iTunes,Himalaya,SoundCloud,Buzzsprout,Blubrry,Libsyn");

    const auto& spotify = presets[0];
    EXPECT_EQ (spotify.extension, ".wav");
    EXPECT_EQ (spotify.sampleRate, 48000.0);
    EXPECT_EQ (spotify.bitRate, 0);
    EXPECT_EQ (spotify.bitDepth, 24);
    EXPECT_EQ (spotify.loudnessTarget, -14);
    EXPECT_TRUE (spotify.isWav());

    const auto& itunes = presets[1];
    EXPECT_EQ (itunes.extension, ".mp3");
    EXPECT_EQ (itunes.sampleRate, 44100.0);
    EXPECT_EQ (itunes.bitRate, 256);
    EXPECT_EQ (itunes.bitDepth, 0);
    EXPECT_EQ (itunes.loudnessTarget, -16);
    EXPECT_FALSE (itunes.isWav());

    EXPECT_EQ (presets[6].name, "Libsyn");
    EXPECT_EQ (presets[6].bitRate, 192);

    // The extension is compared exactly: anything but ".wav" is MP3.
    auto odd = spotify;
    odd.extension = ".WAV";
    EXPECT_FALSE (odd.isWav());
}

//==============================================================================
TEST (TimeZones, OneHundredThirtySevenDistinctChoicesFromDateLineToKiritimati)
{
    const auto& zones = TimeZones::all();
    ASSERT_EQ (zones.size(), 137u);

    std::set<juce::String> names;

    for (const auto& z : zones)
    {
        EXPECT_TRUE (z.displayName.startsWith ("(UTC")) << z.displayName;
        EXPECT_TRUE (z.zonePath.startsWith (TimeZones::zoneFolder)) << z.zonePath;
        EXPECT_TRUE (z.minutes == 0 || z.minutes == 30 || z.minutes == 45) << z.displayName;
        names.insert (z.displayName);
    }

    EXPECT_EQ (names.size(), 137u);
    EXPECT_EQ (zones.front().displayName, "(UTC-12:00) International Date Line West");
    EXPECT_EQ (zones[44].displayName, "(UTC) Coordinated Universal Time");
    EXPECT_EQ (zones[89].displayName, "(UTC+05:30) Chennai, Kolkata, Mumbai, New Delhi");
    EXPECT_EQ (zones[134].displayName, "(UTC+13:00) Nuku'alofa");
    EXPECT_EQ (zones.back().displayName, "(UTC+14:00) Kiritimati Island");
}

TEST (TimeZones, WestFlagCoversExactlyTheRowsBeforeUtc)
{
    const auto& zones = TimeZones::all();

    for (size_t i = 0; i < zones.size(); ++i)
        EXPECT_EQ (zones[i].west, i < 44) << "row " << i + 1;

    EXPECT_EQ (zones[44].zonePath, TimeZones::utcZonePath);
}

TEST (TimeZones, MinutesOnlyOnTheHalfAndQuarterHourRows)
{
    const std::set<int> rowsWithMinutes { 5, 32, 75, 85, 90, 91, 92, 96, 109, 115, 116, 122, 133 };
    const std::set<int> quarterRows { 92, 109, 133 };
    const auto& zones = TimeZones::all();

    for (int row = 1; row <= 137; ++row)
    {
        const auto expected = rowsWithMinutes.count (row) == 0 ? 0 : (quarterRows.count (row) ? 45 : 30);
        EXPECT_EQ (zones[(size_t) row - 1].minutes, expected) << "row " << row;
    }
}

struct ZoneRow
{
    int row;
    const char* zone;
    int hours;
    int minutes;
    bool west;

    friend void PrintTo (const ZoneRow& r, std::ostream* os) { *os << "row " << r.row; }
};

class TimeZoneRows : public ::testing::TestWithParam<ZoneRow>
{};

TEST_P (TimeZoneRows, HoldsItsZoneAndOffset)
{
    const auto& p = GetParam();
    const auto& z = TimeZones::all()[(size_t) p.row - 1];

    EXPECT_EQ (z.zonePath, TimeZones::zoneFolder + p.zone);
    EXPECT_EQ (z.hours, p.hours);
    EXPECT_EQ (z.minutes, p.minutes);
    EXPECT_EQ (z.west, p.west);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P (TimeZones, TimeZoneRows, ::testing::Values (
    ZoneRow { 1, "Etc/GMT+12", 12, 0, true },          // fixed zones hold their own magnitude
    ZoneRow { 2, "Etc/GMT+11", 11, 0, true },
    ZoneRow { 3, "US/Aleutian", -10, 0, true },
    ZoneRow { 5, "Pacific/Marquesas", -9, 30, true },
    ZoneRow { 7, "Etc/GMT+9", 9, 0, true },
    ZoneRow { 8, "America/Tijuana", -8, 0, true },
    ZoneRow { 9, "Etc/GMT+8", 8, 0, true },
    ZoneRow { 34, "Etc/GMT+2", 2, 0, true },           // Brasilia, as the console expects it
    ZoneRow { 40, "Etc/GMT+2", 2, 0, true },
    ZoneRow { 42, "Etc/GMT+2", 2, 0, true },
    ZoneRow { 44, "Etc/GMT+1", 1, 0, true },
    ZoneRow { 45, "Etc/GMT", 0, 0, false },
    ZoneRow { 46, "Europe/London", 0, 0, false },
    ZoneRow { 92, "Asia/Kathmandu", 5, 45, false },
    ZoneRow { 100, "Etc/GMT-7", 7, 0, false },
    ZoneRow { 131, "Etc/GMT-12", 12, 0, false },
    ZoneRow { 133, "Pacific/Chatham", 12, 45, false },
    ZoneRow { 134, "Etc/GMT-13", 13, 0, false },
    ZoneRow { 137, "Pacific/Kiritimati", 14, 0, false }),
    [] (const auto& row) { return "Row" + std::to_string (row.param.row); });
// clang-format on

TEST (TimeZones, EveryZonePathNamesARealZone)
{
    if (! juce::File (TimeZones::zoneFolder).isDirectory())
        GTEST_SKIP() << "no time-zone database on this machine";

    for (const auto& z : TimeZones::all())
        EXPECT_TRUE (juce::File (z.zonePath).existsAsFile()) << z.zonePath;
}
