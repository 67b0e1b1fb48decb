// The main window on a simulated console whose link misbehaves before and while it is
// selected: its synchronisation always ends, in its pages or in a message with a retry.

#include "peers/ConsoleWindow.h"
#include "peers/SimulatedConsole.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"

#include "app/shell/ConsoleSyncWatch.h"
#include "app/shell/DeviceOverlays.h"
#include "model/ConsoleIds.h"
#include "transport/sync/SyncMultiClient.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace
{
    using namespace std::chrono_literals;
    namespace ids = ConsoleIds;
    using peers::ConsoleWindow;

    /** The console's link held (it sends nothing, so what its user changes meanwhile is lost
        on the way), then let go with its whole state sent unasked, all before its tile is
        pressed: the application, holding the device open, keeps only the newest reports of
        that state. */
    void holdThenRelease (peers::SimulatedConsole& console)
    {
        console.setOutgoingFilter ([] (juce::MemoryBlock&) { return false; });

        for (int channel = 0; channel < 4; ++channel)
            console.setProperty ({ ids::CHANNEL }, channel, ids::compressorOn, true);

        console.setOutgoingFilter ({});
        console.sendFullState();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return console.isIdle(); }, 30s));
        testsupport::runMessageLoopFor (200ms);
    }

    /** The main window with one console at rest listed in its sidebar, not yet selected. */
    class ConsoleSynchronisation : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            VELMARO_SKIP_WITHOUT_DISPLAY();
            peers::putAtRest (console);
            f.start();
            main = &f.showWindow();
            ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.findTile (console) != nullptr; }, 30s));
        }

        ConsoleWindow f;
        peers::SimulatedConsole console { f.bus, peers::consoleOptions (0x30, "VT2-SYNC") };
        MainComponent* main = nullptr;
    };
}

TEST_F (ConsoleSynchronisation, AWholeStateSentBeforeTheTileIsPressedStillEndsInTheSynchronisedPages)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    ASSERT_NO_FATAL_FAILURE (holdThenRelease (console));

    // However long the machine takes, the pages come with no message left over them.
    auto& overlay = main->getPopUps().get<SyncingOverlay>();
    ASSERT_TRUE (f.pressTileAndWait (console));
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_TRUE (overlay.failureText.get().isEmpty());

    // The mirror holds what the console's user changed while its link was held.
    auto& mirror = f.session().getSyncClient();
    EXPECT_TRUE ((bool) findChildWithIndex (findParentByPath ({ ids::CHANNEL }, mirror.root), ids::CHANNEL, 3)
                     .getProperty (ids::compressorOn));
}

TEST_F (ConsoleSynchronisation, AConsoleThatNeverAnswersGetsAMessageAfterTheBoundAndARetryThatEndsIt)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    // Its answers are lost on the way: the application asks again, then says so.
    console.setOutgoingFilter ([] (juce::MemoryBlock&) { return false; });
    auto* tile = f.findTile (console);
    auto& overlay = main->getPopUps().get<SyncingOverlay>();
    double failedAfterMs = -1.0;
    const auto clicked = juce::Time::getMillisecondCounterHiRes();
    sigslot::scoped_connection failure = overlay.failureText.changed.connect ([&] (const juce::String& text) {
        if (text.isNotEmpty() && failedAfterMs < 0.0)
            failedAfterMs = juce::Time::getMillisecondCounterHiRes() - clicked;
    });
    testsupport::click (*tile, { tile->getWidth() - 20, tile->getHeight() / 2 });
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return overlay.isVisible(); }, 30s));

    // The message comes once the patience has run out, not at once; a slow machine only makes
    // it later, so the wait for it is generous. (The toolkit's timer thread counts a timer
    // from its own last wake-up, so the message may come a little early: half the patience
    // still tells a wait from none.)
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return overlay.failureText.get().isNotEmpty(); }, 60s));
    EXPECT_GE (failedAfterMs, ConsoleSyncWatch::patienceMs / 2.0);
    EXPECT_GE (console.getFullSyncRequestCount(), 2);
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_EQ (overlay.getLabel().getText(), ConsoleSyncWatch::getFailureText());
    f.snapshot ("e2e-console-sync-failure.png");

    // The link mended, the retry brings the pages.
    console.setOutgoingFilter ({});
    overlay.getButton().triggerClick();
    EXPECT_TRUE (testsupport::runMessageLoopUntil (
        [&] { return ! overlay.isVisible() && f.session().getConsoleState (f.engine->selectedDevice.get()).synchronised.get(); }, 30s));
    EXPECT_TRUE (overlay.failureText.get().isEmpty());
}
