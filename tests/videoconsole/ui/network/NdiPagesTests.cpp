// The NDI sender, receiver and general pages on a simulated video console found and linked
// over loopback, checked by what the console receives. Run inside scripts/in-sandbox
// (discovery broadcasts) under Xvfb (the pages are put on the screen).

#include "engine/session/VideoConsoleHandle.h"
#include "engine/session/VideoConsoleSlots.h"
#include "support/NeedsDisplay.h"
#include "support/OnScreen.h"
#include "support/Snapshot.h"
#include "transport/osc/OscConnection.h"
#include "ui/toolkit/lookandfeel/CorvaneLookAndFeel.h"
#include "videoconsole/ui/kit/VLZTextEditor.h"
#include "videoconsole/ui/network/NDIGeneralPanel.h"
#include "videoconsole/ui/network/NDIReceiverPanel.h"
#include "videoconsole/ui/network/NDISenderPanel.h"
#include "videoconsole/ui/network/NetworkConsole.h"

namespace ndipages
{
    using namespace networkpages;

    /** One NDI page as the network page holds it, on the screen, following a linked console. */
    template <typename Page>
    struct OnConsole
    {
        bool start()
        {
            if (! c.connect())
                return false;

            page = std::make_unique<Page> (VideoConsoleHandle (c.app(), c.deviceUid));
            page->setSize (720, 560);
            screen = std::make_unique<testsupport::OnScreen> (*page);
            screen->window.setLookAndFeel (&lookAndFeel);
            c.select();
            testsupport::drainMessageLoop();
            c.clearCounts();
            return true;
        }

        ~OnConsole()
        {
            if (screen != nullptr)
                screen->window.setLookAndFeel (nullptr);

            screen.reset();
        }

        void press (juce::Button& b)
        {
            b.triggerClick();
            testsupport::drainMessageLoop();
        }

        void pick (juce::ComboBox& combo, int id)
        {
            combo.setSelectedId (id, juce::sendNotificationAsync);
            testsupport::drainMessageLoop();
        }

        /** Types into a field as a user replacing its text. */
        void retype (VLZTextEditor& field, const juce::String& text)
        {
            auto& e = field.getEditor();
            e.selectAll();
            e.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));

            for (auto ch : text)
                e.keyPressed (juce::KeyPress (ch, {}, ch));

            testsupport::drainMessageLoop();
        }

        /** The texts the console received for an address since the last clearCounts. */
        juce::StringArray texts (const juce::String& address)
        {
            juce::StringArray out;

            for (const auto& m : c.sent (address))
                out.add (m.size() > 0 && m[0].isString() ? m[0].getString() : juce::String ("?"));

            return out;
        }

        /** Lets what was sent arrive. */
        void arrived() { c.console.nothingReceivedWithin (300); }

        void picture (const juce::String& name) { EXPECT_TRUE (pictureOnSettingsBackground (*page, name).existsAsFile()); }

        NetworkConsole c;
        CorvaneLookAndFeel lookAndFeel;
        std::unique_ptr<Page> page;
        std::unique_ptr<testsupport::OnScreen> screen;
    };

    /** Answers the open message box with the button of that text. */
    bool answer (const juce::String& buttonText)
    {
        auto* alert = currentAlert();
        auto* button = alert != nullptr ? alertButton (*alert, buttonText) : nullptr;

        if (button == nullptr)
            return false;

        button->triggerClick();
        return until ([] { return currentAlert() == nullptr; });
    }

    constexpr int tcpId = 1, multicastId = 4;
}

TEST (NdiSenderPage, AppliesMulticastInFullTcpAloneAndAsksBeforeTypedDefaults)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    using namespace ndipages;
    NETWORK_PAGES_IN_SANDBOX();
    OnConsole<QuenlorNetworkPanel::NDISenderPanel> p;
    ASSERT_TRUE (p.start());
    auto& page = *p.page;
    auto& address = page.getMulticastField (0);
    auto& ttl = page.getMulticastField (2);

    // The console's TCP: the fields are off, the warning hidden, nothing to apply.
    EXPECT_EQ (page.getTypeCombo().getSelectedId(), tcpId);
    EXPECT_FALSE (address.isEnabled());
    EXPECT_FALSE (page.getWarning().isVisible());
    EXPECT_FALSE (page.getApplyButton().isEnabled());
    p.picture ("ndi-sender-tcp.png");

    // Multicast with an empty field cannot be applied.
    p.pick (page.getTypeCombo(), multicastId);
    EXPECT_TRUE (address.isEnabled());
    EXPECT_TRUE (page.getWarning().isVisible());
    EXPECT_TRUE (page.getApplyButton().isEnabled());
    p.retype (ttl, "");
    EXPECT_FALSE (page.getApplyButton().isEnabled());
    p.retype (ttl, "32");
    EXPECT_TRUE (page.getApplyButton().isEnabled());
    p.picture ("ndi-sender-multicast.png");

    // Multicast: all three are sent as entered, once each, also the two that did not change.
    p.press (page.getApplyButton());
    p.arrived();
    EXPECT_EQ (p.texts ("/show/ndisender/connection").joinIntoString (","), "multicast");
    EXPECT_EQ (p.texts ("/show/ndisender/multicastIP").joinIntoString (","), "239.255.0.0");
    EXPECT_EQ (p.texts ("/show/ndisender/multicastNetmask").joinIntoString (","), "255.255.0.0");
    EXPECT_EQ (p.texts ("/show/ndisender/multicastTTL").joinIntoString (","), "32");

    // A console address written with leading zeros shows parsed and counts as equal.
    p.c.clearCounts();
    ASSERT_TRUE (p.c.console.report ("/show/ndisender/multicastIP", { juce::String ("239.255.000.001") }));
    ASSERT_TRUE (p.c.settled());
    EXPECT_EQ (address.text.get(), "239.255.0.1");
    p.retype (address, "239.255.0.1");
    EXPECT_FALSE (page.getApplyButton().isEnabled());

    // Typed defaults ask first: Cancel sends nothing. "Default" never asks.
    p.retype (address, "239.255.0.0");
    p.retype (ttl, "64");
    p.press (page.getApplyButton());
    ASSERT_TRUE (until ([] { return currentAlert() != nullptr; }));
    EXPECT_TRUE (currentAlert()->getDescription().endsWith ("Applying default multicast configuration"));
    testsupport::renderToPng (*currentAlert(), "ndi-sender-confirm-defaults.png");
    ASSERT_TRUE (answer ("Cancel"));
    p.arrived();
    EXPECT_EQ (p.c.count ("/show/ndisender/multicastIP"), 0);
    EXPECT_EQ (p.c.count ("/show/ndisender/multicastTTL"), 0);

    p.retype (address, "239.255.3.3");
    p.press (page.getDefaultButton());
    EXPECT_EQ (currentAlert(), nullptr);
    p.arrived();
    EXPECT_EQ (p.texts ("/show/ndisender/multicastIP").joinIntoString (","), "239.255.0.0");
    EXPECT_EQ (p.texts ("/show/ndisender/multicastNetmask").joinIntoString (","), "255.255.0.0");
    EXPECT_EQ (p.texts ("/show/ndisender/multicastTTL").joinIntoString (","), "64");

    // A console reporting empty addresses (shown as 0.0.0.0) still goes to TCP, and only the
    // connection is written; so it is over a typed unicast address.
    for (const auto* typed : { "", "192.168.1.1" })
    {
        SCOPED_TRACE (typed);
        ASSERT_TRUE (p.c.console.report ("/show/ndisender/connection", { juce::String ("multicast") }));
        ASSERT_TRUE (p.c.console.report ("/show/ndisender/multicastIP", { juce::String() }));
        ASSERT_TRUE (p.c.console.report ("/show/ndisender/multicastNetmask", { juce::String() }));
        ASSERT_TRUE (p.c.settled());
        EXPECT_EQ (address.text.get(), "0.0.0.0");

        if (juce::String (typed).isNotEmpty())
            p.retype (address, typed);

        p.pick (page.getTypeCombo(), tcpId);
        p.c.clearCounts();
        p.press (page.getApplyButton());
        EXPECT_EQ (currentAlert(), nullptr);
        p.arrived();
        EXPECT_EQ (p.texts ("/show/ndisender/connection").joinIntoString (","), "tcp");
        EXPECT_EQ (p.c.count ("/show/ndisender/multicastIP"), 0);
        EXPECT_EQ (p.c.count ("/show/ndisender/multicastNetmask"), 0);
        EXPECT_EQ (p.c.count ("/show/ndisender/multicastTTL"), 0);
    }
}

TEST (NdiSenderPage, StreamSettingsWriteOnPickAndValuesWithoutAnItemWriteNothing)
{
    using namespace ndipages;
    NETWORK_PAGES_IN_SANDBOX();
    OnConsole<QuenlorNetworkPanel::NDISenderPanel> p;
    ASSERT_TRUE (p.start());
    auto& page = *p.page;
    auto& quality = page.getStreamCombo (QuenlorNetworkPanel::NDISenderPanel::bitrate);
    EXPECT_EQ (quality.getText(), "Medium");

    p.pick (quality, 3);   // "High"
    p.arrived();
    EXPECT_EQ (p.c.count ("/show/ndisender/bitrate"), 1);
    EXPECT_EQ (p.c.mirror().ndiSender.bitrate.get(), 2);

    // The console's echo re-selects the item and writes nothing.
    p.c.clearCounts();
    ASSERT_TRUE (p.c.console.report ("/show/ndisender/bitrate", { p.c.console.storedValue ("/show/ndisender/bitrate")->operator[] (0) }));
    ASSERT_TRUE (p.c.settled());
    testsupport::drainMessageLoop();
    p.arrived();
    EXPECT_EQ (quality.getText(), "High");
    EXPECT_EQ (p.c.count ("/show/ndisender/bitrate"), 0);

    // A type of 1 (no item): "Type" is empty and nothing is written back.
    p.c.mirror().ndiSender.connection.set ((QuenlorInfo::NDIConnectionType) 1);
    testsupport::drainMessageLoop();
    p.c.clearCounts();
    testsupport::drainMessageLoop();
    p.arrived();
    EXPECT_EQ (page.getTypeCombo().getText(), "");
    EXPECT_EQ (p.c.count ("/show/ndisender/connection"), 0);
    EXPECT_EQ ((int) p.c.mirror().ndiSender.connection.get(), 1);
}

TEST (NdiReceiverPage, TypeWritesAtOnceWithTheWarningAndTheNullConsoleKeepsTheControls)
{
    using namespace ndipages;
    NETWORK_PAGES_IN_SANDBOX();
    OnConsole<QuenlorNetworkPanel::NDIReceiverPanel> p;
    ASSERT_TRUE (p.start());
    auto& page = *p.page;

    p.pick (page.getTypeCombo(), multicastId);
    p.arrived();
    EXPECT_EQ ((int) p.c.mirror().ndiReceiver.connection.get(), 3);
    EXPECT_EQ (p.texts ("/show/ndireceiver/connection").joinIntoString (","), "multicast");
    EXPECT_TRUE (page.getWarning().isVisible());
    p.picture ("ndi-receiver-multicast.png");

    p.pick (page.getTypeCombo(), tcpId);
    p.arrived();
    EXPECT_EQ (p.texts ("/show/ndireceiver/connection").joinIntoString (","), "multicast,tcp");
    EXPECT_FALSE (page.getWarning().isVisible());
    p.picture ("ndi-receiver-tcp.png");

    // Groups: a stored "Public,studio" shows the switch on and "studio", with nothing to apply.
    ASSERT_TRUE (p.c.console.report ("/show/ndireceiver/groupNames", { juce::String ("Public,studio") }));
    ASSERT_TRUE (p.c.settled());
    auto& groups = page.getGroups();
    EXPECT_TRUE (groups.getPublicToggle().getToggleState());
    EXPECT_EQ (groups.getGroupsField().getText(), "studio");
    EXPECT_FALSE (groups.getApplyButton().isEnabled());
    p.press (groups.getPublicToggle());
    EXPECT_TRUE (groups.getApplyButton().isEnabled());
    groups.getGroupsField().clear();
    groups.getGroupsField().keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey));
    testsupport::drainMessageLoop();
    EXPECT_FALSE (groups.getApplyButton().isEnabled()) << "off with an empty field would store no group";

    // No console: the controls stay; the old console's changes no longer reach the page.
    p.c.deviceUid.set (noDeviceUID);
    EXPECT_EQ (page.getTypeCombo().getSelectedId(), tcpId);
    ASSERT_TRUE (p.c.console.report ("/show/ndireceiver/connection", { juce::String ("multicast") }));
    ASSERT_TRUE (p.c.settled());
    testsupport::drainMessageLoop();
    EXPECT_EQ (page.getTypeCombo().getSelectedId(), tcpId);
    EXPECT_FALSE (page.getWarning().isVisible());
}

TEST (NdiGeneralPage, DiscoveryServerAddressIsComparedParsedAndCheckedBeforeItIsSent)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    using namespace ndipages;
    NETWORK_PAGES_IN_SANDBOX();
    OnConsole<QuenlorNetworkPanel::NDIGeneralPanel> p;
    auto lines = std::make_shared<juce::StringArray>();
    ASSERT_TRUE (p.start());
    p.c.app().getVideoConsoles().getOscConnection (p.c.key).setLogSink (std::make_unique<SinkLines> (lines));
    auto& page = *p.page;
    auto& field = page.getAddressField();

    // Off: the field and both buttons are off whatever it holds.
    EXPECT_FALSE (page.getSwitch().getToggleState());
    EXPECT_FALSE (field.isEnabled());
    EXPECT_FALSE (page.getApplyButton().isEnabled());
    EXPECT_FALSE (page.getDefaultButton().isEnabled());
    p.picture ("ndi-general-off.png");

    p.press (page.getSwitch());
    ASSERT_TRUE (until ([&] { return page.getSwitch().getToggleState(); }));
    EXPECT_TRUE (field.isEnabled());
    EXPECT_FALSE (page.getApplyButton().isEnabled());

    p.retype (field, "010.000.000.005");
    EXPECT_TRUE (page.getApplyButton().isEnabled());
    p.press (page.getApplyButton());
    p.arrived();
    EXPECT_EQ (p.texts ("/show/ndigeneral/discoveryIP").joinIntoString (","), "10.0.0.5");
    p.picture ("ndi-general-on.png");

    // The same address written another way is no change.
    p.retype (field, "010.000.000.005");
    EXPECT_FALSE (page.getApplyButton().isEnabled());
    EXPECT_TRUE (page.getDefaultButton().isEnabled());

    // Three parts: refused, nothing sent.
    p.c.clearCounts();
    p.retype (field, "10.0.5");
    p.press (page.getApplyButton());
    ASSERT_TRUE (until ([] { return currentAlert() != nullptr; }));
    EXPECT_TRUE (currentAlert()->getDescription().endsWith ("Invalid IPv4 address"));
    testsupport::renderToPng (*currentAlert(), "ndi-general-invalid-address.png");
    ASSERT_TRUE (answer ("Dismiss"));
    p.arrived();
    EXPECT_EQ (p.c.count ("/show/ndigeneral/discoveryIP"), 0);

    // An emptied field removes the server.
    p.retype (field, "");
    EXPECT_TRUE (page.getApplyButton().isEnabled());
    p.press (page.getApplyButton());
    p.arrived();
    EXPECT_EQ (p.texts ("/show/ndigeneral/discoveryIP").joinIntoString (","), "");
    EXPECT_EQ (p.c.count ("/show/ndigeneral/discoveryIP"), 1);

    // The bridge's key crosses the link but never reaches its log.
    const juce::String key ("bridge-secret-9f2c");
    p.c.mirror().ndiGeneral.bridgeEncryptionKey.set (key);
    p.arrived();
    EXPECT_TRUE (p.c.console.storedValue ("/show/ndigeneral/bridgeEncryptionKey").has_value());
    EXPECT_FALSE (lines->isEmpty());
    EXPECT_FALSE (lines->joinIntoString ("\n").contains (key));
}
