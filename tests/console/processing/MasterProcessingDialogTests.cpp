// The master-processing dialog and its two editors on a simulated console tree: the delay's
// texts and steps, the Zazorudaz's texts and transfer curve, the tabs, arrows and power
// column, Escape, the layout, and a dialog built on a tree that is already synchronised.

#include "console/processing/MasterProcPopup.h"
#include "console/settings/ConfigTypeSelectPanel.h"
#include "console/settings/DeviceConfigFixtures.h"
#include "peers/SimulatedConsoleTree.h"
#include "peers/SyncChanges.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/PropertyEmissions.h"
#include "support/RepaintRecorder.h"
#include "support/Snapshot.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    namespace ids = ConsoleIds;

    /** A console whose master channel holds the given normalised values before the mirror
        first synchronises, and the master record on the mirror. */
    struct MasterConsole
    {
        explicit MasterConsole (std::initializer_list<std::pair<juce::Identifier, juce::var>> values = {})
        {
            juce::ValueTree master (ids::MASTERCHANNEL);

            for (auto& [id, v] : values)
                master.setProperty (id, v, nullptr);

            tree.deviceTree.appendChild (master, nullptr);
            tree.receiveFullState();
            record = std::make_unique<MasterChannelProperties> (&tree);
            testsupport::drainMessageLoop();
            tree.sent.clear();
        }

        ~MasterConsole() { record.reset(); }

        /** A change made on the console itself, delivered to the mirror's listeners. */
        void consoleSets (const juce::Identifier& id, juce::var v)
        {
            tree.deviceNode (ids::MASTERCHANNEL).setProperty (id, v, nullptr);
            testsupport::drainMessageLoop();
        }

        juce::var consoleValue (const juce::Identifier& id) const { return tree.deviceNode (ids::MASTERCHANNEL)[id]; }

        /** How many times the application wrote the property to the console. */
        int writesOf (const juce::Identifier& id) const { return (int) peers::propertyChanges (tree.sent, id).size(); }

        peers::SimulatedConsoleTree tree;
        std::unique_ptr<MasterChannelProperties> record;
    };

    /** The dialog on its own, as the container shows it: at 760 x 422. */
    struct MasterDialog
    {
        explicit MasterDialog (MasterConsole& console) : popup (*console.record)
        {
            popup.setBounds (0, 0, MasterProcessors::contentWidth, MasterProcessors::contentHeight);
        }

        MasterProcessors& content() { return popup.getContent(); }

        MasterProcPopup popup;
    };

    void press (juce::Button& b)
    {
        b.triggerClick();
        testsupport::drainMessageLoop();
    }

    /** Escape as JUCE delivers it: to the focused component first, then up its parents until
        one takes it. */
    bool pressEscapeFrom (juce::Component& focused)
    {
        const juce::KeyPress escape (juce::KeyPress::escapeKey);

        for (auto* c = &focused; c != nullptr; c = c->getParentComponent())
            if (c->keyPressed (escape))
                return true;

        return false;
    }

    /** The kinds and end points of a path's elements, in order. */
    struct Element
    {
        juce::Path::Iterator::PathElementType type;
        juce::Point<float> end;
    };

    std::vector<Element> elementsOf (const juce::Path& path)
    {
        std::vector<Element> elements;
        juce::Path::Iterator it (path);

        while (it.next())
        {
            using T = juce::Path::Iterator;

            switch (it.elementType)
            {
                case T::startNewSubPath:
                case T::lineTo: elements.push_back ({ it.elementType, { it.x1, it.y1 } }); break;
                case T::quadraticTo: elements.push_back ({ it.elementType, { it.x2, it.y2 } }); break;
                case T::cubicTo: elements.push_back ({ it.elementType, { it.x3, it.y3 } }); break;
                case T::closePath: elements.push_back ({ it.elementType, {} }); break;
                default: break;
            }
        }

        return elements;
    }

    // The curve's axes at the graph panel's 235 x 237.
    constexpr float graphW = 235.0f, graphH = 237.0f;
    float xOf (float input) { return graphW / 66.0f * (input + 60.0f); }
    float yOf (float output) { return graphH - graphH / 66.0f * (output + 60.0f); }
}

//==============================================================================
TEST (OutDelayEditor, ReadsTheDelayInMillisecondsBelowASecondAndSecondsFromOne)
{
    struct Case
    {
        float normalised;
        const char* number;
        const char* unit;
    };

    MasterConsole console;
    MasterDialog dialog (console);
    auto& readout = dialog.content().delayVisuals;
    auto& controls = dialog.content().delayControls;
    console.consoleSets (ids::masterDelayOn, true);

    for (auto [normalised, number, unit] : { Case { 0.4995f, "999", "milliseconds" }, Case { 0.5f, "1.000", "seconds" },
                                             Case { 0.0f, "0", "milliseconds" }, Case { 0.00075f, "1.5", "milliseconds" },
                                             Case { 0.125f, "250", "milliseconds" }, Case { 0.625f, "1.250", "seconds" },
                                             Case { 1.0f, "2.000", "seconds" } })
    {
        console.consoleSets (ids::masterDelaySeconds, normalised);
        EXPECT_EQ (readout.numberLabel.getText(), number) << normalised;
        EXPECT_EQ (readout.unitLabel.getText(), unit) << normalised;
        EXPECT_EQ (readout.getDescription(), juce::String (number) + " " + unit);
        EXPECT_EQ (controls.knob.getDescription(), juce::String (number) + " " + unit + " Delay");
        testsupport::drainMessageLoop();
        EXPECT_NEAR (controls.knob.getValue(), normalised, 0.00026) << normalised;
    }

    // Following the console never writes the delay back.
    EXPECT_EQ (console.writesOf (ids::masterDelaySeconds), 0);
}

TEST (OutDelayEditor, StepsBy100MillisecondsAndHoldsWithinZeroToTwoSeconds)
{
    struct Case
    {
        float fromNormalised;
        bool increase;
        float toNormalised;
        int writes;
    };

    MasterConsole console;
    MasterDialog dialog (console);
    auto& controls = dialog.content().delayControls;
    console.consoleSets (ids::masterDelayOn, true);

    for (auto [from, increase, to, writes] : { Case { 0.975f, true, 1.0f, 1 }, Case { 1.0f, true, 1.0f, 0 }, Case { 0.025f, false, 0.0f, 1 },
                                               Case { 0.0f, false, 0.0f, 0 }, Case { 0.25f, true, 0.3f, 1 }, Case { 0.25f, false, 0.2f, 1 } })
    {
        console.consoleSets (ids::masterDelaySeconds, from);
        console.tree.sent.clear();
        press (increase ? controls.increaseButton : controls.decreaseButton);
        EXPECT_NEAR ((float) console.consoleValue (ids::masterDelaySeconds), to, 1.0e-5f) << from << (increase ? " +" : " -");
        EXPECT_EQ (console.writesOf (ids::masterDelaySeconds), writes) << from << (increase ? " +" : " -");
    }

    // The readout follows the written value: 1.95 s and "+100" read 2.000 seconds.
    console.consoleSets (ids::masterDelaySeconds, 0.975f);
    press (controls.increaseButton);
    EXPECT_EQ (dialog.content().delayVisuals.numberLabel.getText(), "2.000");
}

TEST (OutDelayEditor, SwitchedOffItIsDisabledAtHalfOpacityAndTheReadoutSaysOff)
{
    MasterConsole console ({ { ids::masterDelayOn, false }, { ids::masterDelaySeconds, 0.125f } });
    MasterDialog dialog (console);
    auto& controls = dialog.content().delayControls;
    auto& readout = dialog.content().delayVisuals;

    EXPECT_FALSE (controls.isEnabled());
    EXPECT_FALSE (controls.knob.isEnabled());
    for (auto* c : std::initializer_list<juce::Component*> { &controls.knob, &controls.caption, &controls.decreaseButton, &controls.increaseButton })
        EXPECT_NEAR (c->getAlpha(), 0.5f, 0.01f);
    EXPECT_TRUE (readout.offLabel.isVisible());
    EXPECT_FALSE (readout.numberLabel.isVisible());
    EXPECT_EQ (readout.offLabel.getText(), "OFF");
    EXPECT_EQ (readout.getDescription(), "OFF");

    // A press while off reaches nothing.
    testsupport::click (controls.increaseButton);
    testsupport::drainMessageLoop();
    EXPECT_EQ (console.writesOf (ids::masterDelaySeconds), 0);

    console.consoleSets (ids::masterDelayOn, true);
    EXPECT_TRUE (controls.isEnabled());
    EXPECT_FLOAT_EQ (controls.knob.getAlpha(), 1.0f);
    EXPECT_FALSE (readout.offLabel.isVisible());
    EXPECT_TRUE (readout.numberLabel.isVisible());
    EXPECT_EQ (readout.getDescription(), "250 milliseconds");
    // The value itself never changed.
    EXPECT_FLOAT_EQ ((float) console.consoleValue (ids::masterDelaySeconds), 0.125f);
}

//==============================================================================
TEST (ZazorudazEditor, TextsAndKnobsFollowEveryParameter)
{
    MasterConsole console ({ { ids::masterZazorudazOn, true } });
    MasterDialog dialog (console);
    auto& controls = dialog.content().zazorudazControls;

    // The record's defaults, read through its own kinds: threshold and gain are gains in dB.
    const char* defaults[] { "-19.8dB", "1.00ms", "20.0ms", "2.0dB" };
    const char* names[] { "Threshold", "Attack", "Release", "Gain" };

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (controls.valueLabels[i].getText(), defaults[i]) << i;
        EXPECT_EQ (controls.nameLabels[i].getText(), names[i]);
        EXPECT_EQ (controls.knob (i).getDescription(), juce::String (names[i]) + " " + defaults[i]);
        EXPECT_EQ (controls.valueLabels[i].getDescription(), juce::String (names[i]) + " value");
    }

    console.consoleSets (ids::masterZazorudazRelease, 1.0f);
    EXPECT_EQ (controls.valueLabels[2].getText(), "200.0ms");
    EXPECT_EQ (controls.knob (2).getDescription(), "Release 200.0ms");
    testsupport::drainMessageLoop();
    EXPECT_NEAR (controls.releaseKnob.getValue(), 1.0, 1.0e-6);

    // Turning a knob writes its parameter once; the echo from the console writes nothing more.
    controls.attackKnob.setValue (0.25, juce::sendNotificationSync);
    testsupport::drainMessageLoop();
    EXPECT_EQ (console.writesOf (ids::masterZazorudazAttack), 1);
    EXPECT_FLOAT_EQ ((float) console.consoleValue (ids::masterZazorudazAttack), 0.25f);
    EXPECT_EQ (controls.valueLabels[1].getText(), "0.32ms");
    EXPECT_EQ (console.writesOf (ids::masterZazorudazRelease), 0);
}

TEST (ZazorudazEditor, TheCurveBendsThroughAQuadraticKneeAtTheThreshold)
{
    MasterConsole console ({ { ids::masterZazorudazOn, true } });
    MasterDialog dialog (console);
    auto& visuals = dialog.content().zazorudazVisuals;
    ASSERT_EQ (visuals.getBounds(), juce::Rectangle<int> (21, 138, 235, 237));

    using T = juce::Path::Iterator;
    const auto outputOf = [] (float input, float threshold, float gain) {
        return (input < threshold ? input : threshold + (input - threshold) / 3.0f) + gain;
    };

    // The defaults read -19.8 dB and 1.98 dB: the gain kind rounds both positions to hundredths.
    constexpr float gain = 1.98f;
    {
        const auto e = elementsOf (visuals.curve);
        ASSERT_FALSE (e.empty());
        EXPECT_EQ (e.front().type, T::startNewSubPath);
        EXPECT_NEAR (e.front().end.y, yOf (-60.0f + gain), 0.01f);

        // Slope 1 below the knee, one quadratic across the 80-pixel band, slope 1/3 above it.
        const auto knee = std::find_if (e.begin(), e.end(), [] (const Element& x) { return x.type == T::quadraticTo; });
        ASSERT_NE (knee, e.end());
        EXPECT_EQ (std::count_if (e.begin(), e.end(), [] (const Element& x) { return x.type == T::quadraticTo; }), 1);
        EXPECT_GE (knee->end.x - xOf (-19.8f), 40.0f);
        EXPECT_LT (std::prev (knee)->end.x, xOf (-19.8f) - 40.0f + 0.01f);
        EXPECT_NEAR (e.back().end.x, xOf (6.0f), 0.01f);
        EXPECT_NEAR (e.back().end.y, yOf (outputOf (6.0f, -19.8f, gain)), 0.01f);
        EXPECT_EQ (e[1].type, T::lineTo);
        EXPECT_NEAR (e[1].end.x, xOf (-59.0f), 0.01f);
        EXPECT_NEAR (e[1].end.y, yOf (-59.0f + gain), 0.01f);
    }

    // Threshold 0: nothing lies beyond the knee band, so the curve ends with the knee at +6.
    console.consoleSets (ids::masterZazorudazThreshold, 1.0f);
    {
        const auto e = elementsOf (visuals.curve);
        ASSERT_GE (e.size(), 2u);
        EXPECT_EQ (e.back().type, T::quadraticTo);
        EXPECT_NEAR (e.back().end.x, xOf (6.0f), 0.01f);
        EXPECT_NEAR (e.back().end.y, yOf (outputOf (6.0f, 0.0f, gain)), 0.01f);
    }

    // Threshold -60: the sub-path starts on the threshold and the knee reaches the first point
    // at least 40 pixels to its right (input -48).
    console.consoleSets (ids::masterZazorudazThreshold, 0.0f);
    {
        const auto e = elementsOf (visuals.curve);
        ASSERT_GE (e.size(), 3u);
        EXPECT_EQ (e[0].type, T::startNewSubPath);
        EXPECT_NEAR (e[0].end.x, 0.0f, 0.01f);
        EXPECT_EQ (e[1].type, T::quadraticTo);
        EXPECT_NEAR (e[1].end.x, xOf (-48.0f), 0.01f);
        EXPECT_NEAR (e[1].end.y, yOf (outputOf (-48.0f, -60.0f, gain)), 0.01f);
    }
}

TEST (ZazorudazEditor, AttackAndReleaseLeaveTheCurveThresholdAndGainRedrawIt)
{
    MasterConsole console ({ { ids::masterZazorudazOn, true } });
    MasterDialog dialog (console);
    auto& visuals = dialog.content().zazorudazVisuals;
    auto& controls = dialog.content().zazorudazControls;
    auto& repaints = testsupport::RepaintRecorder::attachTo (visuals);
    const auto before = visuals.curve;

    console.consoleSets (ids::masterZazorudazAttack, 1.0f);
    console.consoleSets (ids::masterZazorudazRelease, 0.0f);
    EXPECT_TRUE (repaints.areas.empty() && repaints.wholeRepaints == 0);
    EXPECT_EQ (visuals.curve, before);
    // ... while the editor shows both.
    EXPECT_EQ (controls.valueLabels[1].getText(), "10.00ms");
    EXPECT_EQ (controls.valueLabels[2].getText(), " 5.0ms");

    console.consoleSets (ids::masterZazorudazGain, 0.0f);
    EXPECT_FALSE (repaints.areas.empty() && repaints.wholeRepaints == 0);
    EXPECT_NE (visuals.curve, before);
    EXPECT_EQ (controls.valueLabels[3].getText(), "0.0dB");
}

TEST (ZazorudazEditor, SwitchedOffTheKnobsAreFadedAndTheGraphSaysDeactivated)
{
    MasterConsole console ({ { ids::masterZazorudazOn, false } });
    MasterDialog dialog (console);
    auto& controls = dialog.content().zazorudazControls;
    auto& visuals = dialog.content().zazorudazVisuals;

    EXPECT_FALSE (controls.isEnabled());
    for (int i = 0; i < 4; ++i)
        for (auto* c : std::initializer_list<juce::Component*> { &controls.knob (i), &controls.nameLabels[i], &controls.valueLabels[i] })
            EXPECT_NEAR (c->getAlpha(), 0.5f, 0.01f);
    EXPECT_TRUE (visuals.offLabel.isVisible());
    EXPECT_EQ (visuals.offLabel.getText(), "Deactivated");
    testsupport::renderToPng (dialog.content(), "master-dialog-zazorudaz-off.png");

    console.consoleSets (ids::masterZazorudazOn, true);
    EXPECT_TRUE (controls.isEnabled());
    EXPECT_FLOAT_EQ (controls.gainKnob.getAlpha(), 1.0f);
    EXPECT_FALSE (visuals.offLabel.isVisible());
    EXPECT_TRUE (visuals.isPowered());
    testsupport::renderToPng (dialog.content(), "master-dialog-zazorudaz-on.png");
}

//==============================================================================
TEST (MasterProcessingDialog, LaysOutTheContentAt760By422)
{
    MasterConsole console;
    MasterDialog dialog (console);
    auto& c = dialog.content();

    EXPECT_EQ (c.getBounds(), juce::Rectangle<int> (0, 0, 760, 422));
    EXPECT_EQ (c.backButton.getBounds(), juce::Rectangle<int> (28, 28, 34, 34));
    EXPECT_EQ (c.zazorudazTab.getBounds(), juce::Rectangle<int> (87, 16, 299, 54));
    EXPECT_EQ (c.delayTab.getBounds(), juce::Rectangle<int> (396, 16, 299, 54));
    EXPECT_EQ (c.faceplate.body, juce::Rectangle<int> (0, 94, 760, 296));
    EXPECT_EQ (c.faceplate.logoArea, juce::Rectangle<int> (59, 94, 158, 33));
    EXPECT_EQ (c.zazorudazVisuals.getBounds(), juce::Rectangle<int> (21, 138, 235, 237));
    EXPECT_EQ (c.power.getBounds(), juce::Rectangle<int> (277, 94, 109, 296));
    EXPECT_EQ (c.selector.getBounds(), juce::Rectangle<int> (409, 109, 339, 44));
    EXPECT_EQ (c.zazorudazControls.getBounds(), juce::Rectangle<int> (397, 153, 363, 237));

    // Inside the columns.
    EXPECT_EQ (c.power.glyphArea, juce::Rectangle<int> (45, 70, 26, 26));
    EXPECT_EQ (c.power.powerButton.getBounds(), juce::Rectangle<int> (27, 113, 62, 62));
    EXPECT_EQ (c.power.indicatorArea, juce::Rectangle<int> (42, 199, 32, 32));
    EXPECT_EQ (c.selector.previousButton.getBounds(), juce::Rectangle<int> (10, 10, 14, 24));
    EXPECT_EQ (c.selector.nextButton.getBounds(), juce::Rectangle<int> (315, 10, 14, 24));
    EXPECT_EQ (c.zazorudazControls.thresholdKnob.getBounds(), juce::Rectangle<int> (0, 18, 58, 58));
    EXPECT_EQ (c.zazorudazControls.gainKnob.getBounds(), juce::Rectangle<int> (181, 87, 58, 58));
    EXPECT_EQ (c.zazorudazControls.nameLabels[1].getBounds(), juce::Rectangle<int> (246, 18, 117, 29));
    EXPECT_EQ (c.zazorudazControls.valueLabels[2].getBounds(), juce::Rectangle<int> (65, 116, 116, 29));
    EXPECT_EQ (c.delayControls.knob.getBounds(), juce::Rectangle<int> (145, 25, 73, 73));
    EXPECT_EQ (c.delayControls.decreaseButton.getBounds().withHeight (0), juce::Rectangle<int> (15, c.delayControls.decreaseButton.getY(), 164, 0));
    EXPECT_EQ (c.delayControls.increaseButton.getX(), 183);
    EXPECT_EQ (c.delayVisuals.numberLabel.getBounds(), juce::Rectangle<int> (0, 85, 235, 45));
    EXPECT_EQ (c.delayVisuals.unitLabel.getBounds(), juce::Rectangle<int> (0, 130, 235, 38));

    // A larger container centres the content; a smaller one cuts it rather than shrink it.
    dialog.popup.setBounds (0, 0, 900, 600);
    EXPECT_EQ (c.getBounds(), juce::Rectangle<int> (70, 89, 760, 422));
    dialog.popup.setBounds (0, 0, 600, 400);
    EXPECT_EQ (c.getBounds(), juce::Rectangle<int> (-80, -11, 760, 422));
}

TEST (MasterProcessingDialog, TabsAndArrowsChooseTheProcessorShown)
{
    MasterConsole console;
    MasterDialog dialog (console);
    auto& c = dialog.content();
    auto& type = dialog.popup.procType;
    testsupport::PropertyEmissions<MasterProcType> emissions (type);

    const auto shows = [&] (MasterProcType t) {
        const auto z = t == MasterProcType::zazorudaz;
        return c.zazorudazTab.isSelectedTab() == z && c.delayTab.isSelectedTab() == ! z && c.zazorudazControls.isVisible() == z
            && c.zazorudazVisuals.isVisible() == z && c.delayControls.isVisible() == ! z && c.delayVisuals.isVisible() == ! z
            && c.selector.label.getText() == (z ? "MASTER ZAZORUDAZ" : "OUTPUT DELAY");
    };

    EXPECT_TRUE (shows (MasterProcType::zazorudaz));

    // The tab already shown changes nothing.
    press (c.zazorudazTab);
    EXPECT_EQ (emissions.count(), 0);

    press (c.delayTab);
    EXPECT_TRUE (shows (MasterProcType::outputDelay));
    EXPECT_EQ (c.delayTab.label.findColour (juce::Label::textColourId), getColour (65));
    EXPECT_EQ (c.zazorudazTab.label.findColour (juce::Label::textColourId), getColour (64));

    // Both arrows toggle between the two.
    for (auto* arrow : { &c.selector.previousButton, &c.selector.previousButton, &c.selector.nextButton, &c.selector.nextButton })
    {
        const auto before = type.get();
        press (*arrow);
        EXPECT_NE (type.get(), before);
        EXPECT_TRUE (shows (type.get()));
    }

    // A value that names no processor hides both editors and selects no tab; the selector
    // keeps its name and the push button switches nothing.
    type.set (MasterProcType::outputDelay);
    type.set ((MasterProcType) 5);
    EXPECT_FALSE (c.zazorudazTab.isSelectedTab() || c.delayTab.isSelectedTab());
    EXPECT_FALSE (c.zazorudazControls.isVisible() || c.delayControls.isVisible() || c.zazorudazVisuals.isVisible() || c.delayVisuals.isVisible());
    EXPECT_EQ (c.selector.label.getText(), "OUTPUT DELAY");
    press (c.power.powerButton);
    EXPECT_EQ (console.writesOf (ids::masterZazorudazOn) + console.writesOf (ids::masterDelayOn), 0);
}

TEST (MasterProcessingDialog, ThePowerColumnSwitchesAndShowsOnlyTheShownProcessor)
{
    MasterConsole console ({ { ids::masterZazorudazOn, true }, { ids::masterDelayOn, false } });
    MasterDialog dialog (console);
    auto& power = dialog.content().power;
    auto& type = dialog.popup.procType;

    EXPECT_TRUE (power.isLampLit());
    EXPECT_EQ (power.powerButton.getDescription(), "Power button on. Click to turn Off");

    type.set (MasterProcType::outputDelay);
    EXPECT_FALSE (power.isLampLit());
    EXPECT_EQ (power.powerButton.getDescription(), "Power button off. Click to turn on");

    // The press flips the delay's switch only; the lamp follows the console's answer.
    press (power.powerButton);
    EXPECT_EQ (console.writesOf (ids::masterDelayOn), 1);
    EXPECT_EQ (console.writesOf (ids::masterZazorudazOn), 0);
    EXPECT_TRUE ((bool) console.consoleValue (ids::masterDelayOn));
    EXPECT_TRUE (power.isLampLit());

    // The other processor's switch leaves the lamp alone.
    console.consoleSets (ids::masterDelayOn, false);
    console.consoleSets (ids::masterZazorudazOn, false);
    console.consoleSets (ids::masterZazorudazOn, true);
    EXPECT_FALSE (power.isLampLit());

    type.set (MasterProcType::zazorudaz);
    EXPECT_TRUE (power.isLampLit());
}

TEST (MasterProcessingDialog, BuiltOnASynchronisedTreeItShowsTheConsolesValuesAtOnce)
{
    MasterConsole console ({ { ids::masterZazorudazOn, true },
                             { ids::masterZazorudazThreshold, 0.5f },
                             { ids::masterZazorudazAttack, 0.0f },
                             { ids::masterZazorudazRelease, 1.0f },
                             { ids::masterZazorudazGain, 1.0f },
                             { ids::masterDelayOn, true },
                             { ids::masterDelaySeconds, 0.625f } });
    MasterDialog dialog (console);
    auto& c = dialog.content();
    testsupport::drainMessageLoop();

    EXPECT_EQ (c.zazorudazControls.valueLabels[0].getText(), "-30.0dB");
    EXPECT_EQ (c.zazorudazControls.valueLabels[1].getText(), "0.10ms");
    EXPECT_EQ (c.zazorudazControls.valueLabels[2].getText(), "200.0ms");
    EXPECT_EQ (c.zazorudazControls.valueLabels[3].getText(), "9.0dB");
    EXPECT_NEAR (c.zazorudazControls.thresholdKnob.getValue(), 0.5, 1.0e-6);
    EXPECT_NEAR (c.zazorudazControls.gainKnob.getValue(), 1.0, 1.0e-6);
    EXPECT_FALSE (c.zazorudazVisuals.curve.isEmpty());
    EXPECT_TRUE (c.zazorudazVisuals.isPowered());
    EXPECT_FALSE (c.zazorudazVisuals.offLabel.isVisible());

    EXPECT_EQ (c.delayVisuals.numberLabel.getText(), "1.250");
    EXPECT_TRUE (c.delayVisuals.numberLabel.isVisible());
    EXPECT_NEAR (c.delayControls.knob.getValue(), 0.625, 1.0e-6);
    EXPECT_EQ (c.delayControls.knob.getDescription(), "1.250 seconds Delay");

    // Showing the values wrote nothing back.
    EXPECT_TRUE (console.tree.sent.empty());

    testsupport::renderToPng (c, "master-dialog-zazorudaz-synchronised.png");
    dialog.popup.procType.set (MasterProcType::outputDelay);
    testsupport::renderToPng (c, "master-dialog-delay-on.png");
    console.consoleSets (ids::masterDelayOn, false);
    testsupport::renderToPng (c, "master-dialog-delay-off.png");
}

//==============================================================================
TEST (MasterProcessingDialog, EscapeAndBackCloseItAndGiveTheSettingsBackToAssistiveTechnology)
{
    testsupport::DeviceConfigOnSimulatedBus f;
    f.start();
    auto& panel = f.build();
    auto& master = panel.getMasterProcPopup();
    int shows = 0, hides = 0;
    sigslot::scoped_connection c = master.showPopup.connect ([&] (bool b) { ++(b ? shows : hides); });

    for (auto* closer : { "escape", "back" })
    {
        panel.masterProcRequest (MasterProcType::outputDelay);
        EXPECT_TRUE (master.isVisible());
        EXPECT_FALSE (f.settingsAccessible.get());
        EXPECT_FALSE (panel.getTab (0).isAccessible());
        EXPECT_EQ (master.procType.get(), MasterProcType::outputDelay);

        if (juce::String (closer) == "escape")
            EXPECT_TRUE (pressEscapeFrom (master.getContent().delayControls.increaseButton));
        else
            press (master.getContent().backButton);

        EXPECT_FALSE (master.isVisible()) << closer;
        EXPECT_TRUE (f.settingsAccessible.get()) << closer;
        EXPECT_TRUE (panel.getTab (0).isAccessible()) << closer;
        EXPECT_TRUE (panel.getSelector().isAccessible()) << closer;

        // The next opening shows what the owner asks for.
        master.procType.set (MasterProcType::zazorudaz);
    }

    EXPECT_EQ (shows, 2);
    EXPECT_EQ (hides, 2);

    panel.masterProcRequest (MasterProcType::zazorudaz);
    EXPECT_TRUE (master.getContent().zazorudazControls.isVisible());
    EXPECT_EQ (master.getBounds(), panel.getLocalBounds());
}
