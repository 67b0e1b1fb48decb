#pragma once

#include "devices/videoconsole/osc/QuenlorOscRemoteControl.h"
#include "peers/SimulatedVideoConsole.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>

/** A remote control linked over loopback to a simulated video console. */
class VideoConsoleLink : public ::testing::Test
{
protected:
    using Console = peers::SimulatedVideoConsole;

    void SetUp() override
    {
        ASSERT_TRUE (console.start());
        remote = std::make_unique<QuenlorOscRemoteControl>();

        // Connected after the remote control's own routing, so a message seen here has been
        // routed completely.
        seenConnection = remote->oscConnection.messageReceived.connect (
            [this] (const juce::OSCMessage& m) {
                seen.push_back (m);
                lastSeen = m.getAddressPattern().toString();
            });

        remote->setAddress ("Loopback console", console.getAddress());
        ASSERT_TRUE (remote->connect());
        ASSERT_TRUE (console.acceptClient());
    }

    void TearDown() override
    {
        seenConnection.disconnect();
        remote.reset();
    }

    /** Returns once everything the console has reported so far has been routed. */
    void routed()
    {
        const auto token = "/test/barrier/" + juce::String (++barriers);
        ASSERT_TRUE (console.report (token));
        ASSERT_TRUE (until ([&] { return lastSeen == token; })) << "the console's reports never arrived";
    }

    /** The next message the console received, as Console::describe writes it ("" when none
        came in time). */
    juce::String nextSent (int timeoutMs = 30000)
    {
        const auto r = console.nextMessage (timeoutMs);
        return r.has_value() ? Console::describe (r->message) : juce::String();
    }

    /** True when the console receives nothing for a while and nothing it received earlier is
        left untaken (a message that arrived before the wait began counts too). */
    bool quiet (int milliseconds = 150) { return console.nothingReceivedWithin (milliseconds) && console.untakenCount() == 0; }

    static bool until (const std::function<bool()>& condition)
    {
        return testsupport::runMessageLoopUntil (condition);
    }

    static juce::OSCMessage msg (const juce::String& address, std::initializer_list<juce::OSCArgument> arguments = {})
    {
        return Console::message (address, arguments);
    }

    static juce::OSCArgument str (const char* text) { return juce::OSCArgument (juce::String::fromUTF8 (text)); }

    Console console;
    std::unique_ptr<QuenlorOscRemoteControl> remote;
    sigslot::scoped_connection seenConnection;
    std::vector<juce::OSCMessage> seen;   // everything the remote control was given
    juce::String lastSeen;
    int barriers = 0;
};
