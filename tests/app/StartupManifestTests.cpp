#include "peers/AppRunnerFixtures.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace
{
    /** The application started by the runner with its update server played on loopback. */
    struct StartupWithUpdateServer : public peers::AppRunnerWithUpdateServer
    {
        /** Manifests that publish the application at `appVersion` and require console
            firmware `consoleVersion` of all three console families. */
        void publish (const juce::String& appVersion, const juce::String& consoleVersion)
        {
            peers::LoopbackHttpsServer::Manifests m;
            m.appEntry = "\"update-version\":\"" + appVersion + "\"";
            m.consoleFirmware = peers::LoopbackHttpsServer::consoleFirmware (consoleVersion);
            m.streamerFirmware = true;
            server.publish (m);
        }
    };
}

TEST_F (StartupWithUpdateServer, DontCheckManifestTakesTheFirmwareDataOffline)
{
    ASSERT_TRUE (server.isRunning());
    publish ("2.0.105", "2.1.0");

    struct Case
    {
        const char* dontCheck;
        const char* expected;
    };

    for (const auto& c : { Case { "0", "firmware 1" }, Case { "1", "firmware 0" } })
    {
        storeSettings ({ { "UpdateServer", server.hostAndPort() }, { "DontCheckManifest", c.dontCheck } });
        const auto fetchedBefore = server.requestedPaths().size();

        peers::AppRunnerProcess app;
        ASSERT_TRUE (start (app, {})) << app.getTranscript().joinIntoString ("\n");
        EXPECT_EQ (app.ask ("firmware").value_or (""), c.expected) << "DontCheckManifest " << c.dontCheck;
        EXPECT_EQ (app.ask ("updater").value_or (""), "updater 0 0") << "the running version is the published one";

        // The three manifests are fetched either way, the video console updater's two as the
        // engine starts, and the devices manifest once more for the main component's
        // application update check; the setting only decides the flag.
        EXPECT_EQ (server.requestedPaths().size() - fetchedBefore, 6);

        app.send ("quit");
        ASSERT_TRUE (app.waitForExit (20s).has_value());
        home.home.getChildFile ("config").deleteRecursively();
    }
}

TEST_F (StartupWithUpdateServer, SkippedVersionAtOrAboveTheOfferLeavesTheUpdateThreadUnstarted)
{
    ASSERT_TRUE (server.isRunning());
    publish ("2.0.110", "2.1.0");

    struct Case
    {
        const char* skip;
        const char* expected;
    };

    for (const auto& c : { Case { "2.0.110", "updater 0 0" }, Case { "2.1.0", "updater 0 0" }, Case { "2.0.109", "updater 1 1" },
                           Case { "", "updater 1 1" } })
    {
        storeSettings ({ { "UpdateServer", server.hostAndPort() }, { "SkipCorvaneUpdate", c.skip } });

        peers::AppRunnerProcess app;
        ASSERT_TRUE (start (app, {})) << app.getTranscript().joinIntoString ("\n");
        EXPECT_EQ (app.ask ("updater").value_or (""), c.expected) << "skip " << c.skip;
        // The application is not up to date, so the firmware data stays offline.
        EXPECT_EQ (app.ask ("firmware").value_or (""), "firmware 0");
        app.send ("quit");
        ASSERT_TRUE (app.waitForExit (20s).has_value());
        home.home.getChildFile ("config").deleteRecursively();
    }
}

TEST_F (StartupWithUpdateServer, WithoutAnUpdateServerNothingIsFetchedAndTheWindowOpens)
{
    ASSERT_TRUE (server.isRunning());
    publish ("2.0.110", "2.1.0");

    peers::AppRunnerProcess app;
    ASSERT_TRUE (start (app, { "--console", "30:2.0.9:VT2-OLD", "--console", "30:2.1.0:VT2-NEW" }))
        << app.getTranscript().joinIntoString ("\n");
    EXPECT_TRUE (server.requestedPaths().isEmpty());
    EXPECT_EQ (app.ask ("updater").value_or (""), "updater 0 0");
    EXPECT_EQ (app.ask ("firmware").value_or (""), "firmware 0");

    // Nothing required: both consoles are taken up.
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return juce::StringArray::fromTokens (app.ask ("slots").value_or (""), " ", "").size() == 3; }, 30s))
        << app.getTranscript().joinIntoString ("\n");
    EXPECT_EQ (app.ask ("held").value_or (""), "held ");
}

TEST_F (StartupWithUpdateServer, ConsoleBelowTheRequiredFirmwareIsHeldBackAndOneAtItIsTakenUp)
{
    ASSERT_TRUE (server.isRunning());
    publish ("2.0.105", "2.1.0");
    storeSettings ({ { "UpdateServer", server.hostAndPort() } });

    peers::AppRunnerProcess app;
    ASSERT_TRUE (start (app, { "--console", "30:2.0.9:VT2-OLD", "--console", "4F:2.1.0:VT2-NEW" }))
        << app.getTranscript().joinIntoString ("\n");

    // The console at the required version fills a slot; the older one only asks for its update.
    const auto tokens = [&] (const juce::String& command) {
        auto t = juce::StringArray::fromTokens (app.ask (command).value_or (""), " ", "");
        t.removeEmptyStrings();
        t.remove (0);
        return t;
    };

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return tokens ("slots").size() == 1 && tokens ("held").size() == 1; }, 30s))
        << app.getTranscript().joinIntoString ("\n");

    EXPECT_TRUE (tokens ("slots")[0].endsWith (":2")) << "the compact console (kind 2) is taken up";
    EXPECT_TRUE (tokens ("held")[0].endsWith (":1")) << "the main console (kind 1) is held back";

    // Plugged again at the required version (a fresh serial): taken up too.
    app.ask ("plug 30 2.1.0 VT2-UPDATED");
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return tokens ("slots").size() == 2; }, 30s))
        << app.getTranscript().joinIntoString ("\n");
}
