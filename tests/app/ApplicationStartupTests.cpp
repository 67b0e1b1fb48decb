#include "app/SiblingApps.h"
#include "peers/AppRunnerSession.h"
#include "support/ScopedEnvironment.h"
#include "support/Snapshot.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace std::chrono_literals;

namespace
{
    /** The real application started by the runner in a home of its own. */
    struct ApplicationStartup : public ::testing::Test
    {
        bool startApplication (peers::AppRunnerProcess& process, const juce::StringArray& arguments = {})
        {
            return process.start (arguments, home.environment());
        }

        static juce::StringArray parse (const std::optional<juce::String>& line)
        {
            return line ? juce::StringArray::fromTokens (*line, " ", "") : juce::StringArray();
        }

        static juce::StringArray lines (const peers::AppRunnerProcess& p, const juce::String& prefix)
        {
            juce::StringArray out;

            for (auto& l : p.getTranscript())
                if (l.startsWith (prefix))
                    out.add (l.fromFirstOccurrenceOf (prefix, false, false));

            return out;
        }

        /** Takes a picture of the screen region of the real window (X's own pixels). */
        juce::File screenshotWindow (const juce::StringArray& window, const juce::String& name) const
        {
            return testsupport::screenshotScreen ({ window[5].getIntValue(), window[6].getIntValue(), window[2].getIntValue(),
                                                    window[3].getIntValue() },
                                                  name, home.display());
        }

        peers::AppRunnerHome home;
    };
}

TEST_F (ApplicationStartup, StartsToItsMainWindowOfTwelveHundredBySevenHundredTwenty)
{
    peers::AppRunnerProcess app;
    ASSERT_TRUE (startApplication (app));

    const auto painted = app.waitFor ("painted ", 60s);
    ASSERT_TRUE (painted.has_value()) << app.getTranscript().joinIntoString ("\n");
    EXPECT_EQ (*painted, "painted 1200 720");

    const auto window = parse (app.ask ("window"));
    ASSERT_EQ (window.size(), 7);
    EXPECT_EQ (window[1], "1");
    EXPECT_EQ (window[2] + "x" + window[3], "1200x720");
    EXPECT_EQ (window[4], "1") << "one window on the desktop";

    EXPECT_TRUE (lines (app, "messagebox ").isEmpty());
    EXPECT_EQ (parse (app.ask ("lock"))[1], "1");

    // Offline (no update server): nothing is offered and the firmware data is offline.
    EXPECT_EQ (app.ask ("updater").value_or (""), "updater 0 0");
    EXPECT_EQ (app.ask ("firmware").value_or (""), "firmware 0");

    juce::Thread::sleep (300);   // let the X server finish drawing before the picture
    EXPECT_TRUE (screenshotWindow (window, "app-main-window.png").existsAsFile());
}

TEST_F (ApplicationStartup, ShutsDownInItsOrderWhenTheCloseButtonIsClicked)
{
    peers::AppRunnerProcess app;
    ASSERT_TRUE (startApplication (app));
    ASSERT_TRUE (app.waitFor ("painted ", 60s).has_value()) << app.getTranscript().joinIntoString ("\n");

    app.send ("click close");
    EXPECT_EQ (app.waitFor ("click ").value_or (""), "click close 1");
    ASSERT_EQ (app.waitForExit (20s), std::optional<int> (0));
    app.readLine (1s);   // the last lines

    const auto steps = lines (app, "step ");
    const auto from = steps.indexOf ("shutdown");
    ASSERT_GE (from, 0) << steps.joinIntoString (", ");

    juce::StringArray shutdown;

    for (int i = from; i < steps.size(); ++i)
        shutdown.add (steps[i]);

    EXPECT_EQ (shutdown.joinIntoString (", "),
               "shutdown, close main window, destroy engine, destroy look-and-feel, save settings, destroy output watcher");

    juce::StringArray startup;

    for (int i = 0; i < from; ++i)
        startup.add (steps[i]);

    EXPECT_EQ (startup.joinIntoString (", "),
               "own lock, sibling applications, fonts, output watcher, settings, manifests, update check, firmware data, "
               "firmware table, translations, look-and-feel, engine, main window, running");
}

TEST_F (ApplicationStartup, EachUserRunsOneInstanceOfItsOwn)
{
    // Another user of the machine: a home and a runtime folder of their own.
    testsupport::ScopedTempFolder otherUser { "velmaro-other-user" };
    const auto otherRuntime = otherUser.folder.getChildFile ("run");
    ASSERT_TRUE (otherRuntime.createDirectory());
    ::chmod (otherRuntime.getFullPathName().toRawUTF8(), 0700);

    auto otherEnvironment = home.environment();
    otherEnvironment.variables.set ("HOME", otherUser.folder.getFullPathName());
    otherEnvironment.variables.set ("XDG_CONFIG_HOME", otherUser.folder.getChildFile ("config").getFullPathName());
    otherEnvironment.variables.set ("XDG_RUNTIME_DIR", otherRuntime.getFullPathName());

    peers::AppRunnerProcess first;
    ASSERT_TRUE (startApplication (first));
    ASSERT_TRUE (first.waitFor ("painted ", 60s).has_value()) << first.getTranscript().joinIntoString ("\n");

    // The other user's application starts beside it.
    peers::AppRunnerProcess other;
    ASSERT_TRUE (other.start ({}, otherEnvironment));
    ASSERT_TRUE (other.waitFor ("painted ", 60s).has_value()) << other.getTranscript().joinIntoString ("\n");
    EXPECT_EQ (parse (other.ask ("lock"))[1], "1");

    // A second one of the first user's is refused, named, and opens no window.
    peers::AppRunnerProcess second;
    ASSERT_TRUE (startApplication (second, { "--own-lock-timeout", "300" }));
    ASSERT_EQ (second.waitForExit (30s), std::optional<int> (0));
    second.readLine (1s);

    EXPECT_EQ (lines (second, "messagebox ").joinIntoString ("\n"), "Error|Velmaro App is running, please close it before running Velmaro App.");
    EXPECT_EQ (lines (second, "step ").joinIntoString (", "), "own lock, shutdown");
    EXPECT_TRUE (lines (second, "painted").isEmpty());

    for (auto* running : { &first, &other })
        EXPECT_EQ (running->ask ("window").value_or ("").upToLastOccurrenceOf (" ", false, false).upToLastOccurrenceOf (" ", false, false),
                   "window 1 1200 720 1");

    other.send ("quit");
    EXPECT_TRUE (other.waitForExit (20s).has_value());
}

TEST_F (ApplicationStartup, ARunningSiblingIsNamedAndNoWindowOpens)
{
    testsupport::ScopedEnvironment runtime ("XDG_RUNTIME_DIR", home.runtime.getFullPathName());

    struct Case
    {
        std::vector<int> heldSiblings;
        juce::String expectedMessage;
    };

    const Case cases[] = {
        { { 3 }, "Error|ZORV Lintra is running, please close it before running Velmaro App." },
        { { 4 }, "Error|ZORV OMNIQ is running, please close it before running Velmaro App." },
        // Only the first sibling found is named.
        { { 3, 4 }, "Error|ZORV Lintra is running, please close it before running Velmaro App." },
    };

    for (const auto& c : cases)
    {
        std::vector<std::unique_ptr<SiblingAppLock>> held;

        for (auto type : c.heldSiblings)
        {
            held.push_back (makeSiblingAppLock (type));
            ASSERT_TRUE (held.back()->enter (0));
        }

        peers::AppRunnerProcess app;
        ASSERT_TRUE (startApplication (app));
        ASSERT_EQ (app.waitForExit (60s), std::optional<int> (0));
        app.readLine (1s);

        EXPECT_EQ (lines (app, "messagebox ").joinIntoString ("\n"), c.expectedMessage);
        EXPECT_TRUE (lines (app, "painted").isEmpty());
        EXPECT_FALSE (lines (app, "step ").contains ("engine"));
    }
}

TEST_F (ApplicationStartup, SiblingsThatDoNotConflictLeaveStartUpAlone)
{
    testsupport::ScopedEnvironment runtime ("XDG_RUNTIME_DIR", home.runtime.getFullPathName());

    auto mobile = makeSiblingAppLock (1);
    auto scrivo = makeSiblingAppLock (2);
    ASSERT_TRUE (mobile->enter (0));
    ASSERT_TRUE (scrivo->enter (0));

    peers::AppRunnerProcess app;
    ASSERT_TRUE (startApplication (app));
    EXPECT_TRUE (app.waitFor ("painted ", 60s).has_value()) << app.getTranscript().joinIntoString ("\n");
}

TEST_F (ApplicationStartup, MissingOrMiscasedFontFamilyStopsStartUp)
{
    const auto installed = home.fonts;
    ASSERT_TRUE (installed.getChildFile ("ZORVNotoSansHindi-R.ttf").existsAsFile()) << "run scripts/make-fonts";

    const auto folderWithout = [&] (const juce::String& left) {
        auto folder = home.home.getChildFile ("fonts-" + juce::String (juce::Random::getSystemRandom().nextInt (1 << 30)));
        folder.createDirectory();

        for (auto& f : installed.findChildFiles (juce::File::findFiles, false))
            if (f.getFileName() != left)
                f.createSymbolicLink (folder.getChildFile (f.getFileName()), true);

        return folder;
    };

    // One family missing.
    const auto missing = folderWithout ("ZORVNotoSansHindi-B.ttf");

    // One family present only in lower case.
    const auto miscased = folderWithout ("ZORVNotoSansHindi-R.ttf");
    juce::ChildProcess rename;
    ASSERT_TRUE (rename.start (juce::StringArray {
        "/usr/bin/python3", "-c",
        "import sys\n"
        "from fontTools.ttLib import TTFont\n"
        "f = TTFont(sys.argv[1])\n"
        "for r in f['name'].names:\n"
        "    if r.nameID in (1, 3, 4, 6, 16):\n"
        "        r.string = r.toUnicode().lower()\n"
        "f.save(sys.argv[2])\n",
        installed.getChildFile ("ZORVNotoSansHindi-R.ttf").getFullPathName(),
        miscased.getChildFile ("lower-hindi-r.ttf").getFullPathName() }));
    rename.waitForProcessToFinish (60000);
    ASSERT_TRUE (miscased.getChildFile ("lower-hindi-r.ttf").existsAsFile()) << rename.readAllProcessOutput();

    for (const auto& folder : { missing, miscased })
    {
        home.fonts = folder;
        peers::AppRunnerProcess app;
        ASSERT_TRUE (startApplication (app));
        ASSERT_EQ (app.waitForExit (60s), std::optional<int> (0)) << folder.getFullPathName();
        app.readLine (1s);

        EXPECT_EQ (lines (app, "messagebox ").joinIntoString ("\n"), "Error|Missing fonts, please reinstall Velmaro App");
        EXPECT_TRUE (lines (app, "painted").isEmpty());
    }
}

TEST_F (ApplicationStartup, RestartLeavesOneWindowOneEngineAndKeepsTheLock)
{
    testsupport::ScopedEnvironment runtime ("XDG_RUNTIME_DIR", home.runtime.getFullPathName());

    peers::AppRunnerProcess app;
    ASSERT_TRUE (startApplication (app));
    ASSERT_TRUE (app.waitFor ("painted ", 60s).has_value()) << app.getTranscript().joinIntoString ("\n");

    const auto before = lines (app, "step ").size();
    EXPECT_EQ (app.ask ("restart").value_or (""), "restart 1");
    ASSERT_TRUE (app.waitFor ("painted ", 60s).has_value()) << app.getTranscript().joinIntoString ("\n");

    const auto steps = lines (app, "step ");
    EXPECT_EQ (steps.size() - before, 20) << steps.joinIntoString (", ");
    EXPECT_EQ (steps.indexOf ("destroy engine"), before + 2) << "the old engine goes before a new one is made";

    EXPECT_EQ (parse (app.ask ("window"))[4], "1") << "one window on the desktop";
    EXPECT_EQ (app.ask ("lock").value_or (""), "lock 1");

    // Still held: another process cannot take it.
    SiblingAppLock other (getSiblingAppName (0));
    EXPECT_FALSE (other.enter (0));
    EXPECT_TRUE (other.wasHeldElsewhere());
}

TEST_F (ApplicationStartup, OwnLockHeldElsewhereIsReportedAfterABoundedWait)
{
    testsupport::ScopedEnvironment runtime ("XDG_RUNTIME_DIR", home.runtime.getFullPathName());

    // A process that holds the application's lock but is no JUCE instance of it (JUCE's own
    // check passes): start-up gives up after its bounded wait instead of waiting for ever.
    SiblingAppLock own (getSiblingAppName (0));
    ASSERT_TRUE (own.enter (0));

    peers::AppRunnerProcess app;
    ASSERT_TRUE (startApplication (app, { "--own-lock-timeout", "300" }));
    ASSERT_EQ (app.waitForExit (60s), std::optional<int> (0));
    app.readLine (1s);

    EXPECT_EQ (lines (app, "messagebox ").joinIntoString ("\n"),
               "Error|Velmaro App is running, please close it before running Velmaro App.");
    EXPECT_TRUE (lines (app, "painted").isEmpty());
}
