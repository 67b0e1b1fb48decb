// The PESKA page in the real application through the runner: a simulated PESKA receiver
// with two transmitters in radio contact, and a lone PESKA transmitter, each opened from its
// tile and left as a picture of the screen under build/test-images.

#include "peers/AppRunnerFixtures.h"
#include "support/MessageLoop.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace
{
    struct PeskaRunner : public peers::AppRunnerWindowTest
    {
        void SetUp() override { startApp ({}); }
    };
}

TEST_F (PeskaRunner, TheReceiverWithTwoTransmittersAndALoneTransmitterShowTheirPages)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    ASSERT_EQ (app.ask ("plug 46 2.5.0 PRX-1").value_or (""), "plug PRX-1") << app.getTranscript().joinIntoString ("\n");
    EXPECT_EQ (app.ask ("link PRX-1 1 86").value_or (""), "link PRX-1 1");
    EXPECT_EQ (app.ask ("link PRX-1 2 68").value_or (""), "link PRX-1 1");

    // The pairing panels sit over the page header, so the runner names the last of them.
    ASSERT_TRUE (openFromTile ("PRX-1", "txPairing2")) << app.getTranscript().joinIntoString ("\n");
    testsupport::runMessageLoopFor (1500ms);
    screenshot ("runner-peska-receiver.png");

    ASSERT_EQ (app.ask ("plug 44 2.5.0 PTX-1").value_or (""), "plug PTX-1");
    ASSERT_TRUE (openFromTile ("PTX-1", "wPeska")) << app.getTranscript().joinIntoString ("\n");
    screenshot ("runner-peska-transmitter.png");
}
