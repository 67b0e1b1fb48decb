// The make-a-call page and the unique-code page on a console tree: the quick dials following
// the console's phone book, the two call buttons, the code field's filter and the dial command
// it sends, their layouts and pictures.

#include "console/calling/CallingFixtures.h"

#include "console/calling/SIPEnterCode.h"
#include "console/calling/SIPMakeACall.h"
#include "support/Snapshot.h"
#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace ids = ConsoleIds;
using SIPUtils::SIPConfigNav;
using Stack = std::deque<SIPConfigNav>;

namespace
{
    /** The console's phone book starts empty. */
    struct MakeACallTest : public CallingTreeTest
    {
        MakeACallTest()
        {
            book().removeAllChildren (nullptr);
            testsupport::drainMessageLoop();
            page = std::make_unique<SIPMakeACall> (&console, navigation);
            page->setBounds (0, 0, 740, 333);
            pressed = page->quickDialPressed.connect ([this] (int i) { presses.push_back (i); });
        }

        ~MakeACallTest() override { page.reset(); }

        juce::ValueTree book() { return console.deviceNode (ids::SIPPHONEBOOKARRAY); }

        /** The console's user saves an entry; its index comes last, as a new entry's would. */
        juce::ValueTree addEntry (int index, const juce::String& name, const juce::String& address)
        {
            juce::ValueTree entry (ids::SIPPHONEBOOK);
            book().appendChild (entry, nullptr);
            entry.setProperty (ids::entryName, name, nullptr);
            entry.setProperty (ids::phoneBookCallAddress, address, nullptr);
            entry.setProperty (ids::phoneBookIdx, index, nullptr);
            testsupport::drainMessageLoop();
            return entry;
        }

        juce::String itemText (int i) { return page->getItem (i).getText().getText(); }

        std::unique_ptr<SIPMakeACall> page;
        sigslot::scoped_connection pressed;
        std::vector<int> presses;
    };
}

TEST_F (MakeACallTest, QuickDialsFollowEveryAddRenameAndRemovalOfThePhoneBook)
{
    for (int i = 0; i < SIPMakeACall::numQuickDials; ++i)
    {
        EXPECT_FALSE (page->getItem (i).hasEntry()) << i;
        EXPECT_EQ (itemText (i), "Empty") << i;
        EXPECT_EQ (page->getItem (i).getTextColour(), darkenedColour (getColour (64))) << i;
        page->getItem (i).triggerClick();
    }

    testsupport::drainMessageLoop();
    EXPECT_EQ (presses, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7 }));
    renderOnPanel (*page, "calling-make-a-call-empty.png");

    auto first = addEntry (2, "Studio B", "zorv:QX7T2M");
    auto* before = &page->getItem (0);
    addEntry (5, "Newsdesk", "sip:desk@studio.example");
    EXPECT_NE (&page->getItem (0), before);   // every change rebuilds all eight

    for (int i = 0; i < SIPMakeACall::numQuickDials; ++i)
    {
        const auto filled = i == 2 || i == 5;
        EXPECT_EQ (page->getItem (i).hasEntry(), filled) << i;
        EXPECT_EQ (page->getItem (i).getTextColour(), filled ? getColour (64) : darkenedColour (getColour (64))) << i;
    }

    EXPECT_EQ (itemText (2), "Studio B\nzorv:QX7T2M");
    EXPECT_EQ (itemText (5), "Newsdesk\nsip:desk@studio.example");
    renderOnPanel (*page, "calling-make-a-call-filled.png");

    // An address wider than its button, with no space to wrap at, keeps clear of the edges:
    // the side strips show only the button's own shades.
    {
        auto& item = page->getItem (5);
        const auto image = item.createComponentSnapshot (item.getLocalBounds());
        const auto inset = (int) SIPPhoneBookItem::textInset;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x : { inset / 2, image.getWidth() - 1 - inset / 2 })
                EXPECT_LT (image.getPixelAt (x, y).getBrightness(), 0.5f) << x << "," << y;
    }

    // Renamed on the console: that item's first line follows.
    first.setProperty (ids::entryName, "Studio C", nullptr);
    testsupport::drainMessageLoop();
    EXPECT_EQ (itemText (2), "Studio C\nzorv:QX7T2M");
    first.setProperty (ids::phoneBookCallAddress, "zorv:AB12CD", nullptr);
    testsupport::drainMessageLoop();
    EXPECT_EQ (itemText (2), "Studio C\nzorv:AB12CD");

    // Removed: its cell empties, the other stays.
    book().removeChild (first, nullptr);
    testsupport::drainMessageLoop();
    EXPECT_EQ (itemText (2), "Empty");
    EXPECT_FALSE (page->getItem (2).hasEntry());
    EXPECT_EQ (itemText (5), "Newsdesk\nsip:desk@studio.example");

    presses.clear();
    page->getItem (5).triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (presses, std::vector<int> { 5 });

    // Indices outside the eight cells show nowhere.
    addEntry (9, "Far away", "zorv:ZZZZZZ");
    for (int i = 0; i < SIPMakeACall::numQuickDials; ++i)
    {
        EXPECT_FALSE (itemText (i).contains ("Far away")) << i;
    }
}

TEST_F (MakeACallTest, TheCallButtonsLeadToTheirPagesAndTheGridFitsThePage)
{
    page->getCodeButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (navigation.get(), Stack { SIPConfigNav::EnterCode });
    page->getAddressButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (navigation.get(), (Stack { SIPConfigNav::EnterCode, SIPConfigNav::CallAddress }));
    EXPECT_EQ (page->getCodeButton().getCaption(), "Velmaro Code");
    EXPECT_EQ (page->getAddressButton().getCaption(), "Call SIP Address");

    page->setSize (800, 400);
    EXPECT_EQ (page->getAddressButton().getBounds(), juce::Rectangle<int> (140, 20, 250, 125));
    EXPECT_EQ (page->getCodeButton().getBounds(), juce::Rectangle<int> (410, 20, 250, 125));
    EXPECT_EQ (page->getTitleArea(), juce::Rectangle<int> (0, 155, 800, 25));
    // Columns of 195, rows of 110: items 175 x 99 centred in their cells.
    EXPECT_EQ (page->getItem (0).getBounds(), juce::Rectangle<int> (20, 185, 175, 99));
    EXPECT_EQ (page->getItem (3).getBounds(), juce::Rectangle<int> (605, 185, 175, 99));
    EXPECT_EQ (page->getItem (4).getBounds(), juce::Rectangle<int> (20, 295, 175, 99));

    // A narrow page gives narrow buttons; a low one items of no height.
    page->setSize (300, 150);
    EXPECT_EQ (page->getAddressButton().getBounds(), juce::Rectangle<int> (0, 20, 140, 125));
    EXPECT_EQ (page->getCodeButton().getBounds(), juce::Rectangle<int> (160, 20, 140, 125));

    for (int i = 0; i < SIPMakeACall::numQuickDials; ++i)
        EXPECT_EQ (page->getItem (i).getHeight(), 0) << i;
}

namespace
{
    /** The code page on a parent put on the desktop, so that it can be shown and typed into. */
    struct EnterCodeTest : public CallingTreeTest
    {
        EnterCodeTest()
        {
            if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
                return;

            parent.setBounds (0, 0, 740, 333);
            page = std::make_unique<SIPEnterCode> (navigation, selectedSlot, calling);
            page->setBounds (parent.getLocalBounds());
            page->setVisible (false);
            parent.addChildComponent (*page);
            parent.addToDesktop (0);
            parent.setVisible (true);
        }

        ~EnterCodeTest() override
        {
            page.reset();
            parent.removeFromDesktop();
        }

        juce::TextEditor* editor() { return page->getCodeField().getCurrentTextEditor(); }

        /** Opens the page as the window does, and types as the keyboard would. */
        void show()
        {
            navigation.set ({ SIPConfigNav::Home, SIPConfigNav::MakeACall, SIPConfigNav::EnterCode });
            page->setVisible (true);
        }

        void type (const juce::String& keys)
        {
            for (auto c : keys)
                editor()->keyPressed (juce::KeyPress (0, {}, c));
        }

        void pressReturn()
        {
            editor()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            testsupport::drainMessageLoop();
        }

        juce::String dialled() const { return consoleEvent (ids::SIPCALLING, 0, ids::sipOutgoingCallDetails).toString(); }

        VlSyncTypes::SIPCalling calling { &console };
        juce::Component parent;
        std::unique_ptr<SIPEnterCode> page;
    };
}

TEST_F (EnterCodeTest, TheFieldTakesSixLettersOrDigitsAndReturnDialsThemInUpperCase)
{
    if (page == nullptr)
        GTEST_SKIP() << "needs a display";

    struct Case
    {
        juce::String keys;
        juce::String field;
        juce::String sent;
    };

    const std::vector<Case> cases {
        { "ab12cd", "ab12cd", "zorv:AB12CD" },
        { "ab12cdE", "ab12cd", "zorv:AB12CD" },
        { "a b-1_2.c:d", "ab12cd", "zorv:AB12CD" },
        { juce::CharPointer_UTF8 ("\xc3\xa9"
                                  "Ab1\xd0\x96"),
          "Ab1", "zorv:AB1" },
        { "\"}{", "", "zorv:" },
    };

    selectedSlot.set (1);

    for (const auto& c : cases)
    {
        show();
        ASSERT_NE (editor(), nullptr) << c.keys;
        EXPECT_TRUE (editor()->hasKeyboardFocus (false)) << c.keys;
        editor()->selectAll();
        type (c.keys);
        EXPECT_EQ (editor()->getText(), c.field) << c.keys;

        console.sent.clear();
        pressReturn();
        EXPECT_EQ (dialled(), "{\"dest\":\"" + c.sent + "\",\"sip_slot\":1}") << c.keys;
        EXPECT_EQ (sentChangesOf (ids::sipOutgoingCallDetails), 1) << c.keys;
        EXPECT_EQ (navigation.get(), Stack { SIPConfigNav::Home }) << c.keys;
        page->setVisible (false);

        // The field keeps what was sent.
        EXPECT_EQ (page->getCodeField().getText(), c.field) << c.keys;
    }
}

TEST_F (EnterCodeTest, DoneSendsTheFieldsTextAndTheLayoutCentresFieldAndButton)
{
    if (page == nullptr)
        GTEST_SKIP() << "needs a display";

    selectedSlot.set (2);
    page->getCodeField().setText ("Qx7t2M", juce::dontSendNotification);
    navigation.set ({ SIPConfigNav::Home, SIPConfigNav::EnterCode });
    console.sent.clear();
    page->getDoneButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (consoleEvent (ids::SIPCALLING, 0, ids::sipOutgoingCallDetails).toString(), R"({"dest":"zorv:QX7T2M","sip_slot":2})");
    EXPECT_EQ (sentChangesOf (ids::sipOutgoingCallDetails), 1);
    EXPECT_EQ (navigation.get(), Stack { SIPConfigNav::Home });

    // Empty: the console gets an empty code and answers with a failed call.
    page->getCodeField().setText ({}, juce::dontSendNotification);
    page->getDoneButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (consoleEvent (ids::SIPCALLING, 0, ids::sipOutgoingCallDetails).toString(), R"({"dest":"zorv:","sip_slot":2})");

    EXPECT_EQ (page->getTitleArea(), juce::Rectangle<int> (0, 121, 740, 30));
    EXPECT_EQ (page->getCodeField().getBounds(), juce::Rectangle<int> (270, 166, 200, 50));
    EXPECT_EQ (page->getDoneButton().getBounds(), juce::Rectangle<int> (320, 257, 100, 35));

    // The editor opens on showing with the previous text selected, and closes on hiding.
    page->getCodeField().setText ("ab12", juce::dontSendNotification);
    page->setVisible (true);
    ASSERT_NE (editor(), nullptr);
    EXPECT_EQ (editor()->getHighlightedText(), "ab12");
    renderOnPanel (*page, "calling-enter-code.png");
    page->setVisible (false);
    EXPECT_EQ (editor(), nullptr);
    EXPECT_FALSE (page->getCodeField().isCurrentlyModal());
}
