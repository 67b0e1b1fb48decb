// Pages built once on a handle that follows a key, while the key moves between two video
// consoles held in session slots: after each move a page shows the console the key names now,
// a later write of the last console's model never reaches it, and what it held for the last
// console (a box, a typed pass phrase, being discoverable) goes with the move. What a page
// should show is what the same page shows when it is built for that console alone.
// Discovery is played by the test: nothing broadcasts.

#include "core/DeviceSelection.h"
#include "devices/videoconsole/device/Quenlor.h"
#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/Session.h"
#include "engine/session/VideoConsoleHandle.h"
#include "engine/session/VideoConsoleSlots.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/NeedsDisplay.h"
#include "support/SessionOnSimulatedBus.h"
#include "videoconsole/ui/kit/ProgressSpinner.h"
#include "videoconsole/ui/network/PasswordWidget.h"
#include "videoconsole/ui/network/WifiPanel.h"
#include "videoconsole/ui/settings/QuenlorBluetoothPanel.h"
#include "videoconsole/ui/settings/QuenlorInfoPanel.h"
#include "videoconsole/ui/settings/QuenlorStoragePanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace boundonce
{
    using Peer = peers::VideoConsoleDiscoveryPeer;

    /** Two consoles found on the network, each in a slot. */
    struct TwoConsoles
    {
        TwoConsoles()
        {
            s.start();
            session().getVideoConsoles().getDiscovery().applyReplies (
                { { "127.0.0.2", Peer::replyXml ("Studio A", "ZPH-0042", "2.4.1"), QuenlorDevices::wifi },
                  { "127.0.0.3", Peer::replyXml ("Studio B", "ZPH-0043", "2.4.1"), QuenlorDevices::wifi } });
        }

        Session& session() { return *s.session; }
        QuenlorInfo& model (DeviceUID key) { return session().getVideoConsoles().findQuenlorInfo (key); }

        static DeviceUID keyOf (const char* address) { return { QuenlorDevices::parseIPv4 (address), DeviceKind::videoConsole }; }

        testsupport::SessionOnSimulatedBus s;
        const DeviceUID a = keyOf ("127.0.0.2"), b = keyOf ("127.0.0.3");
    };

    /** A page as the test drives it. */
    struct Opened
    {
        std::unique_ptr<juce::Component> page;
        /** What the page shows of its console, as text. */
        std::function<juce::String()> shown;
        /** Opens something for the console shown: a box, an edit. */
        std::function<void()> hold = [] {};
        /** Whether what was held for this console (its own model given) is still held. */
        std::function<bool (QuenlorInfo&)> holds;
    };

    struct PageCase
    {
        const char* name;
        /** Gives console 0 (A) or 1 (B) a state of its own, which the page tells apart. */
        std::function<void (QuenlorInfo&, int)> giveState;
        /** A change of A's model the page would show if it still heard A. */
        std::function<void (QuenlorInfo&)> changeLater;
        std::function<Opened (const VideoConsoleHandle&, DeviceSelection&)> open;
    };

    template <typename Page>
    Page& shownSubPage (Page& page)
    {
        page.shown.set (true);
        return page;
    }

    const PageCase cases[] {
        { "information",
          // Both consoles have no logs under way; the serial number tells them apart.
          [] (QuenlorInfo& m, int) { m.logsState.set ((QuenlorInfo::LogsStateType) 0); },
          [] (QuenlorInfo& m) { m.logsState.set ((QuenlorInfo::LogsStateType) 1); },
          [] (const VideoConsoleHandle& h, DeviceSelection&) {
              static Property<unsigned char> notices { 0 };
              auto page = std::make_unique<QuenlorSystemPanel::InfoPanel> (h, notices);
              auto& p = shownSubPage (*page);
              Opened o;
              o.shown = [&p] { return p.getSerialNumber().getText() + (p.getLogsSpinner().running.get() ? " preparing" : " idle"); };
              o.hold = [&p] { testsupport::triggerClickAndDrain (p.getLogsButton()); };
              o.holds = [&p] (QuenlorInfo&) { return p.getOpenBox() != nullptr; };
              o.page = std::move (page);
              return o;
          } },
        { "storage",
          [] (QuenlorInfo& m, int i) {
              m.mediaStorage.totalBytes.set (4'000'000'000ull);
              m.mediaStorage.usedBytes.set (i == 0 ? 1'000'000'000ull : 3'000'000'000ull);
              m.mediaStorage.present.set (true);
          },
          [] (QuenlorInfo& m) { m.mediaStorage.usedBytes.set (2'000'000'000ull); },
          [] (const VideoConsoleHandle& h, DeviceSelection&) {
              auto page = std::make_unique<QuenlorSystemPanel::StoragePanel> (h);
              auto& p = shownSubPage (*page);
              Opened o;
              o.shown = [&p] { return p.getUsageLabel().getText(); };
              o.hold = [&p] { testsupport::triggerClickAndDrain (p.getEraseButton()); };
              o.holds = [&p] (QuenlorInfo&) { return p.getOpenConfirmation() != nullptr; };
              o.page = std::move (page);
              return o;
          } },
        { "bluetooth",
          [] (QuenlorInfo& m, int i) { m.btName.set (i == 0 ? "Phone of A" : "Phone of B"); },
          [] (QuenlorInfo& m) { m.btName.set ("Another phone of A"); },
          [] (const VideoConsoleHandle& h, DeviceSelection& selection) {
              auto page = std::make_unique<QuenlorBluetoothPanel> (h, selection);
              auto& p = shownSubPage (*page);
              Opened o;
              o.shown = [&p] { return p.getStatusText(); };
              // Being shown makes the console discoverable: that is what it holds.
              o.holds = [] (QuenlorInfo& of) { return of.btDiscover.get(); };
              o.page = std::move (page);
              return o;
          } },
        { "wi-fi",
          [] (QuenlorInfo& m, int i) {
              m.wifiEnabled.set (true);
              m.wifiAddress.set (i == 0 ? "10.0.0.2" : "10.0.0.3");
              m.wifiSsid.set (i == 0 ? "Net of A" : "Net of B");
              m.wifiStatus.set ((QuenlorInfo::ConnectionStatus) QuenlorTypes::connected);
          },
          [] (QuenlorInfo& m) { m.wifiSsid.set ("Another net of A"); },
          [] (const VideoConsoleHandle& h, DeviceSelection&) {
              auto page = std::make_unique<QuenlorNetworkConnectionsPanel::WifiPanel> (h);
              auto& p = shownSubPage (*page);
              Opened o;
              o.shown = [&p] { return p.getConnectedLabel().getText() + " / " + p.getAddressLabel().getText(); };
              o.hold = [&p] { p.getPasswordField().getEditor().setText ("typed for A", juce::dontSendNotification); };
              o.holds = [&p] (QuenlorInfo&) { return p.getPasswordField().getText().isNotEmpty(); };
              o.page = std::move (page);
              return o;
          } },
    };

    /** What a page of that kind shows when it is built for that console alone. */
    juce::String shownAlone (TwoConsoles& c, const PageCase& pageCase, DeviceUID key)
    {
        Property<DeviceUID> alone { key };
        DeviceSelection selection (alone, c.session());
        const VideoConsoleHandle handle (c.session(), alone);
        auto o = pageCase.open (handle, selection);
        testsupport::drainMessageLoop();
        return o.shown();
    }
}

TEST (PagesBoundOnceToTheCurrentConsole, EachMoveShowsTheNamedConsoleOnlyAndEndsWhatWasHeldForTheLast)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    using namespace boundonce;

    for (const auto& pageCase : cases)
    {
        SCOPED_TRACE (pageCase.name);
        TwoConsoles c;
        ASSERT_TRUE (c.session().findHeldSessionInfo (c.a) != nullptr && c.session().findHeldSessionInfo (c.b) != nullptr);
        auto& modelOfA = c.model (c.a);
        auto& modelOfB = c.model (c.b);
        pageCase.giveState (modelOfA, 0);
        pageCase.giveState (modelOfB, 1);

        const auto ofA = shownAlone (c, pageCase, c.a), ofB = shownAlone (c, pageCase, c.b);
        ASSERT_NE (ofA, ofB) << "the page tells the two consoles apart";

        Property<DeviceUID> key { c.a };
        DeviceSelection selection (key, c.session());
        const VideoConsoleHandle handle (c.session(), key);
        juce::Component host;
        host.setSize (700, 600);
        auto o = pageCase.open (handle, selection);
        host.addAndMakeVisible (*o.page);
        o.page->setBounds (host.getLocalBounds());
        host.addToDesktop (0);
        host.setVisible (true);
        testsupport::drainMessageLoop();

        EXPECT_EQ (o.shown(), ofA);
        o.hold();
        EXPECT_TRUE (o.holds (modelOfA)) << "held for A before the move";

        key.set (c.b);
        testsupport::drainMessageLoop();
        EXPECT_EQ (o.shown(), ofB);
        EXPECT_FALSE (o.holds (modelOfA)) << "what was held for A goes with the move";

        // A's model changes after the move: the page never hears it.
        pageCase.changeLater (modelOfA);
        testsupport::drainMessageLoop();
        EXPECT_EQ (o.shown(), ofB);
        EXPECT_EQ (shownAlone (c, pageCase, c.b), ofB);

        // Back on A, the page shows A as it is now.
        const auto ofAChanged = shownAlone (c, pageCase, c.a);
        EXPECT_NE (ofAChanged, ofA) << "the later change is one the page shows";
        key.set (c.a);
        testsupport::drainMessageLoop();
        EXPECT_EQ (o.shown(), ofAChanged);

        host.removeFromDesktop();
        o.page.reset();
        testsupport::drainMessageLoop();
    }
}
