// The DRAVIK page through the main component's settings container, with a simulated Dravik
// receiver (106) admitted by the session and chosen as the settings device, and its
// transmitters (105) brought into and out of radio contact by the test.

#include "peers/ShellOnSimulatedBus.h"
#include "peers/SimulatedWireless.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"

#include "app/MainComponent.h"
#include "app/Translations.h"
#include "app/shell/pages/RightPanel.h"
#include "app/shell/pages/SettingsPage.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "engine/session/TransmitterSlots.h"
#include "wireless/WDravikSettings.h"
#include "wireless/WSarnRouting.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace
{
    using namespace std::chrono_literals;
    using Types = WirelessDeviceTypes;

    struct DravikOnMain : peers::ShellOnSimulatedBus
    {
        explicit DravikOnMain (std::initializer_list<int> linked = {})
        {
            auto rows = makeStartupFirmwareVersionRows (requiredFirmware, requiredFirmware, requiredFirmware);
            rows.push_back ({ 105, { 0, 3, 0 }, {}, {}, false });
            rows.push_back ({ 106, { 0, 3, 0 }, {}, {}, false });
            resetFirmwareVersionTable (rows);
            rx = std::make_unique<peers::SimulatedWireless> (bus, peers::SimulatedWireless::Options { 106, "DRX7" });

            for (int n : linked)
                link (n, true);

            start();
            loadTranslations ("en");
            main = std::make_unique<MainComponent> (*engine, session(), *settings, *watcher, dimmed, restart, session().getSyncClient(),
                                                    *engine->soundPads, *engine->shows, *engine->storageVolumes, *engine->deviceState,
                                                    sidebarColour);
            main->setSize (1200, 800);
            rxKey = makeDeviceUID (106, idOf (rx->getDevice()));
            EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return session().findSessionInfo (rxKey).uid == rxKey; }, 30s));

            for (int n : linked)
                EXPECT_TRUE (waitForPanel (n, true));
        }

        ~DravikOnMain()
        {
            main.reset();
            juce::LocalisedStrings::setCurrentMappings (nullptr);
            rx.reset();
        }

        /** Transmitter slot n (0 or 1) of the unit in radio contact, or out of it. */
        void link (int n, bool inContact)
        {
            rx->setTransmitter (n, inContact ? peers::SimulatedWireless::transmitterInContact (105, 0, { 1, 2, 3 }) : WirelessProtocol::TransmitterStatus {});
        }

        DeviceUID transmitterKey (int n) const
        {
            return { rxKey.id, n == 0 ? DeviceKind::firstTransmitterThroughReceiver : DeviceKind::secondTransmitterThroughReceiver };
        }

        /** Until the transmitter's slot is held (or released) by the session. */
        bool waitForPanel (int n, bool present)
        {
            return testsupport::runMessageLoopUntil ([&] { return (session().findHeldSessionInfo (transmitterKey (n)) != nullptr) == present; }, 5s);
        }

        WDravikSettings& page() { return dynamic_cast<WDravikSettings&> (*container().getPage (&SettingsModelPages::wDravik)); }

        WDravikSettings& open()
        {
            engine->selectedDevice.set (rxKey);
            engine->audioSetupDevice.set (rxKey);
            EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return page().deviceUid.get() == rxKey && page().isVisible(); }));
            return page();
        }

        WirelessState& state (DeviceUID key) { return session().getWirelessState (key); }
        SettingsPage& container() { return main->getRightPanel().getSettingsPage(); }
        bool settle() { return testsupport::settleDevices (session()); }

        Property<bool> dimmed { false };
        sigslot::signal_st<> restart;
        std::unique_ptr<peers::SimulatedWireless> rx;
        std::unique_ptr<MainComponent> main;
        DeviceUID rxKey;
    };

    void pressDravik (juce::Button& b)
    {
        testsupport::click (b, b.getLocalBounds().getCentre());
    }

    /** The notice the page has open, answered by its button n (0 Cancel, 1 Continue). */
    void answerNotice (WDravikSettings& panel, int n)
    {
        auto* box = panel.getOpenNotice();
        ASSERT_NE (box, nullptr);
        int seen = 0;

        for (auto* child : box->getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && seen++ == n)
                b->triggerClick();

        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return panel.getOpenNotice() == nullptr; }));
        testsupport::drainMessageLoop();
    }
}

TEST (WDravikSettings, HeightFollowsTheTransmittersInRadioContact)
{
    DravikOnMain f;
    auto& page = f.open();
    EXPECT_EQ (page.getHeight(), 160);
    EXPECT_EQ (page.getBadgeText(), "RX");

    for (juce::Component* c : { (juce::Component*) &page.getRoutingButton(), (juce::Component*) &page.getLedsButton(),
                                (juce::Component*) &page.getOutputGainButton() })
        EXPECT_TRUE (c->isVisible());

    EXPECT_FALSE (page.getNoiseReductionButton().isVisible());
    EXPECT_FALSE (page.getBatteryIndicator().isVisible());
    EXPECT_FALSE (page.getApplyButton().isVisible());
    EXPECT_FALSE (page.getPowerButton().isVisible());
    EXPECT_EQ (page.getRoutingButton().getBounds(), juce::Rectangle<int> (129, 45, 56, 56));
    EXPECT_EQ (page.getOutputGainButton().getBounds(), juce::Rectangle<int> (271, 45, 56, 56));
    testsupport::renderToPng (f.container(), "wdravik-receiver-160.png");

    // Only the second transmitter: its panel takes the first place.
    f.link (1, true);
    ASSERT_TRUE (f.waitForPanel (1, true));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return page.getTransmitterPanel (1) != nullptr; }));
    EXPECT_EQ (page.getHeight(), 297);
    EXPECT_EQ (page.getTransmitterPanel (0), nullptr);
    auto* second = page.getTransmitterPanel (1);
    EXPECT_EQ (second->getBadgeText(), "TX 2");
    EXPECT_EQ (second->getY(), 167);
    EXPECT_EQ (second->getHeight(), 130);
    EXPECT_TRUE (second->getBatteryIndicator().isVisible());
    EXPECT_TRUE (second->getNoiseReductionButton().isVisible());
    EXPECT_FALSE (second->getRoutingButton().isVisible());
    EXPECT_EQ (second->getLedsButton().getBounds(), juce::Rectangle<int> (129, 41, 56, 56));
    testsupport::renderToPng (f.container(), "wdravik-receiver-297.png");

    f.link (0, true);
    ASSERT_TRUE (f.waitForPanel (0, true));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return page.getTransmitterPanel (0) != nullptr; }));
    EXPECT_EQ (page.getHeight(), 434);
    EXPECT_EQ (page.getTransmitterPanel (0)->getBadgeText(), "TX 1");
    EXPECT_EQ (page.getTransmitterPanel (0)->getY(), 167);
    EXPECT_EQ (page.getTransmitterPanel (1)->getY(), 304);
    testsupport::renderToPng (f.container(), "wdravik-receiver-434.png");

    // Out of contact: the panels go and the height follows.
    f.link (0, false);
    f.link (1, false);
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return page.getHeight() == 160; }, 30s));
}

TEST (WDravikSettings, OutputGainAndRoutingStepAndReachTheReceiverOnce)
{
    DravikOnMain f;
    auto& page = f.open();
    auto& w = f.state (f.rxKey);

    struct Step
    {
        int from;
        const char* shown;
        int to;
        std::uint8_t code;   // what command 62 receives
    };

    for (auto s : { Step { 1, "Med", 2, 16 }, Step { 2, "High", 0, 10 }, Step { 0, "Low", 1, 14 }, Step { 5, "High", 2, 16 } })
    {
        SCOPED_TRACE (s.from);
        w.coarseGain[0].set (Types::CoarseGain (s.from));
        ASSERT_TRUE (f.settle());
        EXPECT_EQ (page.getOutputGainButton().getButtonText(), s.shown);
        f.rx->clearPackets();
        pressDravik (page.getOutputGainButton());
        ASSERT_TRUE (f.settle());
        EXPECT_EQ ((int) w.coarseGain[0].get(), s.to);
        const auto writes = f.rx->getWrites (62);
        ASSERT_EQ (writes.size(), 1u);
        EXPECT_EQ (writes[0].bytes[2], s.code);
    }

    struct Routing
    {
        int value;
        const char* shown;
        int afterClick;
    };

    for (auto r : { Routing { 0, "Split", 1 }, Routing { 1, "Merged", 0 }, Routing { 2, "Safety", 0 }, Routing { 6, "TC 4", 0 },
                    // A routing the table lacks is named with its raw value.
                    Routing { 11, "Unknown (11)", 0 } })
    {
        SCOPED_TRACE (r.value);
        w.routing.set ((Types::RoutingType) r.value);
        ASSERT_TRUE (f.settle());
        EXPECT_EQ (page.getRoutingButton().getButtonText(), r.shown);
        f.rx->clearPackets();
        pressDravik (page.getRoutingButton());
        ASSERT_TRUE (f.settle());
        EXPECT_EQ ((int) w.routing.get(), r.afterClick);
        EXPECT_EQ (f.rx->getByte (20), r.afterClick);
    }
}

TEST (WDravikSettings, NoiseReductionCyclesOffLowHigh)
{
    DravikOnMain f ({ 0 });
    auto& page = f.open();
    auto* panel = page.getTransmitterPanel (0);
    ASSERT_NE (panel, nullptr);
    auto& w = f.state (f.transmitterKey (0));

    struct Step
    {
        int from;
        const char* shown;
        int to;
    };

    for (auto s : { Step { 0, "Off", 3 }, Step { 3, "Low", 6 }, Step { 6, "High", 0 }, Step { 5, "Off", 0 } })
    {
        SCOPED_TRACE (s.from);
        w.noiseReductionMode.set (Types::NoiseReductionMode (s.from));
        ASSERT_TRUE (f.settle());
        EXPECT_EQ (panel->getNoiseReductionButton().getButtonText(), s.shown);
        pressDravik (panel->getNoiseReductionButton());
        ASSERT_TRUE (f.settle());
        EXPECT_EQ ((int) w.noiseReductionMode.get(), s.to);
        EXPECT_EQ (f.rx->getTransmitterNoiseReduction (0), s.to);
    }
}

TEST (WDravikSettings, ApplyAsksFirstAndSendsOnlyWhenContinued)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    DravikOnMain f ({ 0, 1 });
    auto& page = f.open();
    const juce::int64 start = 1'000'000;
    juce::int64 now = start;
    auto* panel = page.getTransmitterPanel (0);
    ASSERT_NE (panel, nullptr);
    panel->clock = [&now] { return now; };
    auto& pending = f.session().getTransmitters().pendingTransmitters;
    auto& w = f.state (f.transmitterKey (0));

    // A change the transmitter does not have yet: pending.
    w.recordingMode.set (Types::recordingAlways);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return panel->getApplyButton().isVisible(); }));
    EXPECT_TRUE (panel->getDiscardButton().isVisible());
    EXPECT_FALSE (page.getTransmitterPanel (1)->getApplyButton().isVisible());

    // Cancel, then Escape: nothing is sent and the buttons stay.
    f.rx->clearPackets();
    pressDravik (panel->getApplyButton());
    ASSERT_NE (panel->getOpenNotice(), nullptr);
    testsupport::screenshotScreen (panel->getOpenNotice()->getScreenBounds(), "wdravik-apply-notice.png");
    testsupport::renderToPng (*panel->getOpenNotice(), "wdravik-apply-notice-rendered.png");
    answerNotice (*panel, 0);
    pressDravik (panel->getApplyButton());
    static_cast<juce::Component*> (panel->getOpenNotice())->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return panel->getOpenNotice() == nullptr; }));
    ASSERT_TRUE (f.settle());
    EXPECT_EQ (f.rx->countWrites (13), 0);
    EXPECT_TRUE (panel->getApplyButton().isVisible());

    // Continue: hidden at once, only this key synced, the transmitter written once.
    pressDravik (panel->getApplyButton());
    answerNotice (*panel, 1);
    EXPECT_FALSE (panel->getApplyButton().isVisible());
    EXPECT_FALSE (panel->getDiscardButton().isVisible());
    ASSERT_TRUE (f.settle());
    const auto alwaysRecordingWrites = [&] (std::uint8_t through) {
        const auto writes = f.rx->getWrites (through);
        return std::count_if (writes.begin(), writes.end(), [] (auto& p) { return p.bytes[1] == WirelessProtocol::TransmitterParameter::alwaysRecording; });
    };
    EXPECT_EQ (alwaysRecordingWrites (13), 1);
    EXPECT_EQ (f.rx->getTransmitter (0).alwaysRecording, 1);
    EXPECT_EQ (f.rx->countWrites (14), 0);
    EXPECT_EQ (f.rx->getTransmitter (1).alwaysRecording, 0);

    // Within the lock-out a report that names it leaves the buttons hidden; after it, shows them.
    now = start + 3999;
    pending.forceSet ({ f.transmitterKey (0) });
    EXPECT_FALSE (panel->getApplyButton().isVisible());
    now = start + 4000;
    pending.forceSet ({ f.transmitterKey (0) });
    EXPECT_TRUE (panel->getApplyButton().isVisible());
    pending.forceSet ({});
    EXPECT_FALSE (panel->getApplyButton().isVisible());
}

TEST (WDravikSettings, DiscardDropsEveryPendingTransmitter)
{
    DravikOnMain f ({ 0, 1 });
    auto& page = f.open();
    auto& pending = f.session().getTransmitters().pendingTransmitters;

    for (int n : { 0, 1 })
        f.state (f.transmitterKey (n)).recordingMode.set (Types::recordingBackup);

    ASSERT_EQ (pending.get().size(), 2u);
    auto* first = page.getTransmitterPanel (0);
    ASSERT_TRUE (first->getDiscardButton().isVisible());
    pressDravik (first->getDiscardButton());
    EXPECT_TRUE (pending.get().empty());
    EXPECT_FALSE (first->getDiscardButton().isVisible());
    EXPECT_FALSE (page.getTransmitterPanel (1)->getApplyButton().isVisible());
    EXPECT_EQ (f.state (f.transmitterKey (1)).recordingMode.get(), Types::recordingOff);
}

TEST (WDravikSettings, ANoticeClosesWithItsPageOnlyAndOthersStayOpen)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    DravikOnMain f ({ 0 });
    auto& page = f.open();
    auto* panel = page.getTransmitterPanel (0);
    ASSERT_NE (panel, nullptr);
    f.state (f.transmitterKey (0)).recordingMode.set (Types::recordingBackup);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return panel->getApplyButton().isVisible(); }));

    // A confirmation box and a routing window of someone else's, open while a transmitter
    // arrives.
    auto elsewhere = std::make_unique<juce::AlertWindow> ("elsewhere", "another page's box", juce::MessageBoxIconType::NoIcon);
    elsewhere->addButton ("OK", 1);
    elsewhere->enterModalState (false);
    WSarnRoutingPopup routingWindow;
    routingWindow.showOver (*f.main);
    testsupport::drainMessageLoop();

    f.link (1, true);
    ASSERT_TRUE (f.waitForPanel (1, true));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return page.getTransmitterPanel (1) != nullptr; }));
    testsupport::drainMessageLoop();
    EXPECT_TRUE (elsewhere->isCurrentlyModal());
    EXPECT_TRUE (routingWindow.isOnDesktop() && routingWindow.isVisible());

    // The notice of the first panel (the other box, modal, closed first), then another device.
    elsewhere->exitModalState (0);

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    panel = page.getTransmitterPanel (0);
    ASSERT_TRUE (panel->getApplyButton().isVisible());
    pressDravik (panel->getApplyButton());
    ASSERT_NE (panel->getOpenNotice(), nullptr);
    f.rx->clearPackets();
    f.engine->selectedDevice.set (noDeviceUID);
    f.engine->audioSetupDevice.set (noDeviceUID);
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    ASSERT_TRUE (f.settle());
    EXPECT_EQ (f.rx->countWrites (13), 0);
    EXPECT_FALSE (f.session().getTransmitters().pendingTransmitters.get().empty());
    EXPECT_TRUE (routingWindow.isOnDesktop());
}
