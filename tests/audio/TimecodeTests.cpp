#include "audio/Timecode.h"

#include <gtest/gtest.h>

namespace
{
    constexpr uint32_t fps24 = 0 << 1, fps25 = 1 << 1, drop2997 = 2 << 1, fps30 = 3 << 1, pullDown = 8;

    std::string text (const Timecode& tc)
    {
        char s[16];
        std::snprintf (s, sizeof (s), "%02d:%02d:%02d:%02d", tc.hours, tc.minutes, tc.seconds, tc.frames);
        return s;
    }
}

TEST (SmpteTimecode, SamplePositionsAtEachRate)
{
    struct Case
    {
        uint32_t flags;
        uint64_t position;
        const char* expected;
        uint32_t remainder;
    };

    const Case cases[] = {
        { fps24, 0, "00:00:00:00", 0 },
        { fps25, 0, "00:00:00:00", 0 },
        { drop2997, 0, "00:00:00:00", 0 },
        { fps30, 0, "00:00:00:00", 0 },
        { fps24, 1999, "00:00:00:00", 9995 },
        { fps24, 2000, "00:00:00:01", 0 },
        { fps25, 48000ull * 3600, "01:00:00:00", 0 },
        { fps25, 24ull * 3600 * 48000, "00:00:00:00", 0 },
        { fps30, 48000ull * 61 + 1600 * 3, "00:01:01:03", 0 },
        { fps24 | pullDown, 48048, "00:00:01:00", 0 },
        // Drop-frame with pull-down: minute 1 starts at frame number 2, minute 10 at 0.
        { drop2997 | pullDown, 2882880, "00:01:00:02", 0 },
        { drop2997 | pullDown, 2882879, "00:00:59:29", 8003 },
        { drop2997 | pullDown, 28799972, "00:10:00:00", 4 },
        { drop2997 | pullDown, 28799971, "00:09:59:29", 8007 },
    };

    for (const auto& c : cases)
    {
        Timecode tc;
        const auto remainder = samplesToTimecode (tc, c.flags, c.position);
        EXPECT_EQ (text (tc), c.expected) << "flags " << c.flags << " position " << c.position;
        EXPECT_EQ (remainder, c.remainder) << "flags " << c.flags << " position " << c.position;
        EXPECT_EQ (tc.flags & 0xff, c.flags);
    }
}

TEST (SmpteTimecode, DropFrameBoundariesFromFrameCounts)
{
    struct Case
    {
        int frame;
        const char* expected;
    };

    const Case cases[] = {
        { 1799, "00:00:59:29" },
        { 1800, "00:01:00:02" },
        { 3597, "00:01:59:29" },
        { 3598, "00:02:00:02" },
        { 17981, "00:09:59:29" },
        { 17982, "00:10:00:00" },
        { 17982 + 1800, "00:11:00:02" },
        { 107891, "00:59:59:29" },
        { 107892, "01:00:00:00" },
        { 107892 * 24, "00:00:00:00" },
    };

    for (const auto& c : cases)
    {
        Timecode tc;
        tc.flags = 0xabcd0000u;
        timecodeFromFrames (tc, drop2997, c.frame);
        EXPECT_EQ (text (tc), c.expected) << c.frame;
        EXPECT_TRUE (tc.isDropFrame());
        EXPECT_EQ (tc.framesPerSecond(), 30);
        EXPECT_EQ (tc.flags, 0xabcd0000u | drop2997);
    }

    // Non-drop rates count every frame number.
    Timecode tc;
    timecodeFromFrames (tc, fps30, 1800);
    EXPECT_EQ (text (tc), "00:01:00:00");
    timecodeFromFrames (tc, fps24, 24 * 3600 - 1);
    EXPECT_EQ (text (tc), "00:59:59:23");
}
