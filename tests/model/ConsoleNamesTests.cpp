#include "model/ConsoleNames.h"

#include <gtest/gtest.h>

TEST (ConsoleNames, InputDisplayNamesCoverEveryDropKey)
{
    const auto& names = ConsoleNames::getInputDisplayNames();
    EXPECT_EQ (names.size(), 26u);

    const std::pair<const char*, const char*> samples[] = {
        { "_0", "Input 1" },
        { "_4", "Linked inputs 1 and 2" },
        { "_8", "USB Chat" },
        { "_10", "Bluetooth" },
        { "_14", "Virtual A" },
        { "_18", "Ringlo 3" },
        { "1", "Input 1" },
        { "7", "Linked inputs 3 and 4" },
    };

    for (auto& [key, name] : samples)
    {
        ASSERT_EQ (names.count (key), 1u) << key;
        EXPECT_EQ (names.at (key), name) << key;
    }

    EXPECT_EQ (names.count ("_19"), 0u);
    EXPECT_EQ (names.count ("8"), 0u);
    EXPECT_EQ (names.count ("0"), 0u);
}

TEST (ConsoleNames, StorageFolderNamesAreThoseTheConsoleWrites)
{
    EXPECT_EQ (ConsoleNames::storageFolderName, "Velmaro");
    EXPECT_EQ (ConsoleNames::padsFolderName, "pads");
    EXPECT_EQ (ConsoleNames::channelThreshold, 6);
}

TEST (StreamerMixPresets, EachPresetSilencesAndUnlinksOnlyWhatItNames)
{
    struct Case
    {
        const CustomMixProfile& preset;
        const char* name;
        std::vector<juce::String> silent;
        std::vector<juce::String> unlinked;
    };

    const Case cases[] = {
        { StreamerMixPresets::streaming(), "Streaming", {}, {} },
        { StreamerMixPresets::presentation(), "Presentation", { "padsStream", "padsHdphn" }, {} },
        { StreamerMixPresets::videoCall(), "Video Call", { "usb1Stream", "hdmiStream", "usb2Stream", "hdmiHdphn", "usb2Hdphn" }, { "usb1Link" } },
        { StreamerMixPresets::gaming(), "Gaming", { "usb1Stream", "hdmiStream" }, { "usb1Link", "hdmiLink" } },
        { StreamerMixPresets::custom(), "Custom", {}, {} },
    };

    for (auto& c : cases)
    {
        EXPECT_EQ (c.preset.name, c.name);

        int silentCount = 0;

        for (int i = 0; i < CustomMixProfile::numLevels; ++i)
        {
            const auto key = CustomMixProfile::customMixLevelKey (i);
            const auto shouldBeSilent = std::find (c.silent.begin(), c.silent.end(), key) != c.silent.end();
            silentCount += shouldBeSilent ? 1 : 0;
            EXPECT_EQ (c.preset.getLevel (i), shouldBeSilent ? 0.0f : 0.71f) << c.name << " " << key;
        }

        // A misspelt key in the table would silence nothing.
        EXPECT_EQ (silentCount, (int) c.silent.size()) << c.name;

        int unlinkedCount = 0;

        for (int i = 0; i < CustomMixProfile::numSources; ++i)
        {
            const auto key = CustomMixProfile::customMixLinkKey (i);
            const auto shouldBeUnlinked = std::find (c.unlinked.begin(), c.unlinked.end(), key) != c.unlinked.end();
            unlinkedCount += shouldBeUnlinked ? 1 : 0;
            EXPECT_EQ (c.preset.links[(size_t) i], ! shouldBeUnlinked) << c.name << " " << key;
        }

        EXPECT_EQ (unlinkedCount, (int) c.unlinked.size()) << c.name;
    }

    const auto& list = StreamerMixPresets::getPresetList();
    ASSERT_EQ (list.size(), 4u);
    EXPECT_EQ (list[0].name, "Streaming");
    EXPECT_EQ (list[1].name, "Presentation");
    EXPECT_EQ (list[2].name, "Video Call");
    EXPECT_EQ (list[3].name, "Gaming");
}

TEST (CustomMixProfile, KeysFollowTheSourceOrderAndOutOfRangeGivesDefaults)
{
    EXPECT_EQ (CustomMixProfile::customMixLevelKey (0), "micsStream");
    EXPECT_EQ (CustomMixProfile::customMixLevelKey (6), "usb2Stream");
    EXPECT_EQ (CustomMixProfile::customMixLevelKey (7), "micsHdphn");
    EXPECT_EQ (CustomMixProfile::customMixLevelKey (11), "usb1Hdphn");
    EXPECT_EQ (CustomMixProfile::customMixLevelKey (13), "usb2Hdphn");
    EXPECT_EQ (CustomMixProfile::customMixLevelKey (14), "");
    EXPECT_EQ (CustomMixProfile::customMixLevelKey (-1), "");
    EXPECT_EQ (CustomMixProfile::customMixLinkKey (5), "hdmiLink");
    EXPECT_EQ (CustomMixProfile::customMixLinkKey (7), "");

    CustomMixProfile p;
    p.levels.fill (0.2f);
    EXPECT_EQ (p.getLevel (13), 0.2f);
    EXPECT_EQ (p.getLevel (14), 0.71f);
    EXPECT_EQ (p.getLevel (-3), 0.71f);
}
