// The console's Ringlo settings page in the application's main window, on a simulated main
// console over the simulated HID bus (under Xvfb): reached from the calling window's
// "Advanced" button, its writes reaching the console once, the console's changes showing.

#include "console/settings/DeviceConfigWindow.h"

#include "app/MainComponent.h"
#include "console/calling/SIPConfigHome.h"
#include "console/calling/SIPConfigPopup.h"
#include "console/calling/SIPNavigation.h"
#include "console/processing/MasterProcPopup.h"
#include "console/settings/SIPAdvanced.h"
#include "console/settings/SipSettingItems.h"
#include "model/SyncSignal.h"
#include "peers/SyncChanges.h"
#include "support/NeedsDisplay.h"
#include "support/OpenMenus.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"
#include "ui/toolkit/widgets/SipButton.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    using namespace std::chrono_literals;
    namespace ids = ConsoleIds;

    /** A main console with calling (hosting allowed, no call ringing) selected in the window. */
    struct RingloSettingsWindow : peers::ConsoleWindow
    {
        /** firmwareText: what the console's system says it runs, when it says otherwise than
            its USB version. */
        explicit RingloSettingsWindow (FirmwareVersion firmware, juce::String firmwareText = {})
        {
            console = std::make_unique<peers::SimulatedConsole> (bus, peers::consoleOptions (0x30, "VT2-RINGLO", firmware));
            peers::putAtRest (*console);
            console->setProperty ({ ids::SYSTEM }, -1, ids::systemFirmwareVersion, firmwareText.isNotEmpty() ? firmwareText : firmware.toString());
            console->setProperty ({ ids::SIPCALLING }, -1, ids::sipCallHostingToggleEnabled, true);
            console->setProperty ({ ids::SIPCALLING }, -1, ids::sipIncomingCallDetails, SyncSignalRecord { "", false }.serialise());
            console->setProperty ({ ids::SIPADVANCED }, -1, ids::sipNATTraversalMode, "none");
            console->setProperty ({ ids::SIPADVANCED }, -1, ids::sipAccountRegister, "enabled");
            console->setProperty ({ ids::SIPADVANCED }, -1, ids::autoReconnect, false);

            start();
            showWindow();
            window->setVisible (true);
            EXPECT_TRUE (pressTileAndWait (*console));
            engine->uiMode.set (VLT2UIMode (1));
        }

        ~RingloSettingsWindow() { window.reset(); }

        /** Opens the calling window on its home page: its "Advanced" button. */
        BasicVLButton& openCallingHome()
        {
            auto& popup = main().getPopUps().get<SIPConfigPopup>();
            SIPUtils::resetSipConfigNavigation (main().sipConfigNavigation);
            popup.visibilityRequest (true);
            EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return popup.getPanel().getHomePage().isShowing(); }, 30s));
            return popup.getPanel().getHomePage().getAdvancedButton();
        }

        /** Opens the calling window on its home page and presses "Advanced", as the user does. */
        void pressAdvanced()
        {
            auto& popup = main().getPopUps().get<SIPConfigPopup>();
            auto& advanced = openCallingHome();
            ASSERT_TRUE (advanced.isEnabled());
            testsupport::clickCentre (advanced);
            ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! popup.isVisible() && panel().isShowing(); }, 30s));
        }

        DeviceConfigPanel& panel() { return root().getDeviceConfigPanel(); }
        SIPAdvanced& page() { return dynamic_cast<SIPAdvanced&> (*panel().getPage (ConfigButtonType::Ringlo)); }
        MainComponent& main() { return window->getMainComponent(); }

        template <typename Item>
        Item& item (int group, int cell)
        {
            auto& g = page().getGroupPage (group);
            juce::Component* c = nullptr;

            if (auto* grid = dynamic_cast<SettingGroupPage*> (&g))
                c = grid->getItem (cell);
            else if (auto* columns = dynamic_cast<SettingGroupPageDualColumns*> (&g))
                c = columns->getItem (cell);

            auto* typed = dynamic_cast<Item*> (c);
            jassert (typed != nullptr);
            return *typed;
        }

        /** Steps the strip to a group with its chevrons. */
        void goToGroup (int group)
        {
            auto& strip = page().getSelector();

            while (page().currentGroup.get() != group)
                testsupport::clickCentre (page().currentGroup.get() < group ? (juce::Component&) strip.getNextButton()
                                                                            : (juce::Component&) strip.getPreviousButton());
        }

        std::vector<peers::PropertyChange> received (const juce::Identifier& id) const
        {
            return peers::propertyChanges (console->getReceivedChanges(), id);
        }

        juce::var onConsole (const juce::Identifier& id) const { return console->getProperty ({ ids::SIPADVANCED }, -1, id); }

        std::unique_ptr<peers::SimulatedConsole> console;
    };
}

TEST (RingloSettingsEndToEnd, AdvancedOpensThePageAndItsChoicesAndSecretsReachTheConsoleOnce)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();
    ASSERT_TRUE (testsupport::keepMenusOpen());

    RingloSettingsWindow f ({ 1, 6, 0 });
    f.pressAdvanced();
    EXPECT_EQ (f.main().configTab.get(), 2);
    EXPECT_EQ (f.main().configButton.get(), (int) ConfigButtonType::Ringlo);
    ASSERT_TRUE (f.panel().isSipAllowed());
    ASSERT_TRUE (f.page().isShowing());
    EXPECT_TRUE (f.page().getGroupPage (0).isShowing());
    f.snapshot ("e2e-ringlo-settings-group-0.png");

    // NAT traversal: the real menu opens and a dismissal writes nothing; "STUN" reaches the
    // console once.
    f.goToGroup (5);
    auto& nat = f.item<NatTraversItem> (5, 0);
    EXPECT_EQ (nat.getButton().getText(), "None");
    f.console->clearReceived();
    // The menu opens from the click's message, later on a loaded machine, and stays open until
    // it is dismissed.
    testsupport::clickCentre (nat.getButton());
    EXPECT_NE (testsupport::waitForOpenMenu(), nullptr);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    testsupport::runMessageLoopFor (300ms);
    EXPECT_TRUE (f.received (ids::sipNATTraversalMode).empty());

    nat.makeMenuHandler() (2);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.onConsole (ids::sipNATTraversalMode).toString() == "stun"; }, 30s));
    testsupport::runMessageLoopFor (300ms);
    const auto natWrites = f.received (ids::sipNATTraversalMode);
    ASSERT_EQ (natWrites.size(), 1u);
    EXPECT_EQ (natWrites[0].value.toString(), "stun");
    EXPECT_EQ (nat.getButton().getText(), "STUN");

    // The account password, typed into its field and committed with Return.
    f.goToGroup (3);
    auto& password = f.item<SipStringItem> (3, 2);
    f.console->clearReceived();
    testsupport::clickCentre (password.getLabel());
    auto* editor = password.getLabel().getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (editor->getText().isEmpty());

    for (auto c : juce::String ("typed-pw-42"))
        editor->keyPressed (juce::KeyPress (0, {}, c));

    if (auto* still = password.getLabel().getCurrentTextEditor())
        still->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! f.received (ids::sipAccountPassword).empty(); }, 30s));
    testsupport::runMessageLoopFor (300ms);
    const auto passwordWrites = f.received (ids::sipAccountPassword);
    ASSERT_EQ (passwordWrites.size(), 1u);
    EXPECT_TRUE (passwordWrites[0].value.toString() == "typed-pw-42");
    EXPECT_TRUE (f.onConsole (ids::sipAccountPassword).toString() == "typed-pw-42");
    EXPECT_TRUE (password.getLabel().getText() == SipTextItem::mask());
    f.snapshot ("e2e-ringlo-settings-group-3.png");
}

TEST (RingloSettingsEndToEnd, TheConsolesChangesShowAtOnceAndAreNotWrittenBack)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    RingloSettingsWindow f ({ 1, 6, 0 });
    f.pressAdvanced();
    auto& reconnect = f.item<SipBoolItem> (1, 5);
    auto& registration = f.item<SipRegisterItem> (3, 3);
    EXPECT_FALSE (reconnect.getToggle().isActive());
    EXPECT_EQ (registration.getButton().getText(), "Enabled");
    f.console->clearReceived();

    f.console->setProperty ({ ids::SIPADVANCED }, -1, ids::sipAccountRegister, "enabledNoKeepAlive");
    f.console->setProperty ({ ids::SIPADVANCED }, -1, ids::autoReconnect, true);
    EXPECT_TRUE (testsupport::runMessageLoopUntil (
        [&] { return registration.getButton().getText() == "Enabled (No Keepalive)" && reconnect.getToggle().isActive(); }, 30s));

    testsupport::runMessageLoopFor (500ms);
    EXPECT_TRUE (f.received (ids::sipAccountRegister).empty());
    EXPECT_TRUE (f.received (ids::autoReconnect).empty());
}

TEST (RingloSettingsEndToEnd, BeforeFirmware160AdvancedLeadsNowhereAndIsNotOffered)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    RingloSettingsWindow f ({ 1, 5, 9 });
    auto& advanced = f.openCallingHome();
    EXPECT_FALSE (advanced.isEnabled());
    f.snapshot ("e2e-ringlo-advanced-not-offered.png");

    const auto page = f.main().configButton.get();
    testsupport::clickCentre (advanced);
    EXPECT_EQ (f.main().configButton.get(), page);
    EXPECT_TRUE (f.main().getPopUps().get<SIPConfigPopup>().isVisible());
    EXPECT_FALSE (f.panel().isSipAllowed());
}

TEST (RingloSettingsEndToEnd, TheRingloRowThePageAndAdvancedFollowTheConsolesFirmwareTextWhateverItsUsbVersion)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    struct Case
    {
        FirmwareVersion usb;
        const char* text;
        bool offered;
    };

    for (const auto& c : { Case { { 1, 5, 0 }, "1.6.0", true }, Case { { 1, 6, 0 }, "1.5.0", false } })
    {
        SCOPED_TRACE (c.text);
        RingloSettingsWindow f (c.usb, c.text);
        EXPECT_EQ (f.openCallingHome().isEnabled(), c.offered);

        f.main().getPopUps().get<SIPConfigPopup>().visibilityRequest (false);
        f.engine->uiMode.set (VLT2UIMode (4));
        f.main().configTab.set (2);
        f.main().configButton.set ((int) ConfigButtonType::Ringlo);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.panel().isShowing(); }, 30s));

        const auto rows = f.panel().getSelector().getShownEntries();
        const auto ringloRow = std::find (rows.begin(), rows.end(), f.panel().getSelector().findEntry (ConfigButtonType::Ringlo)) != rows.end();
        EXPECT_EQ (ringloRow, c.offered);
        EXPECT_EQ (f.page().isShowing(), c.offered);
        EXPECT_EQ (f.panel().isSipAllowed(), c.offered);
    }
}

TEST (RingloSettingsEndToEnd, ADialogLeftOpenOnTheConfigurationDoesNotComeBackOverTheRingloPage)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    RingloSettingsWindow f ({ 1, 6, 0 });
    f.engine->uiMode.set (VLT2UIMode (4));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.panel().isShowing(); }, 30s));
    f.panel().masterProcRequest (MasterProcType {});
    ASSERT_TRUE (f.panel().getMasterProcPopup().isShowing());

    // Left for the audio setup with the dialog open, then back through "Advanced".
    f.engine->uiMode.set (VLT2UIMode (1));
    testsupport::runMessageLoopFor (300ms);
    f.pressAdvanced();
    EXPECT_TRUE (f.page().isShowing());
    EXPECT_FALSE (f.panel().getMasterProcPopup().isVisible());
    EXPECT_TRUE (f.panel().getTab (0).isAccessible());
    f.snapshot ("e2e-ringlo-advanced-after-dialog.png");
}
