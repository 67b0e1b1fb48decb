// The incoming-call pages on a console tree: what each page makes of the console's notice,
// the slot choice's looks and actions, declining, a notice that no longer reads, replacing a
// busy slot's call, their layouts and pictures.

#include "console/calling/CallingFixtures.h"

#include "console/calling/SIPIncomingCall.h"
#include "support/Snapshot.h"
#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace ids = ConsoleIds;
using SIPUtils::SIPConfigNav;
using Stack = std::deque<SIPConfigNav>;

namespace
{
    struct IncomingPagesTest : public CallingTreeTest
    {
        IncomingPagesTest()
        {
            incoming = std::make_unique<SIPIncomingCall> (&console, navigation, calling);
            slotAssign = std::make_unique<SIPIncomingSlotAssign> (&console, navigation, visibilityRequest, calling, selectedSlot);
            replace = std::make_unique<SIPReplaceSlot> (&console, navigation, calling, selectedSlot);

            for (juce::Component* page : { (juce::Component*) incoming.get(), (juce::Component*) slotAssign.get(), (juce::Component*) replace.get() })
                page->setBounds (0, 0, 740, 333);

            visibility = visibilityRequest.connect ([this] (bool b) { shown.push_back (b); });
        }

        ~IncomingPagesTest() override
        {
            replace.reset();
            slotAssign.reset();
            incoming.reset();
        }

        /** The console publishes a notice; each is a new event. */
        void announce (const juce::String& notice)
        {
            toggle = ! toggle;
            consoleSets (ids::SIPCALLING, 0, ids::sipIncomingCallDetails, SyncSignalRecord { notice, toggle }.serialise());
        }

        juce::String acceptOnConsole() const { return consoleEvent (ids::SIPCALLING, 0, ids::sipIncomingCallAccept).toString(); }

        bool hostOnConsole (int slot) const { return (bool) console.deviceNode (ids::SIPCALLSLOTS, slot)[ids::sipSlotCallIsHost]; }

        void click (juce::Button& button)
        {
            button.triggerClick();
            testsupport::drainMessageLoop();
        }

        VlSyncTypes::SIPCalling calling { &console };
        std::unique_ptr<SIPIncomingCall> incoming;
        std::unique_ptr<SIPIncomingSlotAssign> slotAssign;
        std::unique_ptr<SIPReplaceSlot> replace;
        sigslot::scoped_connection visibility;
        std::vector<bool> shown;
        bool toggle = false;
    };
}

TEST_F (IncomingPagesTest, EachPageReadsTheCallerAndIdFromTheNoticeAndKeepsThemWhenItDoesNotRead)
{
    struct Case
    {
        juce::String notice;
        juce::String caller;   // the incoming and slot pages
        int id;
        juce::String replaced;   // the replace page, which starts afresh on every notice
    };

    const std::vector<Case> cases {
        { R"({"id":"17","peername":"Ann"})", "Ann", 17, "Ann" },
        { R"({"id":"18","peername":"","peeruri":"zorv:abc"})", "abc", 18, "abc" },
        { R"({"id":19,"peeruri":"zorv:zorv:x"})", "zorv:x", 19, "zorv:x" },
        { R"({"id":"20","peeruri":"sip:desk@studio.example"})", "sip:desk@studio.example", 20, "sip:desk@studio.example" },
        { R"({"id":"21x","peername":"Bo","peeruri":"zorv:QQ"})", "Bo", 21, "Bo" },
        { R"({"peername":"No Id"})", "No Id", 0, "No Id" },
        // Not JSON: the caller and id stay; the replace page's caller empties.
        { "ring ring", "No Id", 0, "" },
        { R"({"id":"22","peername":"Cy")", "No Id", 0, "" },
        // Well formed but nested deeper than the parser is given.
        { juce::String::repeatedString ("[", 100) + juce::String::repeatedString ("]", 100), "No Id", 0, "" },
    };

    for (const auto& c : cases)
    {
        announce (c.notice);
        EXPECT_EQ (incoming->getCallerText(), c.caller) << c.notice;
        EXPECT_EQ (incoming->getCallId(), c.id) << c.notice;
        EXPECT_EQ (slotAssign->getCallerText(), c.caller) << c.notice;
        EXPECT_EQ (slotAssign->getCallId(), c.id) << c.notice;
        EXPECT_EQ (replace->getCallerText(), c.replaced) << c.notice;
    }

    // An empty notice (the console's idle value) changes nothing on the first two pages.
    announce (R"({"id":"23","peername":"Di"})");
    announce ({});
    EXPECT_EQ (incoming->getCallerText(), "Di");
    EXPECT_EQ (incoming->getCallId(), 23);
    EXPECT_EQ (slotAssign->getCallerText(), "Di");
    EXPECT_EQ (replace->getCallerText(), "");

    // The slot page built while a call rings reads it at once.
    announce (R"({"id":"24","peername":"Ed"})");
    SIPIncomingSlotAssign fresh (&console, navigation, visibilityRequest, calling, selectedSlot);
    EXPECT_EQ (fresh.getCallerText(), "Ed");
    EXPECT_EQ (fresh.getCallId(), 24);
}

TEST_F (IncomingPagesTest, AHostileCallerIsOnlyDrawnAndTheAcceptCarriesTheIdAlone)
{
    // Quotes, a backslash, control characters, and 500 characters.
    juce::String name = "\"Ann\" \\ \x01\x07\t\r\n<b>%s%n{}";

    while (name.length() < 500)
        name << "Wide caller name ";

    juce::var notice (new juce::DynamicObject());
    notice.getDynamicObject()->setProperty ("id", "31");
    notice.getDynamicObject()->setProperty ("peername", name);
    announce (juce::JSON::toString (notice, true));
    ASSERT_EQ (incoming->getCallerText(), name);
    ASSERT_EQ (slotAssign->getCallerText(), name);
    ASSERT_EQ (replace->getCallerText(), name);

    renderOnPanel (*incoming, "calling-incoming-long-caller.png");
    renderOnPanel (*slotAssign, "calling-slot-choice-long-caller.png");
    selectedSlot.set (0);
    renderOnPanel (*replace, "calling-replace-long-caller.png");

    // The buttons and the texts around the caller keep their places.
    EXPECT_EQ (incoming->getAcceptButton().getBounds(), juce::Rectangle<int> (405, 238, 315, 75));
    EXPECT_EQ (slotAssign->getSlotButton (0).getBounds(), juce::Rectangle<int> (20, 153, 226, 50));
    EXPECT_EQ (replace->getReplaceButton().getBounds(), juce::Rectangle<int> (377, 263, 312, 50));

    setChannelSource (3, 16);
    console.sent.clear();
    click (slotAssign->getSlotButton (0));
    EXPECT_EQ (acceptOnConsole(), R"({"id":31,"sip_slot":0})");
    EXPECT_EQ (sentChangesOf (ids::sipIncomingCallAccept), 1);
}

TEST_F (IncomingPagesTest, EachSlotButtonLooksAndActsByItsChannelsAndCallState)
{
    struct Case
    {
        bool onAChannel;
        juce::String state;
        juce::String status;
        juce::Colour text, top, bottom;
        SIPConfigNav pushed;   // Home: the call is accepted and the flow ends
    };

    const auto dimmed = darkenedColour (getColour (266)).withAlpha ((juce::uint8) 0x4C);
    const auto faint = getColour (266).withAlpha ((juce::uint8) 0x4C);
    const std::vector<Case> cases {
        { true, "Idle", "Ready", getColour (64), getColour (262), getColour (263), SIPConfigNav::Home },
        { true, R"({"state":"Idle","reason":"486 Rejected"})", "Ready", getColour (64), getColour (262), getColour (263), SIPConfigNav::Home },
        { true, "Connecting", "Call Active", getColour (64), getColour (264), getColour (265), SIPConfigNav::ReplaceSlot },
        { true, R"({"state":"Active"})", "Call Active", getColour (64), getColour (264), getColour (265), SIPConfigNav::ReplaceSlot },
        { true, "Expiring", "Call Active", getColour (64), getColour (264), getColour (265), SIPConfigNav::ReplaceSlot },
        { false, "Idle", "Unavailable", darkenedColour (getColour (64)), dimmed, faint, SIPConfigNav::FaderAssign },
        { false, "Active", "Unavailable", darkenedColour (getColour (64)), dimmed, faint, SIPConfigNav::FaderAssign },
    };

    announce (R"({"id":"5","peername":"Ann"})");

    for (int slot = 0; slot < 3; ++slot)
    {
        for (const auto& c : cases)
        {
            const auto name = juce::String (slot) + " " + c.state + (c.onAChannel ? " on a channel" : "");
            setChannelSource (7, c.onAChannel ? 16 + slot : -1);
            setSlotState (slot, c.state);

            auto& button = slotAssign->getSlotButton (slot);
            EXPECT_EQ (slotAssign->getStatusText (slot), c.status) << name;
            EXPECT_EQ (button.getAttributedText().getText(), juce::String (slot + 1)) << name;
            EXPECT_EQ (button.getAttributedText().getAttribute (0).colour, c.text) << name;
            EXPECT_EQ (button.getTopColour(), c.top) << name;
            EXPECT_EQ (button.getBottomColour(), c.bottom) << name;

            navigation.set ({ SIPConfigNav::Home, SIPConfigNav::IncomingCall, SIPConfigNav::IncomingSlotAssign });
            selectedSlot.set (-1);
            shown.clear();
            console.sent.clear();
            click (button);

            if (c.pushed == SIPConfigNav::Home)
            {
                EXPECT_EQ (navigation.get(), Stack { SIPConfigNav::Home }) << name;
                EXPECT_EQ (shown, std::vector<bool> { false }) << name;
                EXPECT_EQ (selectedSlot.get(), -1) << name;
                EXPECT_EQ (acceptOnConsole(), "{\"id\":5,\"sip_slot\":" + juce::String (slot) + "}") << name;
                EXPECT_EQ (sentChangesOf (ids::sipIncomingCallAccept), 1) << name;
                EXPECT_TRUE (hostOnConsole (slot)) << name;
                consoleSets (ids::SIPCALLSLOTS, slot, ids::sipSlotCallIsHost, false);
            }
            else
            {
                EXPECT_EQ (navigation.get().back(), c.pushed) << name;
                EXPECT_EQ (selectedSlot.get(), slot) << name;
                EXPECT_TRUE (shown.empty()) << name;
                EXPECT_EQ (sentChangesOf (ids::sipIncomingCallAccept), 0) << name;
            }
        }

        setSlotState (slot, "Idle");
    }

    // A slot's state changes only that slot; a channel's source all three.
    setChannelSource (7, -1);
    setChannelSource (0, 16);
    setChannelSource (1, 18);
    EXPECT_EQ (slotAssign->getStatusText (0), "Ready");
    EXPECT_EQ (slotAssign->getStatusText (1), "Unavailable");
    EXPECT_EQ (slotAssign->getStatusText (2), "Ready");
    setSlotState (2, "Active");
    EXPECT_EQ (slotAssign->getStatusText (0), "Ready");
    EXPECT_EQ (slotAssign->getStatusText (2), "Call Active");
}

TEST_F (IncomingPagesTest, DecliningAndDroppingRefuseTheStoredCallAndANoticeThatNoLongerReadsSendsNothing)
{
    // Declining before any notice refuses call -1; the page stays where it is.
    navigation.set ({ SIPConfigNav::Home, SIPConfigNav::IncomingCall });
    click (incoming->getDeclineButton());
    EXPECT_EQ (acceptOnConsole(), R"({"id":-1,"sip_slot":-1})");
    EXPECT_EQ (navigation.get(), (Stack { SIPConfigNav::Home, SIPConfigNav::IncomingCall }));

    announce (R"({"id":"41","peername":"Ann"})");
    click (incoming->getAcceptButton());
    EXPECT_EQ (navigation.get(), (Stack { SIPConfigNav::Home, SIPConfigNav::IncomingCall, SIPConfigNav::IncomingSlotAssign }));

    console.sent.clear();
    click (slotAssign->getDropButton());
    EXPECT_EQ (acceptOnConsole(), R"({"id":41,"sip_slot":-1})");
    EXPECT_EQ (sentChangesOf (ids::sipIncomingCallAccept), 1);
    EXPECT_EQ (navigation.get(), Stack { SIPConfigNav::Home });

    // The notice is garbled after it was read: the ready slot accepts nothing, marks no host,
    // and the flow still ends.
    setChannelSource (2, 17);
    announce ("not json");
    navigation.set ({ SIPConfigNav::Home, SIPConfigNav::IncomingCall, SIPConfigNav::IncomingSlotAssign });
    selectedSlot.set (1);
    console.sent.clear();
    click (slotAssign->getSlotButton (1));
    EXPECT_EQ (sentChangesOf (ids::sipIncomingCallAccept), 0);
    EXPECT_EQ (sentChangesOf (ids::sipSlotCallIsHost), 0);
    EXPECT_EQ (shown, std::vector<bool> { false });
    EXPECT_EQ (selectedSlot.get(), -1);
    EXPECT_EQ (navigation.get(), Stack { SIPConfigNav::Home });
}

TEST_F (IncomingPagesTest, ReplaceEndsTheSelectedSlotsCallBeforeAcceptingAndNeedsASlotAndACaller)
{
    announce (R"({"id":"52","peername":"Ann"})");
    selectedSlot.set (2);
    EXPECT_EQ (replace->buildText().getText(), "Ringlo slot 3 is active.\nDisconnect and replace with Ann");

    navigation.set ({ SIPConfigNav::Home, SIPConfigNav::IncomingCall, SIPConfigNav::IncomingSlotAssign, SIPConfigNav::ReplaceSlot });
    click (replace->getBackButton());
    EXPECT_EQ (navigation.get(), (Stack { SIPConfigNav::Home, SIPConfigNav::IncomingCall, SIPConfigNav::IncomingSlotAssign }));

    navigation.set ({ SIPConfigNav::Home, SIPConfigNav::IncomingCall, SIPConfigNav::IncomingSlotAssign, SIPConfigNav::ReplaceSlot });
    console.sent.clear();
    click (replace->getReplaceButton());
    const auto changes = peers::propertyChanges (console.sent);
    std::vector<juce::String> order;

    for (auto& change : changes)
        order.push_back (change.property);

    EXPECT_EQ (order, (std::vector<juce::String> { "sipSlotCallDisconnect", "sipIncomingCallAccept", "sipSlotCallIsHost" }));
    EXPECT_TRUE ((bool) consoleEvent (ids::SIPCALLSLOTS, 2, ids::sipSlotCallDisconnect));
    EXPECT_EQ (acceptOnConsole(), R"({"id":52,"sip_slot":2})");
    EXPECT_TRUE (hostOnConsole (2));
    EXPECT_EQ (navigation.get(), Stack { SIPConfigNav::Home });

    // The caller has gone (the console's empty notice) or the notice no longer reads while
    // the page is open: nothing could take the slot's place, so its call is kept, nothing is
    // accepted, and the page closes.
    for (const auto* gone : { "", "{" })
    {
        SCOPED_TRACE (juce::String ("notice \"") + gone + "\"");
        announce (R"({"id":"54","peername":"Cy"})");
        navigation.set ({ SIPConfigNav::Home, SIPConfigNav::IncomingCall, SIPConfigNav::IncomingSlotAssign, SIPConfigNav::ReplaceSlot });
        announce (gone);
        console.sent.clear();
        click (replace->getReplaceButton());
        EXPECT_EQ (sentChangesOf (ids::sipSlotCallDisconnect), 0);
        EXPECT_EQ (sentChangesOf (ids::sipIncomingCallAccept), 0);
        EXPECT_EQ (sentChangesOf (ids::sipSlotCallIsHost), 0);
        EXPECT_EQ (navigation.get(), Stack { SIPConfigNav::Home });
    }

    // No slot chosen: nothing is ended, nothing accepted, nothing moves.
    announce (R"({"id":"53","peername":"Bo"})");
    selectedSlot.set (-1);
    navigation.set ({ SIPConfigNav::Home, SIPConfigNav::ReplaceSlot });
    console.sent.clear();
    click (replace->getReplaceButton());
    EXPECT_TRUE (peers::propertyChanges (console.sent).empty());
    EXPECT_EQ (navigation.get(), (Stack { SIPConfigNav::Home, SIPConfigNav::ReplaceSlot }));
}

TEST_F (IncomingPagesTest, LayoutsAndPicturesOfTheThreePages)
{
    EXPECT_EQ (incoming->getDeclineButton().getBounds(), juce::Rectangle<int> (20, 238, 315, 75));
    EXPECT_EQ (incoming->getAcceptButton().getBounds(), juce::Rectangle<int> (405, 238, 315, 75));
    EXPECT_EQ (incoming->getCallerArea(), juce::Rectangle<int> (0, 45, 740, 150));

    for (int slot = 0; slot < 3; ++slot)
    {
        EXPECT_EQ (slotAssign->getSlotButton (slot).getBounds(), juce::Rectangle<int> (20 + slot * 236, 153, 226, 50)) << slot;
        EXPECT_EQ (slotAssign->getStatusArea (slot), juce::Rectangle<int> (20 + slot * 236, 218, 226, 20)) << slot;
    }

    EXPECT_EQ (slotAssign->getDropButton().getBounds(), juce::Rectangle<int> (245, 263, 250, 50));
    EXPECT_EQ (replace->getIconArea(), juce::Rectangle<int> (337, 10, 65, 65));
    EXPECT_EQ (replace->getTextArea(), juce::Rectangle<int> (0, 75, 740, 188));
    EXPECT_EQ (replace->getBackButton().getBounds(), juce::Rectangle<int> (50, 263, 312, 50));
    EXPECT_EQ (replace->getReplaceButton().getBounds(), juce::Rectangle<int> (377, 263, 312, 50));

    // A small page keeps every size at zero or more.
    incoming->setSize (30, 40);
    slotAssign->setSize (30, 40);
    replace->setSize (30, 40);
    EXPECT_GE (incoming->getAcceptButton().getWidth(), 0);
    EXPECT_EQ (slotAssign->getSlotButton (2).getWidth(), 0);
    EXPECT_EQ (replace->getTextArea().getHeight(), 0);
    incoming->setSize (740, 333);
    slotAssign->setSize (740, 333);
    replace->setSize (740, 333);

    announce (R"({"id":"61","peeruri":"zorv:QX7T2M"})");
    renderOnPanel (*incoming, "calling-incoming.png");

    setChannelSource (0, 16);
    setChannelSource (1, 17);
    setSlotState (1, "Active");
    renderOnPanel (*slotAssign, "calling-slot-choice-ready-active-unavailable.png");

    selectedSlot.set (1);
    renderOnPanel (*replace, "calling-replace.png");
}
