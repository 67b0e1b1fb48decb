// The call-by-address page, the phone-book entry editor and its deletion warning on a console
// tree: the call details and their menus, the editor's modes and its mirror of the stored
// entry, the commands that reach the console, the entries it saves and deletes, their
// layouts and pictures.

#include "console/calling/CallingFixtures.h"

#include "console/calling/SIPBookEntryPage.h"
#include "console/calling/SIPCallAddressPage.h"
#include "model/ConsoleArrays.h"
#include "support/OpenMenus.h"
#include "support/Snapshot.h"
#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace ids = ConsoleIds;
using SIPUtils::SIPConfigNav;
using Stack = std::deque<SIPConfigNav>;
using Detail = SIPUtils::CallDetailRow::Detail;

namespace
{
    bool needsDisplay() { return juce::Desktop::getInstance().getDisplays().displays.isEmpty(); }

    /** A page on a parent put on the desktop, so that it can be shown and typed into. */
    struct CallPageTest : public CallingTreeTest
    {
        CallPageTest()
        {
            book().removeAllChildren (nullptr);
            testsupport::drainMessageLoop();
            parent.setBounds (0, 0, 740, 333);
            parent.addToDesktop (0);
            parent.setVisible (true);
        }

        ~CallPageTest() override { parent.removeFromDesktop(); }

        juce::ValueTree book() { return console.deviceNode (ids::SIPPHONEBOOKARRAY); }

        /** The console's user stores an entry, its index last, as a new entry's would be. */
        juce::ValueTree addEntry (int index, const juce::String& name, const juce::String& address, int callType,
                                  const juce::String& transport = "udp", const juce::String& codec = "opus", int bitrate = 128000)
        {
            juce::ValueTree entry (ids::SIPPHONEBOOK);
            book().appendChild (entry, nullptr);
            entry.setProperty (ids::entryName, name, nullptr)
                .setProperty (ids::phoneBookCallAddress, address, nullptr)
                .setProperty (ids::phoneBookCallType, callType, nullptr)
                .setProperty (ids::transportType, transport, nullptr)
                .setProperty (ids::codecType, codec, nullptr)
                .setProperty (ids::bitRate, bitrate, nullptr)
                .setProperty (ids::phoneBookIdx, index, nullptr);
            testsupport::drainMessageLoop();
            return entry;
        }

        juce::String dialled() const { return consoleEvent (ids::SIPCALLING, 0, ids::sipOutgoingCallDetails).toString(); }

        static juce::String shown (SIPUtils::CallDetailRow& row, Detail detail) { return row.getButton (detail).getText(); }

        static void typeInto (juce::TextEditor& editor, const juce::String& keys)
        {
            for (auto c : keys)
                editor.keyPressed (juce::KeyPress (0, {}, c));
        }

        VlSyncTypes::SIPCalling calling { &console };
        juce::Component parent;
    };

    struct CallAddressTest : public CallPageTest
    {
        CallAddressTest()
        {
            page = std::make_unique<SIPCallAddressPage> (navigation, selectedSlot, calling);
            page->setBounds (parent.getLocalBounds());
            page->setVisible (false);
            parent.addChildComponent (*page);
        }

        ~CallAddressTest() override { page.reset(); }

        void call()
        {
            console.sent.clear();
            page->getCallButton().triggerClick();
            testsupport::drainMessageLoop();
        }

        std::unique_ptr<SIPCallAddressPage> page;
    };
}

TEST_F (CallAddressTest, DetailsStartAtUdpOpus128AndEveryCodecButOpusFixes64kbits)
{
    auto& row = page->getDetails();
    auto& bitrate = row.getButton (Detail::bitrate);
    EXPECT_EQ (shown (row, Detail::transport), "UDP");
    EXPECT_EQ (shown (row, Detail::codec), "Opus");
    EXPECT_EQ (shown (row, Detail::bitrate), "128kbp/s");
    EXPECT_TRUE (bitrate.isEnabled());
    EXPECT_EQ (page->getAddressField().getText(), "Enter SIP Address");

    struct Step
    {
        Detail detail;
        int itemId;
        const char* transport;
        const char* codec;
        const char* bitrate;
        bool bitrateOpen;
    };

    const std::vector<Step> steps {
        { Detail::codec, 2, "UDP", "G722", "64kbp/s", false },
        { Detail::bitrate, 7, "UDP", "G722", "510kbp/s", false },   // only by a menu answer: the button is disabled
        { Detail::codec, 1, "UDP", "Opus", "128kbp/s", true },
        { Detail::bitrate, 2, "UDP", "Opus", "16kbp/s", true },
        { Detail::codec, 5, "UDP", "PCM", "64kbp/s", false },
        { Detail::codec, 0, "UDP", "PCM", "64kbp/s", false },   // dismissed
        { Detail::codec, 6, "UDP", "PCM", "64kbp/s", false },   // no such item
        { Detail::transport, 4, "TLS", "PCM", "64kbp/s", false },
        { Detail::transport, -1, "TLS", "PCM", "64kbp/s", false },
        { Detail::codec, 1, "TLS", "Opus", "128kbp/s", true },
    };

    for (const auto& s : steps)
    {
        row.menuChosen (s.detail, s.itemId);
        const auto where = juce::String ((int) s.detail) + " " + juce::String (s.itemId);
        EXPECT_EQ (shown (row, Detail::transport), s.transport) << where;
        EXPECT_EQ (shown (row, Detail::codec), s.codec) << where;
        EXPECT_EQ (shown (row, Detail::bitrate), s.bitrate) << where;
        EXPECT_EQ (bitrate.isEnabled(), s.bitrateOpen) << where;
        EXPECT_NEAR (bitrate.getAlpha(), s.bitrateOpen ? 1.0f : 0.4f, 0.01f) << where;
    }

    if (needsDisplay())
        GTEST_SKIP() << "the real menu needs a display";

    // The real menu, dismissed: nothing changes.
    ASSERT_TRUE (testsupport::keepMenusOpen());
    page->setVisible (true);
    row.getButton (Detail::codec).triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_NE (testsupport::waitForOpenMenu(), nullptr);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    testsupport::drainMessageLoop();
    EXPECT_EQ (shown (row, Detail::codec), "Opus");
    EXPECT_EQ (row.codec.get(), 0);
}

TEST_F (CallAddressTest, CallSendsTheFieldsTextWithTheDetailsOnceAndGoesHome)
{
    struct Case
    {
        juce::String address;
        int codecItem;
        int transportItem;
        int bitrateItem;
        int slot;
        juce::String sent;
    };

    const std::vector<Case> cases {
        { "sip:1001@pbx", 1, 2, 5, 0, R"({"dest":"sip:1001@pbx","codec":"opus","transport":"udp","bitrate":"128kbp/s","sip_slot":0})" },
        { "sip:desk@studio.example", 4, 1, 0, 2, R"({"dest":"sip:desk@studio.example","codec":"PCMU","transport":"auto","bitrate":"64kbp/s","sip_slot":2})" },
        { "sip:\"a\\b\"\n", 3, 3, 0, 1, R"({"dest":"sip:\"a\\b\"\n","codec":"PCMA","transport":"tcp","bitrate":"64kbp/s","sip_slot":1})" },
        // Untouched, the field's placeholder is sent as it stands; the console fails the call.
        { {}, 1, 2, 3, 1, R"({"dest":"Enter SIP Address","codec":"opus","transport":"udp","bitrate":"32kbp/s","sip_slot":1})" },
    };

    for (const auto& c : cases)
    {
        navigation.set ({ SIPConfigNav::Home, SIPConfigNav::MakeACall, SIPConfigNav::CallAddress });
        auto& row = page->getDetails();
        row.menuChosen (Detail::codec, c.codecItem);
        row.menuChosen (Detail::transport, c.transportItem);
        row.menuChosen (Detail::bitrate, c.bitrateItem);
        selectedSlot.set (c.slot);
        page->getAddressField().setText (c.address, juce::sendNotificationSync);

        call();
        EXPECT_EQ (dialled(), c.sent) << c.address;
        EXPECT_EQ (sentChangesOf (ids::sipOutgoingCallDetails), 1) << c.address;
        EXPECT_TRUE (juce::JSON::parse (dialled()).isObject()) << c.address;
        EXPECT_EQ (navigation.get(), Stack { SIPConfigNav::Home }) << c.address;
    }
}

TEST_F (CallAddressTest, TheFieldEditsOnShowingKeepsItsTextOnHidingAndRestoresThePlaceholder)
{
    if (needsDisplay())
        GTEST_SKIP() << "needs a display";

    auto& field = page->getAddressField();
    page->setVisible (true);
    auto* editor = field.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getHighlightedText(), "Enter SIP Address");
    EXPECT_EQ (editor->getFont().getHeight(), field.getFont().getHeight());
    renderOnPanel (*page, "calling-call-address-editing.png");

    typeInto (*editor, "sip:1001@pbx");
    EXPECT_EQ (editor->getText(), "sip:1001@pbx");

    // Replaced by another page (an incoming call): the editor closes and keeps the typing,
    // so no modal editor is left to swallow the next click.
    page->setVisible (false);
    EXPECT_EQ (field.getCurrentTextEditor(), nullptr);
    EXPECT_FALSE (field.isCurrentlyModal());
    EXPECT_EQ (field.getText(), "sip:1001@pbx");

    page->setVisible (true);
    ASSERT_NE (field.getCurrentTextEditor(), nullptr);
    EXPECT_EQ (field.getCurrentTextEditor()->getHighlightedText(), "sip:1001@pbx");
    page->setVisible (false);

    field.setText ({}, juce::sendNotificationSync);
    EXPECT_EQ (field.getText(), "Enter SIP Address");

    // The layout of the window's page area.
    EXPECT_EQ (page->getTitleArea(), juce::Rectangle<int> (75, 20, 590, 58));
    EXPECT_EQ (page->getFieldFrame(), juce::Rectangle<int> (75, 93, 590, 58));
    EXPECT_EQ (page->getDetails().getButton (Detail::transport).getBounds(), juce::Rectangle<int> (75, 166, 190, 58));
    EXPECT_EQ (page->getDetails().getButton (Detail::codec).getBounds(), juce::Rectangle<int> (275, 166, 190, 58));
    EXPECT_EQ (page->getDetails().getButton (Detail::bitrate).getBounds(), juce::Rectangle<int> (475, 166, 190, 58));
    EXPECT_EQ (page->getCallButton().getBounds(), juce::Rectangle<int> (150, 254, 440, 58));

    page->getDetails().menuChosen (Detail::codec, 2);
    renderOnPanel (*page, "calling-call-address.png");
}

//==============================================================================
namespace
{
    struct BookEntryTest : public CallPageTest
    {
        void build()
        {
            entryPage = std::make_unique<SIPBookEntryPage> (&console, navigation, selectedEntry, selectedSlot, deleteRequest);
            entryPage->setBounds (parent.getLocalBounds());
            parent.addAndMakeVisible (*entryPage);
            warning = std::make_unique<SIPDeleteEntryWarning> (navigation, selectedEntry, deleteRequest);
            warning->setBounds (parent.getLocalBounds());
            parent.addChildComponent (*warning);
        }

        ~BookEntryTest() override
        {
            warning.reset();
            entryPage.reset();
        }

        SIPBookEntryPage& page() { return *entryPage; }

        /** Which of the four action buttons show, as "Delete Call" or "Cancel Save". */
        juce::String mode()
        {
            juce::StringArray shownButtons;

            for (auto* b : { &page().getDeleteButton(), &page().getCancelButton(), &page().getCallButton(), &page().getSaveButton() })
                if (b->isVisible())
                    shownButtons.add (b->getAttributedText().getText());

            return shownButtons.joinIntoString (" ");
        }

        void open (int index)
        {
            navigation.set ({ SIPConfigNav::Home, SIPConfigNav::MakeACall, SIPConfigNav::BookEntry });
            selectedEntry.set (index);
        }

        void press (juce::Button& button)
        {
            button.triggerClick();
            testsupport::drainMessageLoop();
        }

        bool detailsShown()
        {
            auto buttons = page().getDetails().getButtons();
            return std::all_of (buttons.begin(), buttons.end(), [] (auto* b) { return b->isVisible(); });
        }

        juce::ValueTree entryOnConsole (int index)
        {
            for (auto child : book())
                if ((int) child[ids::phoneBookIdx] == index)
                    return child;

            return {};
        }

        Property<int> selectedEntry { -1 };
        sigslot::signal_st<int> deleteRequest;
        std::unique_ptr<SIPBookEntryPage> entryPage;
        std::unique_ptr<SIPDeleteEntryWarning> warning;
    };
}

TEST_F (BookEntryTest, ANewIndexOffersSaveOnceANameOrAnAddressIsTyped)
{
    build();
    open (2);
    EXPECT_FALSE (page().holdsEntry());
    EXPECT_EQ (page().getNameLabel().getText(), "");
    EXPECT_EQ (page().getAddressLabel().getText(), "");
    EXPECT_EQ (shown (page().getDetails(), Detail::transport), "UDP");
    EXPECT_EQ (shown (page().getDetails(), Detail::codec), "Opus");
    EXPECT_EQ (shown (page().getDetails(), Detail::bitrate), "128kbp/s");
    EXPECT_EQ (page().getCodeSelector().getTopColour(), getColour (113));
    EXPECT_EQ (page().getSipSelector().getTopColour(), getColour (108));
    EXPECT_FALSE (detailsShown());
    EXPECT_EQ (mode(), "Cancel Save");
    renderOnPanel (page(), "calling-book-entry-new.png");

    struct Case
    {
        juce::String name;
        juce::String address;
        bool saveOpen;
    };

    const std::vector<Case> cases {
        { "", "", false },
        { "Enter Name", "", false },   // the placeholder's text counts as no name
        { "Studio B", "", true },
        { "", "QX7T2M", true },
        { "Enter Name", "QX7T2M", true },
    };

    for (const auto& c : cases)
    {
        page().getNameLabel().setText (c.name, juce::sendNotificationSync);
        page().getAddressLabel().setText (c.address, juce::sendNotificationSync);
        auto& save = page().getSaveButton();
        EXPECT_EQ (save.isEnabled(), c.saveOpen) << c.name << "/" << c.address;
        EXPECT_NEAR (save.getAlpha(), c.saveOpen ? 1.0f : 0.5f, 0.01f) << c.name << "/" << c.address;
        EXPECT_EQ (mode(), "Cancel Save") << c.name << "/" << c.address;
    }
}

TEST_F (BookEntryTest, AnUnchangedStoredEntryOffersDeleteAndCallAfterEverySaveCancelAndDelete)
{
    // A stored unique-code entry, open when the editor is built: its call type loads unchanged.
    addEntry (3, "Studio B", "QX7T2M", 0);
    addEntry (5, "Newsdesk", "sip:desk@studio.example", 1, "tcp", "G722", 64000);
    selectedEntry.set (3);
    build();
    ASSERT_TRUE (page().holdsEntry());
    EXPECT_EQ (page().getNameLabel().getText(), "Studio B");
    EXPECT_EQ (mode(), "Delete Call");
    renderOnPanel (page(), "calling-book-entry-stored.png");

    auto reopen = [&] (const char* after) {
        open (3);
        EXPECT_EQ (page().getAddressLabel().getText(), "QX7T2M") << after;
        EXPECT_EQ (mode(), "Delete Call") << after;
    };

    // Saved after an edit, cancelled after an edit, and after another entry's deletion.
    navigation.set ({ SIPConfigNav::Home, SIPConfigNav::MakeACall, SIPConfigNav::BookEntry });
    page().getNameLabel().setText ("Studio C", juce::sendNotificationSync);
    EXPECT_EQ (mode(), "Cancel Save");
    page().getNameLabel().setText ("Studio B", juce::sendNotificationSync);
    EXPECT_EQ (mode(), "Delete Call");
    page().getNameLabel().setText ("Studio B2", juce::sendNotificationSync);
    press (page().getSaveButton());
    EXPECT_EQ (selectedEntry.get(), -1);
    EXPECT_EQ (navigation.get(), (Stack { SIPConfigNav::Home, SIPConfigNav::MakeACall }));
    EXPECT_EQ (entryOnConsole (3)[ids::entryName].toString(), "Studio B2");
    reopen ("a save");

    page().getAddressLabel().setText ("AB12CD", juce::sendNotificationSync);
    press (page().getCancelButton());
    EXPECT_EQ (entryOnConsole (3)[ids::phoneBookCallAddress].toString(), "QX7T2M");
    reopen ("a cancel");

    open (5);
    EXPECT_EQ (mode(), "Delete Call");
    press (page().getDeleteButton());
    press (warning->getDeleteButton());
    EXPECT_FALSE (entryOnConsole (5).isValid());
    reopen ("a delete");
}

TEST_F (BookEntryTest, EachFieldChangeAndItsUndoSwitchTheModeAndTheCallTypeSwapsTheAddress)
{
    addEntry (1, "Newsdesk", "sip:desk@studio.example", 1, "tcp", "opus", 32000);
    build();
    open (1);
    auto& row = page().getDetails();
    EXPECT_EQ (shown (row, Detail::transport), "TCP");
    EXPECT_EQ (shown (row, Detail::bitrate), "32kbp/s");
    EXPECT_EQ (page().getSipSelector().getTopColour(), getColour (113));
    EXPECT_EQ (page().getSipSelector().getBottomColour(), scaledColour (getColour (113), 0.8333333f));
    EXPECT_TRUE (detailsShown());
    EXPECT_EQ (mode(), "Delete Call");

    struct Change
    {
        const char* what;
        std::function<void()> change, undo;
    };

    const std::vector<Change> changes {
        { "name", [&] { page().getNameLabel().setText ("Desk", juce::sendNotificationSync); },
          [&] { page().getNameLabel().setText ("Newsdesk", juce::sendNotificationSync); } },
        { "address", [&] { page().getAddressLabel().setText ("sip:desk", juce::sendNotificationSync); },
          [&] { page().getAddressLabel().setText ("sip:desk@studio.example", juce::sendNotificationSync); } },
        { "transport", [&] { row.menuChosen (Detail::transport, 4); }, [&] { row.menuChosen (Detail::transport, 3); } },
        { "bitrate", [&] { row.menuChosen (Detail::bitrate, 6); }, [&] { row.menuChosen (Detail::bitrate, 3); } },
        { "codec", [&] { row.menuChosen (Detail::codec, 2); }, [&] {
             row.menuChosen (Detail::codec, 1);
             row.menuChosen (Detail::bitrate, 3); } },
    };

    for (const auto& c : changes)
    {
        c.change();
        EXPECT_EQ (mode(), "Cancel Save") << c.what;
        c.undo();
        EXPECT_EQ (mode(), "Delete Call") << c.what;
    }

    // The code type clears the address; the stored type brings it back.
    press (page().getCodeSelector());
    EXPECT_EQ (page().getAddressLabel().getText(), "");
    EXPECT_FALSE (detailsShown());
    EXPECT_EQ (mode(), "Cancel Save");
    renderOnPanel (page(), "calling-book-entry-edited.png");
    press (page().getSipSelector());
    EXPECT_EQ (page().getAddressLabel().getText(), "sip:desk@studio.example");
    EXPECT_EQ (mode(), "Delete Call");

    // The console renames it while it is open: the editor follows.
    entryOnConsole (1).setProperty (ids::entryName, "Night desk", nullptr);
    testsupport::drainMessageLoop();
    EXPECT_EQ (page().getNameLabel().getText(), "Night desk");
    EXPECT_EQ (mode(), "Delete Call");
}

TEST_F (BookEntryTest, StreamAddressesHideTheCallTypeAndTheDetails)
{
    const std::vector<std::pair<juce::String, bool>> cases {
        { "RTSPS://x", true },
        { "rtsp://cam/1", true },
        { "Icecast://radio", true },
        { "icecasts://radio", true },
        { "sip:rtsp://x", false },
        { "http://x", false },
    };

    for (int i = 0; i < (int) cases.size(); ++i)
        addEntry (i, "Stream", cases[(size_t) i].first, 1);

    build();

    for (int i = 0; i < (int) cases.size(); ++i)
    {
        const auto& [address, stream] = cases[(size_t) i];
        open (i);
        EXPECT_EQ (page().getSipSelector().isVisible(), ! stream) << address;
        EXPECT_EQ (page().getCodeSelector().isVisible(), ! stream) << address;
        EXPECT_EQ (detailsShown(), ! stream) << address;

        if (i == 0)
            renderOnPanel (page(), "calling-book-entry-stream.png");
    }
}

TEST_F (BookEntryTest, CallSendsTheSipCommandOnlyForALowerCaseSipAndEscapesTheAddress)
{
    struct Case
    {
        juce::String address;
        const char* codec;
        int bitrate;
        juce::String sent;
    };

    const std::vector<Case> cases {
        { "ab12cd", "opus", 128000, R"({"dest":"zorv:ab12cd","sip_slot":2})" },
        { "SIP:1001", "opus", 128000, R"({"dest":"zorv:SIP:1001","sip_slot":2})" },
        { "call sip:1001", "opus", 32000, R"({"dest":"call sip:1001","codec":"opus","transport":"tls","bitrate":32000,"sip_slot":2})" },
        { "sip:1001", "G722", 256000, R"({"dest":"sip:1001","codec":"G722","transport":"tls","bitrate":64000,"sip_slot":2})" },
        { "sip:\"q\"\\\x01", "L16", 8000, R"({"dest":"sip:\"q\"\\\u0001","codec":"L16","transport":"tls","bitrate":64000,"sip_slot":2})" },
        { "\"}\\\n", "opus", 8000, R"({"dest":"zorv:\"}\\\n","sip_slot":2})" },
        { "", "opus", 8000, R"({"dest":"zorv:","sip_slot":2})" },
    };

    for (int i = 0; i < (int) cases.size(); ++i)
        addEntry (i, "Name \"with\" \\ and \t", cases[(size_t) i].address, 1, "tls", cases[(size_t) i].codec, cases[(size_t) i].bitrate);

    build();
    selectedSlot.set (2);

    for (int i = 0; i < (int) cases.size(); ++i)
    {
        const auto& c = cases[(size_t) i];
        open (i);
        ASSERT_TRUE (page().getCallButton().isVisible()) << c.address;
        console.sent.clear();
        press (page().getCallButton());
        EXPECT_EQ (dialled(), c.sent) << c.address;
        EXPECT_EQ (sentChangesOf (ids::sipOutgoingCallDetails), 1) << c.address;
        EXPECT_TRUE (juce::JSON::parse (dialled()).isObject()) << c.address;
        EXPECT_EQ (navigation.get(), Stack { SIPConfigNav::Home }) << c.address;
        selectedEntry.set (-1);
    }
}

TEST_F (BookEntryTest, SaveOnAnEmptyIndexAddsOneEntryWithItsSixValuesOnTheConsole)
{
    build();
    open (2);
    press (page().getSipSelector());
    page().getNameLabel().setText ("Newsdesk", juce::sendNotificationSync);
    page().getAddressLabel().setText ("sip:desk@studio.example", juce::sendNotificationSync);
    page().getDetails().menuChosen (Detail::transport, 3);
    page().getDetails().menuChosen (Detail::codec, 3);
    press (page().getSaveButton());

    ASSERT_EQ (book().getNumChildren(), 1);
    const auto stored = entryOnConsole (2);
    ASSERT_TRUE (stored.isValid());
    EXPECT_EQ (stored[ids::entryName].toString(), "Newsdesk");
    EXPECT_EQ (stored[ids::phoneBookCallAddress].toString(), "sip:desk@studio.example");
    EXPECT_EQ ((int) stored[ids::phoneBookCallType], 1);
    EXPECT_EQ (stored[ids::transportType].toString(), "tcp");
    EXPECT_EQ (stored[ids::codecType].toString(), "PCMA");
    EXPECT_EQ ((int) stored[ids::bitRate], 64000);
    EXPECT_EQ (navigation.get(), (Stack { SIPConfigNav::Home, SIPConfigNav::MakeACall }));

    // Outside the eight entries nothing is stored, and the editor still goes back.
    open (9);
    page().getNameLabel().setText ("Far", juce::sendNotificationSync);
    press (page().getSaveButton());
    EXPECT_EQ (book().getNumChildren(), 1);
    EXPECT_EQ (selectedEntry.get(), -1);
    EXPECT_EQ (navigation.get(), (Stack { SIPConfigNav::Home, SIPConfigNav::MakeACall }));
}

TEST_F (BookEntryTest, DeletingReturnsToTheMakeACallPageOrHomeAndAnEmptyIndexOnlyResetsTheEditor)
{
    addEntry (4, "Studio B", "QX7T2M", 0);
    addEntry (6, "Studio C", "AB12CD", 0);
    build();

    struct Case
    {
        int index;
        Stack before, after;
    };

    const std::vector<Case> cases {
        { 4, { SIPConfigNav::Home, SIPConfigNav::MakeACall, SIPConfigNav::BookEntry, SIPConfigNav::DeleteEntryWarning }, { SIPConfigNav::Home, SIPConfigNav::MakeACall } },
        { 6, { SIPConfigNav::Home, SIPConfigNav::BookEntry, SIPConfigNav::DeleteEntryWarning }, { SIPConfigNav::Home } },
        { 7, { SIPConfigNav::BookEntry, SIPConfigNav::DeleteEntryWarning }, { SIPConfigNav::Home } },
    };

    for (const auto& c : cases)
    {
        selectedEntry.set (c.index);
        page().getNameLabel().setText ("typed", juce::sendNotificationSync);
        navigation.set (c.before);

        if (c.index == 4)
            renderOnPanel (*warning, "calling-delete-entry-warning.png");

        press (warning->getDeleteButton());
        EXPECT_EQ (navigation.get(), c.after) << c.index;
        EXPECT_EQ (selectedEntry.get(), -1) << c.index;
        EXPECT_FALSE (entryOnConsole (c.index).isValid()) << c.index;
        EXPECT_FALSE (page().holdsEntry()) << c.index;
        EXPECT_EQ (page().getNameLabel().getText(), "") << c.index;
        EXPECT_EQ (mode(), "Cancel Save") << c.index;
    }

    EXPECT_EQ (book().getNumChildren(), 0);

    // "Cancel" goes back to the editor.
    navigation.set ({ SIPConfigNav::Home, SIPConfigNav::MakeACall, SIPConfigNav::BookEntry, SIPConfigNav::DeleteEntryWarning });
    press (warning->getCancelButton());
    EXPECT_EQ (navigation.get(), (Stack { SIPConfigNav::Home, SIPConfigNav::MakeACall, SIPConfigNav::BookEntry }));
}

TEST_F (BookEntryTest, TheAddressEditorTakesSixCharactersForACodeAndFollowsTheCallTypeWhileOpen)
{
    if (needsDisplay())
        GTEST_SKIP() << "needs a display";

    build();
    open (0);
    auto& label = page().getAddressLabel();
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    typeInto (*editor, "ab12cdEF");
    EXPECT_EQ (editor->getText(), "ab12cd");
    renderOnPanel (page(), "calling-book-entry-typing.png");

    // The SIP type, chosen while the editor is open, lifts the limit at once.
    page().callType.set (SIPBookEntryPage::sipAddress);
    ASSERT_EQ (label.getCurrentTextEditor(), editor);
    editor->setText ({});
    typeInto (*editor, "sip:1001@pbx.example");
    EXPECT_EQ (editor->getText(), "sip:1001@pbx.example");

    page().callType.set (SIPBookEntryPage::uniqueCode);
    editor->setText ({});
    typeInto (*editor, "1234567");
    EXPECT_EQ (editor->getText(), "123456");

    // Hidden (an incoming call's page in its place), the editor closes with its text.
    page().setVisible (false);
    EXPECT_EQ (label.getCurrentTextEditor(), nullptr);
    EXPECT_EQ (label.getText(), "123456");
}
