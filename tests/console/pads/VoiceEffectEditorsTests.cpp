// The effect pads' megaphone, pitch shift, robot and voice disguise editors on a console tree:
// what each writes and when, how the voice effects switch each other off, and where their
// parts sit in the effect chooser's editor area.

#include "PadEffectsConsole.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"

#include "console/pads/MegaPhoneInterface.h"
#include "console/pads/PitchShiftInterface.h"
#include "console/pads/RobotInterface.h"
#include "console/pads/VoiceDisguiseInterface.h"
#include "model/ConsoleIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace voicefxtests
{
    namespace ids = ConsoleIds;
    using padeffects::PadsConsole;

    /** The editor on pad 0 of a console whose pad 0 set holds these values first. */
    template <typename Editor>
    struct OnPad
    {
        explicit OnPad (std::initializer_list<std::pair<juce::Identifier, juce::var>> stored = {})
        {
            for (auto& [property, value] : stored)
                console.effectsOf (0).setProperty (property, value, nullptr);

            console.tree.settle();
            console.selectedPad.set (0);
            testsupport::drainMessageLoop();
        }

        /** The values written to one property since the last call, in order. */
        std::vector<juce::var> written (const juce::Identifier& property)
        {
            testsupport::drainMessageLoop();
            std::vector<juce::var> values;

            for (auto& c : writes())
                if (c.property == property.toString())
                    values.push_back (c.value);

            return values;
        }

        /** What reached pad 0's set, in order: binding a set also gives the pads' other sets
            the values they lack, which is none of these editors' doing. */
        std::vector<peers::PropertyChange> writes()
        {
            const auto effects = console.tree.deviceTree.getChildWithName (ids::PADEFFECTS);
            const std::vector<int> path { console.tree.deviceTree.indexOf (effects), effects.indexOf (console.effectsOf (0)) };
            std::vector<peers::PropertyChange> own;

            for (auto& c : console.writes())
                if (c.path == path)
                    own.push_back (c);

            return own;
        }

        juce::var stored (const juce::Identifier& property) { return console.effectsOf (0)[property]; }

        /** The console changes a value of pad 0's set itself. */
        void consoleSets (const juce::Identifier& property, const juce::var& value)
        {
            console.tree.settle();
            console.effectsOf (0).setProperty (property, value, nullptr);
            testsupport::drainMessageLoop();
        }

        PadsConsole console;
        Editor editor { &console.tree, console.selectedPad, *console.pads };
    };

    /** The stored float, or NaN when the console holds none. */
    float asFloat (const juce::var& v) { return v.isVoid() ? std::numeric_limits<float>::quiet_NaN() : (float) (double) v; }
}

using namespace voicefxtests;

TEST (VoiceEffectEditors, TheMegaphoneKnobStopsAtTenStepsAndSnapsAStoredValueOnce)
{
    // A drag sweeps the knob: only the ten steps reach the console.
    {
        OnPad<MegaPhoneInterface> f;
        ASSERT_TRUE (f.editor.isBound());
        f.written (ids::distortionIntensity);
        f.console.tree.sent.clear();

        for (double v = 0.0; v <= 1.0; v += 0.013)
        {
            f.editor.intensityKnob.setValue (v, juce::sendNotificationSync);
            testsupport::drainMessageLoop();
        }

        const auto values = f.written (ids::distortionIntensity);
        EXPECT_GE (values.size(), 9u);

        for (auto& v : values)
        {
            const auto steps = asFloat (v) * 9.0f;
            EXPECT_NEAR (steps, std::round (steps), 1e-4) << asFloat (v);
        }
    }

    // The stored default 0.7 lies between steps: the knob takes 6/9 and writes it once.
    OnPad<MegaPhoneInterface> f ({ { ids::distortionIntensity, 0.7 } });
    EXPECT_DOUBLE_EQ (f.editor.intensityKnob.getValue(), 6.0 / 9.0);
    const auto values = f.written (ids::distortionIntensity);
    ASSERT_EQ (values.size(), 1u);
    EXPECT_FLOAT_EQ (asFloat (values[0]), 6.0f / 9.0f);

    // A console step shows without a write.
    f.console.tree.sent.clear();
    f.consoleSets (ids::distortionIntensity, 1.0 / 9.0);
    EXPECT_NEAR (f.editor.intensityKnob.getValue(), 1.0 / 9.0, 1e-6);
    EXPECT_TRUE (f.written (ids::distortionIntensity).empty());
}

TEST (VoiceEffectEditors, PitchShiftKnobsKeepTheStoredTenthAndTheReadoutShowsItSigned)
{
    struct Turn
    {
        const char* name;
        bool fine;
        double to;
        float stored;
        const char* readout;
        double coarseShows;
    };

    for (const auto& t : { Turn { "coarse to +3", false, 3.0, 3.0f, "+3.0", 3.0 },
                           Turn { "fine to -0.4", true, -0.4, -0.4f, "-0.4", 0.0 },
                           Turn { "fine to 3.6", true, 3.6, 3.6f, "+3.6", 4.0 } })
    {
        SCOPED_TRACE (t.name);
        OnPad<PitchShiftInterface> f;
        f.console.tree.sent.clear();
        (t.fine ? f.editor.fineKnob : f.editor.coarseKnob).setValue (t.to, juce::sendNotificationSync);
        testsupport::runMessageLoopFor (std::chrono::milliseconds (50));

        const auto values = f.written (ids::pitchShiftSemitones);
        ASSERT_EQ (values.size(), 1u) << "only what was turned is written";
        EXPECT_NEAR (asFloat (f.stored (ids::pitchShiftSemitones)), t.stored, 1e-5);
        EXPECT_EQ (f.editor.valueLabel.getText(), t.readout);
        EXPECT_EQ (f.editor.coarseKnob.getValue(), t.coarseShows);
    }

    struct Stored
    {
        const char* name;
        double value;
        const char* readout;
        double coarse, fine;
    };

    // Whatever the console holds is shown, never written back; outside the knobs' range they
    // stop at their ends and the readout keeps the stored number.
    for (const auto& s : { Stored { "zero", 0.0, "+0.0", 0.0, 0.0 },
                           Stored { "a tenth off the coarse steps", 3.6, "+3.6", 4.0, 3.6 },
                           Stored { "below the range", -15.0, "-15.0", -12.0, -12.0 },
                           Stored { "above the range", 15.5, "+15.5", 12.0, 12.0 } })
    {
        SCOPED_TRACE (s.name);
        OnPad<PitchShiftInterface> f ({ { ids::pitchShiftSemitones, s.value } });
        testsupport::runMessageLoopFor (std::chrono::milliseconds (50));
        EXPECT_TRUE (f.written (ids::pitchShiftSemitones).empty());
        EXPECT_EQ (f.editor.valueLabel.getText(), s.readout);
        EXPECT_DOUBLE_EQ (f.editor.coarseKnob.getValue(), s.coarse);
        EXPECT_NEAR (f.editor.fineKnob.getValue(), s.fine, 1e-6);

        f.consoleSets (ids::pitchShiftSemitones, -3.5);
        EXPECT_EQ (f.editor.valueLabel.getText(), "-3.5");
        EXPECT_TRUE (f.written (ids::pitchShiftSemitones).empty());
    }

    // A 3.4 pad selected after a 7.0 pad keeps its 3.4.
    OnPad<PitchShiftInterface> f ({ { ids::pitchShiftSemitones, 7.0 } });
    f.console.effectsOf (2).setProperty (ids::pitchShiftSemitones, 3.4, nullptr);
    f.console.tree.settle();
    f.console.selectedPad.set (2);
    testsupport::runMessageLoopFor (std::chrono::milliseconds (50));
    EXPECT_TRUE (f.written (ids::pitchShiftSemitones).empty());
    EXPECT_NEAR ((double) f.console.effectsOf (2)[ids::pitchShiftSemitones], 3.4, 1e-6);
    EXPECT_EQ (f.editor.valueLabel.getText(), "+3.4");
}

TEST (VoiceEffectEditors, TheRobotReadsOnlyExactThirdsAsTheSmallerRobots)
{
    struct Case
    {
        double stored;
        int size;
        double knob;
        std::optional<float> writtenBack;
    };

    for (const auto& c : { Case { 0.0, 0, 0.0, {} },
                           Case { 0.33333334, 1, 1.0 / 3.0, {} },
                           Case { 0.5, 2, 2.0 / 3.0, 0.6666667f },
                           Case { 1.0, 2, 2.0 / 3.0, 0.6666667f } })
    {
        SCOPED_TRACE (c.stored);
        OnPad<RobotInterface> f ({ { ids::robotMix, c.stored } });

        for (int size = 0; size < 3; ++size)
            EXPECT_EQ (f.editor.getTypeButton (size).isSelected(), size == c.size) << "size " << size;

        EXPECT_NEAR (f.editor.typeKnob.getValue(), c.knob, 1e-7);
        const auto values = f.written (ids::robotMix);
        ASSERT_EQ (values.size(), c.writtenBack ? 1u : 0u);

        if (c.writtenBack)
        {
            EXPECT_EQ (asFloat (values[0]), *c.writtenBack);
        }
    }

    // The medium robot's picture stores the float nearest one third and moves the knob.
    OnPad<RobotInterface> f ({ { ids::robotMix, 0.0 } });
    f.console.tree.settle();
    f.editor.getTypeButton (1).triggerClick();
    const auto values = f.written (ids::robotMix);
    ASSERT_FALSE (values.empty());
    EXPECT_EQ (asFloat (values.front()), 0.33333334f);
    EXPECT_TRUE (std::all_of (values.begin(), values.end(), [] (auto& v) { return asFloat (v) == 0.33333334f; }));
    EXPECT_NEAR (f.editor.typeKnob.getValue(), 1.0 / 3.0, 1e-7);
    EXPECT_TRUE (f.editor.getTypeButton (1).isSelected());
    EXPECT_FALSE (f.editor.getTypeButton (0).isSelected());

    // A sound pad selected: nothing is bound, the pictures and the switch change nothing.
    f.console.selectedPad.set (1);
    f.console.tree.settle();
    ASSERT_FALSE (f.editor.isBound());
    f.editor.getTypeButton (2).triggerClick();
    f.editor.getPowerSwitch().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_TRUE (f.console.writes().empty());
    EXPECT_TRUE (f.editor.getTypeButton (1).isSelected()) << "it keeps what it showed";
}

namespace voicefxtests
{
    /** Clicks the editor's power switch with the other two voice effects on: the order of
        what reached the console, then clicks it off again: what that wrote. */
    template <typename Editor>
    void checkExclusion (const juce::Identifier& own, std::vector<juce::Identifier> othersInOrder)
    {
        SCOPED_TRACE (own.toString());
        OnPad<Editor> f ({ { othersInOrder[0], true }, { othersInOrder[1], true }, { own, false } });
        f.console.tree.sent.clear();
        f.editor.getPowerSwitch().triggerClick();
        testsupport::drainMessageLoop();

        std::vector<juce::String> order;

        for (auto& c : f.writes())
            order.push_back (c.property + "=" + c.value.toString());

        const std::vector<juce::String> expected { othersInOrder[0] + "=0", othersInOrder[1] + "=0", own + "=1" };
        EXPECT_EQ (order, expected);
        EXPECT_TRUE (f.editor.getPowerSwitch().getState());

        f.console.tree.sent.clear();
        f.editor.getPowerSwitch().triggerClick();
        testsupport::drainMessageLoop();
        const auto off = f.writes();
        ASSERT_EQ (off.size(), 1u);
        EXPECT_EQ (off[0].property, own.toString());
        EXPECT_FALSE ((bool) off[0].value);

        // On again with the others already off: only its own flag.
        f.console.tree.sent.clear();
        f.editor.getPowerSwitch().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (f.writes().size(), 1u);
    }
}

TEST (VoiceEffectEditors, SwitchingOnARobotDisguiseOrPitchShiftSwitchesTheOtherTwoOffFirst)
{
    checkExclusion<PitchShiftInterface> (ids::pitchShiftOn, { ids::robotOn, ids::voiceDisguiseOn });
    checkExclusion<RobotInterface> (ids::robotOn, { ids::voiceDisguiseOn, ids::pitchShiftOn });
    checkExclusion<VoiceDisguiseInterface> (ids::voiceDisguiseOn, { ids::robotOn, ids::pitchShiftOn });

    // The megaphone goes with any of them.
    OnPad<MegaPhoneInterface> f ({ { ids::robotOn, true }, { ids::pitchShiftOn, true } });
    f.console.tree.sent.clear();
    f.editor.getPowerSwitch().triggerClick();
    testsupport::drainMessageLoop();
    const auto w = f.writes();
    ASSERT_EQ (w.size(), 1u);
    EXPECT_EQ (w[0].property, ids::distortionOn.toString());
}

TEST (VoiceEffectEditors, ConsoleChangesRedrawTheSwitchesWithoutAWrite)
{
    const auto check = [] (auto& f, const juce::Identifier& property) {
        SCOPED_TRACE (property.toString());
        auto& s = f.editor.getPowerSwitch();
        EXPECT_FALSE (s.getState());
        EXPECT_EQ (s.getDescription(), "Power switch is Off. Click to turn on.");
        f.consoleSets (property, true);
        EXPECT_TRUE (s.getState());
        EXPECT_EQ (s.getDescription(), "Power switch is On. Click to turn off.");
        EXPECT_TRUE (f.writes().empty());
    };

    OnPad<MegaPhoneInterface> megaphone;
    megaphone.editor.setSize (781, 244);
    check (megaphone, ids::distortionOn);
    EXPECT_FLOAT_EQ (megaphone.editor.getPowerSwitch().lampBounds.getWidth(), 7.0f);

    OnPad<PitchShiftInterface> pitch;
    pitch.editor.setSize (781, 244);
    const auto offY = pitch.editor.getPowerSwitch().knobBounds.getY();
    check (pitch, ids::pitchShiftOn);
    EXPECT_FLOAT_EQ (offY - pitch.editor.getPowerSwitch().knobBounds.getY(), 37.0f) << "the thumb moves up";

    OnPad<RobotInterface> robot;
    check (robot, ids::robotOn);
    robot.consoleSets (ids::robotMix, 0.33333334);
    EXPECT_TRUE (robot.editor.getTypeButton (1).isSelected());
    EXPECT_TRUE (robot.writes().empty() || asFloat (robot.writes().back().value) == 0.33333334f);

    OnPad<VoiceDisguiseInterface> disguise;
    disguise.editor.setSize (781, 244);
    const auto leverOff = disguise.editor.getPowerSwitch().leverBounds;
    check (disguise, ids::voiceDisguiseOn);
    EXPECT_LT (disguise.editor.getPowerSwitch().leverBounds.getY(), leverOff.getY());
}

TEST (VoiceEffectEditors, LayOutInTheEffectChoosersEditorArea)
{
    PadsConsole console;

    MegaPhoneInterface megaphone (&console.tree, console.selectedPad, *console.pads);
    megaphone.setSize (781, 244);
    EXPECT_EQ (megaphone.knobArea, juce::Rectangle<int> (403, 0, 190, 244));
    EXPECT_EQ (megaphone.intensityKnob.getBounds().getCentre(), juce::Point<int> (498, 142));
    EXPECT_EQ (megaphone.getPowerSwitch().getBounds().getCentre(), juce::Point<int> (687, 142));
    EXPECT_EQ (megaphone.illustrationBounds, juce::Rectangle<int> (137, 55, 129, 94));
    EXPECT_EQ (megaphone.titleBounds, juce::Rectangle<int> (105, 155, 193, 35));
    EXPECT_EQ (megaphone.getPowerSwitch().buttonBounds, juce::Rectangle<float> (15, 25, 35, 35));
    EXPECT_EQ (megaphone.getPowerSwitch().lampBounds, juce::Rectangle<float> (29, 5, 7, 7));
    // "1" at the start of the arc (lower left), "10" at its end (lower right).
    EXPECT_LT (megaphone.scaleLabels[0].getBounds().getCentreX(), 498);
    EXPECT_GT (megaphone.scaleLabels[0].getBounds().getCentreY(), 142);
    EXPECT_GT (megaphone.scaleLabels[9].getBounds().getCentreX(), 498);
    EXPECT_EQ (megaphone.scaleLabels[9].getText(), "10");

    PitchShiftInterface pitch (&console.tree, console.selectedPad, *console.pads);
    pitch.setSize (781, 244);
    EXPECT_EQ (pitch.titleStripBounds, juce::Rectangle<int> (0, 14, 781, 47));
    EXPECT_EQ (pitch.titleBounds, juce::Rectangle<int> (275, 17, 230, 41));
    EXPECT_EQ (pitch.fineKnob.getBounds(), juce::Rectangle<int> (626, 94, 109, 79));
    EXPECT_EQ (pitch.fineCaptionBounds, juce::Rectangle<int> (626, 183, 109, 28));
    EXPECT_EQ (pitch.valueAreaBounds, juce::Rectangle<int> (296, 94, 310, 117));
    EXPECT_EQ (pitch.valueLabel.getBounds(), juce::Rectangle<int> (296, 94, 310, 67));
    EXPECT_EQ (pitch.unitLabel.getBounds(), juce::Rectangle<int> (296, 161, 310, 27));
    EXPECT_EQ (pitch.coarseKnob.getBounds(), juce::Rectangle<int> (167, 94, 109, 79));
    EXPECT_EQ (pitch.coarseCaptionBounds, juce::Rectangle<int> (167, 183, 109, 28));
    EXPECT_EQ (pitch.getPowerSwitch().getBounds(), juce::Rectangle<int> (0, 94, 167, 117));
    EXPECT_EQ (pitch.getPowerSwitch().slotBounds, juce::Rectangle<float> (41.0f, 21.5f, 32.0f, 74.0f));

    RobotInterface robot (&console.tree, console.selectedPad, *console.pads);
    robot.setSize (781, 244);
    EXPECT_EQ (robot.titleBounds, juce::Rectangle<int> (333, 7, 114, 20));
    EXPECT_EQ (robot.separatorTopPath.getBounds(), juce::Rectangle<float> (19, 34, 743, 2));
    EXPECT_EQ (robot.knobCentre, juce::Point<int> (390, 183));
    EXPECT_EQ (robot.getTypeButton (0).getBounds().getCentre(), juce::Point<int> (325, 145));
    EXPECT_EQ (robot.getTypeButton (1).getBounds().getCentre(), juce::Point<int> (390, 103));
    EXPECT_EQ (robot.getTypeButton (2).getBounds().getCentre(), juce::Point<int> (455, 145));
    EXPECT_EQ (robot.getTypeButton (2).pictureBounds, juce::Rectangle<int> (5, 5, 46, 66));
    EXPECT_EQ (robot.getPowerSwitch().getBounds(), juce::Rectangle<int> (706, 89, 40, 105));

    VoiceDisguiseInterface disguise (&console.tree, console.selectedPad, *console.pads);
    disguise.setSize (781, 244);
    auto& lever = disguise.getPowerSwitch();
    EXPECT_EQ (disguise.mainPictureBounds, juce::Rectangle<int> (291, 23, 199, 199));
    EXPECT_EQ (disguise.sidePictureBounds, juce::Rectangle<int> (94, 58, 102, 68));
    EXPECT_EQ (disguise.titleBounds, juce::Rectangle<int> (26, 140, 239, 24));
    EXPECT_EQ (lever.getBounds(), juce::Rectangle<int> (490, 0, 291, 244));
    EXPECT_EQ (lever.onLabel.getBounds(), juce::Rectangle<int> (77, 0, 80, 52));
    EXPECT_EQ (lever.offLabel.getBounds(), juce::Rectangle<int> (77, 192, 80, 52));
    EXPECT_EQ (lever.trackBounds, juce::Rectangle<int> (77, 63, 80, 118));
    EXPECT_EQ (lever.upperLightBounds.getPosition(), juce::Point<float> (172, 73));
    EXPECT_EQ (lever.lowerLightBounds.getPosition(), juce::Point<float> (172, 137));

    // Narrower than its label column and lights: they shrink to what is left, the lights
    // keep their rows.
    for (int width : { 156, 120, 60, 0 })
    {
        SCOPED_TRACE (width);
        lever.setSize (width, 244);
        EXPECT_EQ (lever.upperLightBounds.getY(), 73.0f);
        EXPECT_EQ (lever.lowerLightBounds.getY(), 137.0f);
        EXPECT_LE (lever.onLabel.getRight(), juce::jmax (width, 0));
        EXPECT_GE (lever.trackBounds.getWidth(), 0);
    }
}

TEST (VoiceEffectEditors, TheRobotGrilleKeepsItsPlaceWhateverTheWidth)
{
    PadsConsole console;
    RobotInterface robot (&console.tree, console.selectedPad, *console.pads);

    // Row 200 crosses the grille's slots below the pictures; the knob sits between the two
    // halves of the grille at either width (x 262 to 526).
    const auto row = [&] (int width) {
        robot.setSize (width, 244);
        auto image = robot.createComponentSnapshot (robot.getLocalBounds(), false);
        std::vector<juce::Colour> pixels;

        for (int x = 140; x < 650; ++x)
            if (x < 262 || x > 526)
                pixels.push_back (image.getPixelAt (x, 200));

        return pixels;
    };

    const auto narrow = row (781);
    EXPECT_EQ (narrow, row (900));

    // Eighteen slots, each a run of pixels darker than the background left of the grille.
    const auto background = narrow.front().getBrightness();
    int edges = 0;
    bool inSlot = false;

    for (auto& pixel : narrow)
    {
        const auto dark = pixel.getBrightness() < background - 0.04f;
        edges += dark && ! inSlot ? 1 : 0;
        inSlot = dark;
    }

    EXPECT_EQ (edges, RobotFace::numGrilleSlots);
}

TEST (VoiceEffectEditors, RenderOnAndOff)
{
    PadsConsole console;
    console.selectedPad.set (0);

    const auto render = [&] (juce::Component& editor, juce::Button& power, const juce::String& name) {
        editor.setSize (781, 244);
        testsupport::drainMessageLoop();
        testsupport::renderToPng (editor, name + "-off.png");
        power.triggerClick();
        testsupport::drainMessageLoop();
        testsupport::renderToPng (editor, name + "-on.png");
    };

    MegaPhoneInterface megaphone (&console.tree, console.selectedPad, *console.pads);
    render (megaphone, megaphone.getPowerSwitch(), "pad-megaphone-editor");
    PitchShiftInterface pitch (&console.tree, console.selectedPad, *console.pads);
    render (pitch, pitch.getPowerSwitch(), "pad-pitchshift-editor");
    RobotInterface robot (&console.tree, console.selectedPad, *console.pads);
    render (robot, robot.getPowerSwitch(), "pad-robot-editor");
    VoiceDisguiseInterface disguise (&console.tree, console.selectedPad, *console.pads);
    render (disguise, disguise.getPowerSwitch(), "pad-disguise-editor");

    for (int size = 0; size < 3; ++size)
    {
        robot.getTypeButton (size).triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_TRUE (robot.getTypeButton (size).isSelected());
        testsupport::renderToPng (robot, "pad-robot-editor-size-" + juce::String (size) + ".png");
    }
}
