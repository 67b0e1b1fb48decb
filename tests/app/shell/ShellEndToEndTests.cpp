// The real application through the runner on simulated devices: what the window shows from
// no device to a synchronised console, two consoles, Back, and an unplugged console; and each
// device family opened from its tile. Each state is left as a picture of the screen under
// build/test-images.

#include "devices/videoconsole/discovery/NetworkAdapters.h"
#include "peers/AppRunnerFixtures.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace
{
    /** The fields of the runner's "shell" line. */
    struct ShellState
    {
        juce::String selected, settings, uiMode;
        bool synchronising = false, noDevices = false, hint = false, settingsPage = false, alert = false;
        int tiles = 0;
        juce::String attached;
    };

    struct ShellEndToEnd : public peers::AppRunnerWindowTest
    {
        void SetUp() override { startApp ({}); }

        ShellState shell()
        {
            const auto t = juce::StringArray::fromTokens (app.ask ("shell").value_or (""), " ", "");
            ShellState s;
            s.selected = t[1];
            s.settings = t[2];
            s.uiMode = t[3];
            s.synchronising = t[4] == "1";
            s.noDevices = t[5] == "1";
            s.hint = t[6] == "1";
            s.settingsPage = t[7] == "1";
            s.alert = t[8] == "1";
            s.tiles = t[9].getIntValue();
            s.attached = t[10];
            return s;
        }

        bool waitForShell (std::function<bool (const ShellState&)> condition, std::chrono::milliseconds timeout = 20s)
        {
            return testsupport::runMessageLoopUntil ([&] { return condition (shell()); }, timeout);
        }

        /** The console's key as the runner prints it, from the occupied slots. */
        juce::String consoleKey (int index)
        {
            auto slots = juce::StringArray::fromTokens (app.ask ("slots").value_or (""), " ", "");
            slots.remove (0);
            juce::StringArray consoles;

            for (auto& key : slots)
                if (key.endsWith (":1"))
                    consoles.add (key);

            return consoles[index];
        }
    };

    /** The same with video consoles discovered, as the application discovers them: inside
        scripts/in-sandbox only. */
    struct ShellEndToEndWithDiscovery : public ShellEndToEnd
    {
        void SetUp() override
        {
            for (const auto& n : NetworkAdapters::listInterfaceNames())
                ASSERT_EQ (n, "lo") << "discovery broadcasts on every interface: run this test inside scripts/in-sandbox";

            startApp ({ "--discover" });
        }
    };
}

TEST_F (ShellEndToEnd, FromNoDeviceToASynchronisedConsoleAndBackWithTwoConsoles)
{
    // No device: the overlay over the whole window.
    auto s = shell();
    EXPECT_TRUE (s.noDevices);
    EXPECT_EQ (s.tiles, 0);
    screenshot ("e2e-1-no-device.png");

    // A console keeping its state to itself: its tile and the hint.
    app.ask ("plug 30 1.2.3 VT2-A");
    app.ask ("hold VT2-A");
    ASSERT_TRUE (waitForShell ([] (const ShellState& st) { return st.tiles == 1 && ! st.noDevices; }))
        << app.getTranscript().joinIntoString ("\n");
    EXPECT_TRUE (shell().hint);
    screenshot ("e2e-2-console-tile.png");

    // Pressing the tile synchronises it: the overlay until the full state arrives.
    const auto first = consoleKey (0);
    EXPECT_EQ (app.ask ("press VT2-A").value_or (""), "press VT2-A 1");
    ASSERT_TRUE (waitForShell ([] (const ShellState& st) { return st.synchronising; }));
    s = shell();
    EXPECT_EQ (s.selected, first);
    EXPECT_EQ (s.settings, first);
    EXPECT_EQ (s.attached, first.upToFirstOccurrenceOf (":", false, false));
    screenshot ("e2e-3-synchronizing.png");

    app.ask ("release VT2-A");
    ASSERT_TRUE (waitForShell ([] (const ShellState& st) { return ! st.synchronising && st.settingsPage; }))
        << app.getTranscript().joinIntoString ("\n");
    screenshot ("e2e-4-console-page.png");

    // A second console: the alert; selecting it detaches the first and synchronises it.
    app.ask ("plug 30 1.2.3 VT2-B");
    ASSERT_TRUE (waitForShell ([] (const ShellState& st) { return st.alert; })) << app.getTranscript().joinIntoString ("\n");
    screenshot ("e2e-5-multiple-devices.png");
    EXPECT_EQ (app.ask ("dismiss").value_or (""), "dismiss 1");

    const auto second = consoleKey (1) == first ? consoleKey (0) : consoleKey (1);
    ASSERT_TRUE (second.isNotEmpty());
    EXPECT_EQ (app.ask ("press VT2-B").value_or (""), "press VT2-B 1");
    ASSERT_TRUE (waitForShell ([&] (const ShellState& st) { return st.selected == second && ! st.synchronising && st.settingsPage; }))
        << app.getTranscript().joinIntoString ("\n");
    EXPECT_EQ (shell().attached, second.upToFirstOccurrenceOf (":", false, false));
    screenshot ("e2e-6-second-console.png");

    // Back from the recordings mode returns to the console's page; a second Back clears both.
    app.ask ("mode 2");
    EXPECT_FALSE (shell().settingsPage);
    EXPECT_EQ (app.ask ("back").value_or (""), "back 1");
    s = shell();
    EXPECT_EQ (s.uiMode, "0");
    EXPECT_EQ (s.selected, second);
    EXPECT_EQ (app.ask ("back").value_or (""), "back 1");
    s = shell();
    EXPECT_EQ (s.selected, "-1:0");
    EXPECT_EQ (s.settings, "-1:0");
    EXPECT_TRUE (s.hint);
    EXPECT_EQ (s.tiles, 2);
    screenshot ("e2e-7-after-back.png");

    // Unplugging the selected console deselects it at the next refresh and its tile goes.
    EXPECT_EQ (app.ask ("press VT2-B").value_or (""), "press VT2-B 1");
    ASSERT_TRUE (waitForShell ([&] (const ShellState& st) { return st.selected == second; }));
    app.ask ("unplug VT2-B");
    ASSERT_TRUE (waitForShell ([] (const ShellState& st) { return st.selected == "-1:0" && st.settings == "-1:0" && st.tiles == 1; }))
        << app.getTranscript().joinIntoString ("\n");
    screenshot ("e2e-8-unplugged.png");
}

TEST_F (ShellEndToEndWithDiscovery, EachDeviceFamilyOpensItsOwnPageFromItsTileWithNothingOverIt)
{
    struct Family
    {
        const char* what;
        juce::String plug;
        const char* page;
        const char* picture;
    };

    // The video console's address is the one the runner found free.
    const auto video = juce::StringArray::fromTokens (app.ask ("video auto current").value_or (""), " ", "");
    ASSERT_EQ (video[2], "1") << video.joinIntoString (" ");

    const Family families[] {
        { "console at rest", "plug 30 1.2.3 VT2-REST", "vlT2", "e2e-family-console.png" },
        { "LUMO II receiver", "plug 2e 2.5.0 RX-1", "wLumo2", "e2e-family-lumo2-receiver.png" },
        { "USB microphone", "plug 23 1.2.3 MIC-1", "ydMicro", "e2e-family-usb-microphone.png" },
        { "video console", {}, "quenlor", "e2e-family-video-console.png" },
    };

    for (const auto& family : families)
    {
        SCOPED_TRACE (family.what);
        const auto name = family.plug.isEmpty() ? video[1] : family.plug.fromLastOccurrenceOf (" ", false, false);

        if (family.plug.isNotEmpty())
        {
            ASSERT_EQ (app.ask (family.plug).value_or (""), "plug " + name);
        }

        // Its tile comes once the session has taken the device in (the video console's once
        // discovery heard it).
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return app.ask ("press " + name).value_or ("") == "press " + name + " 1"; }, 30s))
            << app.getTranscript().joinIntoString ("\n");

        // Its own page, synchronised, with no lock-out over it, from that one press: a device
        // is listed only once the session knows whether it needs an update.
        const auto expected = juce::String (family.page) + "|";
        ASSERT_TRUE (testsupport::runMessageLoopUntil (
            [&] {
                const auto s = shell();
                return s.settingsPage && ! s.synchronising && app.ask ("page").value_or ("") == "page " + expected;
            },
            30s))
            << app.ask ("page").value_or ("") << "\n"
            << app.ask ("shell").value_or ("");
        EXPECT_EQ (shell().selected, shell().settings);
        screenshot (family.picture);
    }
}
