#include "devices/videoconsole/osc/VideoConsoleLink.h"
#include "peers/ShowDocuments.h"
#include "support/EmissionLog.h"
#include "support/LogLines.h"
#include "support/QuenlorSettingsDocuments.h"
#include "support/WorkCost.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>

// Everything of this file in a namespace of its own: the unity batches put other test files
// beside it.
namespace ShowDocumentWireTests
{
    using Doc = peers::ShowDocument;

    class ShowDocumentOverOsc : public VideoConsoleLink
    {
    protected:
        /** Takes everything the console has received, up to a marker the remote control sends
            last, so that a quiet period that follows belongs to what comes next. */
        void takeAllSent()
        {
            ASSERT_TRUE (remote->sendMessage ("/test/marker"));

            while (auto r = console.nextMessage())
                if (r->address == "/test/marker")
                    return;

            FAIL() << "the marker never arrived";
        }
    };

    class CollectedLog : public juce::Logger
    {
    public:
        explicit CollectedLog (juce::StringArray& target) : lines (target) {}
        void logMessage (const juce::String& line) override { lines.add (line); }

    private:
        juce::StringArray& lines;
    };

    /** Every property of the records a show document fills, into one log. */
    void watchShowRecords (testsupport::EmissionLog& log, QuenlorInfo& r)
    {
        int n = 0;
        const auto watchAll = [&] (auto& record) {
            RecordMembers::visit (record, [&]<typename T> (Property<T>& p) { log.watch (p, "member" + std::to_string (n++)); });
        };

        for (auto& s : r.scenes)
            for (auto& l : s.layers)
                watchAll (l);

        for (auto& s : r.streamList.streams)
            watchAll (s);

        for (auto& m : r.mediaFiles)
            watchAll (m);

        for (auto& v : r.videoInputs)
            watchAll (v);

        for (auto& o : r.overlays)
            watchAll (o);

        log.watch (r.showName, "showName");
        log.watch (r.transition, "transition");
        log.watch (r.frameRate, "frameRate");
        log.watch (r.streamList.streamQuality, "streamQuality");
        log.watch (r.logoPosition, "logoPosition");
        log.watch (r.audioSettings.fixedLevel, "fixedLevel");
    }

    TEST_F (ShowDocumentOverOsc, TheShowListGathersOneLinePerNumberedShow)
    {
        auto& r = *remote;
        r.model.showList.set ("stale");

        // The list is published once the burst that carried it has been routed.
        const auto published = [this] {
            routed();
            testsupport::drainMessageLoop();
        };

        ASSERT_TRUE (console.reportShowList ({ { "A", "d1", "x", "y" }, { "B", "d2", "x", "y" } }));
        published();
        EXPECT_EQ (r.model.showList.value, "A(d1)[x][y]\nB(d2)[x][y]");

        testsupport::EmissionLog log;
        log.watch (r.model.showList, "showList");

        const struct Row
        {
            juce::OSCMessage report;
            const char* expected;
        } rows[] = {
            { msg ("/showlist/0", { str ("Zero"), str ("d"), str ("x"), str ("y") }), "A(d1)[x][y]\nB(d2)[x][y]" },
            { msg ("/showlist/none", { str ("N"), str ("d"), str ("x"), str ("y") }), "A(d1)[x][y]\nB(d2)[x][y]" },
            { msg ("/showlist/clear"), "" },
            { msg ("/showlist/clear"), "" },
            { msg ("/showlist/2/more", { str ("C"), 7, str ("x") }), "C()[x][]" },
            { msg ("/showlist/2", { str ("C"), str ("d3"), str ("x"), str ("y") }), "C()[x][]\nC(d3)[x][y]" },
        };

        for (const auto& row : rows)
        {
            ASSERT_TRUE (console.report (row.report));
            published();
            EXPECT_EQ (r.model.showList.value, row.expected) << Console::describe (row.report);
        }

        EXPECT_EQ (log.count ("showList"), 3) << "an entry numbered 0, a word and a second clear change nothing";
        EXPECT_TRUE (quiet());
    }

    TEST_F (ShowDocumentOverOsc, TwentyThousandShowsAreListedInOnePassAndALongerListIsCut)
    {
        auto& r = *remote;
        const auto showListOf = [] (int shows, const juce::String& date) {
            std::vector<juce::OSCMessage> burst { msg ("/showlist/clear") };

            for (int i = 1; i <= shows; ++i)
                burst.push_back (msg ("/showlist/" + juce::String (i),
                                      { juce::OSCArgument ("Show " + juce::String (i)), juce::OSCArgument (date), str ("x"), str ("y") }));

            return burst;
        };

        const auto deliver = [&] (const std::vector<juce::OSCMessage>& burst, const juce::String& lastLine) {
            return testsupport::measureWork ([&] {
                for (const auto& m : burst)
                    r.handleOscMessage (m);

                EXPECT_TRUE (until ([&] { return r.model.showList.value.endsWith (lastLine); }));
            });
        };

        // Linear in the shows: 20,000 take about as long per show as 2,000.
        const auto few = deliver (showListOf (2000, "d"), "Show 2000(d)[x][y]");
        const auto many = deliver (showListOf (20000, "d"), "Show 20000(d)[x][y]");
        EXPECT_LT (many.threadMilliseconds, testsupport::scaledBudgetMs (200.0));
        EXPECT_LT (many.threadMilliseconds, 20.0 * std::max (few.threadMilliseconds, 5.0)) << few.threadMilliseconds;
        EXPECT_LT (many.peakExtraMegabytes, 50.0);
        EXPECT_EQ (juce::StringArray::fromLines (r.model.showList.value).size(), 20000);
        EXPECT_TRUE (r.model.showList.value.startsWith ("Show 1(d)[x][y]\nShow 2(d)[x][y]\n"));

        // A list longer than the bound keeps the shows that fit, in order, and says so.
        testsupport::LogLines log;
        const auto longDate = juce::String::repeatedString ("2024-05-01 ", 10);
        const auto line = juce::String ("Show 1(") + longDate + ")[x][y]";
        const auto fitting = (int) (QuenlorOscRemoteControl::maxShowListBytes / (size_t) (line.getNumBytesAsUTF8() + 5));
        const auto cut = deliver (showListOf (fitting * 2, longDate), longDate + ")[x][y]");
        testsupport::drainMessageLoop();

        const auto lines = juce::StringArray::fromLines (r.model.showList.value);
        EXPECT_LE (r.model.showList.value.getNumBytesAsUTF8(), QuenlorOscRemoteControl::maxShowListBytes);
        EXPECT_GE (lines.size(), fitting);
        EXPECT_LT (lines.size(), fitting * 2);
        EXPECT_EQ (lines[lines.size() - 1], "Show " + juce::String (lines.size()) + "(" + longDate + ")[x][y]");
        EXPECT_LT (cut.peakExtraMegabytes, 50.0);
        EXPECT_TRUE (log.text().contains ("are not listed")) << log.text();
        EXPECT_EQ (log.lines.size(), 1) << "one line for the whole list";

        // A new list starts empty again.
        ASSERT_TRUE (console.reportShowList ({ { "A", "d1", "x", "y" } }));
        routed();
        EXPECT_TRUE (until ([&] { return r.model.showList.value == "A(d1)[x][y]"; })) << r.model.showList.value.substring (0, 100);
    }

    TEST_F (ShowDocumentOverOsc, EachDocumentRuleReachesTheModel)
    {
        auto& r = *remote;

        const auto withAttributes = [] (Doc::Attributes attributes) {
            Doc d;
            d.showAttributes = std::move (attributes);
            return d;
        };

        Doc twoScenes;
        twoScenes.layersPerScene = { 3, 0 };

        Doc twoStreams;
        twoStreams.streams = 2;
        twoStreams.firstBitRate = "stream_high";

        Doc noStreamRate;
        noStreamRate.streams = 1;
        noStreamRate.firstBitRate = "";

        const struct Case
        {
            const char* label;
            Doc document;
            std::function<void()> before;
            std::function<void()> check;
        } cases[] = {
            { "\"none\" is a fade; no time is 500, no frame rate 60", withAttributes ({ { "transition", "none" } }),
              [&] { r.model.transition.set (QuenlorInfo::TransitionType (3)); r.model.transitionTime.set (20); r.model.frameRate.set (25); },
              [&] {
                  EXPECT_EQ (r.model.transition.value, 1);
                  EXPECT_EQ (r.model.transitionTime.value, 500);
                  EXPECT_EQ (r.model.frameRate.value, 60);
                  EXPECT_EQ (r.model.showName.value, "Default") << "a show without a name";
                  EXPECT_TRUE (r.model.ftbEnable.value);
              } },
            { "the show's own attributes", withAttributes ({ { "name", "Evening" }, { "transition", "wipe" }, { "transition_data", "corners" }, { "invert_wipe", "True" }, { "transition_time", "1200" }, { "frameRate", "25" }, { "FtbEnable", "false" }, { "switching_mode", "studioLeft" }, { "hdmi1_out", "multi" }, { "logoFile", "brand.png" }, { "logoEnable", "true" }, { "logoPosition", "topRight" } }),
              [&] { r.model.invertWipe.set (true); },
              [&] {
                  EXPECT_EQ (r.model.showName.value, "Evening");
                  EXPECT_EQ (r.model.transition.value, 3);
                  EXPECT_EQ (r.model.transitionData.value, 8);
                  EXPECT_FALSE (r.model.invertWipe.value) << "only \"true\" is true";
                  EXPECT_EQ (r.model.transitionTime.value, 1200);
                  EXPECT_EQ (r.model.frameRate.value, 25);
                  EXPECT_FALSE (r.model.ftbEnable.value);
                  EXPECT_EQ (r.model.switchingMode.value, 2);
                  EXPECT_EQ (r.model.hdmiOut1.value, 3);
                  EXPECT_EQ (r.model.logoFile.value, "brand.png");
                  EXPECT_TRUE (r.model.logoEnable.value);
                  EXPECT_EQ (r.model.logoPosition.value, 1);
              } },
            { "outputs, switching and an unknown logo position", withAttributes ({ { "logoPosition", "centre" } }),
              [&] { r.model.hdmiOut2.set (QuenlorInfo::VideoOutputType (4)); r.model.switchingMode.set (QuenlorInfo::SwitchingModeType (3)); r.model.logoPosition.set (QuenlorInfo::LogoJustification (2)); },
              [&] {
                  EXPECT_EQ (r.model.hdmiOut2.value, 4) << "left as it was";
                  EXPECT_EQ (r.model.switchingMode.value, 3) << "left as it was";
                  EXPECT_EQ (r.model.logoPosition.value, 0);
                  EXPECT_EQ (r.model.transitionData.value, 0);
              } },
            { "two scenes, the first with three layers", twoScenes,
              [&] {
                  for (auto& s : r.model.scenes)
                      for (int j = 0; j < 10; ++j)
                          s.layers[(size_t) j].index.set (j);
              },
              [&] {
                  for (int i = 0; i < 7; ++i)
                      for (int j = 0; j < 10; ++j)
                          EXPECT_EQ (r.model.scenes[(size_t) i].layers[(size_t) j].index.value, i == 0 && j < 3 ? j : -1) << i << "/" << j;

                  EXPECT_EQ (r.model.scenes[0].name.value, Doc::sceneName (0));
                  EXPECT_EQ (r.model.scenes[0].layers[2].name.value, Doc::layerName (0, 2));
                  EXPECT_EQ (r.model.scenes[0].layers[2].source.value.kind, 3);
                  EXPECT_EQ (r.model.scenes[0].layers[2].ptzPreset.value, 2);
                  EXPECT_EQ (r.model.scenes[0].layout.value, 0);
                  EXPECT_EQ (r.model.scenes[1].layout.value, 1);
                  EXPECT_EQ (r.model.scenes[0].borderColour.value, juce::Colour (0xffff0000));
                  EXPECT_EQ (r.model.scenes[0].cornerRadius.value, 12.5f);

                  for (int i = 2; i < 7; ++i)
                  {
                      EXPECT_EQ (r.model.scenes[(size_t) i].name.value, "") << i;
                      EXPECT_EQ (r.model.scenes[(size_t) i].layout.value, 0) << i;
                      EXPECT_FALSE (r.model.scenes[(size_t) i].borderEnable.value) << i;
                      EXPECT_EQ (r.model.scenes[(size_t) i].borderSize.value, 0) << i;
                      EXPECT_EQ (r.model.scenes[(size_t) i].borderColour.value, juce::Colour()) << i;
                  }
              } },
            { "\"monitor_level\" variable", withAttributes ({ { "monitor_level", "variable" } }),
              [&] { r.model.audioSettings.fixedLevel.set (true); },
              [&] { EXPECT_FALSE (r.model.audioSettings.fixedLevel.value); } },
            { "no \"monitor_level\"", withAttributes ({}),
              [&] { r.model.audioSettings.fixedLevel.set (true); },
              [&] { EXPECT_TRUE (r.model.audioSettings.fixedLevel.value) << "left as it was"; } },
            { "\"stream_high\" with two streams", twoStreams,
              [&] {
                  for (int i = 0; i < 25; ++i)
                      r.model.streamList.streams[(size_t) i].id.set (i);
              },
              [&] {
                  EXPECT_EQ (r.model.streamList.streamQuality.value, 2);
                  EXPECT_FALSE (r.model.streamList.streamClearInProgress.value);

                  for (int i = 0; i < 25; ++i)
                      EXPECT_EQ (r.model.streamList.streams[(size_t) i].id.value, i < 2 ? i : -1) << i;

                  EXPECT_EQ (r.model.streamList.streams[1].streamKey.value, Doc::streamKey (1));
                  EXPECT_EQ (r.model.streamList.streams[1].server.value, Doc::streamServer (1));
                  EXPECT_TRUE (r.model.streamList.streams[0].enabled.value);
                  EXPECT_FALSE (r.model.streamList.streams[1].enabled.value);
                  EXPECT_EQ (r.model.streamList.streams[2].name.value, "");
              } },
            { "a first stream without a rate is medium", noStreamRate,
              [&] { r.model.streamList.streamQuality.set (QuenlorInfo::StreamQuality (0)); },
              [&] { EXPECT_EQ (r.model.streamList.streamQuality.value, 1); } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.label);
            c.before();
            takeAllSent();

            ASSERT_TRUE (console.report ("/show", { c.document.toText() }));
            routed();
            c.check();
            EXPECT_TRUE (remote->showDocumentApplied);
            EXPECT_TRUE (quiet()) << "applying the show sends nothing back";
        }
    }

    TEST_F (ShowDocumentOverOsc, AFullShowReachesAMirrorAndNothingGoesBack)
    {
        auto& r = *remote;
        // The pages' model is the one the remote control works on.
        auto* mirror = &r.model;

        // Profiles the console had before: a new quality re-sends every present profile's rate,
        // which must stay unsent while the show is applied.
        for (int i = 0; i < 3; ++i)
            r.model.streamList.streams[(size_t) i].id.set (i);

        EXPECT_FALSE (r.showDocumentApplied);
        console.setShowXml (Doc::full().toText());
        r.model.requestShow();
        EXPECT_EQ (nextSent(), "/show");
        ASSERT_TRUE (until ([&] { return r.showDocumentApplied.load(); }));

        const auto& m = *mirror;
        EXPECT_EQ (m.showName.value, "Full Show");
        EXPECT_EQ (m.transition.value, 2);
        EXPECT_EQ (m.transitionData.value, 1);
        EXPECT_TRUE (m.invertWipe.value);
        EXPECT_EQ (m.transitionTime.value, 750);
        EXPECT_EQ (m.switchingMode.value, 1);
        EXPECT_EQ (m.frameRate.value, 50);
        EXPECT_FALSE (m.ftbEnable.value);
        EXPECT_EQ (m.hdmiOut1.value, 3);
        EXPECT_EQ (m.usbOut1.value, 2);
        EXPECT_TRUE (m.audioSettings.fixedLevel.value);
        EXPECT_EQ (m.logoFile.value, "logo.png");
        EXPECT_TRUE (m.logoEnable.value);
        EXPECT_EQ (m.logoPosition.value, 3);

        EXPECT_EQ (m.scenes[6].name.value, Doc::sceneName (6));
        EXPECT_EQ (m.scenes[6].layers[9].name.value, Doc::layerName (6, 9));
        EXPECT_EQ (m.scenes[6].layers[9].index.value, 9);
        EXPECT_EQ (m.scenes[6].layers[9].source.value.name, Doc::layerSourceFile (6, 9));
        EXPECT_EQ (m.mediaFiles[6].name.value, Doc::mediaFileName (6));
        EXPECT_EQ (m.mediaFiles[6].filePath.value, "/media/" + Doc::mediaFileName (6) + ".mp4");
        EXPECT_EQ (m.mediaFiles[6].mediaOutStart.value, 0.75f);
        EXPECT_TRUE (m.mediaFiles[6].replay.value);
        EXPECT_EQ (m.streamList.streams[24].streamKey.value, Doc::streamKey (24));
        EXPECT_EQ (m.streamList.streams[24].id.value, 24);
        EXPECT_EQ (m.streamList.streamQuality.value, 2);

        // The settings sections.
        EXPECT_EQ (m.videoInputs[5].name.value, Doc::videoInputName (5));
        EXPECT_EQ (m.overlays[6].name.value, Doc::overlayName (6));
        EXPECT_EQ (m.ndiSources[3].nameAndAddress.value.second, "192.168.1.33");
        EXPECT_EQ (m.ndiReceiver.groupNames.value, "public,studio");
        EXPECT_EQ (m.audioSources[32].name.value, "Source 32");

        EXPECT_TRUE (quiet (300)) << "applying the show sent something back";

        // The link speaks again once the show is in.
        r.model.showName.set ("Renamed");
        EXPECT_EQ (nextSent(), "/show/name s:Renamed");
    }

    TEST_F (ShowDocumentOverOsc, AShowWithoutTextGivesTheEmptyShowsValues)
    {
        auto& r = *remote;
        ASSERT_TRUE (console.report ("/show", { Doc::full().toText() }));
        routed();
        ASSERT_EQ (r.model.videoInputs[0].name.value, Doc::videoInputName (0));

        ASSERT_TRUE (console.report ("/show"));
        routed();

        EXPECT_EQ (r.model.showName.value, "Default");

        for (const auto& s : r.model.scenes)
        {
            EXPECT_EQ (s.name.value, "");
            EXPECT_EQ (s.layout.value, 0);

            for (const auto& l : s.layers)
                EXPECT_EQ (l.index.value, -1);
        }

        EXPECT_EQ (r.model.mediaFiles[3].name.value, Doc::mediaFileName (3)) << "the media slots are left as they are";
        EXPECT_EQ (r.model.transition.value, 1);
        EXPECT_EQ (r.model.transitionData.value, 0);
        EXPECT_FALSE (r.model.invertWipe.value);
        EXPECT_EQ (r.model.transitionTime.value, 500);
        EXPECT_EQ (r.model.frameRate.value, 60);
        EXPECT_TRUE (r.model.ftbEnable.value);
        EXPECT_EQ (r.model.logoFile.value, "");
        EXPECT_FALSE (r.model.logoEnable.value);
        EXPECT_EQ (r.model.logoPosition.value, 0);

        // Left as the full show set them.
        EXPECT_EQ (r.model.hdmiOut1.value, 3);
        EXPECT_EQ (r.model.switchingMode.value, 1);
        EXPECT_TRUE (r.model.audioSettings.fixedLevel.value);

        for (const auto& s : r.model.streamList.streams)
            EXPECT_EQ (s.id.value, -1);

        EXPECT_EQ (r.model.streamList.streamQuality.value, 1);
        EXPECT_EQ (r.model.videoInputs[0].name.value, Doc::videoInputName (0)) << "no text, no settings sections";
        EXPECT_TRUE (r.showDocumentApplied);
        EXPECT_TRUE (quiet());
    }

    TEST_F (ShowDocumentOverOsc, ABrokenDocumentChangesNothing)
    {
        auto& r = *remote;
        const auto full = Doc::full().toText();
        ASSERT_TRUE (console.report ("/show", { full }));
        routed();

        testsupport::EmissionLog log;
        watchShowRecords (log, r.model);

        const auto deep = "<VlzShow name=\"Deep\">" + juce::String::repeatedString ("<Scenes>", 10000)
                        + juce::String::repeatedString ("</Scenes>", 10000) + "</VlzShow>";

        const struct Case
        {
            const char* label;
            juce::String text;
        } cases[] = {
            { "cut short in the scenes", full.substring (0, full.indexOf ("Scene 2")) },
            { "cut short in the settings", full.substring (0, full.indexOf ("<AudioMixer>") + 40) },
            { "nested 10,000 deep", deep },
            { "another root", "<VlzShowList name=\"Other\"><Scenes/></VlzShowList>" },
            { "not XML", "VlzShow name=Other" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.label);
            ASSERT_TRUE (console.report ("/show", { c.text }));
            routed();
            EXPECT_TRUE (log.entries.empty()) << log.entries.front();
            EXPECT_TRUE (r.showDocumentApplied);
            EXPECT_TRUE (quiet());
        }

        EXPECT_EQ (r.model.showName.value, "Full Show");
        EXPECT_EQ (r.model.streamList.streams[24].id.value, 24);
        EXPECT_TRUE (r.oscConnection.isConnected());

        // The link still sends.
        r.model.frameRate.set (24);
        EXPECT_EQ (nextSent(), "/show/frameRate i:24");
    }

    /** The full show with `inserted` put in right before the first `before` of its text. */
    juce::String fullShowWith (const juce::String& before, const juce::String& inserted)
    {
        auto text = Doc::full().toText();
        const auto at = text.indexOf (before);
        jassert (at >= 0);
        return text.substring (0, at) + inserted + text.substring (at);
    }

    /** `count` numbered copies of a piece of text: "#" in it becomes the copy's number. */
    juce::String numberedCopies (const juce::String& piece, int count)
    {
        juce::MemoryOutputStream text;

        for (int i = 0; i < count; ++i)
            text << piece.replace ("#", juce::String (i));

        return text.toString();
    }

    TEST_F (ShowDocumentOverOsc, ADocumentOfHundredsOfKilobytesIsAppliedAtOnceWithinItsMemory)
    {
        auto& r = *remote;
        const auto overlayEntry = juce::String (testsupport::settingsdoc::el ("value#", testsupport::settingsdoc::overlay ("Extra")));

        const struct Case
        {
            const char* label;
            juce::String text;
            const char* logged;   // what the log says was not kept; empty when nothing was refused
            std::function<void (const QuenlorInfo&)> check;
        } cases[] = {
            { "100,000 empty video inputs after the six", fullShowWith ("</VideoInputs>", juce::String::repeatedString ("<s/>", 100000)),
              "holds 100006 entries",
              [] (const QuenlorInfo& m) {
                  // Entries past the six places are not read, so the empty ones fail nothing:
                  // the six are kept and the sections after them are read.
                  EXPECT_EQ (m.videoInputs[0].name.value, Doc::videoInputName (0));
                  EXPECT_EQ (m.overlays[6].name.value, Doc::overlayName (6));
                  EXPECT_EQ (m.audioSources[32].name.value, "Source 32");
              } },
            { "70,000 empty audio sources after the 33", fullShowWith ("</audiosources>", juce::String::repeatedString ("<s/>", 70000)),
              "holds 70033 entries",
              [] (const QuenlorInfo& m) {
                  EXPECT_TRUE (m.audioSources[32].enabled.value);
                  EXPECT_EQ (m.videoInputs[5].name.value, Doc::videoInputName (5));
              } },
            { "2,000 whole overlays after the seven", fullShowWith ("</Overlays>", numberedCopies (overlayEntry, 2000)),
              "holds 2007 entries",
              [] (const QuenlorInfo& m) {
                  EXPECT_EQ (m.overlays[6].name.value, Doc::overlayName (6));
                  EXPECT_EQ (m.videoInputs[5].name.value, Doc::videoInputName (5));
              } },
            { "a scene of 40,000 attributes", fullShowWith ("border_enable", numberedCopies ("a#=\"\" ", 40000)), "",
              [] (const QuenlorInfo& m) { EXPECT_EQ (m.scenes[0].name.value, Doc::sceneName (0)); } },
            { "25,000 scenes", fullShowWith ("</Scenes>", juce::String::repeatedString ("<Scene name=\"\"/>", 25000)), "",
              [] (const QuenlorInfo& m) { EXPECT_EQ (m.scenes[6].name.value, Doc::sceneName (6)); } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.label);
            EXPECT_GT (c.text.getNumBytesAsUTF8(), 350000u);
            ASSERT_TRUE (console.report ("/show", { Doc::full().toText().replace ("Scene ", "Old scene ") }));
            routed();

            testsupport::LogLines log;
            const auto show = msg ("/show", { c.text });
            r.showDocumentApplied = false;
            const auto cost = testsupport::measureWork ([&] { r.handleOscMessage (show); });

            EXPECT_TRUE (r.showDocumentApplied);
            EXPECT_LT (cost.threadMilliseconds, testsupport::scaledBudgetMs (100.0));
            EXPECT_LT (cost.peakExtraMegabytes, 50.0);
            EXPECT_EQ (r.model.showName.value, "Full Show");
            c.check (r.model);

            if (*c.logged != 0)
                EXPECT_TRUE (log.text().contains (c.logged)) << log.text();
            else
                EXPECT_FALSE (log.text().contains ("not kept")) << log.text();
        }

        EXPECT_TRUE (quiet());
    }

    TEST_F (ShowDocumentOverOsc, TheLogShowsTheDocumentByItsSizeOnly)
    {
        juce::StringArray lines;
        remote->oscConnection.setLogSink (std::make_unique<CollectedLog> (lines));
        testsupport::LogLines applicationLog;

        const auto full = Doc::full().toText();
        ASSERT_TRUE (console.report ("/show", { full }));
        ASSERT_TRUE (console.report ("/show", { full.dropLastCharacters (100) }));
        routed();
        ASSERT_EQ (remote->model.streamList.streams[0].streamKey.value, Doc::streamKey (0));
        EXPECT_TRUE (applicationLog.text().contains ("is not a show")) << applicationLog.text();

        for (const auto& line : applicationLog.lines)
            EXPECT_FALSE (line.contains ("secret-stream-key")) << line;

        ASSERT_FALSE (lines.isEmpty());

        for (const auto& line : lines)
            for (int i = 0; i < 25; ++i)
                EXPECT_FALSE (line.contains (Doc::streamKey (i))) << line;

        EXPECT_TRUE (lines.joinIntoString ("\n").contains ("/show ,s <")) << lines.joinIntoString ("\n");
    }

    /** One storage record as the remote control holds it. */
    struct Storage
    {
        bool present;
        juce::String name;
        std::uint64_t total, used;

        bool operator== (const Storage&) const = default;
    };

    Storage storageOf (const QuenlorInfo::StorageInfo& s)
    {
        return { s.present.value, s.name.value, s.totalBytes.value, s.usedBytes.value };
    }

    std::ostream& operator<< (std::ostream& os, const Storage& s)
    {
        return os << (s.present ? "present " : "absent ") << s.name << " " << s.total << "/" << s.used;
    }

    TEST_F (ShowDocumentOverOsc, DiskStatusFillsTheStorageOfItsKindAndReadsBadSizesAsZero)
    {
        auto& r = *remote;

        ASSERT_TRUE (console.reportDiskStatus ({ { "EMMC", "INTERNAL", "1000000", "250000" }, { "USB", "Stick", "64000", "1000" } }));
        routed();
        EXPECT_EQ (storageOf (r.model.mediaStorage), (Storage { true, "INTERNAL", 1000000, 250000 }));
        EXPECT_EQ (storageOf (r.model.recordingsStorage), (Storage { true, "Stick", 64000, 1000 }));
        EXPECT_EQ (r.model.mediaStorage.totalBytes.value - r.model.mediaStorage.usedBytes.value, 750000u) << "the free space the library shows";

        const Storage internal { true, "INTERNAL", 1000000, 250000 }, stick { true, "Stick", 64000, 1000 };
        const Storage none { false, "", 0, 0 };
        const auto maxBytes = std::numeric_limits<std::uint64_t>::max();

        const struct Row
        {
            juce::OSCMessage report;
            bool handled;
            Storage media, usb;
        } rows[] = {
            // The kinds are compared exactly; an unknown kind is taken and changes nothing.
            { msg ("/diskStatus/1/disk", { str ("usb"), str ("Lower"), str ("1"), str ("1") }), true, internal, stick },
            { msg ("/diskStatus/1/disk", { str ("NVME"), str ("Other"), str ("1"), str ("1") }), true, internal, stick },
            // Not a numbered disk: declined.
            { msg ("/diskStatus/0/disk", { str ("USB"), str ("Zero"), str ("1"), str ("1") }), false, internal, stick },
            { msg ("/diskStatus/x/disk", { str ("USB"), str ("Word"), str ("1"), str ("1") }), false, internal, stick },
            { msg ("/diskStatus/2/size", { str ("USB"), str ("Size"), str ("1"), str ("1") }), false, internal, stick },
            { msg ("/diskStatus/2/disk/more", { str ("USB"), str ("More"), str ("1"), str ("1") }), false, internal, stick },
            // Sizes that are negative, not numbers or beyond 64 bits read 0, never a wrapped count.
            { msg ("/diskStatus/1/disk", { str ("uSD"), str ("Card"), str ("-5"), str ("12abc") }), true, { true, "Card", 0, 0 }, stick },
            { msg ("/diskStatus/2/disk", { str ("USB"), str ("Big"), str ("18446744073709551616"), str ("18446744073709551615") }), true, { true, "Card", 0, 0 }, { true, "Big", 0, maxBytes } },
            { msg ("/diskStatus/2/disk", { str ("USB"), 5, 1.5f }), true, { true, "Card", 0, 0 }, { true, "", 0, 0 } },
            { msg ("/diskStatus/clear"), true, none, none },
            { msg ("/diskStatus/3/disk", { str ("EMMC"), str ("Back"), str ("2000"), str ("0") }), true, { true, "Back", 2000, 0 }, none },
        };

        for (const auto& row : rows)
        {
            const auto what = Console::describe (row.report);
            ASSERT_TRUE (console.report (row.report));
            routed();
            EXPECT_EQ (storageOf (r.model.mediaStorage), row.media) << what;
            EXPECT_EQ (storageOf (r.model.recordingsStorage), row.usb) << what;
            EXPECT_EQ (r.handleOscMessage (row.report), row.handled) << what;
        }

        EXPECT_TRUE (quiet()) << "nothing goes back to the console";
    }
}
