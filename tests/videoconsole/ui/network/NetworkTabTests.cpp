// The connections page through the application's main window: a simulated video console
// found on loopback, selected by its tile, and the Network tab open. Run inside
// scripts/in-sandbox (discovery broadcasts) under Xvfb.

#include "support/Snapshot.h"
#include "videoconsole/ui/network/QuenlorNetworkConnectionsPanel.h"
#include "videoconsole/ui/network/QuenlorNetworkPanel.h"
#include "videoconsole/ui/network/WifiPanel.h"
#include "videoconsole/ui/settings/QuenlorDeviceConfig.h"
#include "videoconsole/ui/settings/VideoSettingsOnScreen.h"
#include "support/NeedsDisplay.h"

TEST (NetworkTab, TheConnectionsPageSwitchesWifiAndScansOnlyWhileTheTabIsOpen)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    VIDEO_SETTINGS_IN_SANDBOX();
    VideoSettingsOnScreen f;
    f.console.setWifiNetworks ({ { "Studio", false, 90, true }, { "Guest", false, 40, false } });
    ASSERT_TRUE (f.selectConsole());
    ASSERT_TRUE (f.reported ("/device/wifi/status", { 0, 0, 0, 0, 0, 0, juce::String(), 1 }));

    auto& network = f.page().getDeviceConfig().getNetworkPanel();
    auto& connections = network.getConnectionsPanel();
    auto& wifi = connections.getWifiPanel();

    const auto scans = [&f] {
        int n = 0;

        for (const auto& r : f.console.received())
            n += r.address == "/wifiAPs/scan" ? 1 : 0;

        return n;
    };

    for (const int leaveTo : { 3, 0 })   // another tab, then the menu
    {
        SCOPED_TRACE (leaveTo);
        f.main->videoUiMode.set (5);
        network.mode.set (QuenlorNetworkPanel::Mode::Connections);
        ASSERT_TRUE (connections.isShowing());
        ASSERT_TRUE (wifi.isShowing());

        const auto before = scans();
        wifi.getSearchButton().triggerClick();
        ASSERT_TRUE (f.until ([&] { return scans() == before + 1 && wifi.getRows().size() == 2; }));

        if (leaveTo == 3)
        {
            EXPECT_TRUE (testsupport::renderToPng (*f.main, "network-tab-searching.png").existsAsFile());
        }

        f.main->videoUiMode.set (leaveTo);
        EXPECT_FALSE (connections.shown.get());
        EXPECT_NE (wifi.mode.get(), QuenlorNetworkConnectionsPanel::WifiPanel::Searching);
        f.until ([] { return false; }, 5500);   // longer than a scan period
        EXPECT_EQ (scans(), before + 1) << "no scan once the page is left";
    }

    // The switch, as the console hears it.
    f.main->videoUiMode.set (5);
    f.forgetSent();
    connections.getWifiSwitch().triggerClick();
    ASSERT_TRUE (f.until ([&] { return ! f.mirror().wifiEnabled.get(); }));
    EXPECT_TRUE (f.sentSinceLast().contains ("/wifiAPs/disable"));
    EXPECT_NEAR (wifi.getAlpha(), 0.5f, 0.01f);
    connections.getWifiSwitch().triggerClick();
    ASSERT_TRUE (f.until ([&] { return f.mirror().wifiEnabled.get(); }));
    EXPECT_TRUE (f.sentSinceLast().contains ("/wifiAPs/enable"));
    EXPECT_TRUE (testsupport::renderToPng (*f.main, "network-tab-connections.png").existsAsFile());

    // Each NDI sub-mode shows its page in the window.
    const std::pair<QuenlorNetworkPanel::Mode, const char*> ndiModes[] = { { QuenlorNetworkPanel::Mode::NdiSender, "network-tab-ndi-sender.png" },
                                                                           { QuenlorNetworkPanel::Mode::NdiReceiver, "network-tab-ndi-receiver.png" },
                                                                           { QuenlorNetworkPanel::Mode::NdiGeneral, "network-tab-ndi-general.png" } };

    for (const auto& [mode, picture] : ndiModes)
    {
        network.mode.set (mode);
        EXPECT_FALSE (connections.shown.get());
        EXPECT_TRUE (network.getSubPages()[(size_t) mode]->isShowing()) << picture;
        EXPECT_TRUE (testsupport::renderToPng (*f.main, picture).existsAsFile());
    }
}
