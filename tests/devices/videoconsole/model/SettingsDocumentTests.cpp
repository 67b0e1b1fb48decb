#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/model/QuenlorSettingsXml.h"
#include "support/AllocationCounter.h"
#include "support/DecimalCommaLocale.h"
#include "support/EmissionLog.h"
#include "support/LogLines.h"
#include "support/QuenlorSettingsDocuments.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Everything of this file in a namespace of its own: the unity batches put other test files
// beside it.
namespace SettingsDocumentTests
{
    using namespace testsupport::settingsdoc;

    std::unique_ptr<QuenlorInfo> freshModel() { return std::make_unique<QuenlorInfo>(); }

    /** A document of the current version with one video input entry and a minimal mixer. */
    std::string withInput (const std::string& entry) { return document (11, list ("VideoInputs", { entry }) + audioMixer (1)); }

    std::string withSection (int version, const std::string& section) { return document (version, section + audioMixer (1)); }

    /** Every property of the sections the document fills, into one log by its name. */
    void watchSettings (testsupport::EmissionLog& log, QuenlorInfo& info)
    {
        int n = 0;
        const auto watchAll = [&] (auto& record) {
            RecordMembers::visit (record, [&]<typename T> (Property<T>& p) { log.watch (p, "member" + std::to_string (n++)); });
        };

        for (auto& v : info.videoInputs)
            watchAll (v);

        for (auto& o : info.overlays)
            watchAll (o);

        for (auto& s : info.ndiSources)
            watchAll (s);

        for (auto& s : info.audioSources)
        {
            watchAll (static_cast<AudioInputSource<14>&> (s));
            watchAll (s.wireless);
            watchAll (s.usbHosting);
            log.watch (s.index, "index");
            log.watch (s.txRfId, "txRfId");
        }

        watchAll (info.ndiSender);
        watchAll (info.ndiReceiver);
        watchAll (info.ndiGeneral);
        watchAll (info.audioSettings);
        watchAll (info.autoSwitching);
        watchAll (info.masterZazorudaz);
        log.watch (info.masterAudioDelayEnabled, "delayOn");
        log.watch (info.masterAudioDelayDisplayUnit, "delayUnit");
        log.watch (info.masterAudioDelayValueMs, "delayMs");
    }

    //==============================================================================
    TEST (SettingsDocumentVersions, EachRootVersionReadsItsSectionsAndEndsAtTheCurrentVersion)
    {
        struct Case
        {
            const char* label;
            int version;   // -1: no "version" element
            bool developerChannel;
            bool inputs, overlays, ndiSources, sender, receiverAndGeneral, developer;
        };

        const Case cases[] {
            { "no version", -1, true, false, false, false, false, false, false },
            { "6", 6, true, false, true, false, false, false, false },
            { "7", 7, true, true, true, false, false, false, false },
            { "8", 8, true, true, true, true, false, false, false },
            { "9 on the developer channel", 9, true, true, true, true, false, false, true },
            { "9 on another channel", 9, false, true, true, true, false, false, false },
            { "10", 10, true, true, true, true, true, false, true },
            { "11", 11, true, true, true, true, true, true, true },
            { "12", 12, false, true, true, true, true, true, false },
        };

        // The developer section is an incomplete old one: once read, it leaves its version at 1.
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.label);
            auto info = freshModel();
            info->deviceSettings.updateMode.set ((QuenlorInfo::VlzUpdateMode) (c.developerChannel ? 3 : 1));

            const auto text = document (c.version, videoInputs (6) + overlays (7) + ndiSources (4) + ndiSender() + ndiReceiver()
                                                       + ndiGeneral() + developer (1, false) + audioMixer (4));
            ASSERT_TRUE (loadQuenlorSettingsXml (*info, text));

            EXPECT_EQ (info->version, 11);
            EXPECT_EQ (info->videoInputs[5].name.get() == "Camera 6", c.inputs);
            EXPECT_EQ (info->overlays[6].name.get() == "Logo7", c.overlays);
            EXPECT_EQ (info->ndiSources[3].nameAndAddress.get().second == "192.168.1.33", c.ndiSources);
            EXPECT_EQ (info->ndiSender.outputType.get() == 1, c.sender);
            EXPECT_EQ (info->ndiReceiver.groupNames.get() == "public,studio", c.receiverAndGeneral);
            EXPECT_EQ (info->ndiGeneral.bridgeName.get() == "Bridge", c.receiverAndGeneral);
            EXPECT_EQ (info->developer.version == 1, c.developer);
            EXPECT_EQ (info->audioSources[32].name.get(), "Source 32");
        }

        // A root version that is no number is read as a missing one.
        auto info = freshModel();
        ASSERT_TRUE (loadQuenlorSettingsXml (*info, replaced (fullDocument(), el ("version", 11), el ("version", "eleven"))));
        EXPECT_EQ (info->version, 11);
        EXPECT_EQ (info->overlays[0].name.get(), "");
        EXPECT_EQ (info->audioSources[0].name.get(), "Source 0");
    }

    TEST (SettingsDocumentFailures, TextThatIsNoSettingsDocumentChangesNothing)
    {
        const auto full = fullDocument();
        std::string deep;

        for (int i = 0; i < 10000; ++i)
            deep += "<a>";

        for (int i = 0; i < 10000; ++i)
            deep += "</a>";

        const std::pair<const char*, std::string> cases[] {
            { "empty", "" },
            { "not XML", "version 11, six inputs" },
            { "cut off", full.substr (0, full.size() / 2) },
            { "another root", replaced (replaced (full, "<cereal>", "<show>"), "</cereal>", "</show>") },
            { "10,000 levels deep", document (11, deep + videoInputs (6) + audioMixer (4)) },
        };

        for (const auto& [label, text] : cases)
        {
            SCOPED_TRACE (label);
            auto info = freshModel();
            info->version = 5;
            testsupport::EmissionLog log;
            watchSettings (log, *info);

            EXPECT_FALSE (loadQuenlorSettingsXml (*info, text));
            EXPECT_EQ (info->version, 5);
            EXPECT_TRUE (log.entries.empty());
        }
    }

    TEST (SettingsDocumentFailures, AMissingAudioMixerFailsTheLoadAfterTheSectionsBeforeIt)
    {
        auto info = freshModel();
        EXPECT_FALSE (loadQuenlorSettingsXml (*info, document (8, videoInputs (6) + overlays (7) + ndiSources (4))));

        EXPECT_EQ (info->videoInputs[0].name.get(), "Camera 1");
        EXPECT_EQ (info->overlays[0].name.get(), "Logo1");
        EXPECT_EQ (info->ndiSources[0].nameAndAddress.get().first, "CAM1 (Studio)");
        EXPECT_EQ (info->version, 8);   // the version read, not the current one
    }

    //==============================================================================
    TEST (SettingsDocumentLists, EntriesFillTheirPlacesAndTheRestStayAsTheyWere)
    {
        auto info = freshModel();

        for (auto& input : info->videoInputs)
            input.name.set ("Old");

        ASSERT_TRUE (loadQuenlorSettingsXml (*info, document (11, videoInputs (2, "New ") + audioMixer (1))));
        EXPECT_EQ (info->videoInputs[0].name.get(), "New 1");
        EXPECT_EQ (info->videoInputs[1].name.get(), "New 2");

        for (size_t i = 2; i < 6; ++i)
            EXPECT_EQ (info->videoInputs[i].name.get(), "Old");

        // A key given twice is read from its first element.
        const auto twice = replaced (videoInput ("First"), el ("name", "First"), el ("name", "First") + el ("name", "Second"));
        ASSERT_TRUE (loadQuenlorSettingsXml (*info, withInput (twice)));
        EXPECT_EQ (info->videoInputs[0].name.get(), "First");

        // Entries beyond the six places are dropped.
        ASSERT_TRUE (loadQuenlorSettingsXml (*info, document (11, videoInputs (8, "Cam ") + audioMixer (1))));

        for (int i = 0; i < 6; ++i)
        {
            EXPECT_EQ (info->videoInputs[(size_t) i].name.get(), "Cam " + juce::String (i + 1));
            EXPECT_EQ (info->videoInputs[(size_t) i].index.get(), i);
            EXPECT_EQ (info->videoInputs[(size_t) i].type.get(), i % 4);
        }
    }

    /** The text with `inserted` put before every occurrence of `before`. */
    std::string insertedBeforeEach (std::string text, const std::string& before, const std::string& inserted)
    {
        for (auto at = text.find (before); at != std::string::npos; at = text.find (before, at + inserted.size() + before.size()))
            text.insert (at, inserted);

        return text;
    }

    /** Entries in the console's naming, numbered on from `first`. */
    std::string entries (int first, int count, const std::string& content)
    {
        std::string text;

        for (int i = first; i < first + count; ++i)
            text += el ("value" + std::to_string (i), content);

        return text;
    }

    /** The full document with `surplus` well-formed entries after the last place of each of its
        lists, each holding values other than the document's own, and then one empty entry that
        would fail its section if it were read. */
    std::string withSurplus (int surplus)
    {
        const auto empty = std::string ("<s/>");

        // Every source read has sends beyond the places too; the surplus sources added below
        // have their own fourteen.
        auto text = insertedBeforeEach (fullDocument(), "</mixes>",
                                        entries (14, surplus, el ("level", "0.5") + el ("mute", "true") + el ("disabled", "true") + el ("link", "true"))
                                            + empty);
        text = replaced (text, "</VideoInputs>", entries (6, surplus, videoInput ("Surplus", "uvc 2", "luma")) + empty + "</VideoInputs>");
        text = replaced (text, "</Overlays>", entries (7, surplus, overlay ("Surplus")) + empty + "</Overlays>");
        text = replaced (text, "</NDISources>", entries (4, surplus, ndiSource ("Surplus#|#10.9.9.9")) + empty + "</NDISources>");
        text = replaced (text, "</audiosources>", entries (33, surplus, audioSource (true, "Surplus", 2, 40)) + empty + "</audiosources>");
        text = replaced (text, "</outputmixselections>", entries (13, surplus, "7") + empty + "</outputmixselections>");
        text = replaced (text, "</scenes_audio_masks>", entries (7, surplus, "999") + empty + "</scenes_audio_masks>");
        text = replaced (text, "</media_audio_masks>", entries (7, surplus, "999") + empty + "</media_audio_masks>");
        text = replaced (text, "</inputs_audio_masks>", entries (6, surplus, "999") + empty + "</inputs_audio_masks>");
        return replaced (text, "</autoswitch_items>",
                         entries (13, surplus, el ("enabled", "false") + el ("priority", 9) + el ("links_mask", "7")) + empty
                             + "</autoswitch_items>");
    }

    TEST (SettingsDocumentLists, EntriesBeyondThePlacesAreNotReadAndTheModelKeepsWhatTheOthersGave)
    {
        auto info = freshModel();
        ASSERT_TRUE (loadQuenlorSettingsXml (*info, fullDocument()));

        testsupport::EmissionLog members;
        watchSettings (members, *info);
        testsupport::LogLines log;

        // Nothing the surplus held reached the model, and its empty entries, never read, failed
        // no section: the load changes nothing the same document without them gave.
        ASSERT_TRUE (loadQuenlorSettingsXml (*info, withSurplus (3)));
        EXPECT_TRUE (members.entries.empty()) << members.entries.size() << " changes, first " << members.entries.front();
        EXPECT_EQ (info->videoInputs[5].name.get(), "Camera 6");
        EXPECT_EQ (info->overlays[6].name.get(), "Logo7");
        EXPECT_EQ (info->ndiSources[3].nameAndAddress.get().first, "CAM4 (Studio)");
        EXPECT_EQ (info->audioSources[32].name.get(), "Source 32");
        EXPECT_TRUE (info->audioSources[32].enabled.get());
        EXPECT_FALSE (info->audioSources[32].submixes[13].disabled.get());
        EXPECT_EQ (info->audioSettings.scenesAudioMasks.size(), 7u);
        EXPECT_EQ (info->autoSwitching.items[12].priority.get(), 2);
        EXPECT_EQ (info->version, 11);

        // One line for each list that was longer than its places, once in a document however
        // often the list occurs (every source has its sends).
        const struct
        {
            const char* list;
            int places;
        } lists[] = { { "VideoInputs", 6 }, { "Overlays", 7 }, { "NDISources", 4 }, { "audiosources", 33 }, { "mixes", 14 }, { "outputmixselections", 13 }, { "scenes_audio_masks", 7 }, { "media_audio_masks", 7 }, { "inputs_audio_masks", 6 }, { "autoswitch_items", 13 } };

        EXPECT_EQ ((size_t) log.lines.size(), std::size (lists)) << log.text();

        for (const auto& l : lists)
        {
            const auto line = juce::String ("\"") + l.list + "\" holds " + juce::String (l.places + 4) + " entries; the model has "
                            + juce::String (l.places) + " places, the other 4 are not read";
            EXPECT_TRUE (log.text().contains (line)) << line << "\n"
                                                     << log.text();
        }
    }

    TEST (SettingsDocumentLists, HundredsOfSurplusEntriesCostNoRecordEach)
    {
        if (! testsupport::ScopedAllocationCount::isAvailable())
            GTEST_SKIP() << "the sanitizers own the allocator";

        // A surplus entry once read into a record of its own costs tens of allocations (its
        // texts, the record's own); the parsers take theirs in blocks of many elements.
        const auto allocationsOfALoad = [] (const std::string& text) {
            auto info = freshModel();
            EXPECT_TRUE (loadQuenlorSettingsXml (*info, text));
            const testsupport::LogLines quiet;
            const testsupport::ScopedAllocationCount count;
            EXPECT_TRUE (loadQuenlorSettingsXml (*info, text));
            return count.count();
        };

        const auto one = allocationsOfALoad (withSurplus (1));
        const auto many = allocationsOfALoad (withSurplus (100));
        const auto surplusEntries = 99u * 10u + 99u * 33u;   // ten lists, and the sends of the 33 sources
        ASSERT_GE (many, one);
        EXPECT_LT (many - one, surplusEntries / 10) << one << " allocations with one surplus entry a list, " << many << " with 100";
    }

    //==============================================================================
    TEST (SettingsDocumentVideoSources, KindWordAndNumberNameOneOfTwelveSources)
    {
        const std::tuple<const char*, const char*, int> cases[] {
            { "hdmi", "1", 0 },
            { "hdmi", "4", 3 },
            { "uvc", "1", 4 },
            { "uvc", "4", 7 },
            { "ndi", "2", 9 },
            { "ndi", "4", 11 },
            { "hdmi", "5", -1 },
            { "hdmi", "0", -1 },
            { "sdi", "1", -1 },
            { "hdmi", "", -1 },
            { "HDMI", "1", -1 },
            { "uvc", "2x", 5 },
            { "", "", -1 },
        };

        for (const auto& [kind, number, id] : cases)
        {
            SCOPED_TRACE (std::string (kind) + " " + number);
            EXPECT_EQ (videoSourceIdFromName (kind, number), id);
        }

        EXPECT_EQ (videoSourceIdFromWords (juce::StringArray { "ndi", "3" }), 10);
        EXPECT_EQ (videoSourceIdFromWords (juce::StringArray { "ndi" }), -1);
        EXPECT_EQ (videoSourceIdFromWords (juce::StringArray()), -1);

        for (int id = 0; id < 12; ++id)
        {
            const auto [kind, number] = videoSourceKindAndNumber (id);
            EXPECT_EQ (videoSourceIdFromName (kind, number), id);
        }

        for (const auto id : { -1, 12, 1000 })
            EXPECT_EQ (videoSourceKindAndNumber (id), std::make_pair (juce::String ("none"), juce::String()));

        // In the document the words are cut at every single space.
        const std::pair<const char*, int> types[] { { "uvc 2", 5 }, { "uvc  2", -1 }, { "uvc", -1 }, { "ndi 1 extra", 8 } };

        for (const auto& [type, id] : types)
        {
            SCOPED_TRACE (type);
            auto info = freshModel();
            ASSERT_TRUE (loadQuenlorSettingsXml (*info, withInput (videoInput ("In", type))));
            EXPECT_EQ (info->videoInputs[0].type.get(), id);
        }
    }

    TEST (SettingsDocumentNames, WordsOutsideTheirTablesGiveTheFallback)
    {
        EXPECT_EQ (ndiOutputTypeFromName ("camera6"), 9);
        EXPECT_EQ (ndiOutputTypeFromName ("Program"), 0);
        EXPECT_EQ (ndiConnectionFromName ("multicast"), 3);
        EXPECT_EQ (ndiConnectionFromName ("udp"), 0);

        auto info = freshModel();
        auto sender = replaced (replaced (ndiSender(), ">program<", ">sideways<"), ">high<", ">ultra<");
        sender = replaced (replaced (sender, ">h3<", ">h4<"), ">pcm<", ">mp3<");
        info->ndiSender.bitrate.set ((QuenlorInfo::NDISenderBitrateType) 2);
        ASSERT_TRUE (loadQuenlorSettingsXml (*info, withSection (11, sender)));

        EXPECT_EQ (info->ndiSender.outputType.get(), 0);
        EXPECT_EQ (info->ndiSender.bitrate.get(), 1);
        EXPECT_EQ (info->ndiSender.hx.get(), 0);
        EXPECT_EQ (info->ndiSender.audioCodec.get(), 0);
        EXPECT_EQ (info->ndiSender.videoCodec.get(), 1);
    }

    //==============================================================================
    TEST (SettingsDocumentVideoInputs, TheKeyModeDecidesWhichKeyingKeysAreRead)
    {
        {
            SCOPED_TRACE ("luma reads the luma keys and leaves the chroma ones");
            auto info = freshModel();
            ASSERT_TRUE (loadQuenlorSettingsXml (*info, withInput (videoInput ("In", "hdmi 1", "luma"))));
            const auto& in = info->videoInputs[0];
            EXPECT_EQ (in.keyMode.get(), QuenlorTypes::keyModeLuma);
            EXPECT_EQ (in.keyColour.get(), 255u);
            EXPECT_EQ (in.keyLayer.get().kind, 3);
            EXPECT_EQ (in.keyLayer.get().name, "/media/matte.png");
            EXPECT_TRUE (in.keyAdvanced.get());
            EXPECT_EQ (in.lumaKeyGain.get(), 2.0f);
            EXPECT_EQ (in.lumaBoxGain.get(), 3.0f);   // its own key, not luma_box_softness's
            EXPECT_EQ (in.lumaBoxSoftness.get(), 0.375f);
            EXPECT_TRUE (in.lumaMatteMode.get());
            EXPECT_EQ (in.chromaHue.get(), QuenlorInfo::VideoInput().chromaHue.get());
        }

        {
            SCOPED_TRACE ("chroma reads the chroma keys");
            auto info = freshModel();
            ASSERT_TRUE (loadQuenlorSettingsXml (*info, withInput (videoInput ("In", "hdmi 1", "chroma"))));
            const auto& in = info->videoInputs[0];
            EXPECT_EQ (in.chromaHue.get(), 2.5f);
            EXPECT_FALSE (in.chromaBoxInvert.get());
            EXPECT_EQ (in.chromaBoxEdgeCornerRadius.get(), 0.05f);
            EXPECT_EQ (in.lumaKeyGain.get(), 1.0f);
        }

        // With "none", or a word of no mode, no keying key is looked at, even a broken one.
        for (const auto* mode : { "none", "sepia" })
        {
            SCOPED_TRACE (mode);
            auto info = freshModel();
            const auto entry = videoInput ("Plain", "hdmi 2", mode) + el ("key_colour", "abc") + el ("chroma_hue", "x");
            ASSERT_TRUE (loadQuenlorSettingsXml (*info, withInput (entry)));
            EXPECT_EQ (info->videoInputs[0].name.get(), "Plain");
            EXPECT_EQ (info->videoInputs[0].keyMode.get(), QuenlorTypes::keyModeNone);
            EXPECT_EQ (info->videoInputs[0].keyColour.get(), 0x00ff00u);
        }
    }

    TEST (SettingsDocumentVideoInputs, AnOldChromaEntryMustCarryTheBoxSwitchAndAFailedSectionKeepsThePlaces)
    {
        struct Case
        {
            const char* label;
            std::string entry;
            bool loads;
        };

        const auto oldWithout = replaced (videoInput ("In", "hdmi 1", "chroma", 0), el ("chroma_box_enable", "true"), "");
        const Case cases[] {
            { "version 0 with it", videoInput ("In", "hdmi 1", "chroma", 0), true },
            { "version 0 without it", oldWithout, false },
            { "version 1 without it", videoInput ("In", "hdmi 1", "chroma", 1), true },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.label);
            auto info = freshModel();
            info->videoInputs[3].name.set ("Kept until the failure");
            ASSERT_TRUE (loadQuenlorSettingsXml (*info, withInput (c.entry)));
            EXPECT_EQ (info->videoInputs[0].name.get() == "In", c.loads);
            EXPECT_EQ (info->videoInputs[3].name.get().isEmpty(), ! c.loads);

            for (int i = 0; i < 6; ++i)
                EXPECT_EQ (info->videoInputs[(size_t) i].index.get(), i);
        }
    }

    //==============================================================================
    TEST (SettingsDocumentNdi, SourceNamesAndAddressesInBothForms)
    {
        struct Case
        {
            const char* label;
            std::string entry;
            juce::String name, address;
            bool ptz;
        };

        const Case cases[] {
            { "version 2", ndiSource ("CAM (A)#|#10.0.0.5"), "CAM (A)", "10.0.0.5", true },
            { "version 2 without separator", ndiSource ("Only a name"), "Only a name", "", true },
            { "version 2 split at the first", ndiSource ("a#|#b#|#c"), "a", "b#|#c", true },
            { "version 1 drops the port", el ("version", 1) + el ("ptzEnabled", "true") + el ("name", "Cam") + el ("address", "10.0.0.7:5961"), "Cam", "10.0.0.7", true },
            { "version 0", el ("name", "Old") + el ("address", "host"), "Old", "host", false },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.label);
            auto info = freshModel();
            ASSERT_TRUE (loadQuenlorSettingsXml (*info, withSection (11, list ("NDISources", { c.entry }))));
            EXPECT_EQ (info->ndiSources[0].nameAndAddress.get(), std::make_pair (c.name, c.address));
            EXPECT_EQ (info->ndiSources[0].ptzEnabled.get(), c.ptz);
        }
    }

    TEST (SettingsDocumentNdi, SenderGeneralAndDeveloperByTheirVersions)
    {
        {
            SCOPED_TRACE ("a sender of version 0 sets only its output");
            auto info = freshModel();
            const auto sender = replaced (ndiSender (1), el ("version", 1), el ("version", 0));
            ASSERT_TRUE (loadQuenlorSettingsXml (*info, withSection (11, sender)));
            EXPECT_EQ (info->ndiSender.outputType.get(), 1);
            EXPECT_EQ (info->ndiSender.connection.get(), 0);
            EXPECT_EQ (info->ndiSender.multicastIP.get(), "239.255.0.0");
            EXPECT_EQ (info->ndiSender.version, 1);
        }

        {
            SCOPED_TRACE ("a sender of version 1 is announced once");
            auto info = freshModel();
            testsupport::EmissionLog log;
            log.watchSignal (info->ndiSender.hold->changed, "hold");
            ASSERT_TRUE (loadQuenlorSettingsXml (*info, withSection (11, ndiSender (1))));
            EXPECT_EQ (log.entries, std::vector<std::string> { "hold" });
            EXPECT_EQ (info->ndiSender.connection.get(), 3);
            EXPECT_EQ (info->ndiSender.multicastTTL.get(), "16");
            EXPECT_EQ (info->ndiSender.groupNames.get(), "studio");
        }

        for (const auto version : { 0, 1 })
        {
            SCOPED_TRACE ("bridge key of a general section of version " + std::to_string (version));
            auto info = freshModel();
            ASSERT_TRUE (loadQuenlorSettingsXml (*info, withSection (11, ndiGeneral (version))));
            EXPECT_EQ (info->ndiGeneral.bridgeEncryptionKey.get(), "k3y");
            EXPECT_EQ (info->ndiGeneral.bridgePort.get(), "5991");
            EXPECT_TRUE (info->ndiGeneral.bridgeEnable.get());
            EXPECT_EQ (info->ndiGeneral.version, 1);
        }

        const std::tuple<const char*, std::string, int> developers[] {
            { "version 2 holds only its version", developer (2), 2 },
            { "version 1 complete", developer (1), 2 },
            { "version 0 complete", developer (0), 2 },
            { "version 1 without a key fails at the version read", developer (1, false), 1 },
        };

        for (const auto& [label, section, versionAfter] : developers)
        {
            SCOPED_TRACE (label);
            auto info = freshModel();
            info->deviceSettings.updateMode.set ((QuenlorInfo::VlzUpdateMode) 3);
            ASSERT_TRUE (loadQuenlorSettingsXml (*info, withSection (11, section + ndiReceiver())));
            EXPECT_EQ (info->developer.version, versionAfter);
            EXPECT_EQ (info->ndiReceiver.connection.get(), 3);   // the sections after it still load
        }
    }

    //==============================================================================
    TEST (SettingsDocumentAudioMixer, TheMixerVersionGatesItsParts)
    {
        struct Case
        {
            int version;
            bool sources, zazorudaz, autoSwitching;
        };

        const Case cases[] { { 1, false, false, false }, { 2, true, false, false }, { 3, true, true, false }, { 4, true, true, true } };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.version);
            auto info = freshModel();
            info->audioSources[7].enabled.set (true);
            info->audioSettings.fixedLevel.set (true);
            info->audioSettings.recMulti.set ((QuenlorInfo::MultitrackType) 2);

            auto mixer = audioMixer (4);

            if (c.version < 4)
                mixer = replaced (mixer, el ("version", 4), el ("version", c.version));

            ASSERT_TRUE (loadQuenlorSettingsXml (*info, document (11, mixer)));

            EXPECT_EQ (info->audioSources[7].enabled.get(), c.sources);
            EXPECT_EQ (info->audioSources[7].name.get() == "Source 7", c.sources);
            EXPECT_EQ (info->audioSettings.recMulti.get(), c.sources ? 1 : 0);
            EXPECT_EQ (info->audioSettings.pgmRecordMode.get(), c.sources ? 2 : 0);
            EXPECT_EQ (info->masterZazorudaz.ratio.get() == 4.0f, c.zazorudaz);
            EXPECT_EQ (info->masterAudioDelayValueMs.get() == 120, c.zazorudaz);
            EXPECT_EQ (info->autoSwitching.items[12].linksMask.get() == (1ull << 12), c.autoSwitching);
            EXPECT_EQ (info->autoSwitching.minHold.get() == 3, c.autoSwitching);
        }
    }

    TEST (SettingsDocumentAudioMixer, SourceElementsByEnabledVersionAndPlace)
    {
        {
            SCOPED_TRACE ("a disabled source takes a new source's values");
            auto info = freshModel();
            ASSERT_TRUE (loadQuenlorSettingsXml (*info, document (11, audioMixer (4))));
            ASSERT_EQ (info->audioSources[5].processing.eq.lowShelf.get(), 120.0f);

            ASSERT_TRUE (loadQuenlorSettingsXml (*info, document (11, audioMixer (4, audioSources ({ audioSource (true), audioSource (true), audioSource (true), audioSource (true), audioSource (true), audioSource (false) })))));
            const auto& s = info->audioSources[5];
            const QuenlorInfo::AudioSource fresh;
            EXPECT_FALSE (s.enabled.get());
            EXPECT_EQ (s.name.get(), "");
            EXPECT_EQ (s.level.get(), fresh.level.get());
            EXPECT_EQ (s.submixes[1].mute.get(), fresh.submixes[1].mute.get());
            EXPECT_EQ (s.processing.eq.lowShelf.get(), fresh.processing.eq.lowShelf.get());
            EXPECT_EQ (s.index.get(), 5);
            EXPECT_EQ (info->audioSources[6].name.get(), "Source 6");   // beyond the list: as it was
        }

        {
            SCOPED_TRACE ("sources of version 1 are numbered in place order");
            auto info = freshModel();
            std::vector<std::string> entries;

            for (int i = 0; i < 6; ++i)
                entries.push_back (audioSource (i == 0 || i == 2 || i == 5, "S", 1));

            ASSERT_TRUE (loadQuenlorSettingsXml (*info, document (11, audioMixer (4, audioSources (entries)))));
            EXPECT_EQ (info->audioSources[0].position.get(), 0);
            EXPECT_EQ (info->audioSources[2].position.get(), 1);
            EXPECT_EQ (info->audioSources[5].position.get(), 2);
            EXPECT_EQ (info->audioSources[1].position.get(), -1);
        }

        {
            SCOPED_TRACE ("only places 3 and 4 carry a transmitter");
            auto info = freshModel();
            info->audioSources[2].txRfId.set ("stale");
            std::vector<std::string> entries;

            for (int i = 0; i < 5; ++i)
                entries.push_back (audioSource (true, "S", 2, i, wirelessTransmitter ("TX" + std::to_string (i))));

            entries[4] = audioSource (true, "S", 2, 4);   // place 4 without one: no failure
            ASSERT_TRUE (loadQuenlorSettingsXml (*info, document (11, audioMixer (4, audioSources (entries)))));
            EXPECT_EQ (info->audioSources[2].txRfId.get(), "");
            EXPECT_EQ (info->audioSources[3].txRfId.get(), "TX3");
            EXPECT_EQ (info->audioSources[4].txRfId.get(), "");
            EXPECT_TRUE (info->audioSources[4].enabled.get());
        }

        {
            SCOPED_TRACE ("the sends keep the values read, linked or not");
            auto info = freshModel();
            ASSERT_TRUE (loadQuenlorSettingsXml (*info, document (11, audioMixer (4))));
            const auto& s = info->audioSources[0];
            EXPECT_FALSE (s.submixes[0].mute.get());
            EXPECT_TRUE (s.submixes[1].mute.get());
            EXPECT_FALSE (s.submixes[1].link.get());
            EXPECT_EQ (s.submixes[13].level.get(), -6.5f);
        }
    }

    TEST (SettingsDocumentAudioMixer, ProcessingSettingsAndTheirVersions)
    {
        {
            SCOPED_TRACE ("an old dsp block has no switch and keeps the low 8 bits");
            auto info = freshModel();
            auto source = replaced (audioSource (true), channelProcessing(), channelProcessing ("300", 0));
            ASSERT_TRUE (loadQuenlorSettingsXml (*info, document (11, audioMixer (4, audioSources ({ source })))));
            EXPECT_EQ (info->audioSources[0].processing.dsp.depth.get(), 44);
            EXPECT_FALSE (info->audioSources[0].processing.dsp.processingOn.get());
            EXPECT_EQ (info->audioSources[0].processing.noiseGate.hysteresis.get(), 0.3f);
            EXPECT_EQ (info->audioSources[0].processing.panning.panR.get(), 90.0f);
        }

        {
            SCOPED_TRACE ("audio settings of version 6");
            auto info = freshModel();
            const auto mixer = replaced (audioMixer (4), audioSettings(), audioSettings (6));
            ASSERT_TRUE (loadQuenlorSettingsXml (*info, document (11, mixer)));
            EXPECT_TRUE (info->audioSettings.hdmiOutEnabled.get());
            EXPECT_EQ (info->audioSettings.inputsAudioMasks[5].get(), 305u);
            EXPECT_FALSE (info->audioSettings.usbBypassProc.get());
            EXPECT_EQ (info->audioSettings.version, 9);
        }

        {
            SCOPED_TRACE ("version 6 must carry the microphones switch");
            auto info = freshModel();
            info->audioSources[0].enabled.set (true);
            const auto mixer = replaced (replaced (audioMixer (4), audioSettings(), audioSettings (6)), el ("mics_disabled", "false"), "");
            ASSERT_TRUE (loadQuenlorSettingsXml (*info, document (11, mixer)));
            EXPECT_FALSE (info->audioSources[0].enabled.get());
            EXPECT_FALSE (info->audioSettings.fixedLevel.get());
        }

        {
            SCOPED_TRACE ("mask lists longer than their places");
            auto info = freshModel();
            const auto mixer = replaced (audioMixer (4), masks ("scenes_audio_masks", 7, 100), masks ("scenes_audio_masks", 9, 100));
            ASSERT_TRUE (loadQuenlorSettingsXml (*info, document (11, mixer)));
            EXPECT_EQ (info->audioSettings.scenesAudioMasks.size(), 7u);
            EXPECT_EQ (info->audioSettings.scenesAudioMasks[6].get(), 106u);
            EXPECT_EQ (info->audioSettings.mediaAudioMasks[0].get(), 200u);
        }

        {
            SCOPED_TRACE ("auto switching without its items fails the whole mixer");
            auto info = freshModel();
            const auto mixer = replaced (audioMixer (4), autoSwitching(), el ("autoswitching", el ("version", 1) + el ("min_hold", 3)));
            ASSERT_TRUE (loadQuenlorSettingsXml (*info, document (11, mixer)));
            EXPECT_EQ (info->audioSources[0].name.get(), "Source 0");   // written before the failure
            EXPECT_FALSE (info->audioSources[0].enabled.get());
            EXPECT_EQ (info->audioSettings.recMulti.get(), 0);
            EXPECT_EQ (info->masterZazorudaz.ratio.get(), 4.0f);
        }
    }

    //==============================================================================
    TEST (SettingsDocumentFaults, AValueThatDoesNotConvertFailsOnlyItsSection)
    {
        struct Case
        {
            const char* label;
            std::string from, to;
            bool overlaysLoad, mixerLoads;
        };

        const Case cases[] {
            { "letters in an int", el ("fade_ms", 250), el ("fade_ms", "abc"), false, true },
            { "an int beyond 32 bits", el ("fade_ms", 250), el ("fade_ms", "99999999999"), false, true },
            { "a bool that is neither", el ("fade_enable", "false"), el ("fade_enable", "maybe"), false, true },
            { "a sign and no digits", el ("level", -12), el ("level", "-"), true, false },
            { "a mask beyond 64 bits", el ("value0", 100), el ("value0", "18446744073709551616"), true, false },
            { "an empty float", el ("lowShelf", "120"), el ("lowShelf", ""), true, false },
            { "a float beyond its range", el ("lowShelf", "120"), el ("lowShelf", "1e39"), true, false },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.label);
            auto info = freshModel();
            const auto text = replaced (fullDocument(), c.from, c.to);
            ASSERT_TRUE (loadQuenlorSettingsXml (*info, text));

            EXPECT_EQ (info->overlays[0].name.get() == "Logo1", c.overlaysLoad);
            EXPECT_EQ (info->overlays[0].fadeMs.get(), c.overlaysLoad ? 250 : 500);
            EXPECT_EQ (info->audioSources[0].enabled.get(), c.mixerLoads);
            EXPECT_EQ (info->videoInputs[0].name.get(), "Camera 1");
            EXPECT_EQ (info->ndiGeneral.bridgeName.get(), "Bridge");
            EXPECT_EQ (info->version, 11);
        }
    }

    TEST (SettingsDocumentFaults, NumbersReadTheSameInEveryLocaleAndNanReadsZero)
    {
        const auto text = replaced (replaced (fullDocument(), el ("lowGain", "-3"), el ("lowGain", "nan")), el ("lowQ", "0.4"), el ("lowQ", "-inf"));

        const auto check = [&text] {
            auto info = freshModel();
            ASSERT_TRUE (loadQuenlorSettingsXml (*info, text));
            const auto& s = info->audioSources[0];
            EXPECT_EQ (s.submixes[0].level.get(), -6.5f);
            EXPECT_EQ (s.processing.noiseGate.hysteresis.get(), 0.3f);
            EXPECT_EQ (s.processing.eq.lowGain.get(), 0.0f);
            EXPECT_EQ (s.processing.eq.lowQ.get(), 0.0f);
            EXPECT_EQ (info->overlays[0].transform.get().value, 12.5f);
            EXPECT_EQ (info->overlays[0].transform.get().rectF.getX(), 0.5f);

            // NaN would never compare equal: a second load must change nothing.
            testsupport::EmissionLog log;
            log.watch (info->audioSources[0].processing.eq.lowGain, "lowGain");
            ASSERT_TRUE (loadQuenlorSettingsXml (*info, text));
            EXPECT_TRUE (log.entries.empty());
        };

        check();

        const testsupport::DecimalCommaLocale comma;
        ASSERT_TRUE (comma.isActive());
        check();
    }

    //==============================================================================
    TEST (SettingsDocumentRepeatedLoads, TheSameDocumentTwiceAnnouncesOnlyTheGroupsTheSecondTime)
    {
        auto info = freshModel();
        info->deviceSettings.updateMode.set ((QuenlorInfo::VlzUpdateMode) 3);
        const auto text = document (11, list ("VideoInputs", { videoInput ("A", "hdmi 1", "chroma"), videoInput ("B", "uvc 2", "luma"), videoInput ("C", "ndi 3") })
                                            + overlays (7) + ndiSources (4) + ndiSender() + ndiReceiver() + ndiGeneral() + developer()
                                            + audioMixer (4));
        ASSERT_TRUE (loadQuenlorSettingsXml (*info, text));

        testsupport::EmissionLog members, groups;
        watchSettings (members, *info);

        for (auto& v : info->videoInputs)
        {
            groups.watchSignal (v.keyHold->changed, "input");
            groups.watchSignal (v.chromaHold->changed, "input");
            groups.watchSignal (v.lumaHold->changed, "input");
        }

        for (auto& o : info->overlays)
            groups.watchSignal (o.hold->changed, "overlay");

        groups.watchSignal (info->ndiSender.hold->changed, "sender");

        ASSERT_TRUE (loadQuenlorSettingsXml (*info, text));
        EXPECT_TRUE (members.entries.empty()) << members.entries.size() << " changes, first " << members.entries.front();
        EXPECT_EQ (groups.count ("input"), 3 * 3);
        EXPECT_EQ (groups.count ("overlay"), 7);
        EXPECT_EQ (groups.count ("sender"), 1);
    }
}   // namespace SettingsDocumentTests
