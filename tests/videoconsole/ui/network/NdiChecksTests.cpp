// The NDI pages' address checks and group lists.

#include "videoconsole/ui/network/NdiAddressChecks.h"

#include <gtest/gtest.h>

TEST (NdiAddressChecks, MulticastAddressTtlAndNetmaskEachGiveTheirOwnMessage)
{
    struct Row
    {
        const char* address;
        const char* netmask;
        const char* ttl;
        const char* message;
    };

    const Row rows[] = {
        { "239.255.0.0", "255.255.0.0", "64", "" },
        { "224.0.0.1", "255.255.0.0", "1", "" },
        { "239.255.0.0", "255.255.0.0", "254", "" },
        { "239.255.0.0", "255.255.0.0", "12abc", "" },   // read as 12
        { "240.0.0.1", "255.255.0.0", "64", "Multicast IPv4 not in range 224.0.0.0 to 239.255.255.255" },
        { "192.168.1.1", "255.255.0.0", "64", "Multicast IPv4 not in range 224.0.0.0 to 239.255.255.255" },
        { "239.255.0", "255.255.0.0", "64", "Invalid IPv4 address" },
        { "239.255.0.0", "255.255", "64", "Invalid IPv4 multicast netmask" },
        { "239.255.0.0", "255.255.0.0", "0", "Multicast TTL not in range 1 - 254" },
        { "239.255.0.0", "255.255.0.0", "255", "Multicast TTL not in range 1 - 254" },
        { "239.255.0.0", "255.255.0.0", "", "Multicast TTL not in range 1 - 254" },
        { "239.255.0.0", "255.255.0.0", "abc", "Multicast TTL not in range 1 - 254" },
        { "240.0.0.1", "bad", "0", "Multicast IPv4 not in range 224.0.0.0 to 239.255.255.255" },   // the first failure
    };

    for (const auto& r : rows)
        EXPECT_EQ (validateMulticastSettings (r.address, r.netmask, r.ttl), r.message) << r.address << " " << r.netmask << " " << r.ttl;

    EXPECT_EQ (normalizeIPv4 ("010.000.000.005"), "10.0.0.5");
    EXPECT_EQ (normalizeIPv4 (""), "");
}

TEST (NdiAddressChecks, PublicIsAWholeGroupOfTheListNotAPartOfAName)
{
    struct Row
    {
        const char* typed;
        bool isPublic;
        const char* stored;
    };

    const Row rows[] = {
        { "a,Public,b", false, "a,b" },
        { " studio ", true, "Public,studio" },
        { "Public,", true, "" },
        { "public", false, "public" },   // a lone one stays
        { "MyPublicGroup", false, "MyPublicGroup" },
        { "MyPublicGroup", true, "Public,MyPublicGroup" },
        { "a, public ,b", true, "Public,a,b" },
        { "", true, "" },
    };

    for (const auto& r : rows)
        EXPECT_EQ (stripPublicNdiGroup (r.typed, r.isPublic), r.stored) << "'" << r.typed << "' " << r.isPublic;

    // A stored list: its public flag and what the field shows.
    EXPECT_TRUE (storedListIsPublic ("Public,studio"));
    EXPECT_EQ (ndiGroupsShown ("Public,studio"), "studio");
    EXPECT_TRUE (storedListIsPublic (""));
    EXPECT_FALSE (storedListIsPublic ("MyPublicGroup"));
    EXPECT_EQ (ndiGroupsShown ("MyPublicGroup"), "MyPublicGroup");

    // Cut to 248 bytes, never inside a character.
    juce::String accents ("a");

    for (int i = 0; i < 150; ++i)
        accents += juce::String::fromUTF8 ("\xc3\xa9");

    const auto cut = stripPublicNdiGroup (accents, false);
    const auto bytes = (int) strlen (cut.toRawUTF8());
    EXPECT_LE (bytes, 248);
    EXPECT_EQ (bytes, 247);
    EXPECT_EQ (cut.length(), 1 + 123);
}

TEST (NdiAddressChecks, GroupsChangeOnlyWhenTheStoredListWouldAndNeverToNoGroupAtAll)
{
    EXPECT_FALSE (ndiGroupsChanged ("studio", true, "Public,studio", true));
    EXPECT_TRUE (ndiGroupsChanged ("studio", false, "Public,studio", true));
    EXPECT_TRUE (ndiGroupsChanged ("studio,booth", true, "Public,studio", true));
    EXPECT_FALSE (ndiGroupsChanged ("", false, "", true)) << "off with nothing typed would store no group";
    EXPECT_FALSE (ndiGroupsChanged ("", true, "", true));
}
