// The quick-dial pad page on a directly mirrored tree: the eight phone-book positions, what a
// click on one writes, the call slot menu and its late answers, a pad kept over a negative
// selection, and the items rebuilt with the pad's entry still marked (after a change of the
// phone book, and after a whole state that holds no entries).

#include "PadPagesTree.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/OpenMenus.h"
#include "support/Snapshot.h"

#include "console/pads/PadsSipPage.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/SipButton.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace sippagetests
{
    using Pad = VlSyncTypes::Pad;
    namespace ids = ConsoleIds;

    void press (juce::Component& c) { testsupport::click (c, { c.getWidth() / 2, c.getHeight() / 2 }); }

    /** Phone-book entries at 0, 1, 2 and 8; pad 4 (index 3) dials entry 1 on the second slot. */
    struct SipPage : padtests::PadPagesTree
    {
        SipPage() : padtests::PadPagesTree ({ 0, 1, 2, 8 })
        {
            consolePad (3).setProperty (ids::padSIPPhoneBookEntry, 1, nullptr).setProperty (ids::padSIPCallSlot, 1, nullptr);
            testsupport::drainMessageLoop();
            page = std::make_unique<PadsSipPage> (console, *pads, selectedPadIndex);
            page->setSize (716, 560);
            selectedPadIndex.set (3);
            console.settle();
        }

        ~SipPage() { page.reset(); }

        /** "name|address" of each item, or "-" for a free one; the marked one in brackets. */
        std::vector<juce::String> shownItems() const
        {
            std::vector<juce::String> shown;

            for (auto& item : page->getItems())
            {
                auto text = item->hasEntry() ? item->getLabel().getText().replace ("\n", "|") : juce::String ("-");
                shown.push_back (item->selected.get() ? "[" + text + "]" : text);
            }

            return shown;
        }

        juce::ValueTree consolePhoneBook() const { return console.deviceTree.getChildWithName (ids::SIPPHONEBOOKARRAY); }

        std::unique_ptr<PadsSipPage> page;
    };

    struct MenuRow
    {
        int id;
        juce::String text;
        bool ticked;
        bool operator== (const MenuRow&) const = default;
    };

    std::vector<MenuRow> rowsOf (const juce::PopupMenu& menu)
    {
        std::vector<MenuRow> rows;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            rows.push_back ({ it.getItem().itemID, it.getItem().text, it.getItem().isTicked });

        return rows;
    }

    TEST (PadsSipPage, ShowsTheFirstEightPositionsAndMarksThePadsEntry)
    {
        SipPage f;
        EXPECT_EQ (f.shownItems(), (std::vector<juce::String> { "Entry 0|sip:0@calls.example", "[Entry 1|sip:1@calls.example]",
                                                                "Entry 2|sip:2@calls.example", "-", "-", "-", "-", "-" }));
        EXPECT_EQ (f.page->getItems()[3]->getLabel().getText(), "Unavailable");
        EXPECT_EQ (f.page->getItems()[3]->getEntryIndex(), -1);
        EXPECT_EQ (f.page->getItems()[1]->getTextColour(), getColour (65));
        EXPECT_EQ (f.page->getItems()[0]->getTextColour(), getColour (64));
        EXPECT_EQ (f.page->getCallSlotButton().getText(), "Ringlo 2");

        // The pad's entry as the console reports it: 8 is beyond the page, -1 is none, and
        // neither marks a free position.
        for (auto [entry, marked] : { std::pair { 8, -1 }, std::pair { -1, -1 }, std::pair { 2, 2 }, std::pair { 5, -1 } })
        {
            SCOPED_TRACE (entry);
            f.consoleSetsPad (3, ids::padSIPPhoneBookEntry, entry);

            for (int i = 0; i < PadsSipPage::numItems; ++i)
                EXPECT_EQ (f.page->getItems()[(size_t) i]->selected.get(), i == marked) << i;
        }

        // The call slot as reported: outside 0 to 2 an empty button.
        for (auto [slot, text] : { std::pair { -1, "" }, std::pair { 2, "Ringlo 3" }, std::pair { 3, "" }, std::pair { 0, "Ringlo 1" } })
        {
            f.consoleSetsPad (3, ids::padSIPCallSlot, slot);
            EXPECT_EQ (f.page->getCallSlotButton().getText(), text) << slot;
        }

        EXPECT_TRUE (f.console.sent.empty());
    }

    TEST (PadsSipPage, AClickNamesThePadAfterTheEntryOrTheQuickDialAndWritesItsIndex)
    {
        SipPage f;

        // The console adds an entry at index 4: the items are built afresh, entry 1 still marked.
        f.consolePhoneBook().appendChild (padtests::PadPagesTree::makeEntry (4), nullptr);
        testsupport::drainMessageLoop();
        ASSERT_TRUE (f.page->getItems()[4]->hasEntry());
        EXPECT_TRUE (f.page->getItems()[1]->selected.get());
        f.console.settle();

        const struct
        {
            int item;
            const char* name;
            int written;
        } cases[] { { 4, "Entry 4", 4 }, { 6, "Ringlo QuickDial", -1 }, { 0, "Entry 0", 0 } };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.item);
            press (*f.page->getItems()[(size_t) c.item]);
            EXPECT_EQ (f.writesOf (ids::padName), std::vector<juce::var> { c.name });
            EXPECT_EQ (f.writesOf (ids::padSIPPhoneBookEntry), std::vector<juce::var> { c.written });
            EXPECT_EQ (f.consolePad (3)[ids::padSIPPhoneBookEntry], juce::var (c.written));

            // The clicked entry is marked once the pad holds it; only it.
            for (int i = 0; i < PadsSipPage::numItems; ++i)
                EXPECT_EQ (f.page->getItems()[(size_t) i]->selected.get(), c.written >= 0 && i == c.item) << i;

            f.console.settle();
        }
    }

    TEST (PadsSipPage, TheCallSlotMenuTicksThePadsSlotAndItsAnswerWritesOnlyARealSlot)
    {
        SipPage f;
        EXPECT_EQ (rowsOf (f.page->buildCallSlotMenu()),
                   (std::vector<MenuRow> { { 1, "Ringlo 1", false }, { 2, "Ringlo 2", true }, { 3, "Ringlo 3", false } }));

        auto handler = f.page->makeCallSlotMenuHandler();

        for (auto dismissedOrStray : { 0, 4, -1 })
            handler (dismissedOrStray);

        EXPECT_TRUE (f.writesOf (ids::padSIPCallSlot).empty());

        handler (3);
        EXPECT_EQ (f.writesOf (ids::padSIPCallSlot), std::vector<juce::var> { 2 });
        EXPECT_EQ (f.page->getCallSlotButton().getText(), "Ringlo 3");
        EXPECT_TRUE (rowsOf (f.page->buildCallSlotMenu())[2].ticked);
        f.console.settle();

        // The answer goes to the pad bound when it comes, not the one the menu was opened for.
        f.selectedPadIndex.set (5);
        handler (1);
        EXPECT_EQ (f.writesOf (ids::padSIPCallSlot), std::vector<juce::var> { 0 });
        EXPECT_EQ (f.consolePad (5)[ids::padSIPCallSlot], juce::var (0));
        EXPECT_EQ (f.consolePad (3)[ids::padSIPCallSlot], juce::var (2));
    }

    TEST (PadsSipPage, ANegativeSelectionKeepsThePadAndItsTexts)
    {
        SipPage f;
        f.selectedPadIndex.set (-1);
        EXPECT_EQ (f.page->getPad(), f.pads->get (3));
        EXPECT_EQ (f.page->getCallSlotButton().getText(), "Ringlo 2");
        EXPECT_TRUE (f.page->getItems()[1]->selected.get());

        // Still bound: a click writes to pad 4, a report from it shows.
        press (*f.page->getItems()[2]);
        EXPECT_EQ (f.writesOf (ids::padSIPPhoneBookEntry), std::vector<juce::var> { 2 });
        f.consoleSetsPad (3, ids::padSIPCallSlot, 0);
        EXPECT_EQ (f.page->getCallSlotButton().getText(), "Ringlo 1");
    }

    TEST (PadsSipPage, ItemsRebuiltByTheConsoleKeepThePadsEntryMarked)
    {
        SipPage f;

        // A rename reaches the item in place; the mark stays.
        f.consolePhoneBook().getChild (1).setProperty (ids::entryName, "Studio B", nullptr);
        testsupport::drainMessageLoop();
        EXPECT_EQ (f.shownItems()[1], "[Studio B|sip:1@calls.example]");

        // Entries removed and added rebuild every item; the pad's entry is marked again.
        f.consolePhoneBook().removeChild (0, nullptr);
        testsupport::drainMessageLoop();
        EXPECT_EQ (f.shownItems(), (std::vector<juce::String> { "-", "[Studio B|sip:1@calls.example]", "Entry 2|sip:2@calls.example", "-", "-",
                                                                "-", "-", "-" }));
        f.consolePhoneBook().appendChild (padtests::PadPagesTree::makeEntry (7), nullptr);
        testsupport::drainMessageLoop();
        EXPECT_EQ (f.shownItems()[7], "Entry 7|sip:7@calls.example");
        EXPECT_EQ (f.shownItems()[1], "[Studio B|sip:1@calls.example]");

        // Another console's whole state (the console's own tree changed unheard), first with
        // one entry at 5, then with none at all: the items follow, not the previous names.
        for (auto withEntry : { true, false })
        {
            SCOPED_TRACE (withEntry);
            f.console.linked = false;
            f.consolePhoneBook().removeAllChildren (nullptr);

            if (withEntry)
                f.consolePhoneBook().appendChild (padtests::PadPagesTree::makeEntry (5), nullptr);

            f.console.linked = true;
            f.console.receiveFullState();
            testsupport::drainMessageLoop();
            auto expected = std::vector<juce::String> (8, "-");

            if (withEntry)
                expected[5] = "Entry 5|sip:5@calls.example";

            EXPECT_EQ (f.shownItems(), expected);
            EXPECT_EQ (f.consolePhoneBook().getNumChildren(), withEntry ? 1 : 0) << "nothing of the old phone book goes back to the console";
        }

        // The pad's entry is marked on the new state's items too.
        f.consoleSetsPad (3, ids::padSIPPhoneBookEntry, 2);
        f.console.linked = false;
        f.consolePhoneBook().appendChild (padtests::PadPagesTree::makeEntry (2), nullptr);
        f.console.linked = true;
        f.console.receiveFullState();
        testsupport::drainMessageLoop();
        EXPECT_EQ (f.shownItems()[2], "[Entry 2|sip:2@calls.example]");
    }

    TEST (PadsSipPage, AMenuAnsweredAfterItsPageHasGoneDoesNothing)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();
        ASSERT_TRUE (testsupport::keepMenusOpen());

        SipPage f;
        f.page->setVisible (true);
        f.page->addToDesktop (0);
        auto& button = f.page->getCallSlotButton();
        button.triggerClick();
        testsupport::drainMessageLoop();

        // The real menu is up; the page goes, then the menu is answered with "Ringlo 3".
        juce::Component::SafePointer<juce::Component> menu (testsupport::waitForOpenMenu());
        ASSERT_NE (menu, nullptr);
        f.page.reset();

        for (auto key : { juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::downKey })
        {
            ASSERT_NE (menu, nullptr) << "the menu stays open until it is answered";
            menu->keyPressed (juce::KeyPress (key));
        }

        ASSERT_NE (menu, nullptr) << "the menu stays open until it is answered";
        EXPECT_TRUE (menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));

        testsupport::runMessageLoopFor (std::chrono::milliseconds (200));
        EXPECT_TRUE (f.writesOf (ids::padSIPCallSlot).empty());
        juce::PopupMenu::dismissAllActiveMenus();
        testsupport::drainMessageLoop();
    }
}
