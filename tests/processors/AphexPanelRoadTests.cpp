// The compressor and equaliser panels on a found console's mirror, over the sandbox's
// loopback: a knob turn leaves as exactly one message at the next hand-over, and a console
// report moves the knob once and sends nothing back. This broadcasts: only inside
// scripts/in-sandbox.

#include "devices/videoconsole/device/Quenlor.h"
#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "peers/SimulatedVideoConsole.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "processors/AphexDynamicsPanels.h"
#include "processors/AphexTonePanels.h"
#include "support/MessageLoop.h"
#include "support/PropertyEmissions.h"
#include "support/SessionOnSimulatedBus.h"
#include "ui/toolkit/fonts/FontFactory.h"

#include <gtest/gtest.h>

namespace
{
    bool aphexRoadUntil (const std::function<bool()>& condition, int ms = (int) testsupport::eventTimeout.count())
    {
        return testsupport::runMessageLoopUntil (condition, std::chrono::milliseconds (ms));
    }

    int aphexRoadCount (const std::vector<peers::SimulatedVideoConsole::Received>& log, const juce::String& address)
    {
        return (int) std::count_if (log.begin(), log.end(), [&] (const auto& r) { return r.address == address; });
    }
}

TEST (AphexPanelRoad, KnobTurnsLeaveOnceAndConsoleReportsMoveTheKnobsOnce)
{
    peers::DiscoveryTestLock discoveryLock;

    for (const auto& n : NetworkAdapters::listInterfaceNames())
        ASSERT_EQ (n, "lo") << "discovery broadcasts on every interface: run this test inside scripts/in-sandbox";

    // An address of its own: other tests name 127.0.0.2 for their consoles at the same time.
    peers::SimulatedVideoConsole console;
    ASSERT_TRUE (console.start());
    peers::VideoConsoleDiscoveryPeer answers (console.getAddress());
    answers.setReplyText (peers::VideoConsoleDiscoveryPeer::replyXml ("Panel console", "APX-1", "2.1.0", {}, 1));
    ASSERT_TRUE (answers.start());
    const DeviceUID key { QuenlorDevices::parseIPv4 (console.getAddress()), DeviceKind::videoConsole };

    testsupport::SessionOnSimulatedBus s;
    s.videoConsoles.discovery = {};
    s.start();
    auto& session = *s.session;

    BaseSessionInfo* slot = nullptr;
    ASSERT_TRUE (aphexRoadUntil (
        [&] {
            for (int i = 0; i < Session::slotCount; ++i)
                if (session.getSlot (i).uid == key)
                    slot = &session.getSlot (i);
            return slot != nullptr;
        },
        4000));

    slot->video.connectRequested();
    ASSERT_TRUE (console.acceptClient());
    ASSERT_TRUE (aphexRoadUntil ([&] { return slot->video.oscLinkUp.get(); }));
    ASSERT_TRUE (console.nothingReceivedWithin (300));

    auto& processing = slot->video.getQuenlorInfo().audioSources[2].processing;
    AphexCompressorPanel comp (getFont (16.0f, false));
    AphexEQPanel eq (getFont (16.0f, false));
    comp.setBounds (0, 0, 620, 280);
    eq.setBounds (0, 0, 620, 280);
    RecordMembers::bind (processing.compressor, comp.parameters, &comp.sourceBindings);
    RecordMembers::bind (processing.eq, eq.parameters, &eq.sourceBindings);
    comp.shown.set (true);
    eq.shown.set (true);

    // Binding and showing send nothing.
    EXPECT_TRUE (console.nothingReceivedWithin (200));
    const auto sentBefore = console.receivedCount();

    // A knob turn leaves at the next hand-over, once.
    comp.thresholdKnob.setValue (0.5, juce::sendNotificationSync);
    EXPECT_TRUE (console.nothingReceivedWithin (150)) << "nothing before the hand-over";
    comp.pushControlValues();
    ASSERT_TRUE (aphexRoadUntil ([&] { return aphexRoadCount (console.received(), "/audioProcessing/3/comp/threshold") >= 1; }));
    comp.pushControlValues();
    EXPECT_TRUE (console.nothingReceivedWithin (200));
    EXPECT_EQ (console.receivedCount(), sentBefore + 1);

    eq.bands[1].gainKnob.setValue (0.75, juce::sendNotificationSync);
    eq.pushControlValues();
    ASSERT_TRUE (aphexRoadUntil ([&] { return aphexRoadCount (console.received(), "/audioProcessing/3/eq/mid_gain") >= 1; }));
    EXPECT_TRUE (console.nothingReceivedWithin (200));
    EXPECT_EQ (console.receivedCount(), sentBefore + 2);

    // A console report moves the knob once and is not sent back.
    testsupport::PropertyEmissions<float> ratioKnob (comp.ratioKnob.value);
    testsupport::PropertyEmissions<float> highBellKnob (eq.bands[2].frequencyKnob.value);
    ASSERT_TRUE (console.report ("/audioProcessing/3/comp/ratio", { 3.5f }));
    ASSERT_TRUE (console.report ("/audioProcessing/3/eq/high_freq", { 8000.0f }));
    ASSERT_TRUE (aphexRoadUntil ([&] { return highBellKnob.count() >= 1 && ratioKnob.count() >= 1; }));
    comp.pushControlValues();
    eq.pushControlValues();
    EXPECT_TRUE (console.nothingReceivedWithin (300));
    EXPECT_EQ (ratioKnob.values, std::vector<float> { 3.5f });
    EXPECT_EQ (highBellKnob.values, std::vector<float> { 8000.0f });
    EXPECT_EQ (comp.ratioKnob.valueLabel.getText(), "3.5:1");
    EXPECT_EQ (console.receivedCount(), sentBefore + 2) << "a reported value is not echoed";
}
