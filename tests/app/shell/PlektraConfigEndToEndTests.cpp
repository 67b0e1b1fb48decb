// The streamer's channel configuration in the application window, on a simulated streamer.

#include "peers/ConsoleWindow.h"
#include "peers/MainWindowOnSimulatedBus.h"
#include "peers/SimulatedConsole.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"

#include "app/MainComponent.h"
#include "app/shell/PopUpHost.h"
#include "console/VlT2Settings.h"
#include "console/setup/SourceBlockPK.h"
#include "console/streamer/PlektraAudioSetup.h"
#include "console/streamer/PlektraChanStrip.h"
#include "console/streamer/PlektraConfigPopup.h"
#include "console/streamer/SourceSetupPK.h"
#include "model/ConsoleIds.h"
#include "ui/toolkit/widgets/CommonButtons.h"

#include <gtest/gtest.h>

TEST (PlektraConfigEndToEnd, ASetupButtonOpensThePopUpWhichEscapeAndAnotherSelectionClose)
{
    namespace ids = ConsoleIds;
    using namespace std::chrono_literals;
    using peers::consoleOptions;

    peers::ConsoleWindow f;
    peers::SimulatedConsole streamer (f.bus, consoleOptions (0x38, "PLEKTRA-CFG"));
    peers::putAtRest (streamer);
    streamer.setProperty ({ ids::SYSTEM }, -1, ids::systemChannelSelected, 0);
    f.start();
    f.showWindow();
    ASSERT_TRUE (f.pressTileAndWait (streamer));

    auto& main = f.window->getMainComponent();
    auto& popup = main.getPopUps().get<PlektraConfigPopup>();
    EXPECT_FALSE (popup.isVisible());

    auto* audioSetup = f.root().getPlektraAudioSetup();
    ASSERT_NE (audioSetup, nullptr);
    auto* mic = dynamic_cast<MicXChanStrip*> (&audioSetup->strip (0));
    ASSERT_NE (mic, nullptr);

    mic->setupButton.triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return popup.isVisible(); }, 5s));
    EXPECT_FALSE (f.engine->pagesAccessible.get());
    EXPECT_EQ (popup.getContent().getWidth(), PlektraConfigComp::contentWidth);
    f.snapshot ("e2e-plektra-config-popup.png");

    EXPECT_TRUE (popup.escapeKeyPressed());
    EXPECT_FALSE (popup.isVisible());
    EXPECT_TRUE (f.engine->pagesAccessible.get());

    mic->setupButton.triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return popup.isVisible(); }, 5s));

    popup.getContent().getCloseButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! popup.isVisible(); }, 5s));

    mic->setupButton.triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return popup.isVisible(); }, 5s));
    streamer.unplug();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! popup.isVisible(); }, 10s));
}
