#include "core/FirmwareVersion.h"

#include "support/CaseNames.h"

#include <gtest/gtest.h>

namespace
{
    struct ParseCase
    {
        const char* text;
        int major, minor, patch;
    };

    void PrintTo (const ParseCase& c, std::ostream* os) { *os << c.text; }

    class VersionTextParses : public ::testing::TestWithParam<ParseCase>
    {};

    TEST_P (VersionTextParses, IntoThreeBytes)
    {
        const auto& c = GetParam();
        const auto v = FirmwareVersion::fromString (c.text);
        EXPECT_EQ (v.major, c.major);
        EXPECT_EQ (v.minor, c.minor);
        EXPECT_EQ (v.patch, c.patch);
    }

    // clang-format off
    INSTANTIATE_TEST_SUITE_P (Table, VersionTextParses, ::testing::Values (
        ParseCase { "2.0.105", 2, 0, 105 },
        ParseCase { "2.0.256", 2, 0, 0 },      // kept to the low 8 bits
        ParseCase { "1.2.300", 1, 2, 44 },
        ParseCase { "2.0", 0, 0, 0 },          // too few parts
        ParseCase { "", 0, 0, 0 },
        ParseCase { "2.0.1.77", 2, 0, 1 },     // the build is ignored
        ParseCase { "1.2.07", 1, 2, 7 },
        ParseCase { "1..2", 1, 0, 2 },         // empty parts count and read as 0
        ParseCase { " 3.x4.5beta", 3, 0, 5 },  // reading stops at the first non-digit
        ParseCase { "v1.2.3", 0, 2, 3 },
        ParseCase { "-1.2.3", 255, 2, 3 }),
        testsupport::namedCases<ParseCase> ([] (const ParseCase& c) { return juce::String (c.text); }));
    // clang-format on

    TEST (VersionNumbers, TextFormIsThreeDecimalParts)
    {
        EXPECT_EQ (FirmwareVersion::fromString ("1.3.1").toString(), "1.3.1");
        EXPECT_EQ (FirmwareVersion().toString(), "0.0.0");
        EXPECT_EQ ((FirmwareVersion { 255, 255, 255 }).toString(), "255.255.255");
    }

    TEST (VersionNumbers, CompareAsNumbersNotText)
    {
        EXPECT_TRUE (FirmwareVersion::fromString ("1.10.0") >= FirmwareVersion::fromString ("1.9.9"));
        EXPECT_FALSE (FirmwareVersion::fromString ("1.9.9") >= FirmwareVersion::fromString ("1.10.0"));
        EXPECT_TRUE (FirmwareVersion::fromString ("2.0.0") >= FirmwareVersion::fromString ("1.255.255"));
        EXPECT_TRUE (FirmwareVersion::fromString ("1.2.3") >= FirmwareVersion::fromString ("1.2.3"));
    }

    TEST (VersionNumbers, ParseWithBuildNeedsThreeParts)
    {
        FirmwareVersion v;
        int build = -5;

        ASSERT_TRUE (parseVersionWithBuild ("1.2.07.1190", v, build));
        EXPECT_EQ (v, (FirmwareVersion { 1, 2, 7 }));
        EXPECT_EQ (build, 1190);

        ASSERT_TRUE (parseVersionWithBuild ("1.2.7", v, build));
        EXPECT_EQ (build, 0);

        v = { 9, 9, 9 };
        build = 42;
        EXPECT_FALSE (parseVersionWithBuild ("1.2", v, build));
        EXPECT_EQ (v, (FirmwareVersion { 9, 9, 9 }));   // untouched
        EXPECT_EQ (build, 42);
    }

    struct ReferenceCase
    {
        const char* version;
        bool belowFirst;
        bool belowSecond;
    };

    void PrintTo (const ReferenceCase& c, std::ostream* os) { *os << c.version; }

    class ReferenceComparison : public ::testing::TestWithParam<ReferenceCase>
    {
    protected:
        void SetUp() override
        {
            setReferenceVersion ("1.2.07.1190", true);
            setReferenceVersionAlt ("1.2.07.1190", true);
        }

        void TearDown() override
        {
            setReferenceVersion ({}, true);
            setReferenceVersionAlt ({}, true);
        }
    };

    TEST_P (ReferenceComparison, FirstInclusiveSecondStrict)
    {
        const auto& c = GetParam();
        EXPECT_EQ (isVersionBelowReference (c.version, true), c.belowFirst) << c.version;
        EXPECT_EQ (isVersionBelowReferenceAlt (c.version, true), c.belowSecond) << c.version;
    }

    // clang-format off
    INSTANTIATE_TEST_SUITE_P (Table, ReferenceComparison, ::testing::Values (
        ReferenceCase { "1.2.7.1189", true,  true },
        ReferenceCase { "1.2.6",      true,  true },
        ReferenceCase { "1.2.7.1190", true,  false },
        ReferenceCase { "1.2.7",      true,  false },
        ReferenceCase { "1.2.7.1191", false, false },
        ReferenceCase { "1.2.8.1",    false, false },
        ReferenceCase { "1.2",        false, false }),   // unreadable
        testsupport::namedCases<ReferenceCase> ([] (const ReferenceCase& c) { return juce::String (c.version); }));
    // clang-format on

    TEST (VersionNumbers, EmptyReferencesDecideOppositeWays)
    {
        setReferenceVersion ({}, false);
        setReferenceVersionAlt ({}, false);

        // An empty first reference counts everything as below, even unreadable text;
        // an empty second one counts nothing as below.
        EXPECT_TRUE (isVersionBelowReference ("not a version", false));
        EXPECT_TRUE (isVersionBelowReference ("9.9.9", false));
        EXPECT_FALSE (isVersionBelowReferenceAlt ("0.0.1", false));
    }

    TEST (VersionNumbers, ReferenceSlotsAreIndependent)
    {
        setReferenceVersionAlt ("2.0.0", false);
        setReferenceVersionAlt ({}, true);
        EXPECT_TRUE (isVersionBelowReferenceAlt ("1.0.0", false));
        EXPECT_FALSE (isVersionBelowReferenceAlt ("1.0.0", true));
        setReferenceVersionAlt ({}, false);
    }
}
