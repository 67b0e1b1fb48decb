#include "console/setup/SourceBlockDigital.h"
#include "core/TextUtilities.h"
#include "model/tables/GraphScales.h"
#include "audio/formats/RecordingMetadataKeys.h"
#include "model/tables/SettingsDefaults.h"
#include "model/tables/SettingsKeys.h"
#include "transport/hid/HidModels.h"
#include "devices/videoconsole/model/VideoConsoleShared.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "updates/manifests/UpdateManifestKeys.h"
#include "videoconsole/ui/audio/USBHostingPanels.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_data_structures/juce_data_structures.h>
#include <gtest/gtest.h>

TEST (UpdateManifestKeys, BothChannelKeyMapsAsTheManifestsSpellThem)
{
    using namespace UpdateManifestKeys;

    EXPECT_EQ (devicesManifestPath, "zorv-devices-manifest.json");
    EXPECT_EQ (applicationManifestPath, "manifest.json");
    EXPECT_EQ (compactConsoleManifestPath, "vlt2-mini-manifest.json");

    EXPECT_EQ (mainVersionKey, "main-version");
    EXPECT_EQ (closedBetaVersionKey, "closedbeta-version");
    EXPECT_EQ (testingVersionKey, "testing-version");

    // The updaters' numbered channels use their own keys: channel 0 is "master-version".
    EXPECT_EQ (releaseChannelKeys().size(), 5u);
    EXPECT_EQ (releaseChannelKey (0), "master-version");
    EXPECT_EQ (releaseChannelKey (4), "developmentTesting-version");
    EXPECT_EQ (releaseChannelKey (5), "");

    for (int channel = 0; channel < 5; ++channel)
        EXPECT_EQ (releaseChannelNumber (releaseChannelKey (channel)), channel);

    EXPECT_FALSE (releaseChannelNumber ("main-version").has_value());

    EXPECT_EQ (siblingMinimumVersionKey, "minimum-version-corvane");
    EXPECT_EQ (appManifestEntryKey, "vl-app-manifest");
    EXPECT_EQ (appClosedBetaVersionKey, "closed-v1-beta-version");
    EXPECT_EQ (appDownloadUrlKey, "download-URL");
}

TEST (UpdateManifestKeys, ManifestAddressIsHttpsBelowTheConfiguredServer)
{
    using UpdateManifestKeys::manifestAddress;

    EXPECT_EQ (juce::String (SettingsDefaults::updateServer.defaultValue), "");
    EXPECT_EQ (manifestAddress (SettingsDefaults::updateServer.defaultValue, "manifest.json"), "");
    EXPECT_EQ (manifestAddress ("updates.invalid", UpdateManifestKeys::devicesManifestPath),
               "https://updates.invalid/zorv-devices-manifest.json");
    EXPECT_EQ (manifestAddress ("updates.invalid:8443/", "manifest.json"), "https://updates.invalid:8443/manifest.json");
    EXPECT_EQ (manifestAddress ("updates.invalid:8443/fw/", "manifest.json"), "");   // a host and port, no path
    EXPECT_EQ (manifestAddress ("https://updates.invalid", "manifest.json"), "https://updates.invalid/manifest.json");
    EXPECT_EQ (manifestAddress ("http://updates.invalid", "manifest.json"), "");
    EXPECT_EQ (manifestAddress ("https://", "manifest.json"), "");
}

TEST (SettingsDefaults, DeploymentAddressesStartEmpty)
{
    for (const auto& setting : SettingsDefaults::all)
    {
        if (juce::String (setting.key) != SettingsDefaults::videoConsoleSftpUser.key)
        {
            EXPECT_STREQ (setting.defaultValue, "") << setting.key;
        }
    }

    // An account name reaches nothing by itself; the console's own account is the default.
    EXPECT_STREQ (SettingsDefaults::videoConsoleSftpUser.defaultValue, "weston");
}

TEST (SettingsKeys, ElevenKeysWithTheirAbsentValuesInLoadingOrder)
{
    const auto& keys = SettingsKeys::all();
    ASSERT_EQ (keys.size(), 11u);

    juce::StringArray names;
    for (const auto& k : keys)
        names.add (k.name);

    EXPECT_EQ (names.joinIntoString (","),
               "Appearance,OutputDevice,LocalContentsPath,Velmaro2Ip,Velmaro2Port,SkipCorvaneUpdate,DontAskAutomount,"
               "DontCheckManifest,DontShowQNAutoSwitching,lastQNMediaPath,PlektraCustomMix");

    const auto* port = SettingsKeys::find ("Velmaro2Port");
    ASSERT_NE (port, nullptr);
    EXPECT_EQ (port->type, SettingsKeys::Type::integer);
    EXPECT_EQ ((int) port->valueWhenAbsent, 1234);

    EXPECT_EQ (SettingsKeys::find ("DontCheckManifest")->type, SettingsKeys::Type::boolean);
    EXPECT_FALSE ((bool) SettingsKeys::find ("DontCheckManifest")->valueWhenAbsent);
    EXPECT_EQ (SettingsKeys::find ("OutputDevice")->valueWhenAbsent.toString(), "");
    EXPECT_EQ (SettingsKeys::find ("velmaro2port"), nullptr);

    // Written back after loading from "Velmaro2Ip" on.
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ (keys[i].writtenAfterLoading, i >= 3) << keys[i].name;
}

TEST (SettingsKeys, MissingPortReadsAsTheDefaultThroughAPropertiesFile)
{
    juce::TemporaryFile temp (".settings");
    juce::PropertiesFile::Options options;
    juce::PropertiesFile file (temp.getFile(), options);
    file.setValue (SettingsKeys::velmaro2Ip, "192.0.2.7");
    ASSERT_TRUE (file.saveIfNeeded());

    juce::PropertiesFile reread (temp.getFile(), options);
    const auto* port = SettingsKeys::find (SettingsKeys::velmaro2Port);
    EXPECT_EQ (reread.getIntValue (port->name, port->valueWhenAbsent), 1234);
    EXPECT_EQ (reread.getValue (SettingsKeys::velmaro2Ip), "192.0.2.7");
}

//==============================================================================
TEST (StyleKeys, ComponentsCarryTheKeysAsPropertiesAndNames)
{
    EXPECT_EQ (CorvaneStyles::fontSizeKey, "fontSizeKey");
    EXPECT_EQ (CorvaneStyles::gradientBottomOffKey, "gradientBottomOffKey");
    EXPECT_EQ (CorvaneStyles::fixed17PointHeightStyle, "fixed17PointHeightStyle");
    EXPECT_EQ (CorvaneStyles::noBgStyle, "noBgStyle");
    EXPECT_EQ (CorvaneStyles::positionKey, "positionKey");

    // Looked up through the global identifier pool, so one spelling reaches both sides.
    juce::NamedValueSet properties;
    properties.set (CorvaneStyles::fontSizeKey, 17.0);
    EXPECT_EQ ((double) properties[juce::Identifier ("fontSizeKey")], 17.0);
}

TEST (VideoConsoleUi, FifteenAudioSourceColours)
{
    const auto& colours = VideoConsoleUi::audioSourceColours();
    ASSERT_EQ (colours.size(), 15u);
    EXPECT_EQ (colours.at (0).getARGB(), 0xFFEC78FFu);
    EXPECT_EQ (colours.at (4).getARGB(), 0xFFFF0055u);
    EXPECT_EQ (colours.at (8).getARGB(), 0xFF2F6FD0u);
    EXPECT_EQ (colours.at (13).getARGB(), 0xFF1FEF81u);
    EXPECT_EQ (colours.at (14), juce::Colours::black);
    EXPECT_EQ (colours.count (15), 0u);
    EXPECT_EQ (VideoConsoleUi::mediaDragPrefix, "VLZMEDIA#");
}

TEST (VideoConsoleTransfer, ShowFolderLiesBelowTheConfiguredBase)
{
    using namespace VideoConsoleTransfer;

    EXPECT_EQ (showFolder ("/data/"), "/data/VlzShows/");
    EXPECT_EQ (showFolder ("/data"), "/data/VlzShows/");
    const auto defaultBase = SettingsDefaults::videoConsoleBaseFolderFor (SettingsDefaults::videoConsoleBaseFolder.defaultValue,
                                                                          SettingsDefaults::videoConsoleSftpUser.defaultValue);
    EXPECT_EQ (showFolder (defaultBase), "/home/weston/Documents/Zorv/VLZ/VlzShows/");
    EXPECT_EQ (showFolder (SettingsDefaults::videoConsoleBaseFolderFor ("", "studio")), "/home/studio/Documents/Zorv/VLZ/VlzShows/");
    EXPECT_EQ (showFolder (SettingsDefaults::videoConsoleBaseFolderFor ("/data", "studio")), "/data/VlzShows/");
    EXPECT_EQ (logoFolder, "logos");
    EXPECT_EQ (logArchive, "logs.tar.gz");
    EXPECT_EQ (normalLogArchive, "normal_logs.tar.gz");
}

//==============================================================================
struct ScalePoint
{
    const std::vector<float>* scale;
    float level;
    float position;

    friend void PrintTo (const ScalePoint& p, std::ostream* os) { *os << p.level << " dB"; }
};

class GraphScaleMapping : public ::testing::TestWithParam<ScalePoint>
{};

TEST_P (GraphScaleMapping, MapsLevelToHeight)
{
    EXPECT_FLOAT_EQ (GraphScales::positionOf (*GetParam().scale, GetParam().level), GetParam().position);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P (GraphScales, GraphScaleMapping, ::testing::Values (
    ScalePoint { &GraphScales::equaliser, -20.0f, 0.0f },
    ScalePoint { &GraphScales::equaliser, -12.0f, 0.0f },
    ScalePoint { &GraphScales::equaliser, 0.0f, 0.5f },
    ScalePoint { &GraphScales::deEsser, 6.0f, 0.75f },
    ScalePoint { &GraphScales::equaliser, 12.0f, 1.0f },
    ScalePoint { &GraphScales::equaliser, 40.0f, 1.0f },
    ScalePoint { &GraphScales::highPass, 0.0f, 0.5f },
    ScalePoint { &GraphScales::highPass, -61.0f, 0.0f },
    ScalePoint { &GraphScales::noiseGate, -27.0f, 0.5f },
    ScalePoint { &GraphScales::noiseGate, 6.0f, 1.0f }));
// clang-format on

TEST (RecordingConstants, FileAndElementNames)
{
    EXPECT_EQ (RecordingConstants::ixmlRoot, "BWFXML");
    EXPECT_EQ (RecordingConstants::ixmlSamplesSinceMidnightHigh, "TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI");
    EXPECT_EQ (RecordingConstants::ixmlTimeReferenceLow, "BWF_TIME_REFERENCE_LOW");
    EXPECT_EQ (RecordingConstants::metadataFileName, "Meta.xml");
    EXPECT_EQ (callingPeerPrefix, "zorv:");
}

//==============================================================================
TEST (CueMetadataKeys, PerItemKeysHaveNoSeparatorOrLeadingZeros)
{
    using namespace CueMetadataKeys;

    EXPECT_EQ (cuePointKey (0, cueIdentifier), "Cue0Identifier");
    EXPECT_EQ (cuePointKey (1, cueOrder), "Cue1Order");
    EXPECT_EQ (cuePointKey (10, cueOffset), "Cue10Offset");
    EXPECT_EQ (cueLabelKey (0, cueLabelIdentifier), "CueLabel0Identifier");
    EXPECT_EQ (cueLabelKey (2, cueLabelText), "CueLabel2Text");
    EXPECT_NE (&cueIdentifier, &cueLabelIdentifier);
    EXPECT_EQ (cueIdentifier, cueLabelIdentifier);
}

TEST (CueMetadataKeys, JuceWavWriterTurnsThemIntoCuePointsAndLabels)
{
    using namespace CueMetadataKeys;

    juce::StringPairArray metadata;
    metadata.set (numCuePoints, "3");
    metadata.set (numCueLabels, "3");

    for (int i = 0; i < 3; ++i)
    {
        metadata.set (cuePointKey (i, cueIdentifier), juce::String (i + 1));
        metadata.set (cuePointKey (i, cueOrder), juce::String (i));
        metadata.set (cuePointKey (i, cueOffset), juce::String (1000 * (i + 1)));
        metadata.set (cueLabelKey (i, cueLabelIdentifier), juce::String (i + 1));
        metadata.set (cueLabelKey (i, cueLabelText), "Marker " + juce::String (i + 1));
    }

    juce::TemporaryFile temp (".wav");
    {
        juce::WavAudioFormat wav;
        auto stream = temp.getFile().createOutputStream();
        ASSERT_NE (stream, nullptr);
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.release(), 48000.0, 1, 16, metadata, 0));
        ASSERT_NE (writer, nullptr);

        juce::AudioBuffer<float> silence (1, 4800);
        silence.clear();
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (silence, 0, silence.getNumSamples()));
    }

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (temp.getFile().createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);

    const auto& read = reader->metadataValues;
    EXPECT_EQ (read[numCuePoints], "3");
    EXPECT_EQ (read[numCueLabels], "3");
    EXPECT_EQ (read[cuePointKey (2, cueOffset)], "3000");
    EXPECT_EQ (read[cueLabelKey (1, cueLabelText)], "Marker 2");
    EXPECT_FALSE (read.containsKey (cuePointKey (3, cueOffset)));
}

TEST (RecordingConstants, GainToDecibelsHasAFloorAtMinusOneHundred)
{
    using namespace RecordingConstants;

    EXPECT_FLOAT_EQ (minimumGain, 0.00001f);
    EXPECT_EQ (gainToDecibels (0.0f), -100.0f);
    EXPECT_EQ (gainToDecibels (0.000009f), -100.0f);
    EXPECT_EQ (gainToDecibels (-0.5f), -100.0f);
    EXPECT_EQ (gainToDecibels (std::numeric_limits<float>::quiet_NaN()), -100.0f);

    // At the floor the logarithm speaks, not the floor: a hair from -100.
    EXPECT_NEAR (gainToDecibels (minimumGain), -100.0f, 0.001f);
    EXPECT_FLOAT_EQ (gainToDecibels (1.0f), 0.0f);
    EXPECT_NEAR (gainToDecibels (0.5f), -6.0206f, 0.0001f);
}

TEST (RecordingConstants, SeekTableKeyCountsWhenPresentEvenIfEmpty)
{
    juce::StringPairArray metadata;
    EXPECT_FALSE (RecordingConstants::containsKey (metadata, RecordingConstants::ignoreSeekTableKey));

    metadata.set (RecordingConstants::ignoreSeekTableKey, "");
    EXPECT_TRUE (RecordingConstants::containsKey (metadata, RecordingConstants::ignoreSeekTableKey));
    EXPECT_EQ (RecordingConstants::ignoreSeekTableKey, "ignoreSeekTableKey");
}

//==============================================================================
TEST (UsbProductNames, EachPlaceShowsAProductInItsOwnSpellingFromTheOneTable)
{
    struct Case
    {
        std::uint16_t productId;
        const char* registry;
        const char* consoleSetup;
        const char* videoHosting;
    };

    // The places differ in case, in hyphens and in which products they know at all.
    const Case cases[] {
        { 0x33, "Bensa-100", "Bensa-100", "Bensa 100" },
        { 0x3E, "Korrin-50", "Korrin-50", "Korrin 50" },
        { 0x6A, "Wireless Dravik", "Wireless DRAVIK", "Wireless DRAVIK" },
        { 0x38, "Plektra", "", "PLEKTRA" },
        { 0x23, "YD-Micro", "", "YD Micro" },
        { 0x4C, "KV1 5th Gen", "", "" },
        { 0x54, "KV1 5th Gen", "KV1 5th Gen", "KV1 5th Gen" },
        { 0x80, "", "", "HDMI to USB-C" },
        { 0x00, "", "", "" },
        { 0xFFFF, "", "", "" },
    };

    const auto maker = getHidVendorIds().maker;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.productId);
        EXPECT_EQ (getModelName (maker, c.productId), c.registry);
        EXPECT_EQ (SourceBlockUSB2::getModelName (c.productId), c.consoleSetup);
        EXPECT_EQ (getUsbHostedDeviceName (c.productId), c.videoHosting);
    }
}
