// The calling commands: exact texts, valid JSON whatever the address holds, the incoming call
// id, and what each sender writes to the console.

#include "console/calling/SIPCommands.h"
#include "core/TextUtilities.h"
#include "model/ConsoleIds.h"
#include "peers/ConsoleTreeShape.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace ids = ConsoleIds;

namespace
{
    juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }
}

TEST (CallingCommands, EachCommandTextIsExactAndParsesBackAsJson)
{
    struct Case
    {
        juce::String text;
        juce::String expected;
        // A key whose parsed value must equal the given text (empty: none checked).
        const char* key = "";
        juce::String parsedValue {};
    };

    const std::vector<Case> cases {
        // By code: the unique-code page upper-cases its code itself.
        { SIPCommands::dialByCode (juce::String ("ab12cd").toUpperCase(), 1), R"({"dest":"zorv:AB12CD","sip_slot":1})" },
        { SIPCommands::dialByCode ("", 2), R"({"dest":"zorv:","sip_slot":2})" },
        // By address, from the call-by-address page: the bit-rate label, quoted.
        { SIPCommands::dialByAddress ("sip:1001", "opus", "udp", "128kbp/s", 0),
          R"({"dest":"sip:1001","codec":"opus","transport":"udp","bitrate":"128kbp/s","sip_slot":0})" },
        { SIPCommands::dialByAddress ("sip:1001", "PCMU", "auto", "64kbp/s", 2),
          R"({"dest":"sip:1001","codec":"PCMU","transport":"auto","bitrate":"64kbp/s","sip_slot":2})" },
        { SIPCommands::dialByAddress ("", "", "", "", -1), R"({"dest":"","codec":"","transport":"","bitrate":"","sip_slot":-1})" },
        // From the phone book.
        { SIPCommands::dialPhoneBookEntry ("ab12cd", "Opus", "UDP", "32kbp/s", 1), R"({"dest":"zorv:ab12cd","sip_slot":1})" },
        { SIPCommands::dialPhoneBookEntry ("SIP:1001", "Opus", "UDP", "32kbp/s", 0), R"({"dest":"zorv:SIP:1001","sip_slot":0})" },
        { SIPCommands::dialPhoneBookEntry ("sip:1001", "G722", "TCP", "256kbp/s", 0),
          R"({"dest":"sip:1001","codec":"G722","transport":"tcp","bitrate":64000,"sip_slot":0})" },
        { SIPCommands::dialPhoneBookEntry ("sip:1001", "Opus", "TLS", "32kbp/s", 2),
          R"({"dest":"sip:1001","codec":"opus","transport":"tls","bitrate":32000,"sip_slot":2})" },
        { SIPCommands::dialPhoneBookEntry ("sip:1001", "G711a", "Auto", "", 1),
          R"({"dest":"sip:1001","codec":"PCMA","transport":"auto","bitrate":64000,"sip_slot":1})" },
        // A label that names no rate still gives a number.
        { SIPCommands::dialPhoneBookEntry ("sip:1001", "Opus", "Bogus", "48kbp/s", 1),
          R"({"dest":"sip:1001","codec":"opus","transport":"","bitrate":64000,"sip_slot":1})" },
        // Accept and refuse.
        { SIPCommands::accept (17, 0), R"({"id":17,"sip_slot":0})" },
        { SIPCommands::accept (-5, 2), R"({"id":-5,"sip_slot":2})" },
        { SIPCommands::refuse (17), R"({"id":17,"sip_slot":-1})" },
        { SIPCommands::refuse (-1), R"({"id":-1,"sip_slot":-1})" },
        { SIPCommands::idleState(), R"({"state":"Idle","reason":""})" },
        // Addresses carrying what JSON must escape, and what it must not.
        { SIPCommands::dialByAddress ("sip:\"boss\"@studio", "opus", "udp", "8kbp/s", 0),
          R"({"dest":"sip:\"boss\"@studio","codec":"opus","transport":"udp","bitrate":"8kbp/s","sip_slot":0})", "dest",
          "sip:\"boss\"@studio" },
        { SIPCommands::dialByAddress ("sip:a\\b", "opus", "udp", "8kbp/s", 0),
          R"({"dest":"sip:a\\b","codec":"opus","transport":"udp","bitrate":"8kbp/s","sip_slot":0})", "dest", "sip:a\\b" },
        { SIPCommands::dialByAddress ("sip:a\nb\tc\x01\x1f", "opus", "udp", "8kbp/s", 0),
          R"({"dest":"sip:a\nb\tc\u0001\u001F","codec":"opus","transport":"udp","bitrate":"8kbp/s","sip_slot":0})", "dest",
          "sip:a\nb\tc\x01\x1f" },
        { SIPCommands::dialByAddress (utf8 ("sip:m\xc3\xbcller/\xe2\x82\xac@x"), "opus", "udp", "8kbp/s", 0),
          utf8 (R"({"dest":"sip:m)"
                "\xc3\xbc"
                R"(ller/)"
                "\xe2\x82\xac"
                R"(@x","codec":"opus","transport":"udp","bitrate":"8kbp/s","sip_slot":0})"),
          "dest", utf8 ("sip:m\xc3\xbcller/\xe2\x82\xac@x") },
        { SIPCommands::dialByCode (" x\"y ", 0), R"({"dest":"zorv: x\"y ","sip_slot":0})", "dest", "zorv: x\"y " },
        { SIPCommands::dialPhoneBookEntry ("sip:\"q\"", "Opus", "UDP", "16kbp/s", 0),
          R"({"dest":"sip:\"q\"","codec":"opus","transport":"udp","bitrate":16000,"sip_slot":0})", "dest", "sip:\"q\"" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.text, c.expected);
        juce::var parsed;
        ASSERT_TRUE (juce::JSON::parse (c.text, parsed).wasOk()) << c.text;
        ASSERT_TRUE (parsed.isObject()) << c.text;

        if (*c.key != 0)
        {
            EXPECT_EQ (parsed[c.key].toString(), c.parsedValue) << c.text;
        }
    }
}

TEST (CallingCommands, TheIncomingCallIdIsAPlainDecimalReadingClampedTo32Bits)
{
    const std::vector<std::pair<juce::String, std::optional<int>>> cases {
        { R"({"id":"17","peername":"A"})", 17 },
        { R"({"id":17})", 17 },
        { R"({"id":"  -42abc"})", -42 },
        { R"({"id":"+8"})", 8 },
        { R"({"id":"x9"})", 0 },
        { R"({"peername":"no id"})", 0 },
        { R"({"id":"99999999999999999999999"})", std::numeric_limits<int>::max() },
        { R"({"id":"-99999999999999999999999"})", std::numeric_limits<int>::min() },
        { R"({"id":"2147483648"})", std::numeric_limits<int>::max() },
        { R"({"id":"-2147483649"})", std::numeric_limits<int>::min() },
        { R"({"id":"2147483647"})", std::numeric_limits<int>::max() },
        { "[1,2]", 0 },
        { "", std::nullopt },
        { "not json", std::nullopt },
        { R"({"id":"17")", std::nullopt },
        { juce::String::repeatedString ("[", 65) + juce::String::repeatedString ("]", 65), std::nullopt },
        { juce::String::repeatedString ("[", 64) + juce::String::repeatedString ("]", 64), 0 },
        { R"({"id":"5","x":)" + juce::String::repeatedString ("{\"a\":", 70) + "1" + juce::String::repeatedString ("}", 71), std::nullopt },
    };

    for (const auto& [notice, id] : cases)
        EXPECT_EQ (SIPCommands::readIncomingCallId (notice), id) << notice.substring (0, 60);
}

TEST (CallingCommands, DeviceTextsTooDeepOrWithOverlongNumbersReadAsNotJsonWhateverHidesThem)
{
    const auto deep = juce::String::repeatedString ("[", 200) + juce::String::repeatedString ("]", 200);

    const std::vector<std::pair<juce::String, bool>> cases {
        { "{}", true },
        { R"({"a":"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})", true },
        { R"({"a":'[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[['})", true },
        { deep, false },
        // A quote inside a single-quoted string does not end it, so it cannot hide the depth.
        { "['\"'," + deep + "]", false },
        { "[\"\\\"\"," + deep + "]", false },
        // Stray closing brackets first do not buy depth.
        { juce::String::repeatedString ("]", 100) + deep, false },
        { "", false },
        { "17", false },
        // Numbers too long for the parser's 64-bit reading are refused, wherever their digits
        // sit; the same digits inside a string are only text.
        { R"({"id":999999999999999999})", true },
        { R"({"id":-999999999999999999})", true },
        { R"({"id":1999999999999999999})", false },
        { R"({"id":199999999999999999999","peeruri":"zorv:AB"})", false },
        { R"({"v":0.1234567890123456789})", false },
        { R"({"v":1e1234567890123456789})", false },
        { R"({"v":1e123456789})", true },
        { R"({"v":1.5E-123456789})", true },
        { R"({"v":1e1234567890})", false },
        { R"({"v":1E+1234567890})", false },
        { R"({"id":099990999999999e9999990999})", false },
        // After a minus the parser takes any character as a digit.
        { R"({"st":[-N666666666666666666]})", false },
        { R"({"st":[- 5, -6, 1e-7]})", true },
        { R"({"st":"-N666666666666666666"})", true },
        { R"({"id":"1999999999999999999999"})", true },
    };

    for (const auto& [text, parses] : cases)
    {
        juce::var result;
        EXPECT_EQ (parseBoundedJson (text, result), parses) << text.substring (0, 40);

        if (! parses)
        {
            EXPECT_TRUE (result.isVoid());
        }
    }

    EXPECT_EQ (parseCallStatusJson ("{\"state\":\"Active\",\"x\":" + deep + "}"), 0);
}

TEST (CallingCommands, SendersWriteEachValueOnceToTheConsole)
{
    peers::SimulatedConsoleTree console (peers::buildConsoleTree (peers::ConsoleTreeShape::forProduct (0x30)));
    console.receiveFullState();
    VlSyncTypes::SIPCalling calling (&console);
    SIPSlotProperties slot (&console, 1);

    auto signalValue = [&] (const juce::Identifier& type, int position, const juce::Identifier& property) {
        return SyncSignalRecord::decode (console.deviceNode (type, position)[property]).signalValue;
    };
    auto sentCount = [&] { return console.sent.size(); };

    // Cancel: the pending call is withdrawn, then the slot's attempt ended.
    console.sent.clear();
    SIPCommands::cancelCall (calling, slot);
    testsupport::drainMessageLoop();
    EXPECT_EQ (sentCount(), 2u);
    EXPECT_EQ (signalValue (ids::SIPCALLING, 0, ids::sipOutgoingCallDetails).toString(), "");
    EXPECT_TRUE ((bool) signalValue (ids::SIPCALLSLOTS, 1, ids::sipSlotCallDisconnect));

    // Accept reads the current notice; an unreadable one sends nothing.
    console.deviceNode (ids::SIPCALLING).setProperty (ids::sipIncomingCallDetails, SyncSignalRecord { R"({"id":"23"})", true }.serialise(), nullptr);
    console.receiveFullState();
    console.sent.clear();
    EXPECT_TRUE (SIPCommands::acceptIncomingCall (calling, 2));
    testsupport::drainMessageLoop();
    EXPECT_EQ (sentCount(), 1u);
    EXPECT_EQ (signalValue (ids::SIPCALLING, 0, ids::sipIncomingCallAccept).toString(), R"({"id":23,"sip_slot":2})");

    console.deviceNode (ids::SIPCALLING).setProperty (ids::sipIncomingCallDetails, SyncSignalRecord { "garbled", false }.serialise(), nullptr);
    console.receiveFullState();
    console.sent.clear();
    EXPECT_FALSE (SIPCommands::acceptIncomingCall (calling, 0));
    testsupport::drainMessageLoop();
    EXPECT_EQ (sentCount(), 0u);

    // The rest, one write each.
    const auto hosting = (bool) console.deviceNode (ids::SIPCALLING)[ids::sipCallHostingEnabled];
    SIPCommands::refuseIncomingCall (calling, 23);
    SIPCommands::toggleHosting (calling);
    SIPCommands::clearFailedCall (slot);
    SIPCommands::dial (calling, SIPCommands::dialByCode ("AB", 1));
    testsupport::drainMessageLoop();
    EXPECT_EQ (sentCount(), 4u);
    EXPECT_EQ (signalValue (ids::SIPCALLING, 0, ids::sipIncomingCallAccept).toString(), R"({"id":23,"sip_slot":-1})");
    EXPECT_EQ ((bool) console.deviceNode (ids::SIPCALLING)[ids::sipCallHostingEnabled], ! hosting);
    EXPECT_EQ (console.deviceNode (ids::SIPCALLSLOTS, 1)[ids::sipSlotCallState].toString(), R"({"state":"Idle","reason":""})");
    EXPECT_EQ (signalValue (ids::SIPCALLING, 0, ids::sipOutgoingCallDetails).toString(), R"({"dest":"zorv:AB","sip_slot":1})");
}
