#include "engine/groups/CallingGroups.h"
#include "model/ConsoleArrays.h"
#include "model/ConsoleIds.h"
#include "peers/ConsoleTreeShape.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace ids = ConsoleIds;

TEST (SipSettingTexts, KeyWordsAndDisplayTextsComeFromOneTable)
{
    struct Case
    {
        juce::String (*convert) (int, bool);
        int value;
        const char* key;
        const char* display;
    };

    const std::vector<Case> cases {
        { sipTransportToString, 0, "auto", "Auto" },
        { sipTransportToString, 3, "tls", "TLS" },
        { sipTransportToString, 4, "", "" },
        { sipTransportToString, -1, "", "" },
        { sipKeepAliveToString, 1, "enabledNoKeepAlive", "Enabled (No Keepalive)" },
        { sipKeepAliveToString, 2, "disabled", "Disabled" },
        { sipKeepAliveToString, 3, "", "" },
        { sipSlotToString, 0, "ringlo1", "Ringlo Slot 1" },
        { sipSlotToString, 3, "drop", "Drop" },
        { sipSlotToString, 4, "nextavailable", "First Available" },
        { sipSlotToString, 5, "", "" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.convert (c.value, false), c.key) << c.value;
        EXPECT_EQ (c.convert (c.value, true), c.display) << c.value;
    }
}

TEST (SipSettingTexts, VisitingChildrenSkipsOtherTypesAndDeeperNodes)
{
    juce::ValueTree node (ids::SIPPHONEBOOKARRAY);
    node.appendChild (juce::ValueTree (ids::SIPPHONEBOOK, { { ids::phoneBookIdx, 1 } }), nullptr);
    node.appendChild (juce::ValueTree (ids::PAD), nullptr);
    node.getChild (1).appendChild (juce::ValueTree (ids::SIPPHONEBOOK, { { ids::phoneBookIdx, 9 } }), nullptr);
    node.appendChild (juce::ValueTree (ids::SIPPHONEBOOK, { { ids::phoneBookIdx, 2 } }), nullptr);

    std::vector<int> seen;
    visitChildrenByPath (node, ids::SIPPHONEBOOK, [&] (juce::ValueTree child) { seen.push_back (child[ids::phoneBookIdx]); });
    EXPECT_EQ (seen, (std::vector<int> { 1, 2 }));

    visitChildrenByPath (juce::ValueTree(), ids::SIPPHONEBOOK, [&] (juce::ValueTree) { seen.push_back (-1); });
    EXPECT_EQ (seen.size(), 2u);
}

TEST (CallStatus, StatesAreReadFromJsonOrPlainTextCaseSensitively)
{
    const std::vector<std::pair<const char*, int>> cases {
        { R"({"state":"Active"})", 2 },
        { "Active", 2 },
        { R"({"state": Active, broken)", 0 },
        { R"({"other":"Active"})", 0 },
        { "Connecting, then Active", 1 },
        { R"({"state":"call Expiring soon"})", 3 },
        { "active", 0 },
        { "[\"Active\"]", 2 },
        { "", 0 },
    };

    for (const auto& [text, state] : cases)
        EXPECT_EQ (parseCallStatusJson (text), state) << text;
}

TEST (CallingGroups, BoundToTheCallingNodesOfTheConsole)
{
    peers::SimulatedConsoleTree console (peers::buildConsoleTree (peers::ConsoleTreeShape::small()));
    auto calling = console.deviceTree.getChildWithName (ids::SIPCALLING);
    calling.appendChild (juce::ValueTree (ids::SIPREGISTRATION, { { ids::sipRegistrationDetails, "second" } }), nullptr);
    calling.setProperty (ids::sipZorvCode, "ZV-1234", nullptr);
    console.receiveFullState();

    VlSyncTypes::SIPCalling sip (&console);
    SIPSlotProperties slot (&console, 0);

    EXPECT_EQ (sip.sipZorvCode.getValue(), "ZV-1234");
    EXPECT_EQ (sip.registrations[1].sipRegistrationDetails.getValue(), "second");
    EXPECT_EQ (slot.sipSlotCallAddress.getValue(), console.deviceNode (ids::SIPCALLSLOTS, 0)[ids::sipSlotCallAddress].toString());

    // Commands go out every time they are written.
    console.sent.clear();
    slot.sipSlotCallDisconnect.setValueNow (true);
    slot.sipSlotCallDisconnect.setValueNow (true);
    sip.sipOutgoingCallDetails.setValueNow (R"({"address":"studio"})");
    EXPECT_EQ (console.sent.size(), 3u);
}

TEST (CallingGroups, PhoneBookNodesWithOneKeyGiveOneEntry)
{
    peers::SimulatedConsoleTree console;
    juce::ValueTree book (ids::SIPPHONEBOOKARRAY);
    book.appendChild (juce::ValueTree (ids::SIPPHONEBOOK, { { ids::phoneBookIdx, 3 }, { ids::entryName, "First" } }), nullptr);
    book.appendChild (juce::ValueTree (ids::SIPPHONEBOOK, { { ids::phoneBookIdx, 3 }, { ids::entryName, "Second" } }), nullptr);
    console.deviceTree.appendChild (book, nullptr);
    console.receiveFullState();

    VlSyncTypes::SIPPhoneBookEntries entries (&console);
    ASSERT_EQ (entries.size(), 1);
    EXPECT_EQ (entries.get (3)->entryName.getValue(), "First");
}
