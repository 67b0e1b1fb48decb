// The video console's date and time page: the clock as the console reports it, the 24-hour
// toggle, the zone list, the once-a-second time request, and "Auto-detect" run in a child
// process per computer zone (TZ set for it alone). The page tests discover the console: run
// them inside scripts/in-sandbox.

#include "SystemPagesOnScreen.h"
#include "engine/session/VideoConsoleHandle.h"
#include "engine/session/VideoConsoleSlots.h"

#include "devices/videoconsole/osc/QuenlorOscRemoteControl.h"
#include "model/tables/TimeZones.h"
#include "support/MouseEvents.h"
#include "support/NeedsDisplay.h"
#include "support/SessionOnSimulatedBus.h"
#include "videoconsole/ui/settings/QuenlorStoragePanel.h"
#include "videoconsole/ui/settings/QuenlorTimeAndDatePanel.h"

#include <cstdlib>
#include <iostream>

namespace dateandtimetests
{
    using TimeAndDatePanel = QuenlorSystemPanel::TimeAndDatePanel;

    int countSent (const juce::StringArray& sent, const juce::String& address)
    {
        int n = 0;

        for (const auto& line : sent)
            n += line.upToFirstOccurrenceOf (" ", false, false) == address ? 1 : 0;

        return n;
    }

    TEST (VideoSystemDateAndTime, TheClockTheToggleTheZonesAndTheTimeRequestsFollowThePage)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();

        VIDEO_SETTINGS_IN_SANDBOX();
        SystemPagesOnScreen p;
        // What the console answers to each time request: 15:07 on 19 December, 12-hour, a
        // zone the list does not have.
        p.f.console.setClock (juce::Time (2026, 11, 19, 15, 7, 0, 0, true), false, 137);
        ASSERT_TRUE (p.open());
        p.sent();

        auto& page = p.showSystem<TimeAndDatePanel> (QuenlorSystemPanel::Mode::DateAndTime);
        ASSERT_TRUE (page.isAskingForTime());
        ASSERT_TRUE (VideoSettingsOnScreen::until ([&] { return page.getClockText().contains ("PM"); }));
        EXPECT_EQ (page.getClockText(), "19 Dec 2026\n3:07 PM");
        EXPECT_EQ (page.getTimeZoneBox().getSelectedId(), 0) << "a zone of 137 selects nothing";
        EXPECT_EQ (page.getTimeZoneBox().getNumItems(), TimeZones::count);
        p.snap ("video-system-date-time.png");

        // The console's own reports: a morning time, the 24-hour form, zones in and out of the list.
        const struct
        {
            juce::OSCMessage report;
            juce::String clock;
            int selectedId;
        } rows[] = {
            { peers::SimulatedVideoConsole::message ("/device/timeDateTime", { 19, 11, 2026, 9, 5, 0 }), "19 Dec 2026\n9:05 AM", 0 },
            { peers::SimulatedVideoConsole::message ("/device/time_zone", { 45 }), "19 Dec 2026\n9:05 AM", 46 },
            { peers::SimulatedVideoConsole::message ("/device/time_zone", { -1 }), "19 Dec 2026\n9:05 AM", 0 },
            { peers::SimulatedVideoConsole::message ("/device/time24H", { 1 }), "19 Dec 2026\n9:05", 0 },
            { peers::SimulatedVideoConsole::message ("/device/time_zone", { 136 }), "19 Dec 2026\n9:05", 137 },
        };

        p.f.console.setSilent (true);   // its answers would put its own clock back in between

        for (const auto& row : rows)
        {
            ASSERT_TRUE (p.f.console.report (row.report));
            ASSERT_TRUE (p.f.reported ("/test/dateTimeSettled"));
            EXPECT_EQ (page.getClockText(), row.clock) << peers::SimulatedVideoConsole::describe (row.report);
            EXPECT_EQ (page.getTimeZoneBox().getSelectedId(), row.selectedId) << peers::SimulatedVideoConsole::describe (row.report);
        }

        EXPECT_TRUE (page.getClockToggle().getToggleState());

        // Each click flips the console's setting, whatever the toggle showed.
        p.sent();
        page.getClockToggle().setToggleState (false, juce::dontSendNotification);
        testsupport::triggerClickAndDrain (page.getClockToggle());
        testsupport::drainMessageLoop();
        testsupport::triggerClickAndDrain (page.getClockToggle());
        testsupport::drainMessageLoop();
        auto sent = p.sent();
        sent.removeString ("/device/timeGet");
        EXPECT_EQ (sent, juce::StringArray ({ "/device/time24H i:0", "/device/time24H i:1" }));
        EXPECT_TRUE (page.getClockToggle().getToggleState());

        // Choosing a zone in the list sends its row.
        page.getTimeZoneBox().setSelectedId (49, juce::sendNotificationSync);
        sent = p.sent();
        sent.removeString ("/device/timeGet");
        EXPECT_EQ (sent, juce::StringArray ({ "/device/time_zone i:48" }));

        // Once a second while shown; none once another sub-panel or another tab is chosen.
        p.sent (0);
        testsupport::runMessageLoopFor (std::chrono::milliseconds (2500));
        const auto whileShown = countSent (p.sent (0), "/device/timeGet");
        EXPECT_GE (whileShown, 2);
        EXPECT_LE (whileShown, 3);

        p.showSystem<QuenlorSystemPanel::StoragePanel> (QuenlorSystemPanel::Mode::Storage);
        EXPECT_FALSE (page.isAskingForTime());
        p.sent (0);
        testsupport::runMessageLoopFor (std::chrono::milliseconds (1500));
        EXPECT_EQ (countSent (p.sent (0), "/device/timeGet"), 0);

        p.showSystem<TimeAndDatePanel> (QuenlorSystemPanel::Mode::DateAndTime);
        EXPECT_TRUE (page.isAskingForTime());
        p.leaveSystem();
        EXPECT_FALSE (page.isAskingForTime());
        p.sent (0);
        testsupport::runMessageLoopFor (std::chrono::milliseconds (1500));
        EXPECT_EQ (countSent (p.sent (0), "/device/timeGet"), 0);
    }

    //==============================================================================
    // "Auto-detect" in a child process with the computer's zone set through TZ: the child
    // prints what it saw, the parent checks it.

    TEST (VideoSystemDateAndTimeChild, DISABLED_AutoDetectPrintsTheRowAndWhatTheConsoleReceived)
    {
        // The page on the session's model of a console no slot holds, on which a remote
        // control linked to a simulated console on loopback works: no discovery is needed.
        testsupport::SessionOnSimulatedBus s;
        s.start();
        peers::SimulatedVideoConsole console;
        ASSERT_TRUE (console.start());
        const DeviceUID key { 0x7f000064, DeviceKind::videoConsole };
        auto remote = std::make_unique<QuenlorOscRemoteControl> (&s.session->getVideoConsoles().findQuenlorInfo (key));
        remote->setAddress ("Zone console", console.getAddress());
        ASSERT_TRUE (remote->connect());
        ASSERT_TRUE (console.acceptClient());

        Property<DeviceUID> device;
        TimeAndDatePanel page (VideoConsoleHandle (*s.session, device));
        device.set (key);
        console.setSilent (true);   // its clock answers would overwrite what the page sends
        page.shown.set (true);

        const auto before = juce::Time::getCurrentTime();
        testsupport::triggerClickAndDrain (page.getAutoDetectButton());
        const auto row = page.getTimeZoneBox().getSelectedItemIndex();

        std::vector<juce::String> sent;
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] {
            while (auto r = console.nextMessage (0))
                if (r->address == "/device/time_zone" || r->address == "/device/timeDateTime")
                    sent.push_back (peers::SimulatedVideoConsole::describe (r->message));

            return sent.size() == 2;
        }));

        std::cout << "ROW " << row << "\n";
        std::cout << "ZONE " << page.getTimeZoneBox().getText() << "\n";

        for (const auto& line : sent)
            std::cout << (line.startsWith ("/device/time_zone") ? "SENT " : "TIME ") << line << "\n";

        // The computer's local time as the console should get it (day, month from 0, year,
        // hour, minute, second), taken just before the click.
        std::cout << "LOCAL /device/timeDateTime i:" << before.getDayOfMonth() << " i:" << before.getMonth() << " i:" << before.getYear()
                  << " i:" << before.getHours() << " i:" << before.getMinutes() << " i:" << before.getSeconds() << "\n";
        page.shown.set (false);
        remote->disconnect();
    }

    TEST (VideoSystemDateAndTimeZones, AutoDetectSelectsTheFirstZoneOfTheComputersStandardOffsetAndSendsTheLocalTime)
    {
        const struct
        {
            const char* tz;
            int row;
            const char* zone;
        } rows[] = {
            // Offset 0: the London row, not the "(UTC)" row before it.
            { "Europe/London", 45, "(UTC+00:00) Dublin, Edinburgh, Lisbon, London" },
            { "Europe/Paris", 48, "(UTC+01:00) Casablanca" },
            { "America/St_Johns", -1, "(UTC-03:30) Newfoundland" },
            { "Asia/Kathmandu", -1, "(UTC+05:45) Kathmandu" },
        };
        const auto exe = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();

        for (const auto& r : rows)
        {
            juce::ChildProcess child;
            juce::StringArray command;

            for (const auto& part : { juce::String ("/usr/bin/env"), juce::String ("TZ=") + r.tz, exe, juce::String ("--gtest_also_run_disabled_tests"),
                                      juce::String ("--gtest_filter=VideoSystemDateAndTimeChild.*") })
                command.add (part);

            ASSERT_TRUE (child.start (command))
                << r.tz;
            const auto output = child.readAllProcessOutput();
            ASSERT_TRUE (child.waitForProcessToFinish (30000)) << r.tz;
            ASSERT_EQ (child.getExitCode(), 0u) << r.tz << "\n"
                                                << output;

            juce::StringArray lines;
            lines.addLines (output);
            const auto value = [&lines] (const juce::String& key) {
                for (const auto& l : lines)
                    if (l.startsWith (key + " "))
                        return l.fromFirstOccurrenceOf (" ", false, false);

                return juce::String();
            };

            ASSERT_TRUE (value ("ROW").isNotEmpty()) << r.tz << "\n"
                                                     << output;
            const auto row = value ("ROW").getIntValue();

            if (r.row >= 0)
            {
                EXPECT_EQ (row, r.row) << r.tz;
            }

            EXPECT_EQ (value ("ZONE"), r.zone) << r.tz;
            EXPECT_EQ (value ("SENT"), "/device/time_zone i:" + juce::String (row)) << r.tz;

            // The same local time, the second allowed to have ticked over.
            const auto sentTime = value ("TIME"), local = value ("LOCAL");
            EXPECT_EQ (sentTime.upToLastOccurrenceOf (" i:", false, false), local.upToLastOccurrenceOf (" i:", false, false)) << r.tz;
            EXPECT_LE (std::abs (sentTime.fromLastOccurrenceOf ("i:", false, false).getIntValue()
                                 - local.fromLastOccurrenceOf ("i:", false, false).getIntValue()),
                       1)
                << r.tz;
        }
    }
}
