// The real application through the runner with two simulated video consoles on the sandbox's
// loopback, the first a whole one (its show, files and picture), the second without files (so
// whatever its file queue holds came from the first): the selection moves to the second while
// each pending action of the first is open (a media deletion question, a media upload, a show
// export, a show import, the firmware update window, the Bluetooth page), and the second console
// receives nothing but what selecting it asks for, by its own log of what it received. Discovery
// broadcasts: run inside scripts/in-sandbox.

#include "devices/videoconsole/discovery/NetworkAdapters.h"
#include "peers/AppRunnerFixtures.h"
#include "support/MessageLoop.h"
#include "support/WavFiles.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace
{
    // Addresses no other suite names for its consoles.
    const juce::String first { "127.0.0.20" }, second { "127.0.0.21" };

    struct VideoSwitchRunner : public peers::AppRunnerWindowTest
    {
        void SetUp() override
        {
            for (const auto& n : NetworkAdapters::listInterfaceNames())
                ASSERT_EQ (n, "lo") << "discovery broadcasts on every interface: run this test inside scripts/in-sandbox";

            startApp ({ "--discover-video-consoles" });
        }

        juce::String ask (const juce::String& command) { return app.ask (command, 20s).value_or (""); }

        bool waitUntil (const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s)
        {
            return testsupport::runMessageLoopUntil (condition, timeout);
        }

        /** A click on the console's tile, and its settings page painted with its link up. */
        bool select (const juce::String& address)
        {
            return ask ("press video " + address) == "press video " + address + " 1" && app.waitFor ("video shown ", 20s).has_value();
        }

        /** What the console received, in order. */
        juce::StringArray log (const juce::String& address)
        {
            auto lines = juce::StringArray::fromTokens (ask ("video log " + address).fromFirstOccurrenceOf ("video log ", false, false), "|", "");
            lines.remove (0);
            return lines;
        }

        /** The messages it received at one address, as "video received" prints them. */
        juce::String received (const juce::String& address, const juce::String& path)
        {
            return ask ("video received " + address + " " + path).fromFirstOccurrenceOf ("video received ", false, false);
        }

        /** What the second console received beyond the requests that selecting it makes (its
            state, the show, its clock and its layouts), since the last call. */
        juce::StringArray unaskedOnSecond()
        {
            const auto all = log (second);
            juce::StringArray extra;

            for (int i = seenOnSecond; i < all.size(); ++i)
                if (! juce::StringArray ({ "/device/refresh", "/device/timeGet", "/show", "/pipLayouts" }).contains (all[i]))
                    extra.add (all[i]);

            seenOnSecond = all.size();
            return extra;
        }

        /** Whether the runner printed a line that starts so (now or within the time). */
        bool printed (const juce::String& line, std::chrono::milliseconds timeout = 10s)
        {
            const auto deadline = juce::Time::getMillisecondCounterHiRes() + (double) timeout.count();

            const auto seen = [this, &line] {
                for (const auto& l : app.getTranscript())
                    if (l.startsWith (line))
                        return true;

                return false;
            };

            while (! seen())
            {
                if (juce::Time::getMillisecondCounterHiRes() > deadline)
                    return false;

                app.readLine (100ms);
            }

            return true;
        }

        juce::String transcript() { return app.getTranscript().joinIntoString ("\n"); }

        int seenOnSecond = 0;
    };
}

TEST_F (VideoSwitchRunner, ASwitchWhileEachPendingActionOfTheFirstConsoleIsOpenWritesNothingIntoTheSecond)
{
    ASSERT_EQ (ask ("video " + first + " current"), "video " + first + " 1");
    ASSERT_EQ (ask ("video " + second + " current bare"), "video " + second + " 1");
    ASSERT_TRUE (waitUntil ([&] {
        const auto listed = ask ("video");
        return listed.contains (" " + first + ":") && listed.contains (" " + second + ":");
    },
                            30s))
        << transcript();
    ASSERT_TRUE (select (first)) << transcript();

    // A media deletion asked on the first console, unanswered: the question closes with the
    // switch, and back on the first console the file is still there and nothing is asked.
    ASSERT_EQ (ask ("tile scene"), "tile scene 1");
    ASSERT_TRUE (waitUntil ([&] { return ask ("builder rows").contains ("b-roll.mp4"); }, 30s)) << transcript();
    ASSERT_EQ (ask ("builder delete b-roll.mp4"), "builder delete 1");
    ASSERT_TRUE (ask ("builder dialogue").startsWith ("builder dialogue 1|")) << transcript();
    screenshot ("runner-video-switch-question.png");
    ASSERT_TRUE (select (second)) << transcript();
    EXPECT_EQ (ask ("builder dialogue"), "builder dialogue 0|");
    EXPECT_EQ (unaskedOnSecond().joinIntoString ("\n"), "");
    ASSERT_TRUE (select (first));
    ASSERT_EQ (ask ("tile scene"), "tile scene 1");
    ASSERT_TRUE (waitUntil ([&] { return ask ("builder rows").contains ("b-roll.mp4"); }, 30s)) << transcript();
    EXPECT_EQ (ask ("builder dialogue"), "builder dialogue 0|");

    // A media upload under way.
    const auto upload = home.home.getChildFile ("jingle.wav");
    ASSERT_TRUE (testsupport::writeWav (
        upload, 48000.0, 2, 48000 * 30, [] (int, juce::int64 i) { return (float) (i % 100) / 200.0f; }, 24));
    ASSERT_EQ (ask ("builder upload " + upload.getFullPathName()), "builder upload 1");
    ASSERT_TRUE (select (second));
    EXPECT_EQ (ask ("video tasks " + second), "video tasks 0");
    EXPECT_EQ (unaskedOnSecond().joinIntoString ("\n"), "");
    ASSERT_TRUE (select (first));

    // A show export: it goes on with the first console to its end and says so in a notice;
    // the second hears nothing of it.
    ASSERT_EQ (ask ("show open"), "show open 1");
    const auto exports = home.home.getChildFile ("exports");
    ASSERT_TRUE (exports.createDirectory());
    ASSERT_TRUE (waitUntil ([&] { return ask ("show export " + exports.getFullPathName()) == "show export 1"; })) << transcript();
    ASSERT_TRUE (select (second));
    EXPECT_TRUE (printed ("messagebox Show export|The show was exported to ", 60s)) << transcript();
    EXPECT_EQ (received (first, "/show/exporting"), "2|/show/exporting i:1|/show/exporting i:0");
    EXPECT_EQ (ask ("video tasks " + second), "video tasks 0");
    EXPECT_EQ (unaskedOnSecond().joinIntoString ("\n"), "");
    ASSERT_TRUE (select (first));

    // A show import: it goes on with the first console to its end and says so in a notice.
    const auto tour = home.home.getChildFile ("Tour");
    ASSERT_TRUE (tour.createDirectory());
    ASSERT_TRUE (tour.getChildFile ("Tour.vlzx").replaceWithText ("<show name=\"Tour\"/>"));
    ASSERT_EQ (ask ("show open"), "show open 1");
    ASSERT_TRUE (waitUntil ([&] { return ask ("show import " + tour.getFullPathName()) == "show import 1"; })) << transcript();
    ASSERT_TRUE (waitUntil ([&] { return ask ("alert").startsWith ("alert 1|"); })) << transcript();
    EXPECT_TRUE (ask ("alert").contains ("Importing a show will erase"));
    ASSERT_EQ (ask ("alert press Continue"), "alert press 1");
    ASSERT_TRUE (waitUntil ([&] { return received (first, "/show/importing") == "1|/show/importing i:1"; })) << transcript();
    ASSERT_TRUE (select (second));
    EXPECT_TRUE (printed ("messagebox Show import|", 60s)) << transcript();
    EXPECT_TRUE (waitUntil ([&] { return received (first, "/show/load").contains ("Tour.vlzx"); })) << transcript();
    EXPECT_EQ (ask ("video tasks " + second), "video tasks 0");
    EXPECT_EQ (unaskedOnSecond().joinIntoString ("\n"), "");
    screenshot ("runner-video-switch-second-console.png");
    // Back on the first console: the imported show took the place of its content, loaded once.
    ASSERT_TRUE (select (first));
    ASSERT_EQ (ask ("tile scene"), "tile scene 1");
    EXPECT_TRUE (waitUntil ([&] { return ! ask ("builder rows").contains ("b-roll.mp4"); }, 30s)) << transcript();
    EXPECT_TRUE (received (first, "/show/load").startsWith ("1|")) << received (first, "/show/load");
    ASSERT_EQ (ask ("builder close"), "builder close 1");

    // The firmware update window, listing both consoles' rows.
    ASSERT_EQ (ask ("fw open"), "fw open 1");
    ASSERT_TRUE (waitUntil ([&] { return ask ("fw rows").contains (":32:"); })) << transcript();
    ASSERT_TRUE (select (second));
    EXPECT_EQ (unaskedOnSecond().joinIntoString ("\n"), "");
    ask ("fw close");
    ASSERT_TRUE (select (first));

    // The Bluetooth page: the first console stops being discoverable while its link is still
    // open; the second is discoverable only because its own Bluetooth page shows now.
    ASSERT_EQ (ask ("video system bluetooth"), "video system 1");
    ASSERT_TRUE (waitUntil ([&] { return received (first, "/device/bt/discover") == "1|/device/bt/discover i:1"; })) << transcript();
    ASSERT_TRUE (select (second));
    ASSERT_TRUE (waitUntil ([&] { return received (second, "/device/bt/discover").startsWith ("1|"); }));
    EXPECT_EQ (received (first, "/device/bt/discover"), "2|/device/bt/discover i:1|/device/bt/discover i:0");
    EXPECT_EQ (unaskedOnSecond().joinIntoString ("\n"), "/device/bt/discover i:1");
    screenshot ("runner-video-switch-bluetooth.png");

    // Nothing of the first console's actions reached the second at any point.
    for (const auto* address : { "/show/importing", "/show/exporting", "/show/loaddefault", "/show/load", "/device/name" })
        EXPECT_EQ (received (second, address), "0") << address;
}
