#include "model/ConsoleTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using LevelWithAnchorT = VlSyncTypes::MixLevelWithAnchorT;

TEST (LevelWithAnchor, TextFormReadsAsSpecifiedForEveryShapeOfInput)
{
    struct Case
    {
        const char* text;
        float level;
        float anchor;
    };

    const Case cases[] = {
        { "-1|-1", -1.0f, -1.0f },
        { "0.5|0.25", 0.5f, 0.25f },
        { "0.5", -1.0f, -1.0f },   // no separator: the default, whatever else the text holds
        { "0.5|", 0.5f, 0.0f },
        { "|0.5", 0.0f, 0.5f },
        { "1|2|3", 1.0f, 2.0f },
        { "x|y", 0.0f, 0.0f },
        { "", -1.0f, -1.0f },
        { "0.75abc|12dB", 0.75f, 12.0f },
    };

    for (const auto& c : cases)
    {
        const auto v = LevelWithAnchorT::fromString (c.text);
        EXPECT_EQ (std::get<float> (v.level), c.level) << c.text;
        EXPECT_EQ (std::get<float> (v.anchor), c.anchor) << c.text;
    }
}

TEST (LevelWithAnchor, WritesSixSignificantDigits)
{
    LevelWithAnchorT v;
    EXPECT_EQ (v.toString(), "-1|-1");

    v.level = 0.123456789f;
    v.anchor = 0.75f;
    EXPECT_EQ (v.toString(), "0.123457|0.75");

    v.level = 1.0e9f;
    EXPECT_EQ (v.toString(), "1e+09|0.75");
}

TEST (LevelWithAnchor, EqualityIsExactAndNaNNeverEqual)
{
    LevelWithAnchorT a, b;
    EXPECT_EQ (a, b);

    b.anchor = -1.0f + 1.0e-6f;
    EXPECT_NE (a, b);

    a.level = b.level = std::numeric_limits<float>::quiet_NaN();
    b.anchor = -1.0f;
    EXPECT_NE (a, b);
    EXPECT_NE (a, a);
}

TEST (ConsoleEnumerations, KnownNumbersAreTheConsoleOnes)
{
    EXPECT_EQ (recButtonPressToStop, 1);
    EXPECT_EQ (outputMultiPostFader, 2);
    EXPECT_EQ (transferModeStorageFolderFound, 1);
    EXPECT_EQ (transferModePadFolderFound, 2);
    EXPECT_EQ (mixMinusMixMinus, 1);
    EXPECT_EQ (headphonesLowSensitivity, 2);
    EXPECT_EQ (inputComboNone, -1);
    EXPECT_EQ (inputComboLast, 12);

    // Any number the console sends survives the round trip through the tree form.
    EXPECT_EQ ((int) SyncValueTraits<InputComboType>::fromVar (juce::var (57)), 57);
}
