#include "updates/manifests/UpdateManifests.h"

#include "support/CaseNames.h"

#include <gtest/gtest.h>

namespace
{
    TEST (UpdateManifestKeys, ProductsMapToTheirObjectNames)
    {
        EXPECT_EQ (getManifestName (86), "wsarn-manifest");
        EXPECT_EQ (getManifestName (84), "kv1_5-manifest");
        EXPECT_EQ (getManifestName (56), "plektra-manifest");
        EXPECT_EQ (getManifestName (129), "wdravik-camkit-manifest");
        EXPECT_EQ (getManifestName (30), "");   // no object: nothing of the manifest applies
        EXPECT_EQ (getManifestName (48), "");   // consoles have manifests of their own
        EXPECT_EQ (getManifestName (0), "");
    }

    TEST (UpdateManifestKeys, ObjectNameWithoutEntryNeverDownloads)
    {
        EXPECT_EQ (getManifestName (91), "wsarncc-manifest");
        EXPECT_FALSE (hasManifestEntry (91));
        EXPECT_FALSE (hasManifestEntry (123));
        EXPECT_TRUE (hasManifestEntry (90));
        EXPECT_TRUE (hasManifestEntry (48));
    }

    struct ChannelCase
    {
        int productId;
        bool testing, beta;
        const char* key;
    };

    void PrintTo (const ChannelCase& c, std::ostream* os) { *os << c.productId << " " << c.key; }

    class ReleaseChannelKeys : public ::testing::TestWithParam<ChannelCase>
    {};

    TEST_P (ReleaseChannelKeys, FollowTheProductFamily)
    {
        const auto& c = GetParam();
        EXPECT_EQ (getReleaseChannelKey (c.productId, c.testing, c.beta), juce::String (c.key))
            << c.productId << " testing " << c.testing << " beta " << c.beta;
    }

    // clang-format off
    INSTANTIATE_TEST_SUITE_P (Table, ReleaseChannelKeys, ::testing::Values (
        ChannelCase { 48, false, false, "master-version" },
        ChannelCase { 48, true,  false, "testing-version" },
        ChannelCase { 48, false, true,  "beta-version" },
        ChannelCase { 121, true, true,  "closedbeta-version" },
        ChannelCase { 56, false, false, "main-version" },
        ChannelCase { 56, true,  false, "testing-version" },
        ChannelCase { 85, true,  true,  "closedbeta-version" },
        ChannelCase { 86, true,  false, "master-version" },
        ChannelCase { 61, true,  true,  "master-version" },
        ChannelCase { 21, true,  false, "main-version" },
        ChannelCase { 30, false, true,  "main-version" }),
        testsupport::namedCases<ChannelCase> ([] (const ChannelCase& c)
        {
            return juce::String (c.productId) + (c.testing ? " testing" : "") + (c.beta ? " beta" : "");
        }));
    // clang-format on

    TEST (UpdateManifestKeys, ConsolesUseOperatingSystemKeys)
    {
        for (int id : { 48, 55, 56, 79, 80, 85, 114, 115, 120, 121 })
        {
            EXPECT_TRUE (isConsoleProduct (id));
            EXPECT_EQ (getUrlKey (id), "os-URL");
            EXPECT_EQ (getMd5Key (id), "os-md5");
            EXPECT_EQ (getVersionKey (id), "os-version");
        }

        EXPECT_FALSE (isConsoleProduct (35));
        EXPECT_EQ (getUrlKey (35), "firmware-URL");
        EXPECT_EQ (getMd5Key (35), "firmware-md5");
        EXPECT_EQ (getVersionKey (35), "update-version");
    }

    struct LookupCase
    {
        const char* name;
        const char* json;
        const char* expected;
    };

    void PrintTo (const LookupCase& c, std::ostream* os) { *os << c.name; }

    class ManifestLookup : public ::testing::TestWithParam<LookupCase>
    {};

    TEST_P (ManifestLookup, ReadsTextOrNothing)
    {
        const auto& c = GetParam();
        EXPECT_EQ (readManifestText (parseManifest (c.json), { "wsarn-manifest", "master-version", "update-version" }),
                   juce::String (c.expected))
            << c.name;
    }

    // clang-format off
    INSTANTIATE_TEST_SUITE_P (Table, ManifestLookup, ::testing::Values (
        LookupCase { "present", R"({"wsarn-manifest":{"master-version":{"update-version":"1.3.4"}}})", "1.3.4" },
        LookupCase { "empty text", "", "" },
        LookupCase { "not json", "<html>404</html>", "" },
        LookupCase { "truncated json", R"({"wsarn-manifest":{"master-version":{"update-version":"1.3)", "" },
        LookupCase { "missing product", R"({"wpeska-manifest":{}})", "" },
        LookupCase { "missing channel", R"({"wsarn-manifest":{"main-version":{"update-version":"1.3.4"}}})", "" },
        LookupCase { "missing key", R"({"wsarn-manifest":{"master-version":{"firmware-URL":"h/p"}}})", "" },
        LookupCase { "channel not an object", R"({"wsarn-manifest":{"master-version":"1.3.4"}})", "" },
        LookupCase { "value an object", R"({"wsarn-manifest":{"master-version":{"update-version":{}}}})", "" },
        LookupCase { "top level array", R"([1,2,3])", "" }),
        testsupport::namedCases<LookupCase> ([] (const LookupCase& c) { return juce::String (c.name); }));
    // clang-format on
}

TEST (UpdateManifests, ATextTheParserCannotReadSafelyIsNoManifest)
{
    const auto deep = juce::String::repeatedString ("[", 100000);
    EXPECT_TRUE (parseManifest ("{\"wsarn-manifest\":" + deep + "}").isVoid());
    EXPECT_TRUE (parseManifest (R"({"wsarn-manifest":{"size":199999999999999999999}})").isVoid());
    EXPECT_FALSE (parseManifest (R"({"wsarn-manifest":{"size":1999}})").isVoid());
}
