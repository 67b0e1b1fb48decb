// The MIDI and quick-dial pad pages in the application's main window on a simulated main
// console in Transfer Mode: each control writes its pad property once, the console's own
// changes show without being written back, and the phone book rebuilt by the console keeps
// the pad's entry marked.

#include "peers/ConsoleStorage.h"
#include "peers/ConsoleWindow.h"
#include "peers/SyncChanges.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "engine/session/StorageVolumeWatch.h"

#include "console/VLT2HomePanel.h"
#include "console/pads/CustomizePadsPage.h"
#include "console/pads/PadsMidiPage.h"
#include "console/pads/PadsModeOverlay.h"
#include "console/pads/PadsSipPage.h"
#include "engine/session/DeviceKinds.h"
#include "ui/toolkit/widgets/SipButton.h"
#include "support/NeedsDisplay.h"
#include "support/OpenMenus.h"

#include <gtest/gtest.h>

namespace padpagese2e
{
    using namespace std::chrono_literals;
    using Pad = VlSyncTypes::Pad;
    namespace ids = ConsoleIds;

    void press (juce::Component& c) { testsupport::click (c, { c.getWidth() / 2, c.getHeight() / 2 }); }

    /** A main console whose phone book holds three entries, its pads editor open in Transfer Mode. */
    struct PadPagesWindow : peers::ConsoleWindow
    {
        bool start()
        {
            auto o = peers::consoleOptions (0x30, "PADS-PAGES", { 1, 6, 0 });
            auto shape = peers::ConsoleTreeShape::forProduct (0x30);
            shape.phoneBookEntries = 3;
            o.shape = shape;
            console = std::make_unique<peers::SimulatedConsole> (bus, o);
            peers::putAtRest (*console);

            for (auto [position, name] : { std::pair { 0, "Studio B" }, std::pair { 1, "Producer" }, std::pair { 2, "Newsroom" } })
            {
                console->setProperty ({ ids::SIPPHONEBOOKARRAY, ids::SIPPHONEBOOK }, position, ids::entryName, name);
                console->setProperty ({ ids::SIPPHONEBOOKARRAY, ids::SIPPHONEBOOK }, position, ids::phoneBookCallAddress,
                                      "sip:" + juce::String (name).removeCharacters (" ").toLowerCase() + "@calls.example");
            }

            storage.add (*console);
            ConsoleWindow::start();
            session().getStorageVolumeWatch().setStorageVolumes (storage.volumes);
            showWindow();
            window->setSize (1280, 760);

            if (! pressTileAndWait (*console))
                return false;

            // The first bank is on the console's screen.
            console->setProperty ({ ids::GUI }, -1, ids::selectedBank, 0);

            if (! testsupport::runMessageLoopUntil ([&] { return engine->selectedBank->getValue() == 0; }, 5s))
                return false;

            auto& padsButton = root().getHomePage()->getPadsButton();
            press (padsButton);

            if (! testsupport::runMessageLoopUntil ([&] { return page().isShowing(); }, 5s))
                return false;

            press (page().getTransferOverlay().getContinueButton());
            const auto key = engine->selectedDevice.get();
            return testsupport::runMessageLoopUntil ([&] { return peers::isInTransferMode (*console); }, 5s)
                && testsupport::runMessageLoopUntil (
                       [&] { return session().getConsoleState (key).mountedVolumePath.get() == peers::padStorageOf (*console).getFullPathName(); }, 10s);
        }

        CustomizePadsPage& page() { return *root().getPadsPage(); }

        void consoleSetsPad (int padIndex, const juce::Identifier& property, const juce::var& value)
        {
            console->setProperty ({ ids::SOUNDPADS, ids::PAD }, padIndex, property, value);
        }

        juce::var consolePad (int padIndex, const juce::Identifier& property)
        {
            return console->getProperty ({ ids::SOUNDPADS, ids::PAD }, padIndex, property);
        }

        /** The pad made of that type on the console and selected in the editor. */
        template <typename Page>
        Page* select (int padIndex, int type)
        {
            consoleSetsPad (padIndex, ids::padType, type);

            if (! testsupport::runMessageLoopUntil ([&] { return (int) engine->soundPads->get (padIndex)->padType.getValue() == type; }, 10s))
                return nullptr;

            page().onBankPadClicked (padIndex);
            auto* typePage = dynamic_cast<Page*> (page().getTypePage (type));
            return typePage != nullptr && testsupport::runMessageLoopUntil ([&] { return typePage->isShowing() && typePage->getPad() != nullptr; }, 5s)
                     ? typePage
                     : nullptr;
        }

        /** What the console was sent for the property since it last cleared its log, after
            the writes in flight have arrived. */
        std::vector<juce::var> writesOf (const juce::Identifier& property)
        {
            testsupport::runMessageLoopFor (1s);
            std::vector<juce::var> values;

            for (auto& change : peers::propertyChanges (console->getReceivedChanges(), property))
                values.push_back (change.value);

            return values;
        }

        bool consoleHas (int padIndex, const juce::Identifier& property, const juce::var& value)
        {
            return testsupport::runMessageLoopUntil ([&] { return consolePad (padIndex, property) == value; }, 10s);
        }

        std::unique_ptr<peers::SimulatedConsole> console;
        peers::ConsoleStorage storage;
    };

    TEST (PadPagesEndToEnd, OnAMidiPadEachControlWritesItsPropertyOnceAndConsoleChangesAreNotWrittenBack)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();

        PadPagesWindow f;
        ASSERT_TRUE (f.start());

        for (auto [property, value] : std::initializer_list<std::pair<const juce::Identifier*, int>> {
                 { &ids::padTriggerCustom, 0 }, { &ids::padTriggerMode, 0 }, { &ids::padTriggerSend, 0 }, { &ids::padTriggerType, 0 }, { &ids::padTriggerControl, 2 }, { &ids::padTriggerChannel, 1 }, { &ids::padTriggerOn, 127 }, { &ids::padTriggerOff, 0 } })
            f.consoleSetsPad (2, *property, value);

        auto* midi = f.select<PadsMidiPage> (2, Pad::padTypeTrigger);
        ASSERT_NE (midi, nullptr);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return midi->getDefaultButton().isSelected(); }, 30s));
        f.snapshot ("pad-midi-default.png");
        f.console->clearReceived();

        // The buttons: "Custom", "Latching", "Send" and "Type", one write each.
        const struct
        {
            juce::Component& control;
            const juce::Identifier& property;
            juce::var value;
        } buttons[] {
            { midi->getCustomButton(), ids::padTriggerCustom, true },
            { midi->getLatchingButton(), ids::padTriggerMode, 1 },
            { midi->getSendButton(), ids::padTriggerSend, 1 },
        };

        for (auto& b : buttons)
        {
            SCOPED_TRACE (b.property.toString());
            press (b.control);
            ASSERT_TRUE (f.consoleHas (2, b.property, b.value));
        }

        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return midi->getSendButton().getValue().getText() == "Off"; }, 30s));
        f.snapshot ("pad-midi-custom-cc.png");
        press (midi->getTypeButton());
        ASSERT_TRUE (f.consoleHas (2, ids::padTriggerType, 1));
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return midi->getControlComp().getTitle().getText() == "Note"; }, 30s));

        // The fields: typed, dragged up 8 pixels, one wheel notch down, typed.
        auto& controlLabel = midi->getControlComp().getValueLabel();
        controlLabel.showEditor();
        ASSERT_NE (controlLabel.getCurrentTextEditor(), nullptr);
        controlLabel.getCurrentTextEditor()->setText ("60", false);
        controlLabel.hideEditor (false);

        auto& channel = midi->getChannelComp();
        channel.mouseDown (testsupport::dragEventAt (channel, { 40, 40 }, { 40, 40 }));
        channel.mouseDrag (testsupport::dragEventAt (channel, { 40, 40 }, { 40, 36 }));
        channel.mouseDrag (testsupport::dragEventAt (channel, { 40, 40 }, { 40, 32 }));

        juce::MouseWheelDetails wheel {};
        wheel.deltaY = -0.5f;
        midi->getOnComp().mouseWheelMove (testsupport::dragEventAt (midi->getOnComp(), { 5, 5 }, { 5, 5 }), wheel);

        auto& offLabel = midi->getOffComp().getValueLabel();
        offLabel.showEditor();
        ASSERT_NE (offLabel.getCurrentTextEditor(), nullptr);
        offLabel.getCurrentTextEditor()->setText ("10", false);
        offLabel.hideEditor (false);

        ASSERT_TRUE (f.consoleHas (2, ids::padTriggerOff, 10));
        f.snapshot ("pad-midi-custom-note.png");

        const struct
        {
            const juce::Identifier& property;
            juce::var value;
        } written[] {
            { ids::padTriggerCustom, true },
            { ids::padTriggerMode, 1 },
            { ids::padTriggerSend, 1 },
            { ids::padTriggerType, 1 },
            { ids::padTriggerControl, 60 },
            { ids::padTriggerChannel, 3 },
            { ids::padTriggerOn, 126 },
            { ids::padTriggerOff, 10 },
        };

        for (auto& w : written)
            EXPECT_EQ (f.writesOf (w.property), std::vector<juce::var> { w.value }) << w.property.toString();

        // The console's own changes show and go nowhere.
        f.console->clearReceived();
        f.consoleSetsPad (2, ids::padTriggerControl, 99);
        f.consoleSetsPad (2, ids::padTriggerChannel, 7);
        f.consoleSetsPad (2, ids::padTriggerSend, 2);
        EXPECT_TRUE (testsupport::runMessageLoopUntil (
            [&] {
                return controlLabel.getText() == "99" && channel.getValueLabel().getText() == "7"
                    && midi->getSendButton().getValue().getText() == "On + Off";
            },
            30s));

        for (auto* property : { &ids::padTriggerControl, &ids::padTriggerChannel, &ids::padTriggerSend })
            EXPECT_TRUE (f.writesOf (*property).empty()) << property->toString();
    }

    TEST (PadPagesEndToEnd, OnAQuickDialPadAClickAndTheMenuWriteOnceAndTheConsolesPhoneBookKeepsTheMark)
    {
        VELMARO_SKIP_WITHOUT_DISPLAY();
        ASSERT_TRUE (testsupport::keepMenusOpen());

        PadPagesWindow f;
        ASSERT_TRUE (f.start());
        f.consoleSetsPad (3, ids::padSIPPhoneBookEntry, 1);
        f.consoleSetsPad (3, ids::padSIPCallSlot, 0);

        auto* quickdial = f.select<PadsSipPage> (3, Pad::padTypeRinglo);
        ASSERT_NE (quickdial, nullptr);
        const auto marked = [&] (int item) {
            return testsupport::runMessageLoopUntil (
                [&] {
                    for (int i = 0; i < PadsSipPage::numItems; ++i)
                        if (quickdial->getItems()[(size_t) i]->selected.get() != (i == item))
                            return false;

                    return true;
                },
                10s);
        };

        ASSERT_TRUE (marked (1));
        EXPECT_EQ (quickdial->getCallSlotButton().getText(), "Ringlo 1");
        EXPECT_TRUE (quickdial->getItems()[2]->hasEntry());
        EXPECT_FALSE (quickdial->getItems()[3]->hasEntry());
        f.console->clearReceived();

        // A click on "Newsroom": the pad's name and entry, once each.
        press (*quickdial->getItems()[2]);
        ASSERT_TRUE (f.consoleHas (3, ids::padSIPPhoneBookEntry, 2));
        ASSERT_TRUE (marked (2));
        f.snapshot ("pad-quickdial.png");
        EXPECT_EQ (f.writesOf (ids::padName), std::vector<juce::var> { "Newsroom" });
        EXPECT_EQ (f.writesOf (ids::padSIPPhoneBookEntry), std::vector<juce::var> { 2 });

        // The real menu, answered from the keyboard: one write of the chosen slot.
        f.console->clearReceived();
        quickdial->getCallSlotButton().triggerClick();
        juce::Component::SafePointer<juce::Component> menu (testsupport::waitForOpenMenu());
        ASSERT_NE (menu, nullptr);
        menu->keyPressed (juce::KeyPress (juce::KeyPress::upKey));
        ASSERT_NE (menu, nullptr) << "the menu stays open until it is answered";
        ASSERT_TRUE (menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        const auto slots = f.writesOf (ids::padSIPCallSlot);
        ASSERT_EQ (slots.size(), 1u);
        EXPECT_EQ (quickdial->getCallSlotButton().getText(), PadsSipPage::callSlotName ((int) slots[0]));

        // The console adds a fourth entry: the items are built afresh and "Newsroom" stays marked.
        f.console->clearReceived();
        f.console->setProperty ({ ids::SIPPHONEBOOKARRAY, ids::SIPPHONEBOOK }, 3, ids::phoneBookIdx, 3);
        f.console->setProperty ({ ids::SIPPHONEBOOKARRAY, ids::SIPPHONEBOOK }, 3, ids::entryName, "Remote Guest");
        ASSERT_TRUE (testsupport::runMessageLoopUntil (
            [&] { return quickdial->getItems()[3]->hasEntry() && quickdial->getItems()[3]->getLabel().getText().startsWith ("Remote Guest"); }, 30s));
        EXPECT_TRUE (marked (2));
        EXPECT_TRUE (f.writesOf (ids::padSIPPhoneBookEntry).empty());
    }
}
