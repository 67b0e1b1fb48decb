#include "devices/videoconsole/osc/VideoConsoleLink.h"

#include <cstdint>

namespace logsAndAutoSwitchingWire
{
    using LogsOverOsc = VideoConsoleLink;
    using AutoSwitchingOverOsc = VideoConsoleLink;
    using Q = QuenlorInfo;

    /** Counts what the model tells its listeners about the logs. */
    struct LogsListener
    {
        explicit LogsListener (Q& model)
        {
            connections.push_back (model.logsPrepare.connect ([this] { ++prepares; }));
            connections.push_back (model.logsState.changed.connect ([this] (const auto&) { ++stateChanges; }));
            connections.push_back (model.crashlogsPresent.changed.connect ([this] (const auto&) { ++crashFlagChanges; }));
        }

        int prepares = 0, stateChanges = 0, crashFlagChanges = 0;
        std::vector<sigslot::scoped_connection> connections;
    };

    TEST_F (LogsOverOsc, ReceivedLogMessagesFollowTheirRulesAndAreNeverSentBack)
    {
        auto& r = *remote;
        console.setSilent (true);   // its own answer to a prepare would muddle the counts
        r.model.logsState.set (Q::LogsStateType (1));
        EXPECT_EQ (nextSent(), "/logs/state i:1");

        LogsListener heard (r.model);

        const struct
        {
            const char* what;
            juce::OSCMessage message;
            int state;
            bool crashlogs;
            int stateChanges, crashFlagChanges, prepares;
        } rows[] = {
            { "state 2 after 1 notifies once", msg ("/logs/state", { 2 }), 2, false, 1, 0, 0 },
            { "the same state again does nothing", msg ("/logs/state", { 2 }), 2, false, 1, 0, 0 },
            { "a float state reads 0", msg ("/logs/state", { 1.5f }), 0, false, 2, 0, 0 },
            { "crash logs 5 reads true", msg ("/logs/crashlogs_present", { 5 }), 0, true, 2, 1, 0 },
            { "crash logs without an argument read false", msg ("/logs/crashlogs_present"), 0, false, 2, 2, 0 },
            { "a prepare from the console is taken and heard as no request", msg ("/logs/prepare"), 0, false, 2, 2, 0 },
            { "\"/logs\" alone changes nothing", msg ("/logs", { 7 }), 0, false, 2, 2, 0 },
            { "an unknown sub-address changes nothing", msg ("/logs/other", { 7 }), 0, false, 2, 2, 0 },
            { "a state under another prefix is not the logs'", msg ("/xlogs/state", { 9 }), 0, false, 2, 2, 0 },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.what);
            ASSERT_TRUE (console.report (row.message));
            routed();
            EXPECT_EQ ((int) r.model.logsState.get(), row.state);
            EXPECT_EQ (r.model.crashlogsPresent.get(), row.crashlogs);
            EXPECT_EQ (heard.stateChanges, row.stateChanges);
            EXPECT_EQ (heard.crashFlagChanges, row.crashFlagChanges);
            EXPECT_EQ (heard.prepares, row.prepares);
        }

        EXPECT_TRUE (quiet()) << "nothing received goes back to the console";
    }

    TEST_F (LogsOverOsc, TheRouterTakesEveryAddressUnderTheLogsAndNoOther)
    {
        auto& r = *remote;

        for (const auto* address : { "/logs", "/logs/other", "/logs/state/extra" })
            EXPECT_TRUE (r.handleOscMessage (msg (address))) << address;

        EXPECT_FALSE (r.handleOscMessage (msg ("/xlogs/state", { 1 })));
        EXPECT_EQ ((int) r.model.logsState.get(), 0);
    }

    TEST_F (LogsOverOsc, ALocalPrepareIsSentAndTheConsoleReportsItsProgress)
    {
        auto& r = *remote;
        std::vector<int> states;
        sigslot::scoped_connection c = r.model.logsState.changed.connect ([&] (const auto& s) { states.push_back ((int) s); });

        r.model.logsPrepare();
        EXPECT_EQ (nextSent(), "/logs/prepare");

        ASSERT_TRUE (until ([&] { return r.model.crashlogsPresent.get(); }));
        EXPECT_EQ (states, (std::vector<int> { 1, 2 }));

        // Setting what it already holds sends nothing.
        r.model.logsState.set (Q::LogsStateType (2));
        r.model.crashlogsPresent.set (true);
        EXPECT_TRUE (quiet());
    }

    //==============================================================================
    TEST_F (AutoSwitchingOverOsc, EveryChangeIsSentUnderItsEntrysNumber)
    {
        auto& a = remote->model.autoSwitching;
        using Priority = Q::AutoSwitchingPriority;

        const struct
        {
            std::function<void()> change;
            const char* expected;
        } rows[] = {
            { [&] { a.enabled.set (true); }, "/auto_switching/enabled i:1" },
            { [&] { a.minHold.set (Q::AutoSwitchingMinHold (3)); }, "/auto_switching/min_hold i:3" },
            { [&] { a.items[0].enabled.set (true); }, "/auto_switching/1/enabled i:1" },
            { [&] { a.items[12].priority.set (Priority (4)); }, "/auto_switching/13/priority i:4" },
            { [&] { a.items[12].enabled.set (true); }, "/auto_switching/13/enabled i:1" },
            { [&] { a.items[5].linksMask.set (2 + (std::uint64_t (1) << 32)); }, "/auto_switching/6/links_mask i:2 i:1" },
            { [&] { a.items[5].linksMask.set (std::uint64_t (1) << 31); }, "/auto_switching/6/links_mask i:-2147483648 i:0" },
            { [&] { a.items[0].enabled.set (false); }, "/auto_switching/1/enabled i:0" },
        };

        for (const auto& row : rows)
        {
            row.change();
            EXPECT_EQ (nextSent(), row.expected);
        }

        // Equal values send nothing.
        a.enabled.set (true);
        a.items[12].priority.set (Priority (4));
        a.items[5].linksMask.set (std::uint64_t (1) << 31);
        EXPECT_TRUE (quiet());

        EXPECT_EQ (console.storedValue ("/auto_switching/13/priority").has_value(), true);
    }

    TEST_F (AutoSwitchingOverOsc, WhatTheConsoleSendsUnderAutoSwitchingChangesNothing)
    {
        auto& a = remote->model.autoSwitching;

        for (const auto& m : { msg ("/auto_switching/enabled", { 1 }), msg ("/auto_switching/min_hold", { 5 }),
                               msg ("/auto_switching/1/enabled", { 1 }), msg ("/auto_switching/2/links_mask", { 7, 1 }) })
            ASSERT_TRUE (console.report (m));

        routed();
        EXPECT_FALSE (a.enabled.get());
        EXPECT_EQ ((int) a.minHold.get(), 1);
        EXPECT_FALSE (a.items[0].enabled.get());
        EXPECT_EQ (a.items[1].linksMask.get(), 0u);
        EXPECT_TRUE (quiet());
    }
}
