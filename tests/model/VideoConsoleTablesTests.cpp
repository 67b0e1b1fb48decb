#include "model/tables/VideoConsoleKeys.h"
#include "model/tables/VideoConsoleNames.h"

#include <gtest/gtest.h>

#include <set>

namespace videoConsoleTablesTests
{
    using namespace VideoConsoleNames;

    TEST (VideoConsoleNames, SourceIdentifiersRoundTripThroughTheirText)
    {
        EXPECT_EQ (sourceKindNames().size(), 5u);
        EXPECT_EQ (sourceKindOf ("media"), 4);
        EXPECT_EQ (sourceKindOf ("scene"), 3);
        EXPECT_EQ (sourceKindOf ("none"), 0);
        EXPECT_EQ (sourceKindOf ("camera"), 0);
        EXPECT_EQ (sourceKindOf ("Media"), 0);

        EXPECT_EQ (parseSourceIdentifier ("videoIn@7"), (SourceIdentifier { 2, 7 }));
        EXPECT_EQ (parseSourceIdentifier ("loop"), (SourceIdentifier { 1, 0 }));
        EXPECT_EQ (parseSourceIdentifier ("media@12"), (SourceIdentifier { 4, 12 }));
        EXPECT_EQ (parseSourceIdentifier ("bogus@3"), (SourceIdentifier { 0, 3 }));

        EXPECT_EQ (toText ({ 2, 2 }), "videoIn@2");
        EXPECT_EQ (toText ({ 3, 0 }), "scene@0");
        EXPECT_EQ (toText ({ 1, 5 }), "loop");
        EXPECT_EQ (toText ({ 0, 0 }), "none");

        for (const SourceIdentifier id : { SourceIdentifier { 0, 0 }, { 1, 0 }, { 2, 3 }, { 3, 9 }, { 4, 1 } })
            EXPECT_EQ (parseSourceIdentifier (toText (id)), id);
    }

    TEST (VideoConsoleNames, LayerSourceTypesAcceptAliasesAndWriteCanonicalNames)
    {
        EXPECT_EQ (layerSourceTypeNames().size(), 8u);

        // clang-format off
    const std::pair<const char*, int> reads[] { { "hdmi", 1 }, { "videoInput", 1 }, { "media", 3 }, { "image", 3 },
                                                { "mediaFile", 3 }, { "mediaButton", 2 }, { "none", 0 }, { "", 0 },
                                                { "camera", 0 }, { "HDMI", 0 } };
        // clang-format on

        for (const auto& [name, type] : reads)
            EXPECT_EQ (layerSourceTypeOf (name), type) << name;

        EXPECT_EQ (layerSourceTypeName (0), "");
        EXPECT_EQ (layerSourceTypeName (1), "videoInput");
        EXPECT_EQ (layerSourceTypeName (2), "mediaButton");
        EXPECT_EQ (layerSourceTypeName (3), "mediaFile");
        EXPECT_EQ (layerSourceTypeName (4), "");
    }

    TEST (VideoConsoleNames, MeterAddresses)
    {
        EXPECT_EQ (metersMasksAddress, "/meters/masks");
        EXPECT_EQ (metersValuesAddress, "/meters/values");
    }

    //==============================================================================
    using namespace VideoConsoleKeys;

    TEST (VideoConsoleKeys, EveryValueTextTableStartsAtZeroWithDistinctTexts)
    {
        // clang-format off
    const std::pair<const ValueTextTable*, size_t> tables[] {
        { &keyModeTypeNames, 3 }, { &videoOutputTypeNames, 10 }, { &ndiSenderHxTypeNames, 2 },
        { &ndiSenderVideoCodecTypeNames, 2 }, { &ndiSenderBitrateTypeNames, 3 }, { &ndiSenderAudioCodecTypeNames, 2 },
        { &ndiConnectionTypeNames, 2 }, { &wbModeTypeNames, 5 }, { &switchingModeTypeNames, 4 },
        { &onAirModeTypeNames, 3 }, { &transitionTypeNames, 6 }, { &transitionSubTypeNames, 13 },
        { &streamQualityNames, 3 }, { &logoJustificationNames, 4 }, { &pressModeTypeNames, 3 },
    };
        // clang-format on

        for (const auto& [table, expectedSize] : tables)
        {
            EXPECT_EQ (table->size(), expectedSize);
            EXPECT_TRUE (table->contains (0));

            std::set<juce::String> texts;
            int previous = -1;

            for (const auto& [value, text] : *table)
            {
                EXPECT_GT (value, previous);
                previous = value;
                texts.insert (text);
                EXPECT_EQ (table->valueOf (text), value);
            }

            EXPECT_EQ (texts.size(), table->size());
        }
    }

    TEST (VideoConsoleKeys, TablesHoldTheConsolesExactTexts)
    {
        std::vector<std::pair<int, juce::String>> ndi (ndiConnectionTypeNames.begin(), ndiConnectionTypeNames.end());
        EXPECT_EQ (ndi, (std::vector<std::pair<int, juce::String>> { { 0, "tcp" }, { 3, "multicast" } }));
        EXPECT_EQ (ndiConnectionTypeNames.textOf (1), "");

        EXPECT_EQ (transitionSubTypeNames.valueOf ("barndoor-v"), 9);
        EXPECT_EQ (transitionSubTypeNames.valueOf ("barndoor-h"), 10);
        EXPECT_EQ (transitionSubTypeNames.textOf (3), "top_bottom");
        EXPECT_EQ (videoOutputTypeNames.textOf (9), "camera6");
        EXPECT_EQ (ndiSenderBitrateTypeNames.textOf (1), "med");
        EXPECT_EQ (onAirModeTypeNames.textOf (2), "recordStream");
        EXPECT_EQ (switchingModeTypeNames.textOf (3), "studioRight");
        EXPECT_EQ (streamQualityNames.textOf (1), "stream_medium");
        EXPECT_EQ (logoJustificationNames.textOf (2), "bottomLeft");
        EXPECT_EQ (pressModeTypeNames.textOf (2), "oneshot");
        EXPECT_EQ (wbModeTypeNames.valueOf ("oneshot"), 3);
        EXPECT_FALSE (keyModeTypeNames.valueOf ("Chroma").has_value());
    }

    TEST (VideoConsoleKeys, EmptyOrNoneTransitionReadsAsFade)
    {
        EXPECT_EQ (defaultTransitionName, "fade");
        EXPECT_EQ (transitionNameOrDefault (""), "fade");
        EXPECT_EQ (transitionNameOrDefault ("none"), "fade");
        EXPECT_EQ (transitionNameOrDefault ("wipe"), "wipe");
    }

    TEST (VideoConsoleKeys, ShowAttributesAreMatchedExactly)
    {
        EXPECT_TRUE (sceneAttributeNames.contains ("border_colour"));
        EXPECT_FALSE (sceneAttributeNames.contains ("Border_Colour"));
        EXPECT_FALSE (sceneAttributeNames.contains ("border_color"));

        EXPECT_EQ (sceneAttributeNames.size(), 6u);
        EXPECT_EQ (layerAttributeNames.size(), 5u);
        EXPECT_EQ (mediaFileAttributeNames.size(), 9u);
        EXPECT_EQ (overlayFileAttributeNames.size(), 7u);

        EXPECT_EQ (sceneAttributeNames[5], cornerRadius);
        EXPECT_EQ (layerAttributeNames[4], ptzPreset);
        EXPECT_EQ (mediaFileAttributeNames[8], "next_scene_type");
        EXPECT_EQ (overlayFileAttributeNames[6], "transition_time");
        EXPECT_TRUE (mediaFileAttributeNames.contains ("press_mode"));
        EXPECT_FALSE (layerAttributeNames.contains ("file_path"));
    }

    TEST (VideoConsoleKeys, KeysCarryTheConsolesSpelling)
    {
        EXPECT_EQ (engChromaYcbcrGainX, "eng_chroma_YCBCR_gain_X");
        EXPECT_EQ (engChromaBoxEdgeCorners, "eng_chroma_box_edge_corners");
        EXPECT_EQ (engLumaMatteMode, "eng_luma_matte_mode");
        EXPECT_EQ (engLumaYcbcrGainZ, "eng_luma_YCBCR_gain_Z");
        EXPECT_EQ (ptzWBlue, "ptzWBlue");
        EXPECT_EQ (ptzExpShutterSpeed, "ptzExpShutterSpeed");
        EXPECT_EQ (bridgeEncryptionKey, "bridgeEncryptionKey");
        EXPECT_EQ (multicastTTL, "multicastTTL");
        EXPECT_EQ (videoInputUvc, "uvc");
        EXPECT_EQ (deviceTargetLockedAddress, "/device/target_locked");
        EXPECT_EQ (ndiReceiverSection, "ndireceiver/");
        EXPECT_EQ (mediaMetaAddress, "/mediameta");
    }
}
