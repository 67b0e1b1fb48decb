#include "app/windows/OnboardRecordingsWindow.h"
#include "audio/devices/OutputDeviceWatcher.h"
#include "engine/ApplicationSettings.h"
#include "peers/FakeAudioDevices.h"
#include "support/CorvaneSessionOnSimulatedBus.h"
#include "support/ScopedEnvironment.h"
#include "support/Snapshot.h"
#include "support/TempFolder.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using testsupport::runMessageLoopUntil;

namespace
{
    /** The prompt's content on the application's session, with settings of its own and the
        engine's selection; SARN transmitters (86) are plugged while the session runs. */
    struct OnboardRecordingsPrompt : public ::testing::Test, public testsupport::CorvaneSessionOnSimulatedBus
    {
        OnboardRecordingsPrompt()
        {
            watcher = std::make_unique<OutputDeviceWatcher> (std::vector<juce::String> {}, [this] { return audio.createType(); });
            settings = std::make_unique<ApplicationSettings> (*watcher);
            startAndWaitForTheStartUpPass();
            prompt = std::make_unique<OnboardRecordingsComponent> (&session(), settings.get(), &selected, &isOpen);
        }

        ~OnboardRecordingsPrompt() override
        {
            prompt.reset();
            s.session.reset();
            settings.reset();
            watcher.reset();
            temp.deleteRecursively();
        }

        peers::SimulatedWireless& plugNow (std::uint16_t productId, const juce::String& serial)
        {
            auto& tx = plug (productId, serial);
            EXPECT_TRUE (rescan());
            return tx;
        }

        void clickContinue()
        {
            prompt->getContinueButton().triggerClick();
            drain();
        }
        static void drain() { testsupport::runMessageLoopFor (50ms); }

        juce::File temp = testsupport::createUniqueTempFolder ("onboard");
        testsupport::ScopedEnvironment configHome { "XDG_CONFIG_HOME", temp.getChildFile ("config").getFullPathName() };
        peers::FakeAudioSystem audio;
        std::unique_ptr<OutputDeviceWatcher> watcher;
        std::unique_ptr<ApplicationSettings> settings;
        Property<DeviceUID> selected { noDeviceUID };
        Property<bool> isOpen { false };
        std::unique_ptr<OnboardRecordingsComponent> prompt;
    };
}

TEST_F (OnboardRecordingsPrompt, ContinueMountsTheLoneTransmitterSelectsItAndAsksAgainNextTime)
{
    auto& tx = plugNow (86, "BB01");
    EXPECT_TRUE (isOpen.get());
    EXPECT_FALSE (prompt->getDontAskToggle().getToggleState());
    EXPECT_EQ (stateOf (tx), massStorageIdle);

    clickContinue();
    EXPECT_FALSE (isOpen.get());
    EXPECT_EQ (stateOf (tx), massStorageSwitching);
    EXPECT_EQ (selected.get(), keyOf (tx));
    EXPECT_FALSE (settings->dontAskAutomount.get());
}

TEST_F (OnboardRecordingsPrompt, TickedOnceTheNextTransmitterIsMountedWithoutAPrompt)
{
    auto& first = plugNow (86, "BB02");
    prompt->getDontAskToggle().triggerClick();
    clickContinue();
    EXPECT_TRUE (settings->dontAskAutomount.get());

    first.unplug();
    ASSERT_TRUE (rescan());
    std::vector<bool> shown;
    sigslot::scoped_connection c = isOpen.changed.connect ([&] (bool b) { shown.push_back (b); });

    auto& second = plugNow (86, "BB03");
    EXPECT_TRUE (shown.empty());
    EXPECT_FALSE (isOpen.get());
    EXPECT_EQ (stateOf (second), massStorageSwitching);
    EXPECT_EQ (selected.get(), keyOf (second));
}

TEST_F (OnboardRecordingsPrompt, WithTwoTransmittersBothAreMountedAndNeitherIsSelected)
{
    auto& a = plugNow (86, "BB04");
    auto& b = plugNow (86, "BB05");
    ASSERT_TRUE (isOpen.get());

    clickContinue();
    EXPECT_EQ (stateOf (a), massStorageSwitching);
    EXPECT_EQ (stateOf (b), massStorageSwitching);
    EXPECT_EQ (selected.get(), noDeviceUID);
}

TEST_F (OnboardRecordingsPrompt, ALoneTransmitterAlreadySelectedIsNotSelectedAgain)
{
    auto& tx = plugNow (86, "BB06");
    selected.set (keyOf (tx));
    int emissions = 0;
    sigslot::scoped_connection c = selected.changed.connect ([&] (DeviceUID) { ++emissions; });

    clickContinue();
    EXPECT_EQ (stateOf (tx), massStorageSwitching);
    EXPECT_EQ (emissions, 0);
}

TEST_F (OnboardRecordingsPrompt, UnpluggingClosesThePromptAndMountsNothingAndAReopenedPromptIsUnticked)
{
    auto& tx = plugNow (86, "BB07");
    prompt->getDontAskToggle().triggerClick();
    ASSERT_TRUE (isOpen.get());

    tx.unplug();
    ASSERT_TRUE (rescan());
    EXPECT_FALSE (isOpen.get());
    EXPECT_FALSE (settings->dontAskAutomount.get());

    tx.replug();
    ASSERT_TRUE (rescan());
    EXPECT_TRUE (isOpen.get());
    EXPECT_FALSE (prompt->getDontAskToggle().getToggleState());
    EXPECT_EQ (stateOf (tx), massStorageIdle);
}

TEST_F (OnboardRecordingsPrompt, TheBoxAndTheButtonSitCentredBelowTheTexts)
{
    EXPECT_EQ (prompt->getBounds(), juce::Rectangle<int> (0, 0, 468, 200));
    EXPECT_EQ (prompt->getDontAskToggle().getBounds(), juce::Rectangle<int> (154, 97, 160, 20));
    EXPECT_EQ (prompt->getContinueButton().getBounds(), juce::Rectangle<int> (159, 136, 149, 27));
    testsupport::renderToPng (*prompt, "onboard-recordings-prompt.png");
}

TEST_F (OnboardRecordingsPrompt, TheWindowShowsOnTheDesktopWhileOpenBelowItsPlainTitleBar)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    prompt.reset();
    OnboardRecordingsWindow window (session(), *settings, selected);
    EXPECT_FALSE (window.isOnDesktop());
    EXPECT_EQ (window.getDesktopWindowStyleFlags(), juce::ComponentPeer::windowHasDropShadow);

    plugNow (86, "BB08");
    ASSERT_TRUE (window.isOpen.get());
    EXPECT_TRUE (window.isOnDesktop());
    EXPECT_TRUE (window.isVisible());
    EXPECT_EQ (window.getWidth(), 468);
    EXPECT_EQ (window.getHeight(), 200 + OnboardRecordingsWindow::titleBarHeight);
    runMessageLoopUntil ([&] { return window.isShowing(); }, 2000ms);
    testsupport::runMessageLoopFor (300ms);
    testsupport::screenshotScreen (window.getScreenBounds(), "onboard-recordings-window.png");

    window.getContent().getContinueButton().triggerClick();
    drain();
    EXPECT_FALSE (window.isOpen.get());
    EXPECT_FALSE (window.isOnDesktop());
}
