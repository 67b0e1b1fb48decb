// The effect pad page on a console tree: the trigger pair, the input row of each console, the
// six effect buttons lit from the pad's set and opening the chooser, and the three layouts.

#include "PadEffectsConsole.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"

#include "console/pads/EffectsPopup.h"
#include "console/pads/PadsFXPage.h"
#include "model/ConsoleIds.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"

#include <gtest/gtest.h>

namespace fxpagetests
{
    namespace ids = ConsoleIds;
    using Pad = VlSyncTypes::Pad;
    using padeffects::PadsConsole;

    void press (juce::Component& c) { testsupport::click (c, { c.getWidth() / 2, c.getHeight() / 2 }); }

    /** The page of the variant on pad 0, its pad given these values first. */
    template <typename Page>
    struct OnPad
    {
        explicit OnPad (std::initializer_list<std::pair<juce::Identifier, juce::var>> stored = {})
        {
            for (auto& [property, value] : stored)
                padNode (0).setProperty (property, value, nullptr);

            console.tree.settle();
            console.selectedPad.set (0);
            page.setSize (716, 565);
            console.tree.settle();
        }

        juce::ValueTree padNode (int pad) { return console.tree.deviceTree.getChildWithName (ids::SOUNDPADS).getChild (pad); }

        std::vector<juce::String> padWrites() { return console.padWrites(); }

        /** Which input buttons are lit. */
        std::vector<bool> litInputs()
        {
            std::vector<bool> lit;

            for (int i = 0; i < page.getNumInputButtons(); ++i)
                lit.push_back (page.getInputButton (i).isActive());

            return lit;
        }

        PadsConsole console;
        Property<int> selectedEffect { 6 };
        Page page { *console.pads, console.selectedPad, selectedEffect, console.tree };
    };

    TEST (PadsFXPage, TheTriggerPairWritesTheModeAndSwitchesALatchingPadOn)
    {
        OnPad<PadsFXPageVLT2> f ({ { ids::padEffectTriggerMode, 0 }, { ids::padActive, false } });
        EXPECT_TRUE (f.page.getMomentaryButton().isSelected());
        EXPECT_FALSE (f.page.getLatchingButton().isSelected());
        EXPECT_TRUE (f.padWrites().empty());

        // The current mode writes nothing.
        press (f.page.getMomentaryButton());
        EXPECT_TRUE (f.padWrites().empty());

        // "Latching" on a pad that is off: the mode, then the pad is switched on.
        press (f.page.getLatchingButton());
        EXPECT_EQ (f.padWrites(), (std::vector<juce::String> { "padEffectTriggerMode=1", "padActive=1" }));
        EXPECT_TRUE (f.page.getLatchingButton().isSelected());

        // "Momentary" leaves the pad as it is.
        press (f.page.getMomentaryButton());
        EXPECT_EQ (f.padWrites(), (std::vector<juce::String> { "padEffectTriggerMode=0" }));
        EXPECT_TRUE (f.page.getMomentaryButton().isSelected());
        EXPECT_TRUE ((bool) f.padNode (0)[ids::padActive]);
    }

    TEST (PadsFXPage, InputButtonsLightOnlyTheirOwnInput)
    {
        // Input value, then which buttons are lit on the main and the compact console.
        const struct
        {
            int input;
            std::vector<bool> main, compact;
        } cases[] {
            { 0, { true, false, false, false }, { true, false } },
            { 1, { false, true, false, false }, { false, true } },
            { 3, { false, false, false, true }, { false, false } },
            { 7, { false, false, false, false }, { false, false } },
            { -1, { false, false, false, false }, { false, false } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.input);
            OnPad<PadsFXPageVLT2> main ({ { ids::padEffectInput, c.input } });
            OnPad<PadsFXPageBrisa> compact ({ { ids::padEffectInput, c.input } });
            EXPECT_EQ (main.litInputs(), c.main);
            EXPECT_EQ (compact.litInputs(), c.compact);
        }

        // A click writes the button's input; the console's change then lights it.
        OnPad<PadsFXPageBrisa> f ({ { ids::padEffectInput, 0 } });
        EXPECT_EQ (f.page.getInputButton (1).getDescription(), "Input 2 effects");
        press (f.page.getInputButton (1));
        EXPECT_EQ (f.padWrites(), (std::vector<juce::String> { "padEffectInput=1" }));
        EXPECT_EQ (f.litInputs(), (std::vector<bool> { false, true }));
        f.padNode (0).setProperty (ids::padEffectInput, 0, nullptr);
        testsupport::drainMessageLoop();
        EXPECT_EQ (f.litInputs(), (std::vector<bool> { true, false }));
    }

    TEST (PadsFXPage, EffectButtonsFollowThePadsSetAndOpenTheChooser)
    {
        OnPad<PadsFXPageVLT2> f;
        ASSERT_NE (f.page.getEffects(), nullptr);
        EXPECT_EQ (f.page.getEffects()->effectsIdx.getValue(), 0);

        // A console change of a flag lights its button, on the page and in the chooser alike.
        EffectsComponent chooser (f.console.selectedPad, f.selectedEffect, f.console.tree, *f.console.pads);
        f.console.effectsOf (0).setProperty (ids::echoOn, true, nullptr);
        testsupport::drainMessageLoop();
        EXPECT_TRUE (f.page.getEffectButton (1).isActive());
        EXPECT_TRUE (chooser.getEffectButton (1).isActive());
        EXPECT_FALSE (f.page.getEffectButton (0).isActive());

        // A press opens the chooser on the effect; the one already open changes nothing.
        int emitted = 0;
        sigslot::scoped_connection counting = f.selectedEffect.changed.connect ([&] (int) { ++emitted; });
        press (f.page.getEffectButton (4));
        EXPECT_EQ (f.selectedEffect.get(), 4);
        press (f.page.getEffectButton (4));
        EXPECT_EQ (emitted, 1);
        EXPECT_TRUE (f.padWrites().empty());
        EXPECT_FALSE (f.page.getEffectButton (4).isActive()) << "the page switches no effect";

        // Robot switched on in the chooser relights all three on the page.
        f.console.effectsOf (0).setProperty (ids::voiceDisguiseOn, true, nullptr);
        testsupport::drainMessageLoop();
        EXPECT_TRUE (f.page.getEffectButton (4).isActive());
        press (chooser.getEffectButton (3));
        press (chooser.getEffectButton (3));
        testsupport::drainMessageLoop();
        EXPECT_TRUE (f.page.getEffectButton (3).isActive());
        EXPECT_FALSE (f.page.getEffectButton (4).isActive());
        EXPECT_FALSE (f.page.getEffectButton (5).isActive());
    }

    TEST (PadsFXPage, WithoutAPadAtTheIndexTheButtonsAreInertAndKeepTheirLight)
    {
        OnPad<PadsFXPageVLT2> f ({ { ids::padEffectInput, 2 } });
        f.console.effectsOf (0).setProperty (ids::reverbOn, true, nullptr);
        testsupport::drainMessageLoop();
        ASSERT_TRUE (f.page.getEffectButton (0).isActive());

        // Pad 9 is not on the console, nor a set for it: nothing is made, nothing acts.
        f.console.selectedPad.set (9);
        EXPECT_EQ (f.page.getPad(), nullptr);
        EXPECT_EQ (f.page.getEffects(), nullptr);
        EXPECT_FALSE (f.console.effectsOf (9).isValid());
        EXPECT_TRUE (f.page.getEffectButton (0).isActive());
        EXPECT_EQ (f.litInputs(), (std::vector<bool> { false, false, true, false }));

        for (juce::Component* c : { (juce::Component*) &f.page.getLatchingButton(), (juce::Component*) &f.page.getMomentaryButton(),
                                    (juce::Component*) &f.page.getInputButton (0), (juce::Component*) &f.page.getEffectButton (1) })
            press (*c);

        EXPECT_TRUE (f.padWrites().empty());
        EXPECT_EQ (f.selectedEffect.get(), 6);
    }

    TEST (PadsFXPage, LaysOutTheThreeGrids)
    {
        OnPad<PadsFXPageVLT2> main;
        OnPad<PadsFXPageBrisa> compact;
        OnPad<PadsFXPagePlektra> streamer;

        for (PadsFXPage* page : { (PadsFXPage*) &main.page, (PadsFXPage*) &compact.page, (PadsFXPage*) &streamer.page })
        {
            EXPECT_EQ (page->getLatchingButton().getBounds(), juce::Rectangle<int> (18, 28, 280, 46));
            EXPECT_EQ (page->getMomentaryButton().getBounds(), juce::Rectangle<int> (418, 28, 280, 46));
            EXPECT_EQ (page->getContentBounds(), juce::Rectangle<int> (0, 74, 716, 491));
        }

        // The consoles: inputs in a 484-wide row of 121-pixel slots, the divider, a 364-wide grid.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (main.page.getInputButton (i).getBounds(), juce::Rectangle<int> (145 + 121 * i, 115, 62, 62)) << i;

        EXPECT_EQ (compact.page.getNumInputButtons(), 2);
        EXPECT_EQ (compact.page.getInputButton (0).getBounds(), juce::Rectangle<int> (266, 115, 62, 62));
        EXPECT_EQ (compact.page.getInputButton (1).getBounds(), juce::Rectangle<int> (387, 115, 62, 62));

        for (PadsFXPage* page : { (PadsFXPage*) &main.page, (PadsFXPage*) &compact.page })
        {
            EXPECT_EQ (page->getDividerBounds(), juce::Rectangle<int> (148, 219, 420, 2));
            EXPECT_EQ (page->getEffectButton (0).getBounds(), juce::Rectangle<int> (176, 277, 121, 62));
            EXPECT_EQ (page->getEffectButton (2).getBounds(), juce::Rectangle<int> (418, 277, 122, 62));
            EXPECT_EQ (page->getCaption (1).getBounds(), juce::Rectangle<int> (297, 339, 121, 20));
            EXPECT_EQ (page->getEffectButton (4).getBounds(), juce::Rectangle<int> (297, 403, 121, 62));
            EXPECT_EQ (page->getCaption (5).getBounds(), juce::Rectangle<int> (418, 465, 122, 20));
            EXPECT_EQ (page->getExclusiveGroupBounds(), juce::Rectangle<int> (176, 396, 364, 99));
        }

        // The streamer: no inputs, no divider, a 400-wide grid in 85 % of the height.
        EXPECT_EQ (streamer.page.getNumInputButtons(), 0);
        EXPECT_TRUE (streamer.page.getDividerBounds().isEmpty());
        EXPECT_EQ (streamer.page.getEffectButton (0).getBounds(), juce::Rectangle<int> (158, 167, 133, 82));
        EXPECT_EQ (streamer.page.getCaption (2).getBounds(), juce::Rectangle<int> (424, 249, 134, 20));
        EXPECT_EQ (streamer.page.getEffectButton (3).getBounds(), juce::Rectangle<int> (158, 345, 133, 82));
        EXPECT_EQ (streamer.page.getCaption (3).getBounds(), juce::Rectangle<int> (158, 427, 133, 20));
        EXPECT_EQ (streamer.page.getExclusiveGroupBounds(), juce::Rectangle<int> (158, 322, 400, 135));
        EXPECT_EQ (streamer.page.getCaption (5).getText(), "Pitch");

        // Looked at: reverb and robot on, input 2, latching.
        for (auto* console : { &main.console, &compact.console, &streamer.console })
        {
            console->effectsOf (0).setProperty (ids::reverbOn, true, nullptr);
            console->effectsOf (0).setProperty (ids::robotOn, true, nullptr);
            console->tree.deviceTree.getChildWithName (ids::SOUNDPADS).getChild (0).setProperty (ids::padEffectInput, 1, nullptr);
            console->tree.deviceTree.getChildWithName (ids::SOUNDPADS).getChild (0).setProperty (ids::padEffectTriggerMode, 1, nullptr);
        }

        testsupport::drainMessageLoop();
        testsupport::renderOverBackground (main.page, "pads-fx-page-main.png", juce::Colour (0xff252525));
        testsupport::renderOverBackground (compact.page, "pads-fx-page-compact.png", juce::Colour (0xff252525));
        testsupport::renderOverBackground (streamer.page, "pads-fx-page-streamer.png", juce::Colour (0xff252525));
    }
}   // namespace fxpagetests
