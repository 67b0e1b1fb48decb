// A console's number past the float range, in a mix level's text, reads as the infinity of its
// sign, never through an undefined conversion.

#include "model/ConsoleTypes.h"

#include <gtest/gtest.h>

#include <limits>

namespace consolenumbers
{
    constexpr auto floatInf = std::numeric_limits<float>::infinity();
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
