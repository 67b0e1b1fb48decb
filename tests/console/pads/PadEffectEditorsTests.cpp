// The effect pads' echo and reverb editors on a console tree: bound only to the selected
// effect pad's set, and laid out in the effect chooser's editor area.

#include "PadEffectsConsole.h"
#include "support/MessageLoop.h"

#include "console/pads/EchoInterface.h"
#include "console/pads/ReverbInterface.h"
#include "model/ConsoleIds.h"
#include "model/SoundPads.h"

#include <gtest/gtest.h>

namespace
{
    namespace ids = ConsoleIds;
    using Pad = VlSyncTypes::Pad;

    using padeffects::PadsConsole;

    /** Turns the knob and clicks the switch: what reached the console. */
    template <typename Editor>
    std::vector<peers::PropertyChange> touch (PadsConsole& console, Editor& editor, juce::Slider& knob, double value)
    {
        console.tree.settle();
        knob.setValue (value, juce::sendNotificationSync);
        editor.getPowerSwitch().triggerClick();
        testsupport::drainMessageLoop();
        return console.writes();
    }

    template <typename Editor>
    void checkPadBinding (const char* name, juce::Slider& (*knobOf) (Editor&), const juce::Identifier& knobProperty, double turnTo,
                          float written, const juce::Identifier& onProperty)
    {
        SCOPED_TRACE (name);
        PadsConsole console;
        Editor editor (&console.tree, console.selectedPad, *console.pads);
        auto& knob = knobOf (editor);

        // No pad, then a sound pad: nothing bound, nothing written.
        EXPECT_FALSE (editor.isBound());
        EXPECT_TRUE (touch (console, editor, knob, turnTo).empty());
        console.selectedPad.set (1);
        EXPECT_FALSE (editor.isBound());
        EXPECT_TRUE (touch (console, editor, knob, turnTo == 0.0 ? 1.0 : 0.0).empty());

        // The console makes pad 1 an effect pad: bound then; one write each to its set.
        console.tree.deviceTree.getChildWithName (ids::SOUNDPADS).getChild (1).setProperty (ids::padType, (int) Pad::padTypeEffect, nullptr);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return editor.isBound(); }));
        const auto w = touch (console, editor, knob, turnTo);
        ASSERT_EQ (w.size(), 2u);
        EXPECT_EQ (w[0].property, knobProperty.toString());
        EXPECT_FLOAT_EQ ((float) console.effectsOf (1)[knobProperty], written);
        EXPECT_TRUE ((bool) console.effectsOf (1)[onProperty]);
        EXPECT_TRUE (console.effectsOf (0)[knobProperty].isVoid() || (float) console.effectsOf (0)[knobProperty] != written);

        // Another effect pad: its own set.
        console.selectedPad.set (2);
        EXPECT_EQ (editor.getBinding().getEffects()->effectsIdx.getValue(), 2);
        EXPECT_FALSE (editor.getPowerSwitch().getState());
    }

    juce::Slider& echoLevel (EchoInterface& e) { return e.levelKnob; }
    juce::Slider& reverbSize (ReverbInterface& e) { return e.sizeKnob; }
}

TEST (PadEffectEditors, BindOnlyTheSelectedEffectPadsSet)
{
    checkPadBinding<EchoInterface> ("echo", &echoLevel, ids::echoMix, 0.75, 0.75f, ids::echoOn);
    checkPadBinding<ReverbInterface> ("reverb", &reverbSize, ids::reverbModel, 4.0, 0.8f, ids::reverbOn);
}

TEST (PadEffectEditors, LayOutInTheEffectChoosersEditorArea)
{
    PadsConsole console;
    EchoInterface echo (&console.tree, console.selectedPad, *console.pads);
    ReverbInterface reverb (&console.tree, console.selectedPad, *console.pads);

    echo.setSize (781, 244);
    EXPECT_EQ (echo.getPowerSwitch().getPosition(), juce::Point<int> (49, 97));
    EXPECT_EQ (echo.levelKnob.getBounds(), juce::Rectangle<int> (138, 91, 117, 117));
    EXPECT_EQ (echo.delayKnob.getBounds(), juce::Rectangle<int> (497, 91, 117, 117));
    EXPECT_EQ (echo.decayKnob.getBounds(), juce::Rectangle<int> (644, 91, 117, 117));
    EXPECT_EQ (echo.lowCutKnob.getBounds(), juce::Rectangle<int> (297, 93, 57, 57));
    EXPECT_EQ (echo.highCutKnob.getBounds(), juce::Rectangle<int> (398, 93, 57, 57));
    EXPECT_EQ (echo.lowCutKnob.getDescription(), "Low Cut Filter");

    reverb.setSize (781, 244);
    EXPECT_EQ (reverb.getPowerSwitch().getBounds(), juce::Rectangle<int> (68, 89, 25, 67));
    EXPECT_EQ (reverb.knobCentres[0], juce::Point<int> (200, 122));
    EXPECT_EQ (reverb.knobCentres[1], juce::Point<int> (334, 122));
    EXPECT_EQ (reverb.knobCentres[2], juce::Point<int> (446, 122));
    EXPECT_EQ (reverb.knobCentres[3], juce::Point<int> (620, 122));
    EXPECT_EQ (reverb.modelLabel.getBounds(), juce::Rectangle<int> (540, 183, 160, 27));
    EXPECT_EQ (reverb.titleArea, juce::Rectangle<int> (348, 12, 84, 13));
    EXPECT_EQ (reverb.sizeKnob.getDescription(), "Size Model");
    EXPECT_EQ (reverb.highCutKnob.getDescription(), "High Cut Filter");
}
