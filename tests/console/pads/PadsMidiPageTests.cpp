// The MIDI pad page on a directly mirrored tree: typed, dragged and wheeled numbers held to
// their ranges, the buttons writing only changes, the default message greying the message
// controls, a pad's out-of-range number, and a page left without a pad.

#include "PadPagesTree.h"
#include "support/AnnouncementLog.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"

#include "console/pads/PadsMidiPage.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <gtest/gtest.h>

namespace midipagetests
{
    using Pad = VlSyncTypes::Pad;
    namespace ids = ConsoleIds;
    using Field = PadsMidiPage::MidiValueComp;

    void press (juce::Component& c) { testsupport::click (c, { c.getWidth() / 2, c.getHeight() / 2 }); }

    /** Types the text into the field as a user does: double-click, type, leave. */
    void type (Field& field, const juce::String& text)
    {
        auto& label = field.getValueLabel();
        label.showEditor();
        ASSERT_NE (label.getCurrentTextEditor(), nullptr);
        label.getCurrentTextEditor()->setText (text, false);
        label.hideEditor (false);
    }

    /** Pad 3 (index 2) selected: a custom control change on channel 3, momentary, sent on press. */
    struct MidiPage : padtests::PadPagesTree
    {
        MidiPage()
        {
            for (auto [property, value] : std::initializer_list<std::pair<const juce::Identifier*, int>> {
                     { &ids::padTriggerMode, 0 }, { &ids::padTriggerSend, 0 }, { &ids::padTriggerType, 0 }, { &ids::padTriggerCustom, 1 }, { &ids::padTriggerControl, 10 }, { &ids::padTriggerChannel, 3 }, { &ids::padTriggerOn, 100 }, { &ids::padTriggerOff, 5 } })
                consolePad (2).setProperty (*property, value, nullptr);

            testsupport::drainMessageLoop();
            page.setSize (1000, 600);
            selectedPadIndex.set (2);
            console.settle();
        }

        std::shared_ptr<Pad> pad() { return pads->get (2); }

        struct FieldOf
        {
            const char* name;
            Field& (PadsMidiPage::*comp)();
            const juce::Identifier& property;
        };

        PadsMidiPage page { *pads, selectedPadIndex };
    };

    const MidiPage::FieldOf control { "Control", &PadsMidiPage::getControlComp, ids::padTriggerControl },
        channel { "Channel", &PadsMidiPage::getChannelComp, ids::padTriggerChannel }, on { "On", &PadsMidiPage::getOnComp, ids::padTriggerOn },
        off { "Off", &PadsMidiPage::getOffComp, ids::padTriggerOff };

    TEST (PadsMidiPage, TypedNumbersAreHeldToTheirRangeAndAnythingButDigitsRestoresTheText)
    {
        const struct
        {
            const MidiPage::FieldOf& field;
            int before;
            const char* typed;
            const char* shown;
            std::vector<juce::var> written;
        } cases[] {
            { control, 10, "200", "127", { 127 } },
            { channel, 3, "0", "1", { 1 } },
            { channel, 3, "", "1", { 1 } },
            { on, 100, "", "0", { 0 } },
            { off, 5, "64", "64", { 64 } },
            { control, 10, "99999999999999999999", "127", { 127 } },
            { control, 10, "-5", "10", {} },
            { control, 10, "12a", "10", {} },
            { channel, 3, " 4", "3", {} },
            { control, 10, juce::CharPointer_UTF8 ("\xd9\xa1\xd9\xa2"), "10", {} },   // Arabic-Indic "12"
            { control, 10, "10", "10", {} },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.field.name) + " '" + c.typed + "'");
            MidiPage f;
            f.consoleSetsPad (2, c.field.property, c.before);
            f.console.settle();
            auto& field = (f.page.*c.field.comp)();

            type (field, juce::CharPointer_UTF8 (c.typed));
            EXPECT_EQ (field.getValueLabel().getText(), c.shown);
            EXPECT_EQ (f.writesOf (c.field.property), c.written);
            EXPECT_EQ (field.getDescription(), field.getTitle().getText() + " " + c.shown + " button");
        }
    }

    TEST (PadsMidiPage, DragsStepEveryFourPixelsAfterADeadZoneAndAWheelNotchIsOneStep)
    {
        const struct
        {
            const MidiPage::FieldOf& field;
            int before, dy;
            std::vector<juce::var> written;
        } drags[] {
            { control, 10, -4, {} },
            { control, 10, 4, {} },
            { control, 10, -8, { 12 } },
            { control, 10, 9, { 8 } },
            { on, 0, 8, {} },
            { on, 126, -40, { 127 } },
            { channel, 16, -8, {} },
        };

        for (const auto& d : drags)
        {
            SCOPED_TRACE (juce::String (d.field.name) + " " + juce::String (d.before) + " dy " + juce::String (d.dy));
            MidiPage f;
            f.consoleSetsPad (2, d.field.property, d.before);
            f.console.settle();
            auto& field = (f.page.*d.field.comp)();
            const juce::Point<int> start { 40, 40 };

            // Pressed on the value label, dragged in steps as a mouse does.
            auto& label = field.getValueLabel();
            const auto onLabel = [&] (juce::Point<int> at) {
                const auto t = juce::Time::getCurrentTime();
                return testsupport::mouseEventAt (field, label, at, start, t, t);
            };

            field.mouseDown (onLabel (start));

            for (int step = 1; step <= 4; ++step)
                field.mouseDrag (onLabel (start.translated (0, d.dy * step / 4)));

            EXPECT_EQ (f.writesOf (d.field.property), d.written);
        }

        // One notch either way, however far the wheel moved; a wheel over the value label
        // reaches the field twice (the label's own and the one it hands on) and counts once.
        const struct
        {
            float deltaY;
            bool overLabel;
            int expected;
        } notches[] { { 5.0f, false, 11 }, { 0.01f, false, 11 }, { -3.0f, false, 9 }, { 0.0f, false, 10 }, { 2.0f, true, 11 } };

        for (const auto& n : notches)
        {
            SCOPED_TRACE (n.deltaY);
            MidiPage f;
            auto& field = f.page.getControlComp();
            auto& label = field.getValueLabel();
            juce::MouseWheelDetails wheel {};
            wheel.deltaY = n.deltaY;

            if (n.overLabel)
            {
                const auto atLabel = testsupport::dragEventAt (label, { 5, 5 }, { 5, 5 });
                label.mouseWheelMove (atLabel, wheel);
                field.mouseWheelMove (atLabel.withNewPosition (juce::Point<float> (5.0f, 5.0f)), wheel);
            }
            else
            {
                field.mouseWheelMove (testsupport::dragEventAt (field, { 5, 5 }, { 5, 5 }), wheel);
            }

            EXPECT_EQ (f.page.controlValue.get(), n.expected);
            EXPECT_EQ (f.writesOf (ids::padTriggerControl).size(), n.expected != 10 ? 1u : 0u);
        }
    }

    TEST (PadsMidiPage, ButtonsWriteOnlyChangesAndSendCyclesInTheWordsOfTheTriggerMode)
    {
        MidiPage f;
        auto& page = f.page;
        auto& send = page.getSendButton();
        EXPECT_EQ (send.getValue().getText(), "Press");
        EXPECT_TRUE (page.getMomentaryButton().isSelected());
        EXPECT_FALSE (page.getLatchingButton().isSelected());

        // Three presses come back to the first value; each shows once the pad has it.
        for (auto [expected, text] : { std::pair { 1, "Release" }, std::pair { 2, "Press + Release" }, std::pair { 0, "Press" } })
        {
            press (send);
            EXPECT_EQ (f.writesOf (ids::padTriggerSend), std::vector<juce::var> { expected });
            EXPECT_EQ (send.getValue().getText(), text);
            EXPECT_EQ (send.getDescription(), juce::String ("Send ") + text);
            f.console.settle();
        }

        // The pad latches: the same value in the other words.
        f.consoleSetsPad (2, ids::padTriggerMode, 1);
        EXPECT_EQ (send.getValue().getText(), "On");
        EXPECT_TRUE (page.getLatchingButton().isSelected());
        EXPECT_FALSE (page.getMomentaryButton().isSelected());

        // The current choices write nothing; the other ones write once.
        for (auto* current : { (juce::Component*) &page.getLatchingButton(), (juce::Component*) &page.getCustomButton() })
            press (*current);

        EXPECT_TRUE (f.console.sent.empty());

        press (page.getMomentaryButton());
        EXPECT_EQ (f.writesOf (ids::padTriggerMode), std::vector<juce::var> { 0 });

        // Type toggles; the number's title follows the type.
        auto& typeButton = page.getTypeButton();
        testsupport::AnnouncementLog announcements;
        press (typeButton);
        EXPECT_EQ (f.writesOf (ids::padTriggerType), std::vector<juce::var> { 1 });
        EXPECT_EQ (typeButton.getValue().getText(), "Note");
        EXPECT_EQ (typeButton.getDescription(), "MIDI Trigger Type: Note Button");
        EXPECT_EQ (page.getControlComp().getTitle().getText(), "Note");
        EXPECT_EQ (page.getChannelComp().getTitle().getText(), "Channel");
        f.console.settle();
        press (typeButton);
        EXPECT_EQ (f.writesOf (ids::padTriggerType), std::vector<juce::var> { 0 });
        EXPECT_EQ (typeButton.getValue().getText(), "CC");
        EXPECT_EQ (page.getControlComp().getTitle().getText(), "Control");
        EXPECT_TRUE (announcements.texts.isEmpty()) << "the page is not on screen";
    }

    TEST (PadsMidiPage, TheDefaultMessageGreysAndDisablesTheMessageControls)
    {
        MidiPage f;
        auto& page = f.page;
        const std::vector<juce::Component*> messageControls { &page.getSendButton(), &page.getTypeButton(), &page.getControlComp(),
                                                              &page.getChannelComp(), &page.getOnComp(), &page.getOffComp() };
        const auto titleColour = [] (juce::Component* c) {
            if (auto* field = dynamic_cast<Field*> (c))
                return field->getTitle().findColour (juce::Label::textColourId);

            return dynamic_cast<PadsMidiPage::TitledButton&> (*c).getTitle().findColour (juce::Label::textColourId);
        };

        for (auto custom : { false, true })
        {
            SCOPED_TRACE (custom ? "custom" : "default");
            f.consoleSetsPad (2, ids::padTriggerCustom, custom);
            EXPECT_EQ (page.getCustomButton().isSelected(), custom);
            EXPECT_EQ (page.getDefaultButton().isSelected(), ! custom);

            for (auto* c : messageControls)
            {
                EXPECT_EQ (c->isEnabled(), custom);
                EXPECT_EQ (titleColour (c), getColour (custom ? 64 : 70));
            }

            EXPECT_EQ (page.getControlComp().isActive(), custom);
            EXPECT_EQ (page.getSendButton().isActive(), custom);
        }

        // "Default" writes false once; while it holds, the disabled controls take no press.
        f.console.settle();
        press (page.getDefaultButton());
        EXPECT_EQ (f.writesOf (ids::padTriggerCustom), std::vector<juce::var> { false });
        f.console.settle();
        page.getSendButton().triggerClick();
        page.getTypeButton().triggerClick();
        EXPECT_TRUE (f.writesOf (ids::padTriggerSend).empty());
        EXPECT_TRUE (f.writesOf (ids::padTriggerType).empty());
    }

    TEST (PadsMidiPage, APadsOwnNumberShowsClampedWhileTheEditValueKeepsItAndReportsAreNotWrittenBack)
    {
        MidiPage f;
        auto& page = f.page;

        f.consoleSetsPad (2, ids::padTriggerControl, 200);
        f.consoleSetsPad (2, ids::padTriggerChannel, 0);
        f.consoleSetsPad (2, ids::padTriggerOn, 90);
        f.consoleSetsPad (2, ids::padTriggerOff, -3);
        EXPECT_EQ (page.getControlComp().getValueLabel().getText(), "127");
        EXPECT_EQ (page.controlValue.get(), 200);
        EXPECT_EQ (page.getChannelComp().getValueLabel().getText(), "1");
        EXPECT_EQ (page.channelValue.get(), 0);
        EXPECT_EQ (page.getOnComp().getValueLabel().getText(), "90");
        EXPECT_EQ (page.getOffComp().getValueLabel().getText(), "0");
        EXPECT_EQ (page.offValue.get(), -3);
        EXPECT_TRUE (f.console.sent.empty()) << "a report is shown, not sent back";

        // A wheel notch steps from the pad's number and lands in range.
        juce::MouseWheelDetails wheel {};
        wheel.deltaY = -1.0f;
        page.getControlComp().mouseWheelMove (testsupport::dragEventAt (page.getControlComp(), { 5, 5 }, { 5, 5 }), wheel);
        EXPECT_EQ (f.writesOf (ids::padTriggerControl), std::vector<juce::var> { 127 });
    }

    TEST (PadsMidiPage, WithoutAPadTheLastValuesStayAndNothingIsWritten)
    {
        MidiPage f;
        auto& page = f.page;
        f.selectedPadIndex.set (-1);
        EXPECT_EQ (page.getPad(), nullptr);
        EXPECT_EQ (page.getControlComp().getValueLabel().getText(), "10");
        EXPECT_EQ (page.getChannelComp().getValueLabel().getText(), "3");
        EXPECT_EQ (page.getSendButton().getValue().getText(), "Press");

        for (juce::Button* b : { (juce::Button*) &page.getMomentaryButton(), (juce::Button*) &page.getLatchingButton(),
                                 (juce::Button*) &page.getDefaultButton(), (juce::Button*) &page.getCustomButton(),
                                 (juce::Button*) &page.getSendButton(), (juce::Button*) &page.getTypeButton() })
            b->triggerClick();

        type (page.getOnComp(), "12");
        f.consoleSetsPad (2, ids::padTriggerChannel, 9);
        EXPECT_TRUE (f.console.sent.empty());
        EXPECT_EQ (page.getChannelComp().getValueLabel().getText(), "3") << "the page no longer follows the pad";

        // Another pad binds again and shows its own values (index 5 holds the tree's own).
        f.consolePad (5).setProperty (ids::padTriggerControl, 42, nullptr);
        f.consolePad (5).setProperty (ids::padTriggerCustom, false, nullptr);
        testsupport::drainMessageLoop();
        f.selectedPadIndex.set (5);
        EXPECT_EQ (page.getPad(), f.pads->get (5));
        EXPECT_EQ (page.getControlComp().getValueLabel().getText(), "42");
        EXPECT_FALSE (page.getControlComp().isActive());
        EXPECT_TRUE (f.console.sent.empty());
    }
}
