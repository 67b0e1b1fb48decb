// The recordings page in the real application through the runner: Local Recordings on a
// generated folder, then a console through its transfer-mode prompt to its "Velmaro" folder.
// Each state is left as a picture of the screen under build/test-images.

#include "peers/AppRunnerSession.h"
#include "recordings/RecordingFolders.h"
#include "recordings/ui/RecordingPages.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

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

    struct RecordingsEndToEnd : public ::testing::Test
    {
        void SetUp() override
        {
            ASSERT_TRUE (app.start ({ "--console", "30:1.2.3:VT2-A" }, home.environment()));
            ASSERT_TRUE (app.waitFor ("painted ", 60s).has_value()) << app.getTranscript().joinIntoString ("\n");
            const auto w = juce::StringArray::fromTokens (app.ask ("window").value_or (""), " ", "");
            window = { w[5].getIntValue(), w[6].getIntValue(), w[2].getIntValue(), w[3].getIntValue() };
        }

        void TearDown() override
        {
            app.send ("quit");
            app.waitForExit (20s);
        }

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

        void screenshot (const juce::String& name)
        {
            testsupport::runMessageLoopFor (300ms);
            EXPECT_TRUE (testsupport::screenshotScreen (window, name).existsAsFile()) << name;
        }

        peers::AppRunnerHome home;
        peers::AppRunnerProcess app;
        juce::Rectangle<int> window;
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
    ASSERT_TRUE (waitForPage ([] (const PageState& s) { return s.shown && s.rows == 5 && ! s.loading; }))
        << app.getTranscript().joinIntoString ("\n");
    EXPECT_EQ (page().status, "Click a recording to get started");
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
    ASSERT_TRUE (waitForPage ([] (const PageState& s) { return s.rows == 4 && s.shows == 2 && ! s.loading; }))
        << app.getTranscript().joinIntoString ("\n");
    EXPECT_EQ (page().status, "Click a recording to get started");
    screenshot ("recordings-e2e-3-console-folder.png");
}
