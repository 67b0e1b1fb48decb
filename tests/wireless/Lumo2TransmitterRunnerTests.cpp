// A LUMO II transmitter on USB in the real application through the runner: plugged for its
// settings it reaches its page and stays there on the HID bus; its recordings, once opened,
// switch it to its storage, whose volume the session then lists.

#include "peers/AppRunnerFixtures.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace
{
    struct Lumo2TransmitterRunner : public peers::AppRunnerWindowTest
    {
        void SetUp() override { startApp ({}); }

        juce::StringArray ask (const juce::String& line)
        {
            auto words = juce::StringArray::fromTokens (app.ask (line).value_or (""), " ", "");
            words.removeEmptyStrings();
            return words;
        }

        /** The storage switch: its state, and the mass-storage commands the unit received. */
        std::pair<int, int> storage (const juce::String& serial)
        {
            const auto words = ask ("storage " + serial);
            return { words[2].getIntValue(), words[3].getIntValue() };
        }
    };
}

TEST_F (Lumo2TransmitterRunner, PluggedForItsSettingsItReachesItsPageAndStaysThere)
{
    // 0x2d is the LUMO II transmitter (45).
    ASSERT_EQ (app.ask ("plug 2d 2.5.0 LTX-1").value_or (""), "plug LTX-1");
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return app.ask ("press LTX-1").value_or ("") == "press LTX-1 1"; }, 60s))
        << app.getTranscript().joinIntoString ("\n");

    // Its recordings show at the press; its settings, as the title bar's button asks.
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] {
            app.ask ("settings LTX-1");
            return app.ask ("page").value_or ("") == "page wLumo2|";
        },
        10s))
        << app.getTranscript().joinIntoString ("\n");

    // Longer than the switch would have taken: still on the bus, still on its page, never told.
    testsupport::runMessageLoopFor (6s);
    EXPECT_EQ (app.ask ("page").value_or (""), "page wLumo2|");
    EXPECT_EQ (storage ("LTX-1"), (std::pair<int, int> { 0, 0 }));
    screenshot ("runner-lumo2-transmitter.png");
}

TEST_F (Lumo2TransmitterRunner, ItsRecordingsOpenedSwitchItToItsStorageAndTheVolumeIsListed)
{
    ASSERT_EQ (app.ask ("plug 2d 2.5.0 LTX-2").value_or (""), "plug LTX-2");
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return app.ask ("press LTX-2").value_or ("") == "press LTX-2 1"; }, 60s))
        << app.getTranscript().joinIntoString ("\n");

    // The command goes out about 3 s later; the transmitter leaves and its volume is listed.
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return storage ("LTX-2").second == 1; }, 60s))
        << app.getTranscript().joinIntoString ("\n");
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return app.ask ("storage volumes").value_or ("").contains ("tx-LTX-2"); }, 60s))
        << app.getTranscript().joinIntoString ("\n");
}

TEST_F (Lumo2TransmitterRunner, TheSelectionFollowsItIntoTheStorageVolumeItBecomesAndShowsItsRecordings)
{
    // A unit's serial is a hex number, which its storage volume carries as its serial: that
    // is how the volume is known for the transmitter's own.
    ASSERT_EQ (app.ask ("plug 2d 2.5.0 1A03").value_or (""), "plug 1A03");
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return app.ask ("press 1A03").value_or ("") == "press 1A03 1"; }, 60s))
        << app.getTranscript().joinIntoString ("\n");
    const auto transmitter = ask ("shell")[1];
    EXPECT_TRUE (transmitter.endsWith (":6")) << transmitter;
    screenshot ("runner-lumo2-transmitter-switching.png");

    // The transmitter leaves the HID bus to show its storage; the volume it became is listed
    // and selected in its place, so its recordings show instead of an empty page.
    juce::String volumeKey;
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] {
            for (const auto& entry : ask ("storage volumes"))
                if (entry.contains ("tx-1A03"))
                    volumeKey = entry.upToFirstOccurrenceOf (":/", false, false);

            return volumeKey.isNotEmpty();
        },
        60s))
        << app.getTranscript().joinIntoString ("\n");
    EXPECT_TRUE (volumeKey.endsWith (":4")) << volumeKey;

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ask ("shell")[1] == volumeKey; }, 60s))
        << app.ask ("shell").value_or ("") << "\n"
        << app.getTranscript().joinIntoString ("\n");

    // Its page is the volume's recordings (no settings container), with the unit's two files.
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] {
            const auto shell = ask ("shell");
            const auto recordings = ask ("recordings");
            return shell[2] == "-1:0" && shell[7] == "0" && recordings[1] == "1" && recordings[2] == "2";
        },
        60s))
        << app.ask ("shell").value_or ("") << "\n"
        << app.ask ("recordings").value_or ("");
    screenshot ("runner-lumo2-transmitter-storage-selected.png");
}
