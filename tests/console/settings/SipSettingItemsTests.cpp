// The calling settings' items on a simulated console tree: the choice tables read and
// written in the console's words, menus that answer late or not at all, the switches, the
// masked secret fields, and the jitter pair's bounds and commit.

#include "console/settings/SipSettingItems.h"
#include "core/RecordMembers.h"

#include "core/RecordMembers.h"
#include "model/ConsoleIds.h"
#include "peers/SimulatedConsoleTree.h"
#include "peers/SyncChanges.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "ui/toolkit/widgets/CommonButtons.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"
#include "ui/toolkit/widgets/SipButton.h"
#include "support/NeedsDisplay.h"
#include "support/OpenMenus.h"

#include <gtest/gtest.h>

namespace
{
    namespace ids = ConsoleIds;

    /** A console with its calling settings node, mirrored, and the page's record on the mirror. */
    struct SipSettingsConsole
    {
        SipSettingsConsole()
        {
            tree.deviceTree.appendChild (juce::ValueTree (ids::SIPADVANCED), nullptr);
            tree.receiveFullState();
            properties = std::make_unique<SIPAdvancedProperties> (tree);
            tree.settle();
        }

        ~SipSettingsConsole() { properties.reset(); }

        juce::ValueTree node() const { return tree.deviceNode (ids::SIPADVANCED); }
        juce::var stored (const juce::Identifier& id) const { return node()[id]; }

        /** A change made on the console itself, delivered to the mirror's listeners. */
        void consoleSets (const juce::Identifier& id, const juce::var& v)
        {
            node().setProperty (id, v, nullptr);
            testsupport::drainMessageLoop();
        }

        std::vector<peers::PropertyChange> writesOf (const juce::Identifier& id) const { return peers::propertyChanges (tree.sent, id); }

        peers::SimulatedConsoleTree tree;
        std::unique_ptr<SIPAdvancedProperties> properties;
    };

    struct MenuRow
    {
        int id;
        juce::String text;
        bool ticked;
    };

    std::vector<MenuRow> rowsOf (const juce::PopupMenu& menu)
    {
        std::vector<MenuRow> rows;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            rows.push_back ({ it.getItem().itemID, it.getItem().text, it.getItem().isTicked });

        return rows;
    }

    /** The id of the one ticked row; 0 when none is, -1 when several are. */
    int tickedId (const juce::PopupMenu& menu)
    {
        int ticked = 0;

        for (auto& row : rowsOf (menu))
            if (row.ticked)
                ticked = ticked == 0 ? row.id : -1;

        return ticked;
    }

    using MakeChoice = std::function<std::unique_ptr<SipButtonItem<juce::String>> (SIPAdvancedProperties&)>;

    template <typename Kind>
    MakeChoice choiceOn (SyncProperty<juce::String> SIPAdvancedProperties::*member)
    {
        return [member] (SIPAdvancedProperties& p) { return std::make_unique<Kind> ("Title", p.*member); };
    }

    struct ChoiceKind
    {
        const char* name;
        MakeChoice make;
        const juce::Identifier& id;
        /** Label and stored word of every row, in menu order. */
        std::vector<std::pair<juce::String, juce::String>> rows;
    };

    std::vector<ChoiceKind> choiceKinds()
    {
        using P = SIPAdvancedProperties;
        return {
            { "quality", choiceOn<SipQualityItem> (&P::zorvCallQuality), ids::zorvCallQuality, { { "Good", "good" }, { "Excellent", "excellent" } } },
            { "register",
              choiceOn<SipRegisterItem> (&P::sipAccountRegister),
              ids::sipAccountRegister,
              { { "Enabled", "enabled" }, { "Enabled (No Keepalive)", "enabledNoKeepAlive" }, { "Disabled", "disabled" } } },
            { "nat", choiceOn<NatTraversItem> (&P::sipNATTraversalMode), ids::sipNATTraversalMode, { { "None", "none" }, { "STUN", "stun" }, { "ICE", "ice" } } },
            { "transport",
              choiceOn<SipTransportItem> (&P::sipAccountTransport),
              ids::sipAccountTransport,
              { { "Auto", "auto" }, { "UDP", "udp" }, { "TCP", "tcp" }, { "TLS", "tls" } } },
            { "dtmf",
              choiceOn<SipDTMFItem> (&P::dtmfMode),
              ids::dtmfMode,
              { { "Auto", "auto" }, { "RTP (RFC 4733)", "rtpevent" }, { "SIP INFO", "info" } } },
            { "routing",
              choiceOn<SipRoutingItem> (&P::incomingAudioRouting),
              ids::incomingAudioRouting,
              { { "Ringlo Slot 1", "ringlo1" },
                { "Ringlo Slot 2", "ringlo2" },
                { "Ringlo Slot 3", "ringlo3" },
                { "Drop", "drop" },
                { "First Available", "nextavailable" } } },
        };
    }

    const ChoiceKind& kindNamed (const std::vector<ChoiceKind>& kinds, const juce::String& name)
    {
        for (auto& k : kinds)
            if (name == k.name)
                return k;

        jassertfalse;
        return kinds.front();
    }

    /** A masked field's editor as the user meets it: opened by the label. */
    juce::TextEditor& openSipEditor (juce::Label& label)
    {
        label.showEditor();
        jassert (label.getCurrentTextEditor() != nullptr);
        return *label.getCurrentTextEditor();
    }

    void typeInto (juce::TextEditor& editor, const juce::String& text)
    {
        for (auto c : text)
            editor.keyPressed (juce::KeyPress (0, {}, c));
    }

    /** Whether a text holds a secret in clear, without printing the secret. */
    bool holdsSecret (const juce::String& text, const juce::String& secret) { return text.contains (secret); }
}

//==============================================================================
TEST (SIPAdvancedProperties, EveryMemberFollowsItsOwnSettingOfTheCallingNode)
{
    SipSettingsConsole c;
    // The node's settings in the record's order; each member must carry its own.
    const std::vector<const juce::Identifier*> expected {
        &ids::forceCodecChoice,
        &ids::enableVideoStream,
        &ids::enableRFCDuplication,
        &ids::incomingNameFilter,
        &ids::usbNumberPad,
        &ids::nonHTTPSInterface,
        &ids::autoReconnect,
        &ids::incomingAudioRouting,
        &ids::dtmfMode,
        &ids::zorvCallQuality,
        &ids::receiveJitterBufferMin,
        &ids::receiveJitterBufferMax,
        &ids::sipWebPassword,
        &ids::sipAccountRegister,
        &ids::sipAccountUsername,
        &ids::sipAccountPassword,
        &ids::sipAccountAuthUsername,
        &ids::sipAccountDomain,
        &ids::sipAccountProxyAddress,
        &ids::sipAccountTransport,
        &ids::sipNATTraversalMode,
        &ids::sipNATTraversalServer,
        &ids::sipNATTraversalUsername,
        &ids::sipNATTraversalPassword,
        &ids::sipUnitName,
    };

    size_t i = 0;
    RecordMembers::forEach (SIPAdvancedProperties::membersOf (*c.properties), [&] (auto& member) {
        ASSERT_LT (i, expected.size());
        EXPECT_EQ (member.getName(), *expected[i]) << i;
        EXPECT_EQ (member.getPath(), SyncTreePath { ids::SIPADVANCED }) << i;
        EXPECT_EQ (member.getIndex(), -1) << i;
        EXPECT_EQ (member.getNode(), findChildWithIndex (c.tree.root, ids::SIPADVANCED, 0)) << i;
        ++i;
    });
    EXPECT_EQ (i, expected.size());

    // The console's values arrive in the right members.
    c.consoleSets (ids::usbNumberPad, true);
    c.consoleSets (ids::receiveJitterBufferMax, 640);
    c.consoleSets (ids::sipUnitName, "Studio B");
    EXPECT_TRUE (c.properties->usbNumberPad.getValue());
    EXPECT_FALSE (c.properties->nonHTTPSInterface.getValue());
    EXPECT_EQ (c.properties->receiveJitterBufferMax.getValue(), 640);
    EXPECT_EQ (c.properties->receiveJitterBufferMin.getValue(), 0);
    EXPECT_EQ (c.properties->sipUnitName.getValue(), "Studio B");
}

//==============================================================================
TEST (SipChoiceItems, EveryRowShowsItsLabelTicksItsIdAndWritesItsWord)
{
    SipSettingsConsole c;

    for (auto& kind : choiceKinds())
    {
        auto item = kind.make (*c.properties);
        const auto n = (int) kind.rows.size();

        // The menu lists every label in order.
        const auto rows = rowsOf (item->buildMenu());
        ASSERT_EQ ((int) rows.size(), n) << kind.name;

        for (int r = 0; r < n; ++r)
        {
            EXPECT_EQ (rows[(size_t) r].id, r + 1) << kind.name;
            EXPECT_EQ (rows[(size_t) r].text, kind.rows[(size_t) r].first) << kind.name;
        }

        for (int r = 0; r < n; ++r)
        {
            const auto& [label, word] = kind.rows[(size_t) r];

            // Read: the console's word shows its label and ticks its row.
            c.consoleSets (kind.id, word);
            EXPECT_EQ (item->getButton().getText(), label) << kind.name << " " << word;
            EXPECT_EQ (tickedId (item->buildMenu()), r + 1) << kind.name << " " << word;

            // Write: choosing the next row sends that row's word, once.
            const auto next = (r + 1) % n;
            c.tree.sent.clear();
            item->makeMenuHandler() (next + 1);
            testsupport::drainMessageLoop();
            const auto writes = c.writesOf (kind.id);
            ASSERT_EQ (writes.size(), 1u) << kind.name << " row " << next;
            EXPECT_EQ (writes[0].value.toString(), kind.rows[(size_t) next].second) << kind.name;
            EXPECT_EQ (item->getButton().getText(), kind.rows[(size_t) next].first) << kind.name;
        }
    }
}

TEST (SipChoiceItems, WordsOutsideATableShowWhatTheirKindShows)
{
    SipSettingsConsole c;
    const auto kinds = choiceKinds();

    struct Case
    {
        const char* kind;
        const char* stored;
        const char* shown;
        int ticked;
    };

    for (const auto& [kindName, stored, shown, ticked] : {
             Case { "quality", "Good", "", 0 },
             Case { "quality", "", "", 0 },
             Case { "register", "Enabled", "", 0 },
             Case { "nat", "", "None", 1 },
             Case { "nat", "foo", "None", 1 },
             Case { "nat", "STUN", "None", 1 },
             Case { "dtmf", "rtp", "", 0 },
             Case { "routing", "Drop", "", 0 },
             Case { "routing", "ringlo4", "", 0 },
             Case { "transport", "", "", 0 },
             Case { "transport", "UDP", "UDP", 0 },
             Case { "transport", "sctp", "sctp", 0 },
         })
    {
        auto& kind = kindNamed (kinds, kindName);
        c.consoleSets (kind.id, stored);
        auto item = kind.make (*c.properties);
        EXPECT_EQ (item->getButton().getText(), juce::String (shown)) << kindName << " '" << stored << "'";
        EXPECT_EQ (tickedId (item->buildMenu()), ticked) << kindName << " '" << stored << "'";
    }

    // Choosing a row replaces the unknown word: "None" writes "none".
    auto& nat = kindNamed (kinds, "nat");
    c.consoleSets (nat.id, "foo");
    auto item = nat.make (*c.properties);
    c.tree.sent.clear();
    item->makeMenuHandler() (1);
    testsupport::drainMessageLoop();
    EXPECT_EQ (c.stored (ids::sipNATTraversalMode).toString(), "none");
    EXPECT_EQ (c.writesOf (ids::sipNATTraversalMode).size(), 1u);
}

TEST (SipChoiceItems, ADismissedMenuAMenuIdOutsideTheRowsAndALateAnswerWriteNothing)
{
    SipSettingsConsole c;
    c.consoleSets (ids::incomingAudioRouting, "drop");
    auto item = std::make_unique<SipRoutingItem> ("Routing", c.properties->incomingAudioRouting);
    c.tree.sent.clear();

    auto handler = item->makeMenuHandler();
    handler (0);
    handler (6);
    handler (-1);
    testsupport::drainMessageLoop();
    EXPECT_TRUE (c.tree.sent.empty());
    EXPECT_EQ (c.stored (ids::incomingAudioRouting).toString(), "drop");

    // The menu answers after its item has gone with its page.
    item.reset();
    handler (2);
    testsupport::drainMessageLoop();
    EXPECT_TRUE (c.tree.sent.empty());
    EXPECT_EQ (c.properties->incomingAudioRouting.getValue(), "drop");
}

TEST (SipChoiceItems, AClickOpensTheRealMenuAndDismissingItWritesNothing)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();
    ASSERT_TRUE (testsupport::keepMenusOpen());

    SipSettingsConsole c;
    SipDTMFItem item ("DTMF Mode", c.properties->dtmfMode);
    item.setSize (240, 100);
    c.tree.sent.clear();

    testsupport::triggerClickAndDrain (item.getButton());
    EXPECT_NE (testsupport::waitForOpenMenu(), nullptr);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    testsupport::drainMessageLoop();
    EXPECT_TRUE (c.tree.sent.empty());
}

//==============================================================================
TEST (SipBoolItem, ShowsItsValueFromTheStartFollowsEveryChangeAndAClickWritesTheOpposite)
{
    SipSettingsConsole c;
    c.consoleSets (ids::autoReconnect, true);

    SipBoolItem item ("SIP Auto-Reconnect", c.properties->autoReconnect);
    EXPECT_TRUE (item.getToggle().isActive());
    EXPECT_EQ (item.getToggle().getDescription(), "SIP Auto-Reconnect");

    for (bool v : { false, true, false })
    {
        c.consoleSets (ids::autoReconnect, v);
        EXPECT_EQ (item.getToggle().isActive(), v);
    }

    // A click writes the opposite, once; the toggle shows it when the property reports it.
    c.tree.sent.clear();
    testsupport::triggerClickAndDrain (item.getToggle());
    EXPECT_TRUE (item.getToggle().isActive());
    ASSERT_EQ (c.writesOf (ids::autoReconnect).size(), 1u);
    EXPECT_TRUE ((bool) c.stored (ids::autoReconnect));
}

TEST (SipBoolItem, TheToggleIsAHalfHeightSquareAtTheLeftWithTheTextBesideIt)
{
    SipSettingsConsole c;
    SipBoolItem plain ("Force Codec Choice", c.properties->forceCodecChoice);
    SipBoolItem subtitled ("Enable Video Stream", c.properties->enableVideoStream, "(Zoom Room Connector Compatibility)");

    for (auto* item : { &plain, &subtitled })
        item->setSize (482, 50);

    EXPECT_EQ (plain.getToggle().getBounds(), juce::Rectangle<int> (0, 12, 25, 25));
    EXPECT_EQ (plain.getTitleRectangle(), juce::Rectangle<int> (35, 0, 447, 50));
    EXPECT_EQ (subtitled.getTitleRectangle(), juce::Rectangle<int> (35, 0, 447, 25));
    EXPECT_EQ (subtitled.getSubtitleRectangle(), juce::Rectangle<int> (35, 25, 447, 25));
}

//==============================================================================
TEST (SipTextItems, AMaskedFieldShowsNothingOrSixDotsWhateverTheSecretsLength)
{
    SipSettingsConsole c;
    SipStringItem password ("SIP Account Password", c.properties->sipAccountPassword, true);
    SipStringSignalItem web ("Change Web Password", c.properties->sipWebPassword, true);
    const auto dots = SipTextItem::mask();
    EXPECT_EQ (dots.length(), 6);

    // Before the web password was ever set, and after.
    EXPECT_TRUE (web.getLabel().getText() == dots);

    for (int length : { 0, 3, 30 })
    {
        const auto secret = juce::String::repeatedString ("k", length);
        c.consoleSets (ids::sipAccountPassword, secret);
        const auto shown = password.getLabel().getText();
        EXPECT_TRUE (shown == (length == 0 ? juce::String() : dots)) << length << " characters show " << shown.length();
        EXPECT_TRUE (web.getLabel().getText() == dots) << length;

        if (length == 0)
            continue;

        for (const auto& text : { shown, password.getLabel().getTooltip(), password.getLabel().getDescription(),
                                  password.getLabel().getTitle(), password.getTitle() })
        {
            EXPECT_FALSE (holdsSecret (text, secret));
        }
    }
}

TEST (SipTextItems, AMaskedEditorOpensEmptyAndLeavingItWritesNothing)
{
    SipSettingsConsole c;
    c.consoleSets (ids::sipAccountPassword, "s3cr3t-pass");
    SipStringItem item ("SIP Account Password", c.properties->sipAccountPassword, true);
    c.tree.sent.clear();

    auto& editor = openSipEditor (item.getLabel());
    EXPECT_TRUE (editor.getText().isEmpty());
    EXPECT_EQ (editor.getPasswordCharacter(), SipTextItem::maskCharacter);

    item.getLabel().hideEditor (false);
    testsupport::drainMessageLoop();
    EXPECT_TRUE (c.writesOf (ids::sipAccountPassword).empty());
    EXPECT_TRUE (item.getLabel().getText() == SipTextItem::mask());
    EXPECT_TRUE (c.properties->sipAccountPassword.getValue() == "s3cr3t-pass");

    // A caret moved in the opened editor commits no dots either.
    auto& again = openSipEditor (item.getLabel());
    again.moveCaretToEnd();
    item.getLabel().hideEditor (false);
    testsupport::drainMessageLoop();
    EXPECT_TRUE (c.writesOf (ids::sipAccountPassword).empty());
}

TEST (SipTextItems, TypingThenErasingClearsTheSecretOnceAndACommitShowsTheDotsAtOnce)
{
    SipSettingsConsole c;
    c.consoleSets (ids::sipNATTraversalPassword, "turn-secret");
    SipStringItem item ("TURN Password", c.properties->sipNATTraversalPassword, true);
    c.tree.sent.clear();

    auto& editor = openSipEditor (item.getLabel());
    typeInto (editor, "a");
    editor.keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey));
    item.getLabel().hideEditor (false);
    testsupport::drainMessageLoop();
    auto writes = c.writesOf (ids::sipNATTraversalPassword);
    ASSERT_EQ (writes.size(), 1u);
    EXPECT_TRUE (writes[0].value.toString().isEmpty());
    EXPECT_TRUE (item.getLabel().getText().isEmpty());

    // A new secret: the dots show before the property reports back.
    c.tree.sent.clear();
    typeInto (openSipEditor (item.getLabel()), "n3w-turn");
    item.getLabel().hideEditor (false);
    EXPECT_TRUE (item.getLabel().getText() == SipTextItem::mask());
    EXPECT_TRUE (c.tree.sent.empty());
    testsupport::drainMessageLoop();
    writes = c.writesOf (ids::sipNATTraversalPassword);
    ASSERT_EQ (writes.size(), 1u);
    EXPECT_TRUE (writes[0].value.toString() == "n3w-turn");
    EXPECT_TRUE (item.getLabel().getText() == SipTextItem::mask());
}

TEST (SipTextItems, PlainFieldsWriteWhatIsTypedAndTheWebPasswordIsSentAsACommand)
{
    SipSettingsConsole c;
    SipStringItem domain ("SIP Account Domain", c.properties->sipAccountDomain);
    SipStringSignalItem web ("Change Web Password", c.properties->sipWebPassword, true);
    c.consoleSets (ids::sipAccountDomain, "sip.example.net");
    EXPECT_EQ (domain.getLabel().getText(), "sip.example.net");
    c.tree.sent.clear();

    // Not checked: written as typed, spaces and all.
    auto& editor = openSipEditor (domain.getLabel());
    EXPECT_EQ (editor.getText(), "sip.example.net");
    editor.setText (" not an address ", false);
    domain.getLabel().hideEditor (false);
    testsupport::drainMessageLoop();
    ASSERT_EQ (c.writesOf (ids::sipAccountDomain).size(), 1u);
    EXPECT_EQ (c.stored (ids::sipAccountDomain).toString(), " not an address ");

    // The same web password twice is sent twice: each is a command.
    for (int i = 0; i < 2; ++i)
    {
        typeInto (openSipEditor (web.getLabel()), "w3b");
        web.getLabel().hideEditor (false);
        EXPECT_TRUE (web.getLabel().getText() == SipTextItem::mask());
        testsupport::drainMessageLoop();
    }

    const auto sent = c.writesOf (ids::sipWebPassword);
    ASSERT_EQ (sent.size(), 2u);
    EXPECT_TRUE (SyncSignalRecord::decode (sent[1].value).signalValue.toString() == "w3b");
}

//==============================================================================
namespace
{
    /** The jitter pair on its console, at its place's size. */
    struct JitterFixture
    {
        JitterFixture (int lower, int upper)
        {
            c.consoleSets (ids::receiveJitterBufferMin, lower);
            c.consoleSets (ids::receiveJitterBufferMax, upper);
            item = std::make_unique<SipJitterItem> ("Receive Jitter Buffer", *c.properties);
            item->setSize (492, 100);
            c.tree.sent.clear();
        }

        /** Types into a box and commits it, as leaving the box does. */
        void enter (juce::Label& box, const juce::String& text)
        {
            auto& editor = openSipEditor (box);
            editor.setText ({}, false);
            typeInto (editor, text);
            box.hideEditor (false);
        }

        SipSettingsConsole c;
        std::unique_ptr<SipJitterItem> item;
    };
}

TEST (SipJitterItem, ACommittedBoxIsHeldWithinTheOtherNumberAndTheConsolesBounds)
{
    struct Case
    {
        int lower, upper;
        bool editsLower;
        const char* typed;
        const char* shown;
    };

    for (const auto& [lower, upper, editsLower, typed, shown] : {
             Case { 150, 400, true, "50", "100" },
             Case { 150, 400, true, "900", "400" },
             Case { 150, 400, true, "", "100" },
             Case { 300, 4000, false, "7000", "5000" },
             Case { 300, 4000, false, "200", "300" },
             Case { 300, 4000, false, "", "300" },
         })
    {
        JitterFixture f (lower, upper);
        auto& box = editsLower ? f.item->getLowerLabel() : f.item->getUpperLabel();
        f.enter (box, typed);
        EXPECT_EQ (box.getText(), juce::String (shown)) << lower << "-" << upper << " typed '" << typed << "'";
        testsupport::drainMessageLoop();
        EXPECT_TRUE (f.c.tree.sent.empty()) << "nothing is written before Done";
    }
}

TEST (SipJitterItem, TheNumberBoxesTakeFourDigitsThroughTheItemsOwnFilter)
{
    JitterFixture f (150, 400);
    auto& editor = openSipEditor (f.item->getLowerLabel());
    EXPECT_EQ (editor.getInputFilter(), &f.item->getInputFilter());
    editor.setText ({}, false);
    typeInto (editor, "12a34567");
    EXPECT_EQ (editor.getText(), "1234");
    f.item->getLowerLabel().hideEditor (true);

    // The filter outlives every editor it served.
    auto& second = openSipEditor (f.item->getUpperLabel());
    EXPECT_EQ (second.getInputFilter(), &f.item->getInputFilter());
    f.item->getUpperLabel().hideEditor (true);
}

TEST (SipJitterItem, DoneWritesLowerThenUpperAndTheButtonFollowsTheirReports)
{
    JitterFixture f (150, 400);
    auto& item = *f.item;
    EXPECT_EQ (item.getRangeButton().getAttributedText().getText(), "150 - 400");
    EXPECT_TRUE (item.getRangeButton().isVisible());
    EXPECT_FALSE (item.getDoneButton().isVisible());

    testsupport::triggerClickAndDrain (item.getRangeButton());
    EXPECT_EQ (item.boxMode.get(), SipJitterItem::BoxMode::editing);
    EXPECT_FALSE (item.getRangeButton().isVisible());
    EXPECT_TRUE (item.getDoneButton().isVisible() && item.getLowerLabel().isVisible() && item.getUpperLabel().isVisible());

    f.enter (item.getUpperLabel(), "2000");
    f.enter (item.getLowerLabel(), "250");
    // The press itself, before anything it posted has run.
    item.getDoneButton().onClick();
    EXPECT_EQ (item.boxMode.get(), SipJitterItem::BoxMode::range);
    EXPECT_TRUE (item.getRangeButton().isVisible());
    EXPECT_EQ (item.getRangeButton().getAttributedText().getText(), "150 - 400");

    testsupport::drainMessageLoop();
    const auto changes = peers::propertyChanges (f.c.tree.sent);
    ASSERT_EQ (changes.size(), 2u);
    EXPECT_EQ (changes[0].property, "receiveJitterBufferMin");
    EXPECT_EQ ((int) changes[0].value, 250);
    EXPECT_EQ (changes[1].property, "receiveJitterBufferMax");
    EXPECT_EQ ((int) changes[1].value, 2000);
    EXPECT_EQ (item.getRangeButton().getAttributedText().getText(), "250 - 2000");

    // The console's own change shows in both places.
    f.c.consoleSets (ids::receiveJitterBufferMax, 1200);
    EXPECT_EQ (item.getUpperLabel().getText(), "1200");
    EXPECT_EQ (item.getRangeButton().getAttributedText().getText(), "250 - 1200");
}

TEST (SipJitterItem, TheBoxesSitInTheControlAreaAndDoneInTheTitle)
{
    JitterFixture f (150, 400);
    auto& item = *f.item;
    EXPECT_EQ (item.getTitleArea(), juce::Rectangle<int> (0, 0, 492, 50));
    EXPECT_EQ (item.getControlArea(), juce::Rectangle<int> (4, 54, 484, 42));
    EXPECT_EQ (item.getRangeButton().getBounds(), item.getControlArea());
    EXPECT_EQ (item.getDoneButton().getBounds(), juce::Rectangle<int> (98, 5, 296, 40));
    // The row is the control area less 48 at each side; each box 48 % of it.
    EXPECT_EQ (item.getLowerBox(), juce::Rectangle<int> (52, 54, 186, 42));
    EXPECT_EQ (item.getUpperBox(), juce::Rectangle<int> (254, 54, 186, 42));
}
