// The recordings page in the real application through the runner: Local Recordings on a
// generated folder, then a console through its transfer-mode prompt to its "Velmaro" folder;
// and the waveform panel playing, seeking and jumping through the fake audio output.
// Each state is left as a picture of the screen under build/test-images.

#include "engine/CorvaneEngine.h"
#include "peers/AppRunnerFixtures.h"
#include "audio/recordings/RecordingFolders.h"
#include "recordings/ui/RecordingPages.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"
#include "support/WavFiles.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace recordingsEndToEndTests
{
    using namespace std::chrono_literals;
    using namespace recordingfolders;

    namespace
    {
        struct PageState
        {
            bool shown = false, overlay = false, loading = false;
            int rows = -1, shows = -1;
            juce::String status;
        };

        struct RecordingsEndToEnd : public peers::AppRunnerWindowTest
        {
            void SetUp() override { startApp ({ "--console", "30:1.2.3:VT2-A" }); }

            PageState page()
            {
                const auto line = app.ask ("recordings").value_or ("");
                const auto t = juce::StringArray::fromTokens (line.upToFirstOccurrenceOf ("|", false, false), " ", "");
                PageState s;
                s.shown = t[1] == "1";
                s.rows = t[2].getIntValue();
                s.shows = t[3].getIntValue();
                s.overlay = t[4] == "1";
                s.loading = t[5] == "1";
                s.status = line.fromFirstOccurrenceOf ("|", false, false).upToLastOccurrenceOf ("|", false, false);
                return s;
            }

            bool waitForPage (std::function<bool (const PageState&)> condition, std::chrono::milliseconds timeout = 30s)
            {
                return testsupport::runMessageLoopUntil ([&] { return condition (page()); }, timeout);
            }

            TempFolder temp;
        };
    }

    TEST_F (RecordingsEndToEnd, LocalRecordingsThenAConsoleThroughItsTransferModePrompt)
    {
        // The computer's folder: markers with a dropout, a float WAV, an MP3 with its seek table,
        // a broadcast-wave time reference, and 31 minutes at 8 kHz (two parts).
        const auto folder = temp.file ("mine");
        folder.createDirectory();
        writeWave (folder.getChildFile ("markers.wav"), 48000.0, 96000, { { 1, 24000, "User" }, { -1, 48000, "Dropout" } });
        writeWave (folder.getChildFile ("float.wav"), 48000.0, 4800, {}, {}, 32);
        writeMp3 (folder.getChildFile ("song.mp3"), 44100.0, 44100);
        juce::StringPairArray bwf;
        bwf.set ("bwav description", "take");
        bwf.set ("bwav time reference", "96000");
        writeWave (folder.getChildFile ("referenced.wav"), 48000.0, 48000, {}, bwf);
        writeWave (folder.getChildFile ("long.wav"), 8000.0, 8000LL * 60 * 31);

        EXPECT_EQ (app.ask ("local " + folder.getFullPathName()).value_or (""), "local " + folder.getFullPathName());
        // The status line is written once the list is in place, a moment after the rows.
        ASSERT_TRUE (waitForPage ([] (const PageState& s) {
            return s.shown && s.rows == 5 && ! s.loading && s.status == "Click a recording to get started";
        })) << app.getTranscript().joinIntoString ("\n");
        screenshot ("recordings-e2e-1-local.png");

        // The console: its recordings mode shows the prompt until Continue and its drive.
        EXPECT_EQ (app.ask ("press VT2-A").value_or (""), "press VT2-A 1");
        app.ask ("mode 2");
        ASSERT_TRUE (waitForPage ([] (const PageState& s) { return s.shown && s.overlay; })) << app.getTranscript().joinIntoString ("\n");
        screenshot ("recordings-e2e-2-transfer-prompt.png");

        EXPECT_EQ (app.ask ("continue").value_or (""), "continue 1");
        ASSERT_TRUE (waitForPage ([] (const PageState& s) { return ! s.overlay; }));

        const auto velmaro = recordingpages::writeConsoleFolder (temp.file ("drive"));
        auto slots = juce::StringArray::fromTokens (app.ask ("slots").value_or (""), " ", "");
        juce::String consoleId;

        for (auto& key : slots)
            if (key.endsWith (":1"))
                consoleId = key.upToFirstOccurrenceOf (":", false, false);

        ASSERT_TRUE (consoleId.isNotEmpty()) << slots.joinIntoString (" ");
        EXPECT_EQ (app.ask ("drive " + consoleId + " " + velmaro.getFullPathName()).value_or (""), "drive 1");
        // The drive's arrival may scan the folder once more; the page settles on the list.
        ASSERT_TRUE (waitForPage ([] (const PageState& s) {
            return s.rows == 4 && s.shows == 2 && ! s.loading && s.status == "Click a recording to get started";
        })) << app.getTranscript().joinIntoString ("\n")
            << "\nlast: " << page().status;
        screenshot ("recordings-e2e-3-console-folder.png");
    }

    namespace
    {
        struct PlayerState
        {
            bool playing = false;
            juce::int64 position = -1, length = -1;
            juce::String file;
        };

        struct WaveformState
        {
            juce::StringArray fields;
            juce::String exportButton;

            bool flag (int i) const { return fields[i] == "1"; }
            bool waveformShown() const { return flag (2); }
            bool unavailable() const { return flag (3); }
            int playheadX() const { return fields[5].getIntValue(); }
            juce::int64 position() const { return fields[6].getLargeIntValue(); }
            double zoom() const { return fields[7].getDoubleValue(); }
            bool previousEnabled() const { return flag (10); }
            bool nextEnabled() const { return flag (11); }
        };
    }

    TEST_F (RecordingsEndToEnd, TheWaveformPanelPlaysSeeksAndJumpsInTheRunningApplication)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();

        const auto folder = temp.file ("waveform");
        folder.createDirectory();
        // A 32-bit float ramp, so what the output hears can be checked sample by sample.
        const juce::int64 rampLength = 20 * 48000;
        writeWave (folder.getChildFile ("ramp.wav"), 48000.0, rampLength, {}, {}, 32,
                   [rampLength] (juce::int64 i) { return (float) ((double) i / (double) rampLength); });
        // User markers at 5 s and 40 s; dropouts at 20 s and 26 s (one range) and a lone one at 50 s.
        writeWave (folder.getChildFile ("cues.wav"), 48000.0, 60 * 48000,
                   { { 1, 5 * 48000, "User" }, { 2, 40 * 48000, "User" }, { -3, 20 * 48000, "Dropout" }, { -4, 26 * 48000, "Dropout" }, { -5, 50 * 48000, "Dropout" } });
        writeMp3 (folder.getChildFile ("talk.mp3"), 48000.0, 20 * 48000);
        ASSERT_TRUE (testsupport::writeWav (folder.getChildFile ("hour.wav"), 48000.0, 2, 48000LL * 3600, [] (int, juce::int64) { return 0.0f; }));
        ASSERT_TRUE (folder.getChildFile ("empty.WAV").create());   // unreadable: listed, saying why

        auto player = [&] {
            const auto line = app.ask ("player").value_or ("");
            const auto t = juce::StringArray::fromTokens (line.upToFirstOccurrenceOf ("|", false, false), " ", "");
            return PlayerState { t[1] == "1", t[2].getLargeIntValue(), t[3].getLargeIntValue(),
                                 line.fromFirstOccurrenceOf ("|", false, false).upToLastOccurrenceOf ("|", false, false) };
        };
        auto waveform = [&] {
            const auto line = app.ask ("waveform").value_or ("");
            auto fields = juce::StringArray::fromTokens (line.upToFirstOccurrenceOf ("|", false, false), " ", "");
            return WaveformState { fields, line.fromFirstOccurrenceOf ("|", false, false).upToFirstOccurrenceOf ("|", false, false) };
        };
        auto waitForPlayer = [&] (std::function<bool (const PlayerState&)> condition) {
            return testsupport::runMessageLoopUntil ([&] { return condition (player()); }, 20s);
        };
        auto load = [&] (const juce::String& name, const juce::String& file) {
            EXPECT_EQ (app.ask ("row " + name).value_or (""), "row 1") << name;
            return waitForPlayer ([&] (const PlayerState& p) { return p.file.endsWith (file) && p.length > 0; });
        };
        const auto gain = CorvaneEngine::playerGain;

        EXPECT_EQ (app.ask ("local " + folder.getFullPathName()).value_or (""), "local " + folder.getFullPathName());
        ASSERT_TRUE (waitForPage ([] (const PageState& s) { return s.shown && s.rows == 5 && ! s.loading; }))
            << app.getTranscript().joinIntoString ("\n");

        // A row click loads the ramp; the play button plays it through the fake output.
        ASSERT_TRUE (load ("ramp", "ramp.wav")) << app.getTranscript().joinIntoString ("\n");
        EXPECT_TRUE (waveform().waveformShown());
        app.ask ("audio clear");
        EXPECT_EQ (app.ask ("transport play").value_or (""), "transport 1");
        ASSERT_TRUE (waitForPlayer ([] (const PlayerState& p) { return p.playing && p.position > 48000; }));
        const auto first = waveform();
        ASSERT_TRUE (waitForPlayer ([&] (const PlayerState& p) { return p.position > first.position() + 48000; }));
        testsupport::runMessageLoopFor (100ms);
        const auto second = waveform();
        EXPECT_EQ (second.playheadX(), first.playheadX()) << "the play head stays where it is";
        EXPECT_GT (second.position(), first.position()) << "the waveform moves under it";
        screenshot ("recordings-e2e-4-waveform-playing.png");

        EXPECT_EQ (app.ask ("transport play").value_or (""), "transport 1");
        ASSERT_TRUE (waitForPlayer ([] (const PlayerState& p) { return ! p.playing; }));
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return app.getTranscript().contains ("announce Recording Paused"); }));

        // What the output heard is the file from its start, after the 480-sample fade-in.
        const auto heard = temp.file ("heard.raw");
        const auto count = app.ask ("audio " + heard.getFullPathName()).value_or ("").fromFirstOccurrenceOf (" ", false, false).getLargeIntValue();
        ASSERT_GT (count, 48000);
        juce::MemoryBlock raw;
        ASSERT_TRUE (heard.loadFileAsData (raw));
        const auto* samples = static_cast<const float*> (raw.getData());

        for (juce::int64 i = 480; i < count; i += 331)
            ASSERT_NEAR (samples[i], gain * (float) ((double) i / (double) rampLength), 1.0e-5f) << i;

        // Paused means silent: nothing more arrives.
        testsupport::runMessageLoopFor (300ms);
        EXPECT_EQ (app.ask ("audio " + heard.getFullPathName()).value_or (""), "audio " + juce::String (count));

        // The space key toggles playback through the main component, wherever the focus is.
        EXPECT_TRUE (app.ask ("key space").value_or ("").startsWith ("key 1")) << app.getTranscript().joinIntoString ("\n");
        ASSERT_TRUE (waitForPlayer ([] (const PlayerState& p) { return p.playing; }));
        EXPECT_TRUE (app.ask ("key space").value_or ("").startsWith ("key 1"));
        ASSERT_TRUE (waitForPlayer ([] (const PlayerState& p) { return ! p.playing; }));

        // The hour: jumps move by exact sample counts and stop at both ends; zoom has its limits.
        ASSERT_TRUE (load ("hour", "hour.wav"));
        const auto hourLength = player().length;
        ASSERT_EQ (hourLength, 48000LL * 3600);
        EXPECT_EQ (app.ask ("seek 0").value_or (""), "seek 0");
        app.ask ("transport forward");
        EXPECT_EQ (player().position, 30LL * 48000);
        app.ask ("transport back");
        EXPECT_EQ (player().position, 15LL * 48000);
        app.ask ("transport back");
        EXPECT_EQ (player().position, 0);
        app.ask ("seek 3590");
        app.ask ("transport forward");
        EXPECT_EQ (player().position, hourLength);
        EXPECT_DOUBLE_EQ (waveform().zoom(), 1.0);

        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (app.ask ("transport zoomout").value_or (""), "transport 1") << i;

        EXPECT_DOUBLE_EQ (waveform().zoom(), 12.0) << "the whole hour at most";
        EXPECT_EQ (app.ask ("transport zoomout").value_or (""), "transport 0") << "disabled at the limit";

        // Markers: nothing before the start; the next marker is reachable.
        ASSERT_TRUE (load ("cues", "cues.wav"));
        app.ask ("seek 0");
        testsupport::runMessageLoopFor (200ms);
        auto cues = waveform();
        EXPECT_FALSE (cues.previousEnabled());
        EXPECT_TRUE (cues.nextEnabled());
        app.ask ("transport next");
        EXPECT_EQ (player().position, 5LL * 48000);
        app.ask ("seek 30");
        testsupport::runMessageLoopFor (200ms);
        app.ask ("transport next");
        EXPECT_EQ (player().position, 40LL * 48000) << "markers mode skips the dropouts";
        screenshot ("recordings-e2e-5-waveform-markers.png");

        // The MP3 seeks and plays through its seek table.
        ASSERT_TRUE (load ("talk", "talk.mp3"));
        EXPECT_EQ (app.ask ("seek 12").value_or (""), "seek " + juce::String (12 * 48000));
        app.ask ("transport play");
        ASSERT_TRUE (waitForPlayer ([] (const PlayerState& p) { return p.playing && p.position > 13 * 48000; }));
        app.ask ("transport play");
        ASSERT_TRUE (waitForPlayer ([] (const PlayerState& p) { return ! p.playing; }));
    }
}
