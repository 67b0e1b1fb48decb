// The streamer's channel configuration in the application window, on a simulated streamer.

#include "peers/ConsoleWindow.h"
#include "peers/MainWindowOnSimulatedBus.h"
#include "peers/SimulatedConsole.h"
#include "peers/StreamerWindow.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"

#include "app/MainComponent.h"
#include "app/shell/PopUpHost.h"
#include "console/VlT2Settings.h"
#include "console/processing/lists/ProcessingAdvancedControls.h"
#include "console/processing/page/SourceProcessing.h"
#include "console/setup/ChannelConfigButtons.h"
#include "console/setup/SourceBlockPK.h"
#include "console/streamer/PlektraAudioSetup.h"
#include "console/streamer/PlektraChanStrip.h"
#include "console/streamer/PlektraConfigPopup.h"
#include "console/streamer/SourceSetupPK.h"
#include "devices/Plektra.h"
#include "engine/CorvaneEngine.h"
#include "model/ConsoleIds.h"
#include "processors/AphexProcessing.h"
#include "processors/ProcessorPower.h"
#include "support/NeedsDisplay.h"
#include "ui/toolkit/widgets/CommonButtons.h"

#include <gtest/gtest.h>

TEST (PlektraConfigEndToEnd, ASetupButtonOpensThePopUpWhichEscapeAndAnotherSelectionClose)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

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
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return popup.isVisible(); }, 30s));
    EXPECT_FALSE (f.engine->pagesAccessible.get());
    EXPECT_EQ (popup.getContent().getWidth(), PlektraConfigComp::contentWidth);
    f.snapshot ("e2e-plektra-config-popup.png");

    EXPECT_TRUE (popup.escapeKeyPressed());
    EXPECT_FALSE (popup.isVisible());
    EXPECT_TRUE (f.engine->pagesAccessible.get());

    mic->setupButton.triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return popup.isVisible(); }, 30s));

    popup.getContent().getCloseButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! popup.isVisible(); }, 30s));

    mic->setupButton.triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return popup.isVisible(); }, 30s));
    streamer.unplug();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! popup.isVisible(); }, 30s));
}

namespace plektraConfigEndToEnd
{
    namespace ids = ConsoleIds;
    using namespace std::chrono_literals;

    TEST (PlektraConfigEndToEnd, AHostedProduct28GivesTheUsb2StripItsSetUpAndTheBlockItsPadSwitch)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();

        peers::StreamerWindow f ("PLEKTRA-USB2");
        auto& streamer = f.streamer;
        streamer.setProperty ({ ids::SYSTEM }, -1, ids::usbHostOnUsb2, 0);
        ASSERT_TRUE (f.openPages (1));

        auto* audioSetup = f.root().getPlektraAudioSetup();
        ASSERT_NE (audioSetup, nullptr);
        auto* usb2 = dynamic_cast<Usb2XChanStrip*> (&audioSetup->strip (6));
        ASSERT_NE (usb2, nullptr);
        EXPECT_FALSE (usb2->setupButton.isVisible());

        streamer.setProperty ({ ids::SYSTEM }, -1, ids::usbHostOnUsb2, 28);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return usb2->setupButton.isVisible(); }, 30s));
        f.settle();

        auto& popup = f.window->getMainComponent().getPopUps().get<PlektraConfigPopup>();
        usb2->setupButton.triggerClick();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return popup.isVisible(); }, 30s));
        auto& block = popup.getContent().getSourceSetup().getUsb2Block();
        ASSERT_TRUE (block.isVisible());
        ASSERT_TRUE (block.getPadToggle().isVisible());
        f.snapshot ("e2e-plektra-config-usb2-pad.png");

        // The press reaches the console's USB 2 input once.
        const auto usb2Input = Plektra::inputIndexForSlot (6);
        const auto before = (int) streamer.getProperty ({ ids::INPUTSOURCE }, usb2Input, ids::inputPower);
        block.getPadToggle().switchButton->triggerClick();
        EXPECT_EQ (f.receivedOnce ({ ids::INPUTSOURCE }, usb2Input, ids::inputPower, before == 0 ? 1 : 0), 1u);
        EXPECT_EQ (block.getPadToggle().state.get(), before == 0);
    }

    TEST (PlektraConfigEndToEnd, TheCompressorRowOpensItsProcessorViewWhosePowerWritesOnce)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();

        peers::StreamerWindow f ("PLEKTRA-PROC");
        auto& streamer = f.streamer;
        streamer.setProperty ({ ids::SYSTEM }, -1, ids::systemChannelSelected, 0);
        // Processing on: a bypassed channel's rows take no clicks.
        streamer.setProperty ({ ids::CHANNEL }, 0, ids::channelBypassProcessing, false);
        ASSERT_TRUE (f.openPages (1));

        auto* audioSetup = f.root().getPlektraAudioSetup();
        ASSERT_NE (audioSetup, nullptr);
        auto* mic = dynamic_cast<MicXChanStrip*> (&audioSetup->strip (0));
        ASSERT_NE (mic, nullptr);
        auto& popup = f.window->getMainComponent().getPopUps().get<PlektraConfigPopup>();
        mic->setupButton.triggerClick();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return popup.isVisible(); }, 30s));

        auto& comp = popup.getContent();
        if (! comp.advancedEnabled.get())
            comp.getProcessing().getAdvancedToggle().triggerClick();

        auto& rows = comp.getProcessing().getAdvancedControls();
        auto& compressorRow = rows.getRow (ProcessingAdvancedControls::compressorRow);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return compressorRow.isShowing() && compressorRow.isEnabled(); }, 30s));
        f.settle();

        compressorRow.triggerClick();
        auto& view = comp.getProcessorView();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return view.isVisible() && view.processorPower->isVisible(); }, 30s));
        EXPECT_TRUE (comp.getBackButton().isVisible());
        EXPECT_FALSE (comp.getCloseButton().isVisible());
        f.snapshot ("e2e-plektra-config-compressor.png");

        const auto before = (bool) streamer.getProperty ({ ids::CHANNEL }, 0, ids::compressorOn);
        view.processorPower->powerButton.triggerClick();
        EXPECT_EQ (f.receivedOnce ({ ids::CHANNEL }, 0, ids::compressorOn, ! before), 1u);

        comp.getBackButton().triggerClick();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! view.isVisible() && comp.getSourceSetup().isVisible(); }, 30s));
        EXPECT_TRUE (comp.getCloseButton().isVisible());
    }
}
