// The firmware update window and the application update, through the application runner:
// the real application on simulated consoles, its update server on loopback.

#include "peers/AppRunnerFixtures.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"

#include <juce_cryptography/juce_cryptography.h>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace
{
    struct UpdatesThroughTheRunner : public peers::AppRunnerWithUpdateServer
    {
        void SetUp() override { ASSERT_TRUE (server.isRunning()); }

        /** The console manifests publish `consoleVersion` with an archive that installs it;
            the devices manifest names the application's version. */
        void publish (const juce::String& appEntry, const juce::String& consoleVersion)
        {
            const auto text = juce::String::repeatedString ("firmware ", 5000);
            const auto archive = server.makeFirmwareArchive ("archive", consoleVersion, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
            server.serveFile ("fw/archive.tar.gz", archive);
            server.serveText ("fw/archive.md5", juce::MD5 (archive).toHexString() + "\n");

            const auto fw = server.hostAndPort() + "/fw/";
            peers::LoopbackHttpsServer::Manifests m;
            m.appEntry = appEntry;
            m.videoConsoleMap = "\"2.0.105\":{\"maximum-vlz-version\":\"1.3.0.5\"}";
            m.consoleFirmware = peers::LoopbackHttpsServer::consoleFirmware (consoleVersion, fw + "archive.tar.gz", fw + "archive.md5");
            server.publish (m);
        }

        /** Asks until the answer starts with the text, or the time is up. */
        bool waitForAnswer (peers::AppRunnerProcess& app, const juce::String& command, const juce::String& start,
                            std::chrono::milliseconds timeout = 30s)
        {
            return testsupport::runMessageLoopUntil ([&] { return app.ask (command).value_or ("").startsWith (start); }, timeout);
        }

        juce::File imagePath (const juce::String& name) const { return testsupport::getTestImageFolder().getChildFile (name); }
    };
}

TEST_F (UpdatesThroughTheRunner, AHeldBackConsoleIsUpdatedFromItsTileWhileArrivalsWait)
{
    publish ("\"update-version\":\"2.0.105\"", "2.1.1");
    storeSettings ({ { "UpdateServer", server.hostAndPort() } });

    peers::AppRunnerProcess app;
    ASSERT_TRUE (start (app, { "--console", "30:2.0.9:VT2-A" })) << app.getTranscript().joinIntoString ("\n");
    ASSERT_TRUE (waitForAnswer (app, "firmware", "firmware 1"));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return app.ask ("held").value_or ("").contains (":"); }, 30s));

    // A's outdated tile opens the window over the dimmed main window. (The sidebar lists a
    // console held back for its update only while no other console is in use, so B comes
    // after the click.)
    ASSERT_TRUE (waitForAnswer (app, "press VT2-A", "press VT2-A 1", 10s)) << app.ask ("shell").value_or ("");
    ASSERT_TRUE (waitForAnswer (app, "fw window", "fw window 1 545 410 1")) << app.getTranscript().joinIntoString ("\n");

    // B, current, is taken up and listed with the tick.
    ASSERT_EQ (app.ask ("plug 30 2.1.1 VT2-B").value_or (""), "plug VT2-B");
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] { return juce::StringArray::fromTokens (app.ask ("slots").value_or (""), " ", "").size() == 2; }, 30s))
        << app.ask ("slots").value_or ("");
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return app.ask ("fw rows").value_or ("").contains (":2.1.1::T"); }, 30s))
        << app.ask ("fw rows").value_or ("");
    ASSERT_TRUE (waitForAnswer (app, "fw rows", "fw rows 1 0 1 1"));
    const auto listed = app.ask ("fw rows").value_or ("");
    EXPECT_TRUE (listed.contains (":2.0.9:2.1.1:U")) << listed;
    EXPECT_TRUE (listed.contains (":2.1.1::T")) << listed;
    EXPECT_TRUE (listed.endsWith ("|Available Firmware Updates|You may connect additional devices to check for updates.")) << listed;
    EXPECT_EQ (app.ask ("fw snap " + imagePath ("e2e-fw-listed.png").getFullPathName()).value_or (""), "fw snap 1");
    EXPECT_EQ (app.ask ("snap " + imagePath ("e2e-fw-main-dimmed.png").getFullPathName()).value_or (""), "snap 1");

    ASSERT_EQ (app.ask ("fw update VT2-A").value_or (""), "fw update 1");
    ASSERT_TRUE (waitForAnswer (app, "fw rows", "fw rows 1 1 0 0", 10s)) << app.getTranscript().joinIntoString ("\n");
    const auto busy = app.ask ("fw rows").value_or ("");
    EXPECT_TRUE (busy.endsWith ("|Update in Progress|Please do not unplug any of your devices")) << busy;
    EXPECT_TRUE (busy.contains (":2.0.9:2.1.1:P")) << busy;
    EXPECT_EQ (app.ask ("fw snap " + imagePath ("e2e-fw-busy.png").getFullPathName()).value_or (""), "fw snap 1");

    // A console plugged meanwhile waits for the update's end.
    const auto slotsBefore = app.ask ("slots").value_or ("");
    ASSERT_EQ (app.ask ("plug 30 2.1.1 VT2-C").value_or (""), "plug VT2-C");
    testsupport::runMessageLoopFor (700ms);
    EXPECT_EQ (app.ask ("slots").value_or (""), slotsBefore);
    EXPECT_EQ (juce::StringArray::fromTokens (app.ask ("fw rows").value_or ("").upToFirstOccurrenceOf (" |", false, false), ",", "").size(), 2);

    // A comes back with 2.1.1, shows the tick, and the session takes up A and C.
    ASSERT_TRUE (waitForAnswer (app, "fw rows", "fw rows 1 0 1", 60s)) << app.getTranscript().joinIntoString ("\n");
    EXPECT_EQ (app.ask ("installs VT2-A").value_or (""), "installs VT2-A 1 2.1.1");
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] {
            const auto rows = app.ask ("fw rows").value_or ("");
            return juce::StringArray::fromTokens (rows.upToFirstOccurrenceOf (" |", false, false), ",", "").size() == 3
                && ! rows.contains (":2.0.9:");
        },
        30s))
        << app.ask ("fw rows").value_or ("");
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return app.ask ("held").value_or ("x") == "held "; }, 30s));
    EXPECT_TRUE (testsupport::runMessageLoopUntil (
        [&] { return juce::StringArray::fromTokens (app.ask ("slots").value_or (""), " ", "").size() == 4; }, 30s))
        << app.ask ("slots").value_or ("");
    EXPECT_EQ (app.ask ("fw snap " + imagePath ("e2e-fw-done.png").getFullPathName()).value_or (""), "fw snap 1");

    ASSERT_EQ (app.ask ("fw close").value_or (""), "fw close 1");
    EXPECT_TRUE (waitForAnswer (app, "fw window", "fw window 0"));
    app.send ("quit");
    EXPECT_TRUE (app.waitForExit (20s).has_value());
}

TEST_F (UpdatesThroughTheRunner, TheApplicationUpdateIsOfferedSavedOnTheDesktopAndSkipped)
{
    const auto package = server.scratchFolder().getChildFile ("package.zip");
    {
        const auto content = server.scratchFolder().getChildFile ("setup.bin");
        content.replaceWithText (juce::String::repeatedString ("installer ", 20000));
        juce::ZipFile::Builder builder;
        builder.addFile (content, 9, "Velmaro App Setup.exe");
        juce::FileOutputStream out (package);
        double progress = 0;
        ASSERT_TRUE (builder.writeToStream (out, &progress));
    }
    server.serveFile ("app/package.zip", package);
    server.serveText ("app/package.md5", juce::MD5 (package).toHexString() + "\n");
    publish ("\"update-version\":\"2.0.106\",\"download-URL\":\"" + server.hostAndPort() + "/app/package.zip\",\"download-md5\":\""
                 + server.hostAndPort() + "/app/package.md5\"",
             "2.1.1");
    storeSettings ({ { "UpdateServer", server.hostAndPort() } });

    {
        peers::AppRunnerProcess app;
        ASSERT_TRUE (start (app, {})) << app.getTranscript().joinIntoString ("\n");
        ASSERT_TRUE (waitForAnswer (app, "app prompt", "app prompt 1 A new version of Velmaro App is/available to download|Skip This Version"))
            << app.getTranscript().joinIntoString ("\n");
        EXPECT_EQ (app.ask ("snap " + imagePath ("e2e-app-prompt.png").getFullPathName()).value_or (""), "snap 1");

        ASSERT_EQ (app.ask ("app press 1").value_or (""), "app press 1");
        ASSERT_TRUE (waitForAnswer (app, "app window", "app window 1")) << app.getTranscript().joinIntoString ("\n");
        EXPECT_EQ (app.ask ("snap " + imagePath ("e2e-app-downloading.png").getFullPathName()).value_or (""), "snap 1");

        const auto saved = home.home.getChildFile ("Desktop/Velmaro App Windows v2.0.106.zip");
        ASSERT_TRUE (waitForAnswer (app, "app window", "app window 1 1.000|Velmaro App 2.0.106 was saved to " + saved.getFullPathName() + "|Close"))
            << app.ask ("app window").value_or ("");
        EXPECT_TRUE (saved.existsAsFile());
        EXPECT_EQ (app.ask ("snap " + imagePath ("e2e-app-saved.png").getFullPathName()).value_or (""), "snap 1");
        EXPECT_EQ (app.ask ("app close").value_or (""), "app close 1");
        EXPECT_TRUE (waitForAnswer (app, "app window", "app window 0"));

        // The offer again, skipped this time.
        app.send ("quit");
        ASSERT_TRUE (app.waitForExit (20s).has_value());
    }

    {
        peers::AppRunnerProcess app;
        ASSERT_TRUE (start (app, {})) << app.getTranscript().joinIntoString ("\n");
        ASSERT_TRUE (waitForAnswer (app, "app prompt", "app prompt 1"));
        ASSERT_EQ (app.ask ("app press 2").value_or (""), "app press 1");
        EXPECT_TRUE (waitForAnswer (app, "app prompt", "app prompt 0"));
        app.send ("quit");
        ASSERT_TRUE (app.waitForExit (20s).has_value());
    }

    EXPECT_TRUE (settingsFile().loadFileAsString().contains ("2.0.106"));

    {
        peers::AppRunnerProcess app;
        ASSERT_TRUE (start (app, {})) << app.getTranscript().joinIntoString ("\n");
        testsupport::runMessageLoopFor (500ms);
        EXPECT_TRUE (app.ask ("app prompt").value_or ("").startsWith ("app prompt 0"));
        EXPECT_EQ (app.ask ("updater").value_or (""), "updater 0 0");
        app.send ("quit");
        ASSERT_TRUE (app.waitForExit (20s).has_value());
    }
}
