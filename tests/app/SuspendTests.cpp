#include "app/ApplicationWithLifeCycleSupport.h"
#include "app/SuspendFollower.h"
#include "peers/AppRunnerSession.h"
#include "peers/StandInLogind.h"
#include "support/MessageLoop.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace
{
    /** The application base alone, counting what its suspended flag announces. */
    struct LifeCycleApp : public ApplicationWithLifeCycleSupport
    {
        LifeCycleApp()
        {
            connections.emplace_back (isSuspended.changing.connect ([this] (bool v) { changing.push_back (v); }));
            connections.emplace_back (isSuspended.changed.connect ([this] (bool v) { changed.push_back (v); }));
        }

        const juce::String getApplicationName() override { return "Life Cycle Test"; }
        const juce::String getApplicationVersion() override { return "1"; }

        std::vector<bool> changing, changed;
        std::vector<sigslot::scoped_connection> connections;
    };
}

TEST (ApplicationLifeCycle, SuspendedAndResumedNotifyOnlyRealChanges)
{
    LifeCycleApp app;
    app.resumed();
    EXPECT_TRUE (app.changed.empty()) << "resumed without suspended emits nothing";

    app.suspended();
    app.suspended();
    EXPECT_EQ (app.changing, std::vector<bool> ({ true }));
    EXPECT_EQ (app.changed, std::vector<bool> ({ true }));
    EXPECT_TRUE (app.isSuspended.get());

    app.resumed();
    app.resumed();
    EXPECT_EQ (app.changed, std::vector<bool> ({ true, false }));
}

TEST (SuspendFollowerOnPrivateBus, FollowsTheLoginManagersSleepSignalOnly)
{
    peers::StandInLogind logind;
    ASSERT_TRUE (logind.isRunning()) << "dbus-daemon and python3-gi are needed";
    testsupport::ScopedEnvironment bus ("DBUS_SYSTEM_BUS_ADDRESS", logind.getAddress());

    LifeCycleApp app;
    SuspendFollower follower (app);
    ASSERT_TRUE (follower.isFollowing());

    ASSERT_TRUE (logind.prepareForSleep (true));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return app.isSuspended.get(); }));

    // Anyone else's signal of the same name is not the login manager's word.
    ASSERT_TRUE (logind.impostorSignal (false));
    testsupport::runMessageLoopFor (300ms);
    EXPECT_TRUE (app.isSuspended.get());

    ASSERT_TRUE (logind.prepareForSleep (false));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! app.isSuspended.get(); }));
    EXPECT_EQ (app.changed, std::vector<bool> ({ true, false }));
}

TEST (SuspendFollowerOnPrivateBus, WithoutASystemBusNothingIsFollowed)
{
    testsupport::ScopedEnvironment bus ("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/velmaro-no-bus");

    LifeCycleApp app;
    SuspendFollower follower (app);
    EXPECT_FALSE (follower.isFollowing());
    EXPECT_FALSE (app.isSuspended.get());
}

TEST (SuspendOfTheApplication, SleepTakesTheConsolesOutOfServiceAndWakeUpBringsThemBack)
{
    peers::StandInLogind logind;
    ASSERT_TRUE (logind.isRunning()) << "dbus-daemon and python3-gi are needed";

    peers::AppRunnerHome home;
    home.extra.emplace_back ("DBUS_SYSTEM_BUS_ADDRESS", logind.getAddress());

    peers::AppRunnerProcess app;
    ASSERT_TRUE (app.start ({ "--console", "30:2.1.0:VT2-SLEEP1" }, home.environment()));
    ASSERT_TRUE (app.waitFor ("painted ", 60s).has_value()) << app.getTranscript().joinIntoString ("\n");

    const auto modelIds = [&] { return app.ask ("models").value_or ("").fromFirstOccurrenceOf ("models ", false, false); };
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return modelIds().isNotEmpty() && ! modelIds().startsWith ("-1"); }, 30s))
        << app.getTranscript().joinIntoString ("\n");
    const auto awakeIds = modelIds();

    ASSERT_TRUE (logind.prepareForSleep (true));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return app.ask ("suspended").value_or ("") == "suspended 1"; }, 30s));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return modelIds() == "-1"; }, 30s)) << modelIds();

    ASSERT_TRUE (logind.prepareForSleep (false));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return app.ask ("suspended").value_or ("") == "suspended 0"; }, 30s));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return modelIds() == awakeIds; }, 30s)) << modelIds();
}
