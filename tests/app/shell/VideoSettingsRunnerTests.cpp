// The real application through the runner, discovering simulated video consoles on the
// sandbox's loopback with its own discovery options: the consoles it lists, and the video
// console's settings page opened from its tile with the console's link up. Discovery
// broadcasts: run inside scripts/in-sandbox.

#include "devices/videoconsole/discovery/NetworkAdapters.h"
#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "peers/AppRunnerFixtures.h"
#include "support/MessageLoop.h"
#include "support/MessageThreadWatch.h"
#include "support/Snapshot.h"
#include "support/TempFolder.h"

#include <juce_graphics/juce_graphics.h>
#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace
{
    struct VideoSettingsRunner : public peers::AppRunnerWindowTest
    {
        void SetUp() override
        {
            for (const auto& n : NetworkAdapters::listInterfaceNames())
                ASSERT_EQ (n, "lo") << "discovery broadcasts on every interface: run this test inside scripts/in-sandbox";

            startApp ({ "--discover-video-consoles" });
        }

        /** The runner's "video" line: "video <address>:<slot>:<name> ..." (names may hold spaces). */
        juce::String listed() { return app.ask ("video").value_or (""); }

        bool waitUntil (const std::function<bool()>& condition, std::chrono::milliseconds timeout)
        {
            return testsupport::runMessageLoopUntil (condition, timeout);
        }

        static bool lists (const juce::String& line, const juce::String& address) { return line.contains (" " + address + ":"); }

        /** How long the application's message and discovery threads have so far been kept off
            the processors by the machine's load (milliseconds). */
        double keptOff()
        {
            const auto line = app.ask ("keptoff QuenlorDevices").value_or ("");
            EXPECT_TRUE (line.startsWith ("keptoff ")) << line;
            return line.fromFirstOccurrenceOf ("keptoff ", false, false).getDoubleValue();
        }
    };
}

TEST_F (VideoSettingsRunner, ConsolesFoundAreListedAndTheSettingsPageOpensWithTheLinkUp)
{
    // While it knows no console, discovery asks every second: the console is listed within
    // a few of its questions. The time counts neither what the machine's load kept this
    // thread off the processors nor what it kept the application's message and discovery
    // threads off them.
    ASSERT_EQ (app.ask ("video 127.0.0.2 current").value_or (""), "video 127.0.0.2 1") << app.getTranscript().joinIntoString ("\n");
    const auto keptOffBefore = keptOff();
    auto found = false;
    const auto held = testsupport::callHeldMs ([&] { found = waitUntil ([&] { return lists (listed(), "127.0.0.2"); }, 30s); });
    ASSERT_TRUE (found) << app.getTranscript().joinIntoString ("\n");
    const auto appKeptOff = keptOff() - keptOffBefore;
    EXPECT_LT (held - appKeptOff, 3000.0) << "held " << held << " ms, the application kept off " << appKeptOff << " ms";

    // Address, slot, name: the name the console answers with.
    const auto first = listed();
    EXPECT_TRUE (first.matchesWildcard ("video 127.0.0.2:*:Loopback console", false)) << first;

    // A second console is listed too (discovery asks every 5 s once it knows a console);
    // stopped, it goes.
    ASSERT_EQ (app.ask ("video 127.0.0.3 current").value_or (""), "video 127.0.0.3 1");
    ASSERT_TRUE (waitUntil ([&] { return lists (listed(), "127.0.0.3"); }, 30s)) << listed();
    EXPECT_TRUE (lists (listed(), "127.0.0.2"));
    ASSERT_EQ (app.ask ("video stop 127.0.0.3").value_or (""), "video stop 1");
    ASSERT_TRUE (waitUntil ([&] { return ! lists (listed(), "127.0.0.3"); }, 30s)) << listed();
    EXPECT_TRUE (lists (listed(), "127.0.0.2"));

    // Its tile: the settings page for the console, one OSC link, and the page painted.
    EXPECT_EQ (app.ask ("press video 127.0.0.2").value_or (""), "press video 127.0.0.2 1");
    ASSERT_TRUE (app.waitFor ("video shown ", 10s).has_value()) << app.getTranscript().joinIntoString ("\n");
    const auto key = juce::String (QuenlorDevices::parseIPv4 ("127.0.0.2")) + ":32";
    const auto shell = juce::StringArray::fromTokens (app.ask ("shell").value_or (""), " ", "");
    EXPECT_EQ (shell[1], key);
    EXPECT_EQ (shell[11], "QuenlorSettings@" + key) << shell.joinIntoString (" ");
    EXPECT_EQ (app.ask ("video clients 127.0.0.2").value_or (""), "video clients 1");
    EXPECT_EQ (app.ask ("page").value_or (""), "page quenlor|");
    const auto png = testsupport::getTestImageFolder().getChildFile ("runner-video-settings-menu.png");
    EXPECT_EQ (app.ask ("snap " + png.getFullPathName()).value_or (""), "snap 1");
    screenshot ("runner-video-settings-screen.png");

    // The console's lock: "Loading..." in the main window's progress overlay, until it lifts.
    EXPECT_EQ (app.ask ("video lock 127.0.0.2 1").value_or (""), "video lock 1");
    ASSERT_TRUE (waitUntil ([&] { return app.ask ("busy").value_or ("") == "busy 1 |Loading...|"; }, 30s));
    screenshot ("runner-video-settings-loading.png");
    EXPECT_EQ (app.ask ("video lock 127.0.0.2 0").value_or (""), "video lock 1");
    EXPECT_TRUE (waitUntil ([&] { return app.ask ("busy").value_or ("").startsWith ("busy 0"); }, 30s));
}

TEST_F (VideoSettingsRunner, ALogoThatCannotGoUpIsNotChangedAndTheShowWindowSaysWhy)
{
    ASSERT_EQ (app.ask ("video 127.0.0.2 current bare").value_or (""), "video 127.0.0.2 1") << app.getTranscript().joinIntoString ("\n");
    ASSERT_TRUE (waitUntil ([&] { return lists (listed(), "127.0.0.2"); }, 30s)) << app.getTranscript().joinIntoString ("\n");
    EXPECT_EQ (app.ask ("press video 127.0.0.2").value_or (""), "press video 127.0.0.2 1");
    ASSERT_TRUE (app.waitFor ("video shown ", 10s).has_value()) << app.getTranscript().joinIntoString ("\n");

    // The show's media folder is ready, so its logo can be changed.
    ASSERT_EQ (app.ask ("video report 127.0.0.2 /show/mediaPath s:/media/show i:1").value_or (""), "video report 1");
    ASSERT_EQ (app.ask ("show open").value_or (""), "show open 1") << app.getTranscript().joinIntoString ("\n");

    testsupport::ScopedTempFolder folder;
    const auto logo = folder.file ("logo.png");
    {
        juce::Image picture (juce::Image::RGB, 120, 80, true);
        picture.clear (picture.getBounds(), juce::Colours::orange);
        juce::FileOutputStream out (logo);
        juce::PNGImageFormat().writeImageToStream (picture, out);
    }

    ASSERT_TRUE (waitUntil ([&] { return app.ask ("show logo " + logo.getFullPathName()).value_or ("") == "show logo 1"; }, 30s))
        << app.getTranscript().joinIntoString ("\n");
    ASSERT_TRUE (waitUntil ([&] { return app.ask ("show overlay").value_or ("").startsWith ("show overlay 1 1 |"); }, 30s))
        << app.getTranscript().joinIntoString ("\n");

    // A bare console serves no files: its SSH port refuses the login, and that is why, here.
    EXPECT_EQ (app.ask ("show overlay").value_or (""),
               "show overlay 1 1 |The logo was not changed. The video console cannot be reached: Connection refused|");
    screenshot ("runner-show-logo-not-changed.png");
}
