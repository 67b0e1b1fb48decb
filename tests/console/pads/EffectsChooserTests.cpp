// The trigger-mode button, and the voice effect chooser on a console tree: which editor it
// shows, how its buttons switch the pad's effects (robot, disguise and pitch shift excluding
// one another), which set it binds, and where its parts sit.

#include "PadEffectsConsole.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"

#include "console/pads/EffectsPopup.h"
#include "console/pads/TriggerModeButton.h"
#include "console/processors/EffectFace.h"
#include "model/ConsoleIds.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"

#include <gtest/gtest.h>

namespace choosertests
{
    namespace ids = ConsoleIds;
    using padeffects::PadsConsole;

    void press (juce::Component& c) { testsupport::click (c, { c.getWidth() / 2, c.getHeight() / 2 }); }

    /** What reached one pad's set on the console, as "property=value", in order. */
    std::vector<juce::String> writesToSet (PadsConsole& console, int pad)
    {
        testsupport::drainMessageLoop();
        const auto effects = console.tree.deviceTree.getChildWithName (ids::PADEFFECTS);
        const std::vector<int> path { console.tree.deviceTree.indexOf (effects), effects.indexOf (console.effectsOf (pad)) };
        std::vector<juce::String> own;

        for (auto& c : console.writes())
            if (c.path == path)
                own.push_back (c.property + "=" + c.value.toString());

        return own;
    }

    /** The chooser over the console's pads, on pad 0. */
    struct Chooser
    {
        Chooser()
        {
            console.selectedPad.set (0);
            chooser.setSize (EffectsComponent::contentWidth, EffectsComponent::contentHeight);
            console.tree.settle();
        }

        /** The console changes a flag of pad 0's set itself. */
        void consoleSets (const juce::Identifier& property, bool on)
        {
            console.effectsOf (0).setProperty (property, on, nullptr);
            testsupport::drainMessageLoop();
            console.tree.settle();
        }

        DeviceConfigButton& button (int effect) { return chooser.getEffectButton (effect); }

        PadsConsole console;
        Property<int> selectedEffect { 6 };
        EffectsComponent chooser { console.selectedPad, selectedEffect, console.tree, *console.pads };
    };

    TEST (TriggerModeButton, ShadesItsGradientFiveSeventhsAndCaptionsOnlyTheTwoModes)
    {
        EXPECT_EQ (TriggerModeButton::gradientEnd (juce::Colour (127, 127, 127), false), juce::Colour (163, 163, 163));
        EXPECT_EQ (TriggerModeButton::gradientEnd (juce::Colour (127, 127, 127), true), juce::Colour (90, 90, 90));

        const struct
        {
            int mode;
            const char* caption;
        } cases[] { { 0, "Momentary" }, { 1, "Latching" }, { 2, "" }, { -1, "" } };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.mode);
            TriggerModeButton button (c.mode);
            button.setSize (280, 46);
            button.setVisible (true);
            EXPECT_EQ (button.getCaption().getText(), c.caption);
            EXPECT_EQ (button.getDescription(), c.caption);
            EXPECT_EQ (button.getCaption().getBounds(), button.getLocalBounds());

            int clicks = 0;
            button.onClick = [&] { ++clicks; };
            press (button);
            EXPECT_EQ (clicks, 1) << "a button without a caption still reports its clicks";

            for (bool selected : { false, true })
            {
                button.setSelected (selected);
                EXPECT_EQ (button.getCaption().findColour (juce::Label::textColourId), getColour (selected ? 65 : 64));

                // Drawn from the theme colour at the top to its 5/7 shade at the bottom.
                const auto image = button.createComponentSnapshot (button.getLocalBounds());
                const auto start = getColour (selected ? 113 : 112);
                const auto top = image.getPixelAt (20, 0), bottom = image.getPixelAt (20, 45);
                const auto end = TriggerModeButton::gradientEnd (start, selected);
                EXPECT_NEAR (top.getRed(), start.getRed(), 4);
                EXPECT_NEAR (bottom.getRed(), end.getRed(), 4);
            }
        }
    }

    TEST (EffectsChooser, AFirstPressShowsTheEditorAndASecondSwitchesTheEffect)
    {
        Chooser f;
        auto& chooser = f.chooser;

        // Any value outside 0 to 5 shows no editor.
        for (int type : { 6, -1, 9, 0, 5, 2 })
        {
            f.selectedEffect.set (type);

            for (int i = 0; i < 6; ++i)
                EXPECT_EQ (chooser.getEditor (i).isVisible(), i == type) << type << " " << i;
        }

        // Echo: the first press shows its editor and switches nothing; the second switches it on.
        press (f.button (1));
        EXPECT_EQ (f.selectedEffect.get(), 1);
        EXPECT_TRUE (chooser.getEditor (1).isVisible());
        EXPECT_TRUE (writesToSet (f.console, 0).empty());
        press (f.button (1));
        EXPECT_EQ (writesToSet (f.console, 0), (std::vector<juce::String> { "echoOn=1" }));
        EXPECT_TRUE (f.button (1).isActive());

        // "Done" closes: no effect is chosen.
        press (chooser.getDoneButton());
        EXPECT_EQ (f.selectedEffect.get(), 6);
        EXPECT_EQ (chooser.getDoneButton().getDescription(), "Done");
    }

    TEST (EffectsChooser, RobotDisguiseAndPitchShiftExcludeOneAnotherAndNothingElse)
    {
        Chooser f;
        f.consoleSets (ids::voiceDisguiseOn, true);
        f.consoleSets (ids::pitchShiftOn, true);

        // The first press on robot only opens its editor.
        press (f.button (3));
        EXPECT_EQ (f.selectedEffect.get(), 3);
        EXPECT_TRUE (writesToSet (f.console, 0).empty());

        // Pressed again: disguise and pitch shift go off first, then robot comes on.
        press (f.button (3));
        EXPECT_EQ (writesToSet (f.console, 0), (std::vector<juce::String> { "voiceDisguiseOn=0", "pitchShiftOn=0", "robotOn=1" }));
        EXPECT_TRUE (f.button (3).isActive());
        EXPECT_FALSE (f.button (4).isActive());
        EXPECT_FALSE (f.button (5).isActive());

        // A third press switches only robot off.
        f.console.tree.settle();
        press (f.button (3));
        EXPECT_EQ (writesToSet (f.console, 0), (std::vector<juce::String> { "robotOn=0" }));

        // Reverb, echo and megaphone stay on beside whichever of the three is on.
        for (auto* p : { &ids::reverbOn, &ids::echoOn, &ids::distortionOn })
            f.consoleSets (*p, true);

        const struct
        {
            int effect;
            const juce::Identifier* property;
            std::vector<juce::String> expected;
        } cases[] {
            { 4, &ids::voiceDisguiseOn, { "voiceDisguiseOn=1" } },
            { 5, &ids::pitchShiftOn, { "voiceDisguiseOn=0", "pitchShiftOn=1" } },
            { 3, &ids::robotOn, { "pitchShiftOn=0", "robotOn=1" } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.property->toString());
            press (f.button (c.effect));
            press (f.button (c.effect));
            EXPECT_EQ (writesToSet (f.console, 0), c.expected);
            f.console.tree.settle();

            for (int plain = 0; plain < 3; ++plain)
                EXPECT_TRUE (f.button (plain).isActive()) << plain;

            for (int exclusive = 3; exclusive < 6; ++exclusive)
                EXPECT_EQ (f.button (exclusive).isActive(), exclusive == c.effect) << exclusive;
        }
    }

    TEST (EffectsChooser, BindsTheLastSelectedPadsSetAndMakesOneWhenMissing)
    {
        Chooser f;
        auto& chooser = f.chooser;
        ASSERT_NE (chooser.getEffects(), nullptr);
        EXPECT_EQ (chooser.getEffects()->effectsIdx.getValue(), 0);

        // No pad selected: the binding stays.
        f.console.selectedPad.set (-1);
        ASSERT_NE (chooser.getEffects(), nullptr);
        EXPECT_EQ (chooser.getEffects()->effectsIdx.getValue(), 0);

        // A console change of a flag relights the button without a click.
        f.consoleSets (ids::distortionOn, true);
        EXPECT_TRUE (f.button (2).isActive());
        f.consoleSets (ids::distortionOn, false);
        EXPECT_FALSE (f.button (2).isActive());

        // Pad 5 is an effect pad without a set: the chooser makes it, and its switch reaches the
        // console under the pad's number.
        f.console.tree.deviceTree.getChildWithName (ids::SOUNDPADS)
            .appendChild (juce::ValueTree (ids::PAD, { { ids::padIdx, 5 }, { ids::padType, 2 } }), nullptr);
        testsupport::drainMessageLoop();
        ASSERT_NE (f.console.pads->get (5), nullptr);
        ASSERT_FALSE (f.console.effectsOf (5).isValid());
        f.console.selectedPad.set (5);
        ASSERT_NE (chooser.getEffects(), nullptr);
        EXPECT_EQ (chooser.getEffects()->effectsIdx.getValue(), 5);
        press (f.button (0));
        press (f.button (0));
        testsupport::drainMessageLoop();
        ASSERT_TRUE (f.console.effectsOf (5).isValid());
        EXPECT_TRUE ((bool) f.console.effectsOf (5)[ids::reverbOn]);
        EXPECT_FALSE ((bool) f.console.effectsOf (0)[ids::reverbOn]);

        // The editors, made after the chooser's binding, find the new set.
        for (int i = 0; i < 6; ++i)
        {
            SCOPED_TRACE (i);
            auto* face = dynamic_cast<EffectFace*> (&chooser.getEditor (i));
            ASSERT_NE (face, nullptr);
            EXPECT_TRUE (face->isBound());
        }
    }

    TEST (EffectsChooser, LaysOutTheButtonsEditorsAndDone)
    {
        Chooser f;
        auto& chooser = f.chooser;

        for (int i = 0; i < 6; ++i)
        {
            EXPECT_EQ (f.button (i).getBounds(), juce::Rectangle<int> (116 + 98 * i, 23, 57, 57)) << i;
            EXPECT_EQ (chooser.getEditor (i).getBounds(), juce::Rectangle<int> (0, 104, 781, 244)) << i;
        }

        EXPECT_EQ (chooser.getExclusiveGroupBounds(), juce::Rectangle<int> (401, 15, 270, 73));
        EXPECT_EQ (chooser.getDoneButton().getBounds(), juce::Rectangle<int> (331, 368, 118, 39));
        EXPECT_EQ (f.button (4).getDescription(), "Disguise");
        EXPECT_EQ (f.button (5).getDescription(), "Pitch");

        // Under 104 high the header shrinks and the buttons move up, past the top if need be.
        chooser.setSize (781, 60);
        EXPECT_EQ (f.button (0).getBounds(), juce::Rectangle<int> (116, 2, 57, 57));
        EXPECT_EQ (chooser.getEditor (0).getBounds(), juce::Rectangle<int> (0, 60, 781, 0));
        chooser.setSize (781, 20);
        EXPECT_EQ (f.button (0).getY(), -18);
    }

    TEST (EffectsChooser, ItsWindowDimsTheWholeAreaCentresTheChooserAndIgnoresEscapeAndClose)
    {
        PadsConsole console;
        Property<int> selectedEffect { 6 };
        EffectsPopup popup (console.selectedPad, selectedEffect, console.tree, *console.pads);
        EXPECT_FALSE (popup.isOnDesktop());
        EXPECT_FALSE (popup.isVisible());

        popup.setSize (1200, 649);
        EXPECT_EQ (popup.getContent().getBounds(), juce::Rectangle<int> (209, 110, 781, 428));

        popup.showSignal (true);
        EXPECT_TRUE (popup.isVisible());
        static_cast<juce::Component&> (popup).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        popup.closeButtonPressed();
        EXPECT_TRUE (popup.isVisible());

        const auto image = popup.createComponentSnapshot ({ 0, 0, 40, 40 }, false);
        EXPECT_EQ (image.getPixelAt (5, 5).getAlpha(), 0x66);
        popup.showSignal (false);
        EXPECT_FALSE (popup.isVisible());
    }
}   // namespace choosertests
