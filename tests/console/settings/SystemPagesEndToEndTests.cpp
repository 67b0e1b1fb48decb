// The System tab's pages and the two device dialogs in the application's main window, on
// simulated main and compact consoles over the simulated HID bus (under Xvfb): the MIDI
// switch and the factory reset reach the console once and only when confirmed, the
// console's network state shows, and the notices cover the window.

#include "console/settings/DeviceConfigWindow.h"

#include "console/settings/ConfigTypeSelectPanel.h"
#include "console/settings/DeviceInfo.h"
#include "console/settings/LicencesTreeDevicePop.h"
#include "console/settings/MidiConfig.h"
#include "console/settings/NetworkInfo.h"
#include "console/settings/ResetTreeDevicePop.h"
#include "peers/SyncChanges.h"
#include "support/NeedsDisplay.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"
#include "ui/toolkit/widgets/MultilineLabel.h"

#include <gtest/gtest.h>

namespace
{
    using namespace std::chrono_literals;
    namespace ids = ConsoleIds;
    using T = ConfigButtonType;

    using SystemWindow = testsupport::DeviceConfigWindow;

    using testsupport::writesReceived;
    const auto waitUntil = testsupport::waitForConsole;

    using testsupport::clickCentre;

    /** Opens the System tab and the page of the entry. */
    template <typename Page>
    Page& openSystemPage (DeviceConfigPanel& panel, T entry)
    {
        clickCentre (panel.getTab (2));
        clickCentre (*panel.getSelector().findEntry (entry));
        auto* page = dynamic_cast<Page*> (panel.getPage (entry));
        EXPECT_NE (page, nullptr);
        EXPECT_TRUE (page != nullptr && page->isShowing());
        return *page;
    }

    void setUpSystem (peers::SimulatedConsole& console)
    {
        peers::putAtRest (console);
        console.setProperty ({ ids::SYSTEM }, -1, ids::systemMidiControl, false);
        console.setProperty ({ ids::SYSTEM }, -1, ids::systemFirmwareVersion, "1.6.2");
        console.setProperty ({ ids::SYSTEM }, -1, ids::systemSerialNumber, "VT2-000123");
        console.setProperty ({ ids::SYSTEM }, -1, ids::updateResetDeviceRequested, false);
        for (auto* id : { &ids::subnetMask, &ids::gateway, &ids::wifiIpAddress, &ids::wifiSubnetMask, &ids::wifiGateway, &ids::cellIpAddress,
                          &ids::cellSubnetMask, &ids::cellGateway, &ids::primaryDns, &ids::secondaryDns })
            console.setProperty ({ ids::NETWORK }, -1, *id, "");

        console.setProperty ({ ids::NETWORK }, -1, ids::ipAddress, "192.168.1.40");
        console.setProperty ({ ids::NETWORK }, -1, ids::cellUSBFound, false);
    }
}

TEST (SystemPagesEndToEnd, MidiSwitchAndFactoryResetReachTheMainConsoleOnceAndOnlyWhenConfirmed)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    SystemWindow f;
    peers::SimulatedConsole console (f.bus, peers::consoleOptions (0x30, "VT2-SYSTEM"));
    setUpSystem (console);
    auto& panel = f.openConfiguration (console);

    // MIDI: one write per press; the console's change moves the switch with no write back.
    auto& midi = openSystemPage<MidiConfig> (panel, T::Midi);
    EXPECT_TRUE (midi.getDescription().getText().endsWith ("Velmaro Tarsen II."));
    console.clearReceived();
    clickCentre (midi.getSwitch());
    ASSERT_TRUE (waitUntil ([&] { return (bool) console.getProperty ({ ids::SYSTEM }, -1, ids::systemMidiControl); }));
    EXPECT_EQ (writesReceived (console, ids::systemMidiControl), 1);
    EXPECT_TRUE (waitUntil ([&] { return midi.getSwitch().isActive(); }));
    f.snapshot ("e2e-midi.png");

    console.clearReceived();
    console.setProperty ({ ids::SYSTEM }, -1, ids::systemMidiControl, false);
    EXPECT_TRUE (waitUntil ([&] { return ! midi.getSwitch().isActive(); }));
    EXPECT_EQ (writesReceived (console, ids::systemMidiControl), 0);

    // Device information: the console's texts; "Reset Device" only opens the warning.
    auto& info = openSystemPage<DeviceInfo> (panel, T::Information);
    EXPECT_TRUE (waitUntil ([&] { return info.getContent().getSerialValue().getText() == "VT2-000123"; }));
    EXPECT_EQ (info.getContent().getFirmwareValue().getText(), "1.6.2");
    f.snapshot ("e2e-device-info.png");

    auto& warning = f.main().getPopUps().get<ResetTreeDevicePop>();
    console.clearReceived();
    clickCentre (info.getResetButton());
    ASSERT_TRUE (warning.isShowing());
    EXPECT_EQ (warning.getBounds(), f.main().getLocalBounds());
    EXPECT_FALSE (f.engine->pagesAccessible.get());
    f.snapshot ("e2e-reset-warning.png");

    clickCentre (warning.getContent().getCancelButton());
    EXPECT_FALSE (warning.isVisible());
    EXPECT_TRUE (f.engine->pagesAccessible.get());
    EXPECT_EQ (writesReceived (console, ids::updateResetDeviceRequested), 0);

    // Continue: hidden first, then one request.
    clickCentre (info.getResetButton());
    ASSERT_TRUE (warning.isShowing());
    clickCentre (warning.getContent().getContinueButton());
    EXPECT_FALSE (warning.isVisible());
    EXPECT_TRUE (f.engine->pagesAccessible.get());
    ASSERT_TRUE (waitUntil ([&] { return (bool) console.getProperty ({ ids::SYSTEM }, -1, ids::updateResetDeviceRequested); }));
    EXPECT_EQ (writesReceived (console, ids::updateResetDeviceRequested), 1);
}

TEST (SystemPagesEndToEnd, NetworkFollowsTheConsoleAndTheNoticesCoverTheWindow)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    SystemWindow f;
    peers::SimulatedConsole console (f.bus, peers::consoleOptions (0x30, "VT2-NETWORK"));
    setUpSystem (console);
    auto& panel = f.openConfiguration (console);

    auto& network = openSystemPage<NetworkInfoVLT2> (panel, T::Network);
    EXPECT_TRUE (waitUntil ([&] { return network.getCell (0, 0).getText() == "192.168.1.40"; }));
    EXPECT_EQ (network.getCell (1, 0).getText(), " - ");
    EXPECT_FALSE (network.getCell (2, 0).isVisible());
    f.snapshot ("e2e-network-vlt2.png");

    console.setProperty ({ ids::NETWORK }, -1, ids::cellIpAddress, "100.64.3.9");
    console.setProperty ({ ids::NETWORK }, -1, ids::cellUSBFound, true);
    EXPECT_TRUE (waitUntil ([&] { return network.getCell (2, 0).isVisible() && network.getCell (2, 0).getText() == "100.64.3.9"; }));
    EXPECT_EQ (network.getFooter().getY(), 415);
    f.snapshot ("e2e-network-vlt2-cellular.png");

    // "Licence Information": the audio consoles' notices over the whole window.
    auto& info = openSystemPage<DeviceInfo> (panel, T::Information);
    auto& notices = f.main().getPopUps().get<LicencesTreeDevicePop>();
    clickCentre (info.getLicenceButton());
    ASSERT_TRUE (notices.isShowing());
    EXPECT_EQ (notices.getBounds(), f.main().getLocalBounds());
    EXPECT_TRUE (notices.getContent().getEditor (false).isShowing());
    EXPECT_FALSE (notices.getContent().getEditor (true).isVisible());
    EXPECT_TRUE (notices.getContent().getEditor (false).getText().startsWith ("PLACEHOLDER"));
    EXPECT_FALSE (f.engine->pagesAccessible.get());
    f.snapshot ("e2e-licence-notices.png");

    clickCentre (notices.getContent().getDoneButton());
    EXPECT_FALSE (notices.isVisible());
    EXPECT_TRUE (f.engine->pagesAccessible.get());

    // A second press opens them again; Escape from inside closes them as "Done" does.
    clickCentre (info.getLicenceButton());
    ASSERT_TRUE (notices.isShowing());
    notices.getContent().getDoneButton().grabKeyboardFocus();
    auto* peer = f.window->getPeer();
    ASSERT_NE (peer, nullptr);
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (notices.isVisible());
    EXPECT_TRUE (f.engine->pagesAccessible.get());
}

TEST (SystemPagesEndToEnd, ACompactConsoleGetsItsOwnFooterAndDescription)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    SystemWindow f;
    peers::SimulatedConsole console (f.bus, peers::consoleOptions (0x4F, "BRISA-SYSTEM"));
    setUpSystem (console);
    auto& panel = f.openConfiguration (console);

    auto& midi = openSystemPage<MidiConfig> (panel, T::Midi);
    EXPECT_TRUE (midi.getDescription().getText().endsWith ("Velmaro Brisa."));

    auto& network = openSystemPage<NetworkInfoBrisa> (panel, T::Network);
    EXPECT_EQ (network.getFooter().getText(), "Network can be configured from your Velmaro Brisa");
    f.snapshot ("e2e-network-brisa.png");
}
