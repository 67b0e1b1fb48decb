// The connections page on a simulated video console found and linked over loopback: the
// Wi-Fi switch, the scan, the pass phrase step, the joined states and the wired panel with
// its address editor, checked by what the console receives. Run inside scripts/in-sandbox
// (discovery broadcasts) under Xvfb (the page is put on the screen).

#include "engine/session/VideoConsoleHandle.h"
#include "engine/session/VideoConsoleSlots.h"
#include "support/LogLines.h"
#include "support/NeedsDisplay.h"
#include "support/OnScreen.h"
#include "support/Snapshot.h"
#include "transport/osc/OscConnection.h"
#include "ui/toolkit/lookandfeel/CorvaneLookAndFeel.h"
#include "videoconsole/ui/kit/ProgressSpinner.h"
#include "videoconsole/ui/kit/VLZTextEditor.h"
#include "videoconsole/ui/network/EthernetPanel.h"
#include "videoconsole/ui/network/NetworkConsole.h"
#include "videoconsole/ui/network/PasswordWidget.h"
#include "videoconsole/ui/network/WifiAccessPointItem.h"
#include "videoconsole/ui/network/WifiPanel.h"

namespace connectionspage
{
    using namespace networkpages;
    using Page = QuenlorNetworkConnectionsPanel;
    using Wifi = Page::WifiPanel;

    constexpr juce::uint32 ip (int a, int b, int c, int d)
    {
        return ((juce::uint32) a << 24) | ((juce::uint32) b << 16) | ((juce::uint32) c << 8) | (juce::uint32) d;
    }

    /** The connections page as the network page holds it, on the screen, following a linked
        console. */
    struct OnConsole
    {
        explicit OnConsole (const juce::String& version = "1.1.0") : c (version) {}

        bool start()
        {
            if (! c.connect())
                return false;

            page = std::make_unique<Page> (VideoConsoleHandle (c.app(), c.deviceUid));
            page->setLookAndFeel (&lookAndFeel);
            page->setSize (640, 540);
            screen = std::make_unique<testsupport::OnScreen> (*page);
            c.select();
            page->shown.set (true);
            return true;
        }

        ~OnConsole()
        {
            screen.reset();

            if (page != nullptr)
                page->setLookAndFeel (nullptr);
        }

        Wifi& wifi() { return page->getWifiPanel(); }
        Page::EthernetPanel& wired() { return page->getEthernetPanel(); }

        /** Clicks as the user does, then lets the click and what it sent run. */
        void press (juce::Button& b)
        {
            b.triggerClick();
            testsupport::drainMessageLoop();
        }

        void type (juce::TextEditor& editor, const juce::String& text)
        {
            for (auto ch : text)
                editor.keyPressed (juce::KeyPress (ch, {}, ch));

            testsupport::drainMessageLoop();
        }

        /** The page on the settings area's dark gradient, for people to look at. */
        void picture (const juce::String& name) { EXPECT_TRUE (pictureOnSettingsBackground (*page, name).existsAsFile()); }

        NetworkConsole c;
        CorvaneLookAndFeel lookAndFeel;
        std::unique_ptr<Page> page;
        std::unique_ptr<testsupport::OnScreen> screen;
    };

    bool clickable (juce::Component& c)
    {
        bool self = false, children = false;
        c.getInterceptsMouseClicks (self, children);
        return self && children;
    }

    juce::StringArray argumentsOf (const juce::OSCMessage& m)
    {
        juce::StringArray texts;

        for (const auto& a : m)
            texts.add (a.isString() ? a.getString() : a.isInt32() ? juce::String (a.getInt32())
                                                                  : juce::String ("?"));

        return texts;
    }
}

TEST (ConnectionsPage, TheSwitchTurnsTheConsolesWifiOnAndOffAndDimsThePanelWhileOff)
{
    using namespace connectionspage;
    NETWORK_PAGES_IN_SANDBOX();
    OnConsole p;
    ASSERT_TRUE (p.start());
    auto& page = *p.page;

    EXPECT_EQ (page.getTitle().getText(), "Wi-Fi");
    EXPECT_TRUE (page.getWifiSwitch().isVisible());
    EXPECT_TRUE (p.wifi().shown.get());
    EXPECT_FALSE (p.wired().shown.get());
    EXPECT_TRUE (page.getModeButton (Page::Wifi).getToggleState());

    // The console reports its Wi-Fi off.
    EXPECT_FALSE (page.getWifiSwitch().getToggleState());
    EXPECT_NEAR (p.wifi().getAlpha(), 0.5f, 0.01f);
    EXPECT_FALSE (clickable (p.wifi()));
    p.picture ("network-wifi-off.png");

    p.c.clearCounts();
    p.press (page.getWifiSwitch());
    ASSERT_TRUE (until ([&] { return p.c.count ("/wifiAPs/enable") == 1; }));
    EXPECT_TRUE (page.getWifiSwitch().getToggleState());
    EXPECT_FLOAT_EQ (p.wifi().getAlpha(), 1.0f);
    EXPECT_TRUE (clickable (p.wifi()));

    p.press (page.getWifiSwitch());
    ASSERT_TRUE (until ([&] { return p.c.count ("/wifiAPs/disable") == 1; }));
    EXPECT_NEAR (p.wifi().getAlpha(), 0.5f, 0.01f);
    EXPECT_EQ (p.c.count ("/wifiAPs/enable"), 1);

    // Ethernet: the switch goes, the wired panel comes; pressing the current mode again does nothing.
    p.press (page.getModeButton (Page::Ethernet));
    EXPECT_EQ (page.getTitle().getText(), "Ethernet");
    EXPECT_FALSE (page.getWifiSwitch().isVisible());
    EXPECT_FALSE (p.wifi().shown.get());
    EXPECT_TRUE (p.wired().shown.get());
    EXPECT_TRUE (page.getModeButton (Page::Ethernet).getToggleState());
    EXPECT_FALSE (page.getModeButton (Page::Wifi).getToggleState());
    p.press (page.getModeButton (Page::Ethernet));
    EXPECT_EQ (page.mode.get(), Page::Ethernet);

    page.shown.set (false);
    EXPECT_FALSE (p.wifi().shown.get());
    EXPECT_FALSE (p.wired().shown.get());
    EXPECT_FALSE (page.isVisible());
}

TEST (ConnectionsPage, AModeIconTurnsGreenOnlyWhenConnectedWithAnAddress)
{
    using namespace connectionspage;
    NETWORK_PAGES_IN_SANDBOX();
    OnConsole p;
    ASSERT_TRUE (p.start());
    auto& page = *p.page;
    auto& wifiButton = page.getModeButton (Page::Wifi);
    auto& wiredButton = page.getModeButton (Page::Ethernet);
    const juce::Colour green (Page::connectedColour);

    // Its state burst reports the cable up with an address.
    EXPECT_EQ (wiredButton.colour.get(), green);
    EXPECT_EQ (wifiButton.colour.get(), juce::Colours::white);

    ASSERT_TRUE (p.c.reportWifi (0, true, "Studio", true));
    ASSERT_TRUE (p.c.settled());
    EXPECT_EQ (wifiButton.colour.get(), juce::Colours::white) << "joining";

    // Connected without an address (a state the link never reports): still white.
    p.c.mirror().wifiStatus.set (QuenlorTypes::connected);
    EXPECT_EQ (wifiButton.colour.get(), juce::Colours::white);

    ASSERT_TRUE (p.c.reportWifi (ip (10, 0, 0, 7), false, "Studio", true));
    ASSERT_TRUE (p.c.settled());
    EXPECT_EQ (wifiButton.colour.get(), green);

    ASSERT_TRUE (p.c.reportWired (0, 0, 0));
    ASSERT_TRUE (p.c.settled());
    EXPECT_EQ (wiredButton.colour.get(), juce::Colours::white);
    p.picture ("network-mode-buttons-wifi-connected.png");
}

TEST (WifiPanel, SearchScansAtOnceAndEvery5sListsTheNetworksAndStopsWhenLeft)
{
    using namespace connectionspage;
    NETWORK_PAGES_IN_SANDBOX();
    OnConsole p;
    p.c.console.setWifiNetworks ({ { "b", false, 30, true }, { "a", false, 30, false }, { "c", true, 10, true }, { "A network whose name is far too long for its row", false, 80, true } });
    ASSERT_TRUE (p.start());
    ASSERT_TRUE (p.c.reportWifi (0, false, "", true));
    ASSERT_TRUE (p.c.settled());

    auto& w = p.wifi();
    EXPECT_EQ (w.mode.get(), Wifi::NotConnected);
    EXPECT_TRUE (w.getSearchButton().isVisible());
    EXPECT_TRUE (w.getNotConnectedLabel().isVisible());
    p.picture ("network-wifi-not-connected.png");

    p.c.clearCounts();
    const auto pressed = juce::Time::getMillisecondCounter();
    p.press (w.getSearchButton());
    EXPECT_EQ (w.mode.get(), Wifi::Searching);
    ASSERT_TRUE (until ([&] { return p.c.count ("/wifiAPs/scan") == 1; }));
    EXPECT_TRUE (w.getSearchSpinner().running.get());

    // The scan's end brings the list (this console refreshes on it only).
    ASSERT_TRUE (until ([&] { return w.getRows().size() == 4; }));
    juce::StringArray names;

    for (auto& r : w.getRows())
        names.add (r->ssid);

    EXPECT_EQ (names.joinIntoString ("|"), "c|A network whose name is far too long for its row|a|b");
    auto* kept = w.getRows()[2].get();
    p.picture ("network-wifi-searching.png");

    ASSERT_TRUE (until ([&] { return p.c.count ("/wifiAPs/scan") == 2; }, 30000));
    const auto second = juce::Time::getMillisecondCounter() - pressed;
    EXPECT_GE (second, 4900u);
    EXPECT_LE (second, 6500u);
    EXPECT_EQ (w.getRows()[2].get(), kept) << "a network still listed keeps its row";

    // Leaving for Ethernet stops the scans.
    p.press (p.page->getModeButton (Page::Ethernet));
    EXPECT_NE (w.mode.get(), Wifi::Searching);
    EXPECT_FALSE (w.getSearchSpinner().running.get());
    const auto scans = p.c.count ("/wifiAPs/scan");
    EXPECT_TRUE (p.c.console.nothingReceivedWithin (5600));
    EXPECT_EQ (p.c.count ("/wifiAPs/scan"), scans);
}

TEST (WifiPanel, ThePassPhraseGoesToTheConsoleOnlyAndNeverOutlivesTheStep)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    using namespace connectionspage;
    NETWORK_PAGES_IN_SANDBOX();
    OnConsole p;
    p.c.console.setWifiNetworks ({ { "Studio", false, 90, true }, { "Guest", false, 40, false } });
    auto lines = std::make_shared<juce::StringArray>();
    testsupport::LogLines appLog;
    ASSERT_TRUE (p.start());
    p.c.app().getVideoConsoles().getOscConnection (p.c.key).setLogSink (std::make_unique<SinkLines> (lines));
    ASSERT_TRUE (p.c.reportWifi (0, false, "", true));
    ASSERT_TRUE (p.c.settled());

    auto& w = p.wifi();
    p.press (w.getSearchButton());
    ASSERT_TRUE (until ([&] { return w.getRows().size() == 2; }));

    const juce::String phrase ("correct-horse-42");
    p.press (*w.getRows()[0]);
    EXPECT_EQ (w.mode.get(), Wifi::EnterCredentials);
    EXPECT_EQ (w.getCredentialsTitle().getText(), "Enter Password");
    ASSERT_NE (w.getSelectedRow(), nullptr);
    EXPECT_EQ (w.getSelectedRow()->ssid, "Studio");
    auto& field = w.getPasswordField();
    EXPECT_TRUE (field.getText().isEmpty());
    EXPECT_TRUE (field.getEditor().hasKeyboardFocus (true));

    p.type (field.getEditor(), phrase);
    EXPECT_EQ (field.getEditor().getPasswordCharacter(), PasswordWidget::maskCharacter);
    p.picture ("network-wifi-enter-password.png");

    p.c.clearCounts();
    field.getEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    testsupport::drainMessageLoop();
    ASSERT_TRUE (until ([&] { return p.c.count ("/wifiAPs/connect") == 1; }));
    EXPECT_EQ (argumentsOf (p.c.sent ("/wifiAPs/connect")[0]).joinIntoString ("|"), "Studio|" + phrase);

    p.press (w.getConnectButton());
    ASSERT_TRUE (until ([&] { return p.c.count ("/wifiAPs/connect") == 2; }));
    EXPECT_EQ (argumentsOf (p.c.sent ("/wifiAPs/connect")[1]).joinIntoString ("|"), "Studio|" + phrase);

    // Shown, then Cancel and an open network: an empty, masked field.
    p.press (field.getShowButton());
    EXPECT_EQ (field.getEditor().getPasswordCharacter(), 0);
    p.picture ("network-wifi-password-shown.png");
    p.press (w.getCancelButton());
    EXPECT_EQ (w.mode.get(), Wifi::Searching);
    p.press (*w.getRows()[1]);
    EXPECT_EQ (w.getCredentialsTitle().getText(), "Connect To");
    EXPECT_TRUE (field.isVisible());
    EXPECT_TRUE (field.getText().isEmpty());
    EXPECT_FALSE (field.showPassword.get());
    EXPECT_EQ (field.getEditor().getPasswordCharacter(), PasswordWidget::maskCharacter);
    p.picture ("network-wifi-connect-to.png");

    // Hiding the page empties the field.
    p.type (field.getEditor(), "typed-then-left");
    p.page->shown.set (false);
    EXPECT_TRUE (field.getText().isEmpty());

    EXPECT_FALSE (lines->isEmpty()) << "the link logs";
    EXPECT_FALSE (lines->joinIntoString ("\n").contains (phrase));
    EXPECT_FALSE (appLog.text().contains (phrase));
}

TEST (WifiPanel, FollowsTheConsolesJoinRetriesThreeTimesThenOffersTheListAndDisconnects)
{
    using namespace connectionspage;
    NETWORK_PAGES_IN_SANDBOX();
    OnConsole p;
    p.c.console.setWifiNetworks ({ { "Studio", false, 90, true } });
    ASSERT_TRUE (p.start());
    ASSERT_TRUE (p.c.reportWifi (0, false, "", true));
    ASSERT_TRUE (p.c.settled());
    auto& w = p.wifi();
    auto& model = p.c.mirror();

    p.press (w.getSearchButton());
    ASSERT_TRUE (until ([&] { return w.getRows().size() == 1; }));
    p.press (*w.getRows()[0]);
    p.type (w.getPasswordField().getEditor(), "pass-1234");
    p.press (w.getConnectButton());

    ASSERT_TRUE (p.c.reportWifi (0, true, "Studio", true));
    ASSERT_TRUE (until ([&] { return w.mode.get() == Wifi::Connecting; }));
    EXPECT_EQ (w.getConnectingLabel().getText(), "Connecting to \"Studio\"");
    EXPECT_TRUE (w.getConnectingSpinner().running.get());
    p.picture ("network-wifi-connecting.png");

    // States the link never reports, reached through the model.
    model.wifiStatus.set (Wifi::failedStatus);
    EXPECT_EQ (w.mode.get(), Wifi::ConnectFailed);
    EXPECT_EQ (w.getFailedLabel().getText(), "Failed to connect to \"Studio\"");
    EXPECT_EQ (w.getStateColour(), juce::Colour (0xffff0055u));
    p.picture ("network-wifi-connect-failed.png");

    model.wifiStatus.set (QuenlorTypes::connected);
    EXPECT_EQ (w.mode.get(), Wifi::ConnectedNoAddress);
    EXPECT_EQ (w.getAddressLabel().getText(), "No IP Address");
    EXPECT_EQ (w.getAddressLabel().findColour (juce::Label::textColourId), juce::Colour (0xffffdf37u));
    EXPECT_EQ (w.getStateColour(), juce::Colour (0xff5f5f5fu));
    EXPECT_TRUE (w.getRetryButton().isVisible());
    p.picture ("network-wifi-connected-no-address.png");

    p.c.clearCounts();

    for (int i = 0; i < 3; ++i)
        p.press (w.getRetryButton());

    ASSERT_TRUE (until ([&] { return p.c.count ("/wifiAPs/connect") == 3; }));
    EXPECT_EQ (argumentsOf (p.c.sent ("/wifiAPs/connect")[2]).joinIntoString ("|"), "Studio|pass-1234");

    model.wifiStatus.set (QuenlorTypes::connecting);
    model.wifiStatus.set (QuenlorTypes::connected);
    EXPECT_FALSE (w.getRetryButton().isVisible());
    EXPECT_TRUE (w.getNetworkButton().isVisible());
    p.picture ("network-wifi-connected-network.png");

    p.press (w.getNetworkButton());
    EXPECT_EQ (w.mode.get(), Wifi::Searching);
    ASSERT_TRUE (until ([&] { return w.getRows().size() == 1; }));
    p.press (*w.getRows()[0]);
    p.press (w.getConnectButton());
    EXPECT_EQ (w.getRetryCount(), 0);

    // The address arrives: connected, green, and the pass phrase is gone.
    ASSERT_TRUE (p.c.reportWifi (ip (10, 0, 0, 7), false, "Studio", true));
    ASSERT_TRUE (until ([&] { return w.mode.get() == Wifi::Connected; }));
    EXPECT_EQ (w.getStateColour(), juce::Colour (Page::connectedColour));
    EXPECT_EQ (w.getConnectedLabel().getText(), "Connected to \"Studio\"");
    EXPECT_EQ (w.getAddressLabel().getText(), "IP Address 10.0.0.7");
    EXPECT_TRUE (w.getDisconnectButton().isVisible());
    EXPECT_TRUE (w.getPasswordField().getText().isEmpty());
    p.picture ("network-wifi-connected.png");

    p.c.clearCounts();
    p.press (w.getDisconnectButton());
    ASSERT_TRUE (until ([&] { return p.c.count ("/wifiAPs/delete") == 1; }));
    EXPECT_EQ (argumentsOf (p.c.sent ("/wifiAPs/delete")[0]).joinIntoString ("|"), "Studio");

    // Without a console the panel shows nothing.
    p.c.deviceUid.set (noDeviceUID);
    EXPECT_EQ (w.mode.get(), Wifi::NoDevice);
}

TEST (EthernetPanel, ShowsTheCablesStateAndItsAddressRows)
{
    using namespace connectionspage;
    NETWORK_PAGES_IN_SANDBOX();
    OnConsole p;
    ASSERT_TRUE (p.start());
    p.press (p.page->getModeButton (Page::Ethernet));
    auto& e = p.wired();

    ASSERT_TRUE (p.c.reportWired (ip (10, 0, 0, 5), ip (255, 255, 255, 0), ip (10, 0, 0, 1)));
    ASSERT_TRUE (p.c.settled());
    EXPECT_EQ (e.getStatusLabel().getText(), "Connected");
    EXPECT_EQ (e.getStateColour(), juce::Colour (Page::connectedColour));
    EXPECT_EQ (e.getRows().joinIntoString (" / "), "10.0.0.5 / 255.255.255.0 / 10.0.0.1");
    p.picture ("network-wired-connected.png");

    ASSERT_TRUE (p.c.reportWired (0, 0, 0));
    ASSERT_TRUE (p.c.settled());
    EXPECT_EQ (e.getStatusLabel().getText(), "Please connect a network cable to the device");
    EXPECT_EQ (e.getStatusLabel().findColour (juce::Label::textColourId), juce::Colours::white);
    EXPECT_TRUE (e.getRows().isEmpty());
    p.picture ("network-wired-disconnected.png");

    // Connected without an address, and connecting: states the link never reports.
    p.c.mirror().wiredStatus.set (QuenlorTypes::connected);
    EXPECT_EQ (e.getStatusLabel().getText(), "Acquiring IP Address");
    EXPECT_EQ (e.getStateColour(), juce::Colour (0xffffdf37u));
    EXPECT_TRUE (e.getRows().isEmpty());
    p.picture ("network-wired-acquiring.png");
}

TEST (EthernetPanel, TheAddressEditorRefusesBadTextSendsGoodSettingsAndClosesForAnotherConsole)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    using namespace connectionspage;
    NETWORK_PAGES_IN_SANDBOX();
    OnConsole p;
    ASSERT_TRUE (p.start());
    p.press (p.page->getModeButton (Page::Ethernet));
    auto& e = p.wired();
    auto& editor = e.getEditor();

    // The console's settings: static, as it last reported.
    ASSERT_TRUE (p.c.console.report ("/device/wired/static", { juce::String ("10.0.0.9"), juce::String ("255.255.0.0"), juce::String ("10.0.0.1"),
                                                               juce::String ("1.1.1.1"), juce::String ("") }));
    ASSERT_TRUE (p.c.settled());

    p.press (e.getAdvancedButton());
    ASSERT_TRUE (until ([&] { return e.getEditorBox() != nullptr && e.getEditorBox()->isShowing(); }));
    EXPECT_EQ (editor.info.get().address, "10.0.0.9");
    EXPECT_EQ (editor.getField (1).text.get(), "255.255.0.0");
    EXPECT_EQ (editor.getBounds().getWidth(), 601);
    EXPECT_EQ (editor.getHeight(), 379);
    testsupport::screenshotScreen (e.getEditorBox()->getScreenBounds(), "network-wired-editor-static.png");

    // 10.0.0.300: refused by name, nothing sent, the box stays.
    p.c.clearCounts();
    auto& address = editor.getField (0).getEditor();
    address.selectAll();
    p.type (address, "10.0.0.300");
    p.press (editor.getApplyButton());
    ASSERT_TRUE (until ([] { return currentAlert() != nullptr; }));
    auto* alert = currentAlert();
    EXPECT_TRUE (alert->getDescription().endsWith ("Invalid IP Address")) << alert->getDescription();
    ASSERT_NE (alertButton (*alert, "Dismiss"), nullptr);
    testsupport::renderToPng (*alert, "network-wired-invalid-address.png");
    alertButton (*alert, "Dismiss")->triggerClick();
    ASSERT_TRUE (until ([] { return currentAlert() == nullptr; }));
    EXPECT_TRUE (p.c.console.nothingReceivedWithin (200));
    EXPECT_EQ (p.c.count ("/device/wired/static"), 0);
    ASSERT_NE (e.getEditorBox(), nullptr);

    // DHCP is sent at once over the leftover bad text, and the box stays open.
    p.press (editor.getDhcpButton());
    ASSERT_TRUE (until ([&] { return p.c.count ("/device/wired/dhcp") == 1; }));
    EXPECT_EQ (p.c.sent ("/device/wired/dhcp")[0].size(), 0);
    EXPECT_EQ (editor.getHeight(), 165);
    ASSERT_NE (e.getEditorBox(), nullptr);
    testsupport::screenshotScreen (e.getEditorBox()->getScreenBounds(), "network-wired-editor-dhcp.png");

    // Valid static values: the five texts, then the box closes.
    p.press (editor.getStaticButton());
    address.selectAll();
    p.type (address, "10.0.0.30");
    p.press (editor.getApplyButton());
    ASSERT_TRUE (until ([&] { return p.c.count ("/device/wired/static") == 1; }));
    EXPECT_EQ (argumentsOf (p.c.sent ("/device/wired/static")[0]).joinIntoString ("|"), "10.0.0.30|255.255.0.0|10.0.0.1|1.1.1.1|");
    ASSERT_TRUE (until ([&] { return e.getEditorBox() == nullptr; }));

    // Another console closes an open editor.
    p.press (e.getAdvancedButton());
    ASSERT_TRUE (until ([&] { return e.getEditorBox() != nullptr; }));
    p.c.deviceUid.set ({ 77, DeviceKind::videoConsole });
    EXPECT_EQ (e.getEditorBox(), nullptr);
    EXPECT_TRUE (until ([] {
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (dynamic_cast<juce::CallOutBox*> (juce::Desktop::getInstance().getComponent (i)) != nullptr)
                return false;
        return true;
    }));
}
