// The SARN page in the real application through the runner: the time-code receiver with a
// transmitter in radio contact, a transmitter on its own and the Quillet, each opened from its
// tile and left as a picture of the screen under build/test-images.

#include "peers/AppRunnerFixtures.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace
{
    struct SarnRunner : public peers::AppRunnerWindowTest
    {
        void SetUp() override { startApp ({}); }
    };
}

TEST_F (SarnRunner, TheReceiverTransmitterAndQuilletShowTheirPages)
{
    // The runner takes product ids in hexadecimal: 0x56 is the transmitter (86), 0x63 the
    // Quillet (99), 0x58 the receiver (88).
    ASSERT_EQ (app.ask ("plug 56 1.3.0 STX-1").value_or (""), "plug STX-1") << app.getTranscript().joinIntoString ("\n");
    ASSERT_TRUE (openFromTile ("STX-1", "wSarn", true)) << app.getTranscript().joinIntoString ("\n");
    testsupport::runMessageLoopFor (1000ms);
    screenshot ("runner-sarn-transmitter.png");

    // The Quillet's tile leaves the transmitter's settings for its own recordings first.
    ASSERT_EQ (app.ask ("plug 63 1.3.0 SQ-1").value_or (""), "plug SQ-1");
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] { return app.ask ("press SQ-1").value_or ("") == "press SQ-1 1" && app.ask ("page").value_or ("").startsWith ("page -|"); }, 40s));
    ASSERT_TRUE (openFromTile ("SQ-1", "wSarn", true)) << app.getTranscript().joinIntoString ("\n");
    testsupport::runMessageLoopFor (1000ms);
    screenshot ("runner-sarn-quillet.png");

    ASSERT_EQ (app.ask ("plug 58 1.3.0 SRX-1").value_or (""), "plug SRX-1");
    EXPECT_EQ (app.ask ("link SRX-1 1 86").value_or (""), "link SRX-1 1");

    // The pairing panels sit over the page header, so the runner names the last of them.
    ASSERT_TRUE (openFromTile ("SRX-1", "txPairing2")) << app.getTranscript().joinIntoString ("\n");
    testsupport::runMessageLoopFor (1500ms);
    screenshot ("runner-sarn-receiver.png");
}
