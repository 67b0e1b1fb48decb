#include "peers/AppRunnerFixtures.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace
{
    /** The real application with a SARN transmitter (product 86) plugged over USB outside its
        charge case, whose storage shows as a drive once it is told to. */
    struct OnboardRecordingsThroughTheRunner : public peers::AppRunnerWindowTest
    {
        juce::StringArray ask (const juce::String& command)
        {
            return juce::StringArray::fromTokens (app.ask (command).value_or (""), " ", "");
        }

        bool until (const std::function<bool()>& condition, std::chrono::milliseconds timeout)
        {
            return testsupport::runMessageLoopUntil (condition, timeout);
        }
    };
}

TEST_F (OnboardRecordingsThroughTheRunner, ContinueSwitchesTheTransmitterToMassStorageAndItsVolumeTakesASlot)
{
    startApp ({});
    ASSERT_EQ (app.ask ("plug 56 1.0.0 5A3C01").value_or (""), "plug 5A3C01");

    // The prompt over the dimmed main window, its box unticked.
    ASSERT_TRUE (until ([&] { return ask ("onboard")[1] == "1"; }, 30s)) << app.getTranscript().joinIntoString ("\n");
    const auto prompt = ask ("onboard");
    EXPECT_EQ (prompt[2], "1");   // on the desktop
    EXPECT_EQ (prompt[3], "0");   // unticked
    EXPECT_EQ (prompt[4], "1");   // the main window dimmed
    EXPECT_EQ (prompt.joinIntoString (" ", 7, 2), "468 227");
    EXPECT_EQ (prompt.joinIntoString (" ", 9, 4), "0 27 468 200");
    EXPECT_EQ (prompt.joinIntoString (" ", 13, 4), "154 97 160 20");
    EXPECT_EQ (prompt.joinIntoString (" ", 17, 4), "159 136 149 27");

    testsupport::runMessageLoopFor (300ms);
    const juce::Rectangle<int> onScreen (prompt[5].getIntValue(), prompt[6].getIntValue(), prompt[7].getIntValue(), prompt[8].getIntValue());
    EXPECT_TRUE (testsupport::screenshotScreen (onScreen, "onboard-recordings-runner.png", home.display()).existsAsFile());

    const auto closed = ask ("onboard continue");
    EXPECT_EQ (closed[1], "0");
    EXPECT_EQ (closed[4], "0");
    EXPECT_EQ (closed[21], "0");   // the setting stays false

    // The command goes out about 3 s later; the transmitter leaves and its slot is released.
    ASSERT_TRUE (until ([&] { return ask ("storage 5A3C01")[3] == "1"; }, 30s)) << app.getTranscript().joinIntoString ("\n");
    ASSERT_TRUE (until ([&] { return ask ("storage 5A3C01")[2] == "-1"; }, 30s)) << app.getTranscript().joinIntoString ("\n");

    // Its volume holds a storage slot of its own.
    EXPECT_TRUE (until ([&] { return app.ask ("storage volumes").value_or ("").contains ("tx-5A3C01"); }, 30s))
        << app.getTranscript().joinIntoString ("\n");
}
