// The streamer's quick setup, device page and information pop-up in the application window,
// on a simulated streamer.

#include "peers/StreamerWindow.h"
#include "peers/SyncChanges.h"
#include "support/MessageLoop.h"

#include "app/MainComponent.h"
#include "app/shell/PopUpHost.h"
#include "console/VLT2HomePanel.h"
#include "console/VlT2Settings.h"
#include "console/pads/CustomizePadsPage.h"
#include "console/settings/BrightnessConfig.h"
#include "console/settings/ResetTreeDevicePop.h"
#include "console/streamer/PlektraAudioSetup.h"
#include "console/streamer/PlektraDeviceSettings.h"
#include "console/streamer/PlektraInfoPop.h"
#include "console/streamer/PlektraQuickSetup.h"
#include "console/streamer/QuickSetupState.h"
#include "engine/CorvaneEngine.h"
#include "model/ConsoleIds.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace plektraHomeEndToEnd
{
    namespace ids = ConsoleIds;
    using namespace std::chrono_literals;
    using streamertest::quickSetupShows;

    /** The streamer's window, with its home page's quick setup at hand. */
    struct StreamerWindow : peers::StreamerWindow
    {
        explicit StreamerWindow (const juce::String& serial) : peers::StreamerWindow (serial)
        {
            streamer.setProperty ({ ids::AUDIO }, -1, ids::activePlektraMixPreset, 0);
            streamer.setProperty ({ ids::SYSTEM }, -1, ids::presenterMode, false);
        }

        size_t receivedOnce (const juce::Identifier& node, const juce::Identifier& property, const juce::var& value)
        {
            return peers::StreamerWindow::receivedOnce ({ node }, -1, property, value);
        }

        PlektraQuickSetup& quickSetup()
        {
            auto* home = dynamic_cast<VLT2HomePanelPlektra*> (root().getHomePage());
            jassert (home != nullptr);
            return home->getQuickSetup();
        }
    };

    TEST (PlektraHomeEndToEnd, TheQuickSetupWritesTheConsolesPresetAndShowsItWhenItComesBack)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();

        StreamerWindow f ("PLEKTRA-HOME");
        ASSERT_TRUE (f.openPages());

        auto& q = f.quickSetup();
        ASSERT_TRUE (q.isShowing());
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return quickSetupShows (q, 0); }, 30s));
        f.settle();

        // "Video Call": nothing changes on the click itself, everything once the value is back.
        q.modeButtons[2]->onClick();
        EXPECT_TRUE (quickSetupShows (q, 0));
        EXPECT_EQ (f.receivedOnce (ids::AUDIO, ids::activePlektraMixPreset, 2), 1u);
        EXPECT_TRUE (quickSetupShows (q, 2));
        f.snapshot ("e2e-quick-setup-video-call.png");

        // The console's own choice of Presentation shows the row; "On" writes the mode once.
        f.settle();
        f.streamer.setProperty ({ ids::AUDIO }, -1, ids::activePlektraMixPreset, 1);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return q.presentationOnButton.isVisible() && quickSetupShows (q, 1); }, 30s));
        q.presentationOnButton.onClick();
        EXPECT_EQ (f.receivedOnce (ids::SYSTEM, ids::presenterMode, true), 1u);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return q.presentationOnButton.isLit(); }, 30s));
        EXPECT_FALSE (q.presentationOffButton.isLit());
        f.snapshot ("e2e-quick-setup-presentation.png");

        // "Custom" writes -1 once and shows the audio setup page.
        f.settle();
        q.customButton.onClick();
        EXPECT_EQ (f.receivedOnce (ids::AUDIO, ids::activePlektraMixPreset, -1), 1u);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.root().getPlektraAudioSetup() != nullptr && f.root().getPlektraAudioSetup()->isShowing(); }, 30s));
        EXPECT_EQ ((int) f.engine->uiMode.get(), PlektraQuickSetup::audioSetupPage);
    }

    TEST (PlektraHomeEndToEnd, TheDevicePageFollowsTheBrightnessAndOpensTheInformationAndResetPopUps)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();

        StreamerWindow f ("PLEKTRA-DEV");
        f.streamer.setProperty ({ ids::GUI }, -1, ids::inactiveButtonsBrightness, 40);
        f.streamer.setProperty ({ ids::GUI }, -1, ids::activeButtonsBrightness, 200);
        f.streamer.setProperty ({ ids::SYSTEM }, -1, ids::systemFirmwareVersion, "1.2.7");
        f.streamer.setProperty ({ ids::SYSTEM }, -1, ids::systemSerialNumber, "PLK-70211");
        f.streamer.setProperty ({ ids::BUILD }, -1, ids::buildMixerVersion, "4.7.1");
        f.streamer.setProperty ({ ids::BUILD }, -1, ids::buildMixerModulesGitSha, "9f3c2a1");
        ASSERT_TRUE (f.openPages (4));
        auto& main = f.window->getMainComponent();
        auto& page = f.root().getPlektraDeviceSettings();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return page.isShowing(); }, 30s));
        auto& slider = page.getButtonBrightness().getSlider();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return slider.getMaxValue() == 200.0; }, 30s));
        f.settle();
        f.snapshot ("e2e-plektra-device-settings.png");

        // The console moves the upper thumb; nothing goes back.
        f.streamer.setProperty ({ ids::GUI }, -1, ids::activeButtonsBrightness, 180);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return slider.getMaxValue() == 180.0; }, 30s));
        EXPECT_EQ (slider.getMinValue(), 40.0);
        testsupport::runMessageLoopFor (300ms);
        EXPECT_TRUE (f.streamer.getReceivedChanges().empty());

        // The user moves it: the upper level is written once, the lower one kept.
        slider.setMaxValue (161.0, juce::sendNotificationSync);
        EXPECT_EQ (f.receivedOnce (ids::GUI, ids::activeButtonsBrightness, 161), 1u);
        EXPECT_EQ (f.streamer.getProperty ({ ids::GUI }, -1, ids::inactiveButtonsBrightness), juce::var (40));
        EXPECT_TRUE (peers::propertyChanges (f.streamer.getReceivedChanges(), ids::inactiveButtonsBrightness).empty());

        // "Device Information" shows the console's values; the close button and Escape hide it.
        auto& info = main.getPopUps().get<PlektraInfoPop>();
        EXPECT_FALSE (info.isVisible());

        for (int way = 0; way < 2; ++way)
        {
            SCOPED_TRACE (way);
            page.infoButton.triggerClick();
            ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return info.isVisible(); }, 30s));
            EXPECT_FALSE (f.engine->pagesAccessible.get());
            EXPECT_EQ (info.getBounds(), main.getLocalBounds());
            EXPECT_EQ (info.getContent().firmwareValue.getText(), "1.2.7");
            EXPECT_EQ (info.getContent().serialValue.getText(), "PLK-70211");
            EXPECT_EQ (info.getContent().mixerValue.getText(), "4.7.1#9f3c2a1");

            if (way == 0)
            {
                f.snapshot ("e2e-plektra-info-popup.png");
                info.getContent().closeButton.triggerClick();
            }
            else
            {
                static_cast<juce::Component&> (info).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
            }

            ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! info.isVisible(); }, 30s));
            EXPECT_TRUE (f.engine->pagesAccessible.get());
        }

        // "Reset Device" shows the factory-reset warning, which asks first.
        auto& warning = main.getPopUps().get<ResetTreeDevicePop>();
        page.resetButton.triggerClick();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return warning.isVisible(); }, 30s));
        f.snapshot ("e2e-plektra-reset-warning.png");
        warning.showSignal (false);
        EXPECT_TRUE (f.engine->pagesAccessible.get());
    }

    TEST (PlektraHomeEndToEnd, UnpluggingWhileThePadsPageAndQuickSetupAreShownLeavesAWindowThatGoesOnWorking)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();

        StreamerWindow f ("PLEKTRA-GONE");
        f.streamer.setProperty ({ ids::AUDIO }, -1, ids::activePlektraMixPreset, 1);
        ASSERT_TRUE (f.openPages());
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.quickSetup().presentationOnButton.isVisible(); }, 30s));
        f.engine->uiMode.set ((VLT2UIMode) 3);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.root().getPadsPage() != nullptr && f.root().getPadsPage()->isShowing(); }, 30s));

        // The pages go with the console; the model is deleted before they are.
        f.streamer.unplug();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.root().getPadsPage() == nullptr; }, 30s));
        f.engine->uiMode.set ((VLT2UIMode) 0);
        f.snapshot ("e2e-plektra-unplugged.png");

        // Plugged in again, the new pages follow the new model: "On" writes once and the pads
        // page shows the console's mode.
        f.streamer.plug();
        ASSERT_TRUE (f.pressTileAndWait (f.streamer));
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.quickSetup().presentationOnButton.isVisible(); }, 30s));
        f.settle();
        f.quickSetup().presentationOnButton.onClick();
        EXPECT_EQ (f.receivedOnce (ids::SYSTEM, ids::presenterMode, true), 1u);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.quickSetup().presentationOnButton.isLit(); }, 30s));

        f.engine->uiMode.set ((VLT2UIMode) 3);
        auto* pads = f.root().getPadsPage();
        ASSERT_NE (pads, nullptr);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return pads->getPresentationLabel().isVisible(); }, 30s));
        f.streamer.setProperty ({ ids::SYSTEM }, -1, ids::presenterMode, false);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! pads->getPresentationLabel().isVisible(); }, 30s));
        f.snapshot ("e2e-plektra-replugged-pads.png");
    }
}
