// The calling window on a console tree: the page stack and its operations, the back arrow,
// the fader page by product, closing on the console's events, and its layout.

#include "console/calling/ManualCallingClock.h"

#include "console/calling/SIPConfigHome.h"
#include "console/calling/SIPConfigPopup.h"
#include "console/calling/SIPFaderAssign.h"
#include "engine/session/CurrentConsole.h"
#include "model/ConsoleIds.h"
#include "peers/ConsoleTreeShape.h"
#include "peers/SimulatedConsoleTree.h"
#include "peers/SimulatedHid.h"
#include "support/EmissionLog.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"
#include "support/Snapshot.h"
#include "transport/hid/HidDevices.h"

#include <gtest/gtest.h>

namespace ids = ConsoleIds;
using SIPUtils::SIPConfigNav;
using Stack = std::deque<SIPConfigNav>;

TEST (CallingNavigation, PushPopAndResetChangeTheStackOnceOrNotAtAll)
{
    struct Case
    {
        const char* name;
        Stack before;
        std::function<void (SIPUtils::SIPConfigNavigation&)> operation;
        Stack after;
        int changes;
    };

    auto push = [] (SIPConfigNav page) { return [page] (SIPUtils::SIPConfigNavigation& n) { SIPUtils::pushSipConfigPage (n, page); }; };
    auto pop = [] (SIPUtils::SIPConfigNavigation& n) { SIPUtils::popSipConfigPage (n); };
    auto reset = [] (SIPUtils::SIPConfigNavigation& n) { SIPUtils::resetSipConfigNavigation (n); };

    const std::vector<Case> cases {
        { "push on empty", {}, push (SIPConfigNav::MakeACall), { SIPConfigNav::MakeACall }, 1 },
        { "push the top again", { SIPConfigNav::Home, SIPConfigNav::MakeACall }, push (SIPConfigNav::MakeACall), { SIPConfigNav::Home, SIPConfigNav::MakeACall, SIPConfigNav::MakeACall }, 1 },
        { "push home resets", { SIPConfigNav::Home, SIPConfigNav::Hosting }, push (SIPConfigNav::Home), { SIPConfigNav::Home }, 1 },
        { "push home on home", { SIPConfigNav::Home }, push (SIPConfigNav::Home), { SIPConfigNav::Home }, 0 },
        { "pop", { SIPConfigNav::Home, SIPConfigNav::MakeACall }, pop, { SIPConfigNav::Home }, 1 },
        { "pop the last", { SIPConfigNav::Home }, pop, {}, 1 },
        { "pop empty", {}, pop, { SIPConfigNav::Home }, 1 },
        { "reset", { SIPConfigNav::IncomingCall, SIPConfigNav::ReplaceSlot }, reset, { SIPConfigNav::Home }, 1 },
        { "reset home", { SIPConfigNav::Home }, reset, { SIPConfigNav::Home }, 0 },
    };

    for (const auto& c : cases)
    {
        SIPUtils::SIPConfigNavigation navigation;
        navigation.set (c.before);
        testsupport::EmissionLog log;
        log.watch (navigation, "stack");
        c.operation (navigation);
        EXPECT_EQ (navigation.get(), c.after) << c.name;
        EXPECT_EQ (log.count ("stack"), c.changes) << c.name;
        EXPECT_EQ (log.count ("stack~"), c.changes) << c.name;
    }
}

namespace
{
    /** The calling window alone on a console tree mirrored as the application sees it, on a
        parent put on the desktop so that it can count as showing. */
    struct CallingWindowTest : public ::testing::Test
    {
        static juce::ValueTree makeTree()
        {
            auto tree = peers::buildConsoleTree (peers::ConsoleTreeShape::forProduct (0x30));
            tree.getChildWithName (ids::SYSTEM).setProperty (ids::systemChannelSelected, 2, nullptr);
            return tree;
        }

        CallingWindowTest()
        {
            console.receiveFullState();
            records.start();
            current = std::make_unique<CurrentConsole> (ConsoleHandle { *records.session }, selectedDevice);
            window = std::make_unique<SIPConfigPopup> (&console, navigation, selectedSlot, channelRequest, uiMode, configTab, configButton,
                                                       *current, records.devices, ConsoleHandle { *records.session },
                                                       SIPUtils::WebJoinSettings { joinAddress, joinHostText });
            visibility = window->visibilityRequest.connect ([this] (bool b) { window->setVisible (b); });
            channels = channelRequest.connect ([this] (int c) { requestedChannels.push_back (c); });
            parent.setBounds (0, 0, 1200, 649);
            parent.addChildComponent (*window);
            window->setBounds (311, 0, 889, 649);
        }

        ~CallingWindowTest() override
        {
            parent.removeFromDesktop();
            window.reset();
        }

        void putOnDesktop()
        {
            parent.addToDesktop (0);
            parent.setVisible (true);
        }

        void consoleSets (const juce::Identifier& type, int position, const juce::Identifier& property, const juce::var& value)
        {
            console.deviceNode (type, position).setProperty (property, value, nullptr);
            testsupport::drainMessageLoop();
        }

        void open (Stack stack)
        {
            navigation.set (stack);
            window->visibilityRequest (true);
        }

        ManualCallingClock clock;
        peers::SimulatedConsoleTree console { makeTree() };
        SIPUtils::SIPConfigNavigation navigation;
        Property<int> selectedSlot { -1 };
        sigslot::signal_st<int> channelRequest;
        Property<VLT2UIMode> uiMode { VLT2UIMode (1) };
        Property<int> configTab { 0 };
        Property<int> configButton { 0 };
        Property<DeviceUID> selectedDevice;
        Property<juce::String> joinAddress { "https://join.example.com/" }, joinHostText { "join.example.com" };
        /** The session the window's consoles are held in (none unless a test plugs one), and
            its registry. */
        testsupport::SessionOnSimulatedBus records;
        /** The console the window shows: the one the selected key names. */
        std::unique_ptr<CurrentConsole> current;
        juce::Component parent;
        std::unique_ptr<SIPConfigPopup> window;
        sigslot::scoped_connection visibility, channels;
        std::vector<int> requestedChannels;
    };
}

TEST_F (CallingWindowTest, ShowsExactlyThePageOnTopAndNoneForAnEmptyStack)
{
    auto& panel = window->getPanel();
    auto& home = panel.getHomePage();
    EXPECT_FALSE (home.isVisible());
    EXPECT_TRUE (panel.getBackButton().isVisible());

    navigation.set ({ SIPConfigNav::Home });
    EXPECT_TRUE (home.isVisible());

    // Exactly the top's page shows.
    const auto pageIds = { SIPConfigNav::Home, SIPConfigNav::MakeACall, SIPConfigNav::EnterCode, SIPConfigNav::IncomingCall,
                           SIPConfigNav::IncomingSlotAssign, SIPConfigNav::ReplaceSlot, SIPConfigNav::CallAddress,
                           SIPConfigNav::BookEntry, SIPConfigNav::DeleteEntryWarning, SIPConfigNav::Hosting };

    for (auto top : pageIds)
    {
        navigation.set ({ SIPConfigNav::Home, top });
        ASSERT_NE (panel.getPage (top), nullptr) << (int) top;

        for (auto id : pageIds)
            EXPECT_EQ (panel.getPage (id)->isVisible(), id == top) << (int) top << " " << (int) id;
    }

    // An absent page (the fader page while no console with faders is selected) shows the
    // heading alone.
    navigation.set ({ SIPConfigNav::Home, SIPConfigNav::FaderAssign });
    EXPECT_EQ (panel.getPage (SIPConfigNav::FaderAssign), nullptr);

    for (auto id : pageIds)
        EXPECT_FALSE (panel.getPage (id)->isVisible()) << (int) id;

    navigation.set ({ SIPConfigNav::Home, SIPConfigNav::MakeACall });

    // An empty stack keeps what was shown.
    navigation.set ({});
    EXPECT_FALSE (home.isVisible());
    navigation.set ({ SIPConfigNav::Home });
    navigation.set ({});
    EXPECT_TRUE (home.isVisible());
}

TEST_F (CallingWindowTest, BackPopsClearsTheEntryAndLeavesForTheSelectedChannelWhenEmpty)
{
    auto& panel = window->getPanel();
    open ({ SIPConfigNav::Home, SIPConfigNav::MakeACall, SIPConfigNav::BookEntry });
    panel.selectedPhoneBookEntry.set (2);

    panel.getBackButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (navigation.get(), (Stack { SIPConfigNav::Home, SIPConfigNav::MakeACall }));
    EXPECT_EQ (panel.selectedPhoneBookEntry.get(), -1);
    EXPECT_TRUE (window->isVisible());

    navigation.set ({ SIPConfigNav::Home });
    panel.getBackButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_TRUE (navigation.get().empty());
    EXPECT_FALSE (window->isVisible());
    EXPECT_EQ (requestedChannels, std::vector<int> { 2 });

    // No channel selected: the window closes and nothing is requested.
    consoleSets (ids::SYSTEM, 0, ids::systemChannelSelected, -1);
    open ({ SIPConfigNav::Home });
    panel.getBackButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_FALSE (window->isVisible());
    EXPECT_EQ (requestedChannels, std::vector<int> { 2 });

    // Back on an empty stack closes too.
    open ({});
    panel.getBackButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_FALSE (window->isVisible());
    EXPECT_TRUE (navigation.get().empty());

    // A quick dial's entry: the index is taken, then the editor pushed.
    navigation.set ({ SIPConfigNav::Home, SIPConfigNav::MakeACall });
    panel.editPhoneBookEntry (5);
    EXPECT_EQ (panel.selectedPhoneBookEntry.get(), 5);
    EXPECT_EQ (navigation.get().back(), SIPConfigNav::BookEntry);
}

TEST_F (CallingWindowTest, EscapeAndTheCloseButtonLeaveItOpen)
{
    putOnDesktop();
    open ({ SIPConfigNav::Home });
    window->grabKeyboardFocus();
    static_cast<juce::Component&> (*window).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    window->escapeKeyPressed();
    testsupport::drainMessageLoop();
    EXPECT_TRUE (window->isVisible());
    window->closeButtonPressed();
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (navigation.get(), (Stack { SIPConfigNav::Home }));
}

TEST_F (CallingWindowTest, TheConsoleClosesAShowingWindowOnAChannelOrSourceChangeAndAnAnswer)
{
    // Hidden: a channel change leaves window and stack alone.
    navigation.set ({ SIPConfigNav::Home, SIPConfigNav::MakeACall });
    consoleSets (ids::SYSTEM, 0, ids::systemChannelSelected, 4);
    EXPECT_EQ (navigation.get().size(), 2u);

    putOnDesktop();
    window->visibilityRequest (true);
    ASSERT_TRUE (window->isShowing());
    consoleSets (ids::SYSTEM, 0, ids::systemChannelSelected, 3);
    EXPECT_FALSE (window->isVisible());
    EXPECT_EQ (navigation.get(), (Stack { SIPConfigNav::Home }));

    open ({ SIPConfigNav::Home, SIPConfigNav::Hosting });
    consoleSets (ids::CHANNEL, 3, ids::channelInputSource, 17);
    EXPECT_FALSE (window->isVisible());
    EXPECT_EQ (navigation.get(), (Stack { SIPConfigNav::Home }));

    // Another channel's source is not the selected channel's.
    open ({ SIPConfigNav::Home, SIPConfigNav::Hosting });
    consoleSets (ids::CHANNEL, 5, ids::channelInputSource, 17);
    EXPECT_TRUE (window->isVisible());

    // Accept echoes: an accepted call goes home and stays open, a declined one closes;
    // texts that are not JSON (or nested too deep to read) change nothing.
    auto accept = [&] (const juce::String& text) {
        consoleSets (ids::SIPCALLING, 0, ids::sipIncomingCallAccept, SyncSignalRecord { text, text.length() % 2 == 0 }.serialise());
    };

    open ({ SIPConfigNav::Home, SIPConfigNav::IncomingCall });
    accept ("garbled");
    accept (juce::String::repeatedString ("[", 100) + juce::String::repeatedString ("]", 100));
    EXPECT_EQ (navigation.get().size(), 2u);
    accept (R"({"id":4,"sip_slot":1})");
    EXPECT_EQ (navigation.get(), (Stack { SIPConfigNav::Home }));
    EXPECT_TRUE (window->isVisible());

    navigation.set ({ SIPConfigNav::Home, SIPConfigNav::IncomingCall });
    accept (R"({"id":4,"sip_slot":"x"})");
    EXPECT_EQ (navigation.get(), (Stack { SIPConfigNav::Home }));
    EXPECT_TRUE (window->isVisible());

    // A slot beyond int is no decline: neither 1e10 nor 4294967295, which wraps onto -1 when
    // cut to 32 bits.
    for (const auto* slot : { "1e10", "-1e10", "4294967295", "-4294967297" })
    {
        SCOPED_TRACE (slot);
        navigation.set ({ SIPConfigNav::Home, SIPConfigNav::IncomingCall });
        accept (juce::String (R"({"id":4,"sip_slot":)") + slot + "}");
        EXPECT_EQ (navigation.get(), (Stack { SIPConfigNav::Home }));
        EXPECT_TRUE (window->isVisible());
    }

    navigation.set ({ SIPConfigNav::Home, SIPConfigNav::IncomingCall });
    accept (R"({"id":4,"sip_slot":-1})");
    EXPECT_FALSE (window->isVisible());
    EXPECT_EQ (navigation.get(), (Stack { SIPConfigNav::Home }));

    // A decline while hidden still resets the stack.
    navigation.set ({ SIPConfigNav::Home, SIPConfigNav::IncomingCall });
    accept (R"({"id":5,"sip_slot":-1})");
    EXPECT_EQ (navigation.get(), (Stack { SIPConfigNav::Home }));
}

TEST_F (CallingWindowTest, TheFaderPageFollowsTheSelectedConsolesProduct)
{
    // Each device held in a slot of the session: the page works on the slot's records.
    auto plug = [&] (std::uint16_t product, const char* serial) {
        const auto key = records.keyOf (records.plug (product, serial));
        records.scan();
        const auto held = testsupport::runMessageLoopUntil ([&] { return records.session->findHeldSessionInfo (key) != nullptr; }, std::chrono::seconds (30));
        return held ? std::optional<DeviceUID> (key) : std::nullopt;
    };

    using Variant = SIPConfigComp::FaderAssignVariant;
    auto& panel = window->getPanel();
    EXPECT_EQ (panel.getFaderAssignVariant(), Variant::none);

    const std::vector<std::tuple<std::uint16_t, const char*, Variant>> cases {
        { 0x30, "M1", Variant::mainConsole },
        { 0x78, "M2", Variant::mainConsole },
        { 0x4F, "C1", Variant::compactConsole },
        { 0x79, "C2", Variant::compactConsole },
        { 0x38, "S1", Variant::none },
    };

    for (const auto& [product, serial, variant] : cases)
    {
        const auto key = plug (product, serial);
        ASSERT_TRUE (key.has_value()) << product;
        selectedDevice.set (*key);
        EXPECT_EQ (panel.getFaderAssignVariant(), variant) << product;

        auto* page = panel.getPage (SIPConfigNav::FaderAssign);
        EXPECT_EQ (dynamic_cast<SIPFaderAssignVLT2*> (page) != nullptr, variant == Variant::mainConsole) << product;
        EXPECT_EQ (dynamic_cast<SIPFaderAssignBrisa*> (page) != nullptr, variant == Variant::compactConsole) << product;

        if (auto* faders = dynamic_cast<SIPFaderAssign*> (page))
        {
            EXPECT_EQ (&faders->getInputSources(), &records.session->getConsoleMixer (*key).channels) << "the slot's records";
        }
    }

    // A device that is not listed gives none; a top of FaderAssign then shows no page.
    selectedDevice.set ({ 12345, 1 });
    EXPECT_EQ (panel.getFaderAssignVariant(), Variant::none);
    navigation.set ({ SIPConfigNav::Home, SIPConfigNav::FaderAssign });
    EXPECT_FALSE (panel.getHomePage().isVisible());
    EXPECT_EQ (panel.getPage (SIPConfigNav::FaderAssign), nullptr);
}

TEST_F (CallingWindowTest, ThePanelSitsCentredWithItsHeadingAndPageArea)
{
    auto& panel = window->getPanel();
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> ((889 - 780) / 2, (649 - 421) / 2, 780, 421));
    EXPECT_EQ (panel.getBackButton().getBounds(), juce::Rectangle<int> (29, 24, 32, 32));
    EXPECT_EQ (panel.getPageArea(), juce::Rectangle<int> (20, 68, 740, 333));
    EXPECT_EQ (panel.getLogoArea(), juce::Rectangle<float> (70.0f, 20.0f, 640.0f, 40.0f));
    EXPECT_EQ (panel.getHomePage().getBounds(), panel.getPageArea());

    navigation.set ({ SIPConfigNav::Home });
    window->setVisible (true);
    testsupport::renderToPng (*window, "calling-calling-window-home.png");
}
