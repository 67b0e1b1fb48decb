// The conversion between a capture endpoint's level in dB and the percentage the microphone
// pages show, on its own.

#include "engine/session/InputGroups.h"
#include "usbmic/UsbMicSettingsPage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    struct Endpoint : EndpointVolumeState
    {
        Endpoint (float minimumDb, float maximumDb, bool isAvailable = true)
        {
            minimum.set (minimumDb);
            maximum.set (maximumDb);
            available.set (isAvailable);
        }
    };
}

TEST (EndpointLevels, PercentagesTruncateOnTheRangeAndStayWithin0To100)
{
    struct Case
    {
        float minimum, maximum, level;
        int percent;
    };

    // clang-format off
    const Case cases[] = {
        { -96.0f, 30.0f,  12.0f,  85 },
        { -12.0f, 36.0f,  10.4f,  46 },
        {   0.0f, 100.0f, 37.0f,  37 },
        { -12.0f, 36.0f,  40.0f, 100 },   // a level above the range
        { -12.0f, 36.0f, -20.0f,   0 },   // and below it
    };
    // clang-format on

    for (const auto& c : cases)
    {
        Endpoint e (c.minimum, c.maximum);
        const auto p = endpointLevelPercent (e, c.level);
        ASSERT_TRUE (p.has_value()) << c.level;
        EXPECT_EQ ((int) *p, c.percent) << c.level;
    }
}

TEST (EndpointLevels, DecibelsRoundHalfAwayFromZeroAndLargePercentagesCountAs100)
{
    Endpoint e (-96.0f, 30.0f);
    EXPECT_EQ (endpointLevelDecibels (e, 50), -33.0f);
    EXPECT_EQ (endpointLevelDecibels (e, 75), -2.0f);   // -1.5
    EXPECT_EQ (endpointLevelDecibels (e, 100), 30.0f);
    EXPECT_EQ (endpointLevelDecibels (e, 255), 30.0f);
    EXPECT_EQ (endpointLevelDecibels (e, 0), -96.0f);

    // A whole-dB write reads back as the percentage it settles on.
    Endpoint forty (0.0f, 40.0f);
    EXPECT_EQ (endpointLevelDecibels (forty, 38), 15.0f);
    EXPECT_EQ (endpointLevelPercent (forty, 15.0f), 37);
}

TEST (EndpointLevels, AnUnavailableVolumeOrAnEmptyRangeShowsAndWritesNothing)
{
    const Endpoint endpoints[] = { { 0.0f, 0.0f }, { 10.0f, -10.0f }, { -12.0f, 36.0f, false } };

    for (const auto& e : endpoints)
    {
        EXPECT_FALSE (endpointLevelPercent (e, 0.0f).has_value());
        EXPECT_FALSE (endpointLevelDecibels (e, 50).has_value());
    }

    Endpoint e (-12.0f, 36.0f);
    EXPECT_FALSE (endpointLevelPercent (e, std::numeric_limits<float>::quiet_NaN()).has_value());
}
