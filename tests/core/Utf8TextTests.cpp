#include "core/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    struct Utf8Case
    {
        const char* name;
        std::string bytes;
        bool wellFormed;
        // The text outside bytes become: each byte that starts no well-formed sequence is U+FFFD.
        const char* text;
    };

    class StrictUtf8 : public ::testing::TestWithParam<Utf8Case>
    {
    };
}

TEST_P (StrictUtf8, AcceptsOnlyWellFormedSequencesAndRepairsTheRest)
{
    const auto& c = GetParam();
    EXPECT_EQ (isStrictUtf8 (c.bytes.data(), c.bytes.size()), c.wellFormed);

    const auto text = stringFromUtf8 (c.bytes.data(), c.bytes.size());
    EXPECT_EQ (text, juce::String::fromUTF8 (c.text));
    // The string's own bytes are what it says they are: nothing past them is ever read.
    EXPECT_TRUE (isStrictUtf8 (text.toRawUTF8(), strlen (text.toRawUTF8())));
    EXPECT_EQ (text.getNumBytesAsUTF8(), strlen (text.toRawUTF8()));
}

INSTANTIATE_TEST_SUITE_P (
    Bytes, StrictUtf8,
    ::testing::Values (Utf8Case { "Empty", "", true, "" },
                       Utf8Case { "Ascii", "abc", true, "abc" },
                       Utf8Case { "TwoThreeAndFourBytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xa4", true, "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xa4" },
                       Utf8Case { "LastCodePoint", "\xf4\x8f\xbf\xbf", true, "\xf4\x8f\xbf\xbf" },
                       Utf8Case { "OverlongFourBytes", "\xf0\x83\x83\x83", false, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" },
                       Utf8Case { "OverlongThreeBytes", "a\xe0\x80\xafz", false, "a\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbdz" },
                       Utf8Case { "OverlongTwoBytes", "\xc0\xaf", false, "\xef\xbf\xbd\xef\xbf\xbd" },
                       Utf8Case { "SurrogateHalf", "\xed\xa0\x80", false, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" },
                       Utf8Case { "AboveTheLastCodePoint", "\xf4\x90\x80\x80", false, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" },
                       Utf8Case { "LeadByteF5", "\xf5\x80", false, "\xef\xbf\xbd\xef\xbf\xbd" },
                       Utf8Case { "TruncatedAtTheEnd", "ok\xe2\x82", false, "ok\xef\xbf\xbd\xef\xbf\xbd" },
                       Utf8Case { "LoneContinuation", "\x80x", false, "\xef\xbf\xbdx" },
                       Utf8Case { "EndsAtANul", std::string ("ab\0cd", 5), true, "ab" }),
    [] (const auto& row) { return std::string (row.param.name); });
