// The video console's processor panels, one audio source's processing each: what each panel
// shows, how its knobs and parameters reach each other (only while shown, only through
// pushControlValues, never echoed), and how a panel bound to an in-memory console model
// behaves with good and bad values.

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "processors/AphexDSPPanel.h"
#include "processors/AphexDynamicsPanels.h"
#include "processors/AphexTonePanels.h"
#include "support/DecimalCommaLocale.h"
#include "support/GalleryCanvas.h"
#include "support/PropertyEmissions.h"
#include "support/Snapshot.h"
#include "ui/toolkit/fonts/FontFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace
{
    juce::Font aphexTestFont() { return getFont (16.0f, false); }

    template <typename Panel>
    std::unique_ptr<Panel> makeAphexPanel()
    {
        auto p = std::make_unique<Panel> (aphexTestFont());
        p->setBounds (0, 0, 620, 280);
        return p;
    }

    ParameterRotary* knobNamed (AphexKnobPanel& panel, const juce::String& name, int which = 0)
    {
        for (auto& k : panel.getKnobs())
            if (k.knob->nameLabel.getText() == name && which-- == 0)
                return k.knob;

        return nullptr;
    }

    /** Turns a knob as a drag does: the dial moves and the knob's value follows. */
    void turn (ParameterRotary& knob, double position)
    {
        knob.setValue (position, juce::sendNotificationSync);
    }

    struct KnobRow
    {
        const char* panel;
        std::function<std::unique_ptr<AphexKnobPanel>()> make;
        const char* name;
        int which;   // the exciter has two TUNE knobs
        float minimum, maximum;
        float value;
        const char* text;
    };

    template <typename Panel>
    std::function<std::unique_ptr<AphexKnobPanel>()> panel()
    {
        return [] { return std::unique_ptr<AphexKnobPanel> (makeAphexPanel<Panel>()); };
    }

    // clang-format off
    const KnobRow knobRows[] = {
        { "zazorudaz",  panel<AphexZazorudazPanel>(), "THRESHOLD", 0, -60.0f, 0.0f, -20.26f, "-20.3dB" },
        { "zazorudaz",  panel<AphexZazorudazPanel>(), "ATTACK", 0, 0.1f, 10.0f, 1.0f, "1.00ms" },
        { "zazorudaz",  panel<AphexZazorudazPanel>(), "RELEASE", 0, 5.0f, 200.0f, 20.0f, "20.00ms" },
        { "zazorudaz",  panel<AphexZazorudazPanel>(), "GAIN", 0, 0.0f, 9.0f, 2.0f, "2.0dB" },
        { "compressor", panel<AphexCompressorPanel>(), "THRESHOLD", 0, -60.0f, 0.0f, -20.26f, "-20.3dB" },
        { "compressor", panel<AphexCompressorPanel>(), "RATIO", 0, 1.5f, 4.5f, 3.0f, "3.0:1" },
        { "compressor", panel<AphexCompressorPanel>(), "ATTACK", 0, 0.1f, 10.0f, 1.0f, "1.00ms" },
        { "compressor", panel<AphexCompressorPanel>(), "RELEASE", 0, 5.0f, 200.0f, 20.0f, "20.00ms" },
        { "compressor", panel<AphexCompressorPanel>(), "GAIN", 0, 0.0f, 9.0f, 2.0f, "2.0dB" },
        { "de-esser",   panel<AphexDeesserPanel>(), "RATIO", 0, 1.0f, 10.0f, 3.0f, "3.0:1" },
        { "de-esser",   panel<AphexDeesserPanel>(), "RELEASE", 0, 50.0f, 2000.0f, 210.0f, "210.00ms" },
        { "de-esser",   panel<AphexDeesserPanel>(), "FREQUENCY", 0, 1000.0f, 8000.0f, 5000.0f, "5000.00Hz" },
        { "noise gate", panel<AphexNoiseGatePanel>(), "ATTACK", 0, 0.1f, 1000.0f, 30.0f, "30.00ms" },
        { "noise gate", panel<AphexNoiseGatePanel>(), "HOLD", 0, 50.0f, 2000.0f, 50.0f, "50.00ms" },
        { "noise gate", panel<AphexNoiseGatePanel>(), "RANGE", 0, 0.0f, 100.0f, 91.0f, "-9.0dB" },
        { "noise gate", panel<AphexNoiseGatePanel>(), "HYSTERESIS", 0, 0.0f, 1.0f, 0.25f, "25%" },
        { "eq",         panel<AphexEQPanel>(), "LOW BELL", 0, 20.0f, 200.0f, 100.0f, "100.0Hz" },
        { "eq",         panel<AphexEQPanel>(), "LOW GAIN", 0, -12.0f, 12.0f, -3.5f, "-3.5dB" },
        { "eq",         panel<AphexEQPanel>(), "LOW Q", 0, 0.1f, 10.0f, 0.3f, "0.3" },
        { "eq",         panel<AphexEQPanel>(), "MID BELL", 0, 200.0f, 2000.0f, 400.0f, "400.0Hz" },
        { "eq",         panel<AphexEQPanel>(), "HIGH BELL", 0, 2000.0f, 12000.0f, 10000.0f, "10000.0Hz" },
        { "eq",         panel<AphexEQPanel>(), "HIGH Q", 0, 0.1f, 10.0f, 0.3f, "0.3" },
        { "high-pass",  panel<AphexHPFPanel>(), "FREQUENCY", 0, 20.0f, 200.0f, 70.0f, "70.0Hz" },
        { "high-pass",  panel<AphexHPFPanel>(), "SLOPE", 0, 6.0f, 24.0f, 12.0f, "12dB/Oct" },
        { "exciter",    panel<AphexExciterPanel>(), "TUNE", 0, 600.0f, 5000.0f, 3500.0f, "3500.0Hz" },
        { "exciter",    panel<AphexExciterPanel>(), "HARMONICS", 0, 0.0f, 100.0f, 55.0f, "55.0%" },
        { "exciter",    panel<AphexExciterPanel>(), "DRIVE", 0, 0.0f, 100.0f, 55.0f, "55.0%" },
        { "exciter",    panel<AphexExciterPanel>(), "TUNE", 1, 60.0f, 312.0f, 90.0f, "90.0Hz" },
        { "panning",    panel<AphexPanningPanel>(), "PAN", 0, 0.0f, 100.0f, 50.0f, "C" },
        { "panning",    panel<AphexPanningPanel>(), "LEFT", 0, 0.0f, 100.0f, 0.0f, "L: 100%" },
        { "panning",    panel<AphexPanningPanel>(), "RIGHT", 0, 0.0f, 100.0f, 51.0f, "R: 2%" },
    };
    // clang-format on

    void checkKnobRows()
    {
        for (const auto& row : knobRows)
        {
            SCOPED_TRACE (juce::String (row.panel) + " " + row.name);
            auto p = row.make();
            auto* knob = knobNamed (*p, row.name, row.which);
            ASSERT_NE (knob, nullptr);
            EXPECT_EQ (knob->minimum, row.minimum);
            EXPECT_EQ (knob->maximum, row.maximum);
            EXPECT_EQ (knob->getParentComponent(), p.get());

            for (auto& k : p->getKnobs())
                if (k.knob == knob)
                    k.parameter->set (row.value);

            p->shown.set (true);
            EXPECT_EQ (knob->value.get(), row.value);
            EXPECT_EQ (knob->valueLabel.getText(), row.text);
            EXPECT_EQ (knob->getValueColour(), juce::Colour (0xffbdff00));
            EXPECT_EQ (knob->getTrackColour(), juce::Colour (0xff000000));
            EXPECT_EQ (knob->valueLabel.findColour (juce::Label::textColourId), juce::Colour (0xff9e9e9e));
        }
    }
}

TEST (AphexPanels, EachPanelHasItsKnobsWithTheirNamesRangesAndTexts)
{
    checkKnobRows();

    // The whole knob set, in hand-over order.
    auto names = [] (AphexKnobPanel& p) {
        juce::StringArray n;
        for (auto& k : p.getKnobs())
            n.add (k.knob->nameLabel.getText());
        return n.joinIntoString (",");
    };
    EXPECT_EQ (names (*makeAphexPanel<AphexZazorudazPanel>()), "THRESHOLD,ATTACK,RELEASE,GAIN");
    EXPECT_EQ (names (*makeAphexPanel<AphexCompressorPanel>()), "THRESHOLD,RATIO,ATTACK,RELEASE,GAIN");
    EXPECT_EQ (names (*makeAphexPanel<AphexDeesserPanel>()), "THRESHOLD,RATIO,ATTACK,RELEASE,GAIN,FREQUENCY");
    EXPECT_EQ (names (*makeAphexPanel<AphexNoiseGatePanel>()), "THRESHOLD,ATTACK,HOLD,RELEASE,RANGE,HYSTERESIS");
    EXPECT_EQ (names (*makeAphexPanel<AphexEQPanel>()), "LOW BELL,LOW GAIN,LOW Q,MID BELL,MID GAIN,MID Q,HIGH BELL,HIGH GAIN,HIGH Q");
    EXPECT_EQ (names (*makeAphexPanel<AphexHPFPanel>()), "FREQUENCY,SLOPE");
    EXPECT_EQ (names (*makeAphexPanel<AphexExciterPanel>()), "TUNE,HARMONICS,DRIVE,TUNE");
    EXPECT_EQ (names (*makeAphexPanel<AphexPanningPanel>()), "PAN,LEFT,RIGHT");
}

TEST (AphexPanels, ValueTextsKeepTheirDecimalPointUnderACommaLocale)
{
    testsupport::DecimalCommaLocale comma;

    if (! comma.isActive())
        GTEST_SKIP() << "no comma locale could be made";

    checkKnobRows();
}

TEST (AphexPanels, RatioAndSlopeKnobsTurnToTheirStepsInsideThePanels)
{
    auto comp = makeAphexPanel<AphexCompressorPanel>();
    comp->shown.set (true);
    turn (comp->ratioKnob, 0.5);
    EXPECT_FLOAT_EQ (comp->ratioKnob.value.get(), 2.25f);

    auto hpf = makeAphexPanel<AphexHPFPanel>();
    hpf->shown.set (true);
    EXPECT_NEAR (hpf->slopeKnob.getValue(), 1.0 / 3.0, 0.01) << "the default 12 sits on the second detent";

    const std::pair<double, float> detents[] = { { 0.0, 6.0f }, { 0.34, 12.0f }, { 0.67, 18.0f }, { 1.0, 24.0f } };
    for (auto [position, slope] : detents)
    {
        turn (hpf->slopeKnob, position);
        hpf->pushControlValues();
        EXPECT_EQ (hpf->parameters.slope.get(), slope) << position;
        EXPECT_EQ (hpf->graphView.slope.get(), slope);
        EXPECT_EQ (hpf->slopeKnob.valueLabel.getText(), juce::String ((int) slope) + "dB/Oct");
    }
}

//==============================================================================
TEST (AphexPanels, ParametersReachTheKnobsOnlyWhileShownAndNothingComesBack)
{
    auto p = makeAphexPanel<AphexCompressorPanel>();
    EXPECT_EQ (p->parameters.threshold.get(), -20.0f);
    EXPECT_EQ (p->parameters.ratio.get(), 2.0f);
    EXPECT_FALSE (p->isVisible());

    // Hidden: the knob does not follow.
    p->parameters.threshold.set (-30.0f);
    EXPECT_EQ (p->thresholdKnob.value.get(), 0.0f);

    // Shown: every current value at once.
    p->shown.set (true);
    EXPECT_TRUE (p->isVisible());
    EXPECT_EQ (p->thresholdKnob.value.get(), -30.0f);
    EXPECT_EQ (p->ratioKnob.value.get(), 2.0f);
    EXPECT_EQ (p->gainKnob.value.get(), 2.0f);

    testsupport::PropertyEmissions<float> threshold (p->parameters.threshold);
    p->parameters.threshold.set (-12.0f);
    EXPECT_EQ (p->thresholdKnob.value.get(), -12.0f);
    EXPECT_EQ (p->thresholdKnob.valueLabel.getText(), "-12.0dB");
    EXPECT_NEAR (p->thresholdKnob.getValue(), 0.8, 0.001);
    EXPECT_EQ (threshold.count(), 1) << "the knob echoes nothing";
    p->pushControlValues();
    EXPECT_EQ (threshold.count(), 1) << "knob and parameter agree";

    // A turn waits for the next hand-over, which writes once.
    turn (p->thresholdKnob, 0.5);
    EXPECT_EQ (p->parameters.threshold.get(), -12.0f);
    p->pushControlValues();
    EXPECT_EQ (p->parameters.threshold.get(), -30.0f);
    EXPECT_EQ (threshold.count(), 2);
    p->pushControlValues();
    EXPECT_EQ (threshold.count(), 2);

    // Hidden again: the knob stays where it was; showing brings it up to date.
    p->shown.set (false);
    EXPECT_FALSE (p->isVisible());
    p->parameters.threshold.set (-6.0f);
    EXPECT_EQ (p->thresholdKnob.value.get(), -30.0f);
    p->shown.set (true);
    EXPECT_EQ (p->thresholdKnob.value.get(), -6.0f);
}

TEST (AphexPanels, TheProcessorSwitchDisablesTheKnobsHidesTheGraphAndShowsDeactivated)
{
    const std::function<std::unique_ptr<AphexKnobPanel>()> makers[] = {
        panel<AphexZazorudazPanel>(),
        panel<AphexCompressorPanel>(),
        panel<AphexDeesserPanel>(),
        panel<AphexNoiseGatePanel>(),
        panel<AphexEQPanel>(),
        panel<AphexHPFPanel>(),
        panel<AphexExciterPanel>(),
        panel<AphexPanningPanel>(),
    };

    for (const auto& make : makers)
    {
        auto p = make();
        SCOPED_TRACE (typeid (*p).name());
        juce::Component* graph = nullptr;

        for (auto* c : p->getChildren())
            if (c->getBounds() == p->getGraphArea())
                graph = c;

        ASSERT_NE (graph, nullptr);
        EXPECT_EQ (p->getGraphArea(), juce::Rectangle<int> (14, 70, 196, 205));

        auto deactivatedShows = [&p] {
            auto image = p->createComponentSnapshot (p->getLocalBounds());
            for (int x = 20; x < 204; ++x)
                for (int y = 160; y < 185; ++y)
                    if (image.getPixelAt (x, y).getRed() > 0x50 && image.getPixelAt (x, y).getRed() < 0x90)
                        return true;
            return false;
        };

        // Shown while off: starts deactivated.
        auto& on = p->getProcessorSwitch();
        p->getKnobs().front().parameter->set (p->getKnobs().front().knob->minimum);
        p->shown.set (true);
        EXPECT_FALSE (graph->isVisible());
        for (auto& k : p->getKnobs())
            EXPECT_FALSE (k.knob->isEnabled());
        EXPECT_TRUE (deactivatedShows()) << "DEACTIVATED in the black box";

        on.set (true);
        EXPECT_TRUE (graph->isVisible());
        for (auto& k : p->getKnobs())
            EXPECT_TRUE (k.knob->isEnabled() || dynamic_cast<AphexEQPanel*> (p.get()) != nullptr);

        on.set (false);
        EXPECT_FALSE (graph->isVisible());
        for (auto& k : p->getKnobs())
            EXPECT_FALSE (k.knob->isEnabled());
        EXPECT_EQ (p->getKnobs().front().knob->value.get(), p->getKnobs().front().knob->minimum) << "the knobs keep their values";
    }
}

TEST (AphexPanels, EqBandsSwitchTheirKnobsAndSwapGainAndQOnAHold)
{
    auto p = makeAphexPanel<AphexEQPanel>();
    p->parameters.on.set (true);
    p->parameters.lowOn.set (true);
    p->shown.set (true);

    auto& low = p->bands[0];
    auto& mid = p->bands[1];
    EXPECT_TRUE (low.toggle.getToggleState());
    EXPECT_TRUE (low.frequencyKnob.isEnabled() && low.gainKnob.isEnabled() && low.qKnob.isEnabled());
    EXPECT_FALSE (mid.frequencyKnob.isEnabled() || mid.gainKnob.isEnabled());
    EXPECT_EQ (low.toggle.getParentComponent(), &p->bandStrip);
    EXPECT_EQ (low.label.getText(), "L");

    // A click flips the band's switch in the group, not the toggle itself.
    testsupport::PropertyEmissions<bool> lowOn (p->parameters.lowOn);
    low.toggle.onClick();
    EXPECT_EQ (lowOn.values, std::vector<bool> { false });
    EXPECT_FALSE (low.toggle.getToggleState());
    EXPECT_FALSE (low.frequencyKnob.isEnabled() || low.gainKnob.isEnabled() || low.qKnob.isEnabled());
    EXPECT_TRUE (low.gainKnob.isVisible()) << "switched off, the knobs stay in sight";
    EXPECT_FALSE (p->graphView.lowOn.get());

    // Hidden, a band switch still reaches the graph at once.
    p->shown.set (false);
    p->parameters.midOn.set (true);
    EXPECT_TRUE (p->graphView.midOn.get());
    p->shown.set (true);
    EXPECT_TRUE (mid.toggle.getToggleState());
    EXPECT_TRUE (mid.gainKnob.isEnabled());

    // Gain and Q share one place; each band swaps on its own.
    EXPECT_EQ (low.gainKnob.getBounds(), low.qKnob.getBounds());
    EXPECT_TRUE (low.gainKnob.isVisible());
    EXPECT_FALSE (low.qKnob.isVisible());
    low.gainKnob.longPress();
    EXPECT_FALSE (low.gainKnob.isVisible());
    EXPECT_TRUE (low.qKnob.isVisible());
    EXPECT_TRUE (mid.gainKnob.isVisible());
    low.qKnob.longPress();
    EXPECT_TRUE (low.gainKnob.isVisible());
    EXPECT_FALSE (low.qKnob.isVisible());

    // The EQ off: toggles disabled and faded, knobs disabled, graph hidden.
    p->parameters.on.set (false);
    for (auto& band : p->bands)
    {
        EXPECT_FALSE (band.toggle.isEnabled());
        EXPECT_NEAR (band.toggle.getAlpha(), 0.5f, 0.01f);
        EXPECT_NEAR (band.label.getAlpha(), 0.5f, 0.01f);
        EXPECT_FALSE (band.frequencyKnob.isEnabled());
    }
    EXPECT_FALSE (p->graphView.isVisible());

    // Rows: high band on top, low at the bottom; the strip at the graph's foot.
    EXPECT_EQ (p->bands[2].frequencyKnob.getBounds(), juce::Rectangle<int> (236, 75, 163, 45));
    EXPECT_EQ (p->bands[2].gainKnob.getBounds(), juce::Rectangle<int> (446, 75, 163, 45));
    EXPECT_EQ (low.frequencyKnob.getBounds(), juce::Rectangle<int> (236, 217, 163, 45));
    EXPECT_EQ (p->bandStrip.getBounds(), juce::Rectangle<int> (18, 236, 188, 36));
    EXPECT_EQ (low.label.getBounds(), juce::Rectangle<int> (0, 6, 31, 24));
    EXPECT_EQ (low.toggle.getBounds(), juce::Rectangle<int> (31, 6, 24, 24));
    EXPECT_EQ (p->bands[2].toggle.getBounds(), juce::Rectangle<int> (155, 6, 24, 24));
}

TEST (AphexPanels, PanningShowsPanForMonoAndLeftRightForStereoEvenWhileHidden)
{
    auto p = makeAphexPanel<AphexPanningPanel>();
    EXPECT_TRUE (p->panKnob.isVisible());
    EXPECT_FALSE (p->leftKnob.isVisible() || p->rightKnob.isVisible());
    EXPECT_EQ (p->graphView.barHeight, 46);

    p->stereo.set (true);
    EXPECT_FALSE (p->panKnob.isVisible());
    EXPECT_TRUE (p->leftKnob.isVisible() && p->rightKnob.isVisible());
    EXPECT_TRUE (p->graphView.stereo.get());

    // The knobs' area is (236, 75, 384, 205): LEFT 30 in, RIGHT 60 from the right edge.
    EXPECT_EQ (p->panKnob.getBounds(), juce::Rectangle<int> (236 + 157, 125, 70, 110));
    EXPECT_EQ (p->leftKnob.getBounds(), juce::Rectangle<int> (266, 125, 70, 110));
    EXPECT_EQ (p->rightKnob.getBounds(), juce::Rectangle<int> (620 - 60 - 70, 125, 70, 110));

    // Too short an area pulls PAN up by half the shortfall and shortens LEFT and RIGHT.
    p->setBounds (0, 0, 620, 220);   // area height 145: 95 below the top band, 15 short
    EXPECT_EQ (p->panKnob.getY(), 125 - 7);
    EXPECT_EQ (p->leftKnob.getHeight(), 95);

    // The bar follows the knob values while shown, as percentages.
    p->parameters.panL.set (0.0f);
    p->parameters.panR.set (51.0f);
    p->shown.set (true);
    EXPECT_EQ (p->graphView.leftPercent, -100);
    EXPECT_EQ (p->graphView.rightPercent, 2);
    EXPECT_EQ (p->leftKnob.valueLabel.getText(), "L: 100%");
    EXPECT_EQ (p->rightKnob.valueLabel.getText(), "R: 2%");
}

TEST (AphexPanels, GraphsInsidePanelsFollowTheirParameters)
{
    auto comp = makeAphexPanel<AphexCompressorPanel>();
    comp->parameters.threshold.set (-30.0f);
    comp->parameters.ratio.set (4.0f);
    comp->level.set (1.0f);
    EXPECT_EQ (comp->graphView.threshold.get(), -30.0f) << "hidden or not";
    EXPECT_EQ (comp->graphView.ratio.get(), 4.0f);
    EXPECT_EQ (comp->graphView.level.get(), 1.0f);
    EXPECT_FALSE (comp->graphView.curvePath.isEmpty());

    auto zaz = makeAphexPanel<AphexZazorudazPanel>();
    zaz->parameters.ratio.set (8.0f);
    EXPECT_EQ (zaz->graphView.ratio.get(), 3.0f) << "the master stage is always 3:1";
    zaz->parameters.gain.set (5.0f);
    EXPECT_EQ (zaz->graphView.gain.get(), 5.0f);

    auto deesser = makeAphexPanel<AphexDeesserPanel>();
    deesser->parameters.on.set (true);
    deesser->parameters.on.set (false);
    EXPECT_FALSE (deesser->graphView.enabled.get()) << "the switch reaches the graph while hidden";
    deesser->parameters.frequency.set (6000.0f);
    EXPECT_EQ (deesser->graphView.frequency.get(), 6000.0f);

    auto gate = makeAphexPanel<AphexNoiseGatePanel>();
    gate->parameters.threshold.set (-40.0f);
    gate->parameters.hysteresis.set (0.5f);
    EXPECT_EQ (gate->graphView.hysteresis.get(), 0.5f);
    gate->parameters.on.set (true);
    gate->shown.set (true);
    const auto h = (float) gate->graphView.getHeight();
    EXPECT_FLOAT_EQ (gate->graphView.thresholdY, h / 70.0f * 46.0f);
    EXPECT_FLOAT_EQ (gate->graphView.closeY, h / 70.0f * 61.0f) << "the closing line 15 dB below";
    EXPECT_TRUE (gate->graphView.active.get());
    EXPECT_TRUE (gate->graphView.isRunning());
    gate->parameters.on.set (false);
    EXPECT_FALSE (gate->graphView.isRunning());

    auto eq = makeAphexPanel<AphexEQPanel>();
    eq->parameters.lowOn.set (true);
    eq->parameters.lowGain.set (12.0f);
    eq->parameters.lowShelf.set (100.0f);
    EXPECT_NEAR (processorGraphDecibels (eq->graphView.magnitudeAt (100.0f)), 12.0f, 0.1f);
    EXPECT_EQ (eq->graphView.yOf (12.0f), 0.0f);
    eq->parameters.lowGain.set (-12.0f);
    EXPECT_NEAR (processorGraphDecibels (eq->graphView.magnitudeAt (100.0f)), -12.0f, 0.1f);
    EXPECT_EQ (eq->graphView.yOf (-12.0f), (float) eq->graphView.getHeight());

    auto hpf = makeAphexPanel<AphexHPFPanel>();
    float previous = 0.0f;
    for (float slope : { 6.0f, 12.0f, 24.0f })
    {
        hpf->parameters.slope.set (slope);
        const auto cut = -processorGraphDecibels (hpf->graphView.magnitudeAt (20.0f));
        EXPECT_GT (cut, previous) << slope;
        previous = cut;
    }

    // The exciter's tune, harmonics and drive reach the graph only while shown.
    auto ex = makeAphexPanel<AphexExciterPanel>();
    ex->parameters.bBDrive.set (100.0f);
    EXPECT_NE (ex->graphView.bottomDrive.get(), 1.0f);
    ex->shown.set (true);
    EXPECT_EQ (ex->graphView.bottomDrive.get(), 1.0f);
    EXPECT_FLOAT_EQ (ex->graphView.auralTune.get(), (3500.0f - 600.0f) / 4400.0f);
    EXPECT_FLOAT_EQ (ex->graphView.bottomTune.get(), (90.0f - 60.0f) / 252.0f);
    ex->parameters.on.set (true);
    EXPECT_TRUE (ex->graphView.auralOn.get() && ex->graphView.bottomOn.get());
}

TEST (AphexPanels, KnobGridsAndSmallPanelsAreCutFromWhatRemains)
{
    auto gate = makeAphexPanel<AphexNoiseGatePanel>();
    EXPECT_EQ (gate->thresholdKnob.getBounds(), juce::Rectangle<int> (236, 75, 163, 45));
    EXPECT_EQ (gate->attackKnob.getBounds(), juce::Rectangle<int> (446, 75, 163, 45));
    EXPECT_EQ (gate->rangeKnob.getBounds(), juce::Rectangle<int> (236, 217, 163, 45));
    EXPECT_EQ (gate->hysteresisKnob.getBounds(), juce::Rectangle<int> (446, 217, 163, 45));

    auto hpf = makeAphexPanel<AphexHPFPanel>();
    EXPECT_EQ (hpf->frequencyKnob.getBounds(), juce::Rectangle<int> (236, 146, 163, 45));
    EXPECT_EQ (hpf->slopeKnob.getBounds(), juce::Rectangle<int> (446, 146, 163, 45));

    auto ex = makeAphexPanel<AphexExciterPanel>();
    EXPECT_EQ (ex->bottomLabel.getBounds(), juce::Rectangle<int> (236, 75, 163, 22));
    EXPECT_EQ (ex->auralTuneKnob.getBounds(), juce::Rectangle<int> (446, 123, 163, 45));
    EXPECT_EQ (ex->bottomDriveKnob.getBounds(), juce::Rectangle<int> (236, 194, 163, 45));

    // Under 70 pixels high: no graph height, and the controls are cut the same way.
    gate->setBounds (0, 0, 300, 60);
    EXPECT_EQ (gate->getGraphArea(), juce::Rectangle<int> (14, 60, 196, 0));
    EXPECT_EQ (gate->thresholdKnob.getHeight(), 0);
    EXPECT_EQ (gate->attackKnob.getWidth(), 0) << "a narrow area shrinks the right column first";
    EXPECT_EQ (gate->thresholdKnob.getWidth(), 64);
}

//==============================================================================
TEST (AphexDSPPanel, KnobsFollowTheirBlockWhileShownAndHandBackWholeValues)
{
    AphexDSPPanel p (aphexTestFont());
    p.setBounds (0, 0, 400, 100);
    EXPECT_EQ (p.getDepthRotary().getBounds(), juce::Rectangle<int> (0, 0, 68, 92));
    EXPECT_EQ (p.getSparkleRotary().getX(), 141);
    EXPECT_EQ (p.getPunchRotary().getX(), 282);
    EXPECT_EQ (p.getDepthRotary().name, "Depth");
    EXPECT_EQ (p.parameters.version, 1);

    p.parameters.depth.set (40);
    EXPECT_EQ (p.getDepthRotary().getValue(), 0.0) << "hidden: not followed";

    p.shown.set (true);
    EXPECT_EQ (p.getDepthRotary().getValue(), 40.0);
    for (auto* r : { &p.getDepthRotary(), &p.getSparkleRotary(), &p.getPunchRotary() })
    {
        EXPECT_FALSE (r->isEnabled());
        EXPECT_NEAR (r->getAlpha(), 0.5f, 0.01f);
    }

    p.parameters.processingOn.set (true);
    EXPECT_TRUE (p.getPunchRotary().isEnabled());
    EXPECT_EQ (p.getPunchRotary().getAlpha(), 1.0f);

    p.parameters.sparkle.set (70);
    p.parameters.punch.set (12);
    EXPECT_EQ (p.getSparkleRotary().getValue(), 70.0);
    EXPECT_EQ (p.getPunchRotary().getValue(), 12.0);

    testsupport::PropertyEmissions<std::uint8_t> depth (p.parameters.depth);
    testsupport::PropertyEmissions<std::uint8_t> sparkle (p.parameters.sparkle);
    p.pushControlValues();
    EXPECT_EQ (depth.count() + sparkle.count(), 0);

    p.getDepthRotary().setValue (55.0, juce::sendNotificationSync);
    EXPECT_EQ (p.parameters.depth.get(), 40);
    p.pushControlValues();
    EXPECT_EQ (depth.values, std::vector<std::uint8_t> { 55 });
    p.pushControlValues();
    EXPECT_EQ (depth.count(), 1);
}

//==============================================================================
namespace
{
    /** One source of an in-memory video console model, with a panel bound to its group the
        way the host binds it. */
    struct BoundCompressor
    {
        QuenlorInfo model;
        QuenlorInfo::AudioSource& source = model.audioSources[2];
        std::unique_ptr<AphexCompressorPanel> panel = makeAphexPanel<AphexCompressorPanel>();

        BoundCompressor()
        {
            RecordMembers::bind (source.processing.compressor, panel->parameters, &panel->sourceBindings);
            panel->shown.set (true);
        }
    };
}

TEST (AphexPanelsBound, AModelChangeMovesTheKnobOnceAndAKnobTurnReachesTheModelOnce)
{
    BoundCompressor b;
    auto& comp = b.source.processing.compressor;
    EXPECT_EQ (b.panel->thresholdKnob.value.get(), comp.threshold.get());

    testsupport::PropertyEmissions<float> model (comp.threshold);
    testsupport::PropertyEmissions<float> knob (b.panel->thresholdKnob.value);
    testsupport::PropertyEmissions<float> parameter (b.panel->parameters.threshold);
    comp.threshold.set (-33.0f);
    EXPECT_EQ (knob.values, std::vector<float> { -33.0f });
    EXPECT_EQ (parameter.count(), 1);
    // (The two-way binder itself notifies the source's own side a second time.)
    const auto afterReport = model.count();
    b.panel->pushControlValues();
    EXPECT_EQ (model.count(), afterReport) << "nothing echoed to the model";

    turn (b.panel->thresholdKnob, 0.25);
    EXPECT_EQ (model.count(), afterReport);
    b.panel->pushControlValues();
    EXPECT_EQ (model.count(), afterReport + 1);
    EXPECT_EQ (comp.threshold.get(), -45.0f);
    EXPECT_EQ (knob.count(), 2) << "the knob's own turn, and nothing back";
    b.panel->pushControlValues();
    EXPECT_EQ (model.count(), afterReport + 1);
}

TEST (AphexPanelsBound, EveryPanelFollowsItsGroupOfTheSourceBothWays)
{
    QuenlorInfo model;
    auto& processing = model.audioSources[4].processing;

    auto check = [] (AphexKnobPanel& p, Property<float>& modelValue, ParameterRotary& knob, float fromModel, double turnTo) {
        SCOPED_TRACE (knob.nameLabel.getText());
        p.shown.set (true);
        testsupport::PropertyEmissions<float> emitted (modelValue);
        testsupport::PropertyEmissions<float> moved (knob.value);
        modelValue.set (fromModel);
        EXPECT_EQ (knob.value.get(), fromModel);
        EXPECT_EQ (moved.count(), 1);
        const auto afterReport = emitted.count();
        p.pushControlValues();
        EXPECT_EQ (emitted.count(), afterReport);
        turn (knob, turnTo);
        p.pushControlValues();
        EXPECT_EQ (emitted.count(), afterReport + 1);
        EXPECT_EQ (modelValue.get(), knob.value.get());
    };

    auto deesser = makeAphexPanel<AphexDeesserPanel>();
    RecordMembers::bind (processing.deesser, deesser->parameters, &deesser->sourceBindings);
    check (*deesser, processing.deesser.frequency, deesser->frequencyKnob, 6000.0f, 0.2);

    auto gate = makeAphexPanel<AphexNoiseGatePanel>();
    RecordMembers::bind (processing.noiseGate, gate->parameters, &gate->sourceBindings);
    check (*gate, processing.noiseGate.range, gate->rangeKnob, 80.0f, 0.5);

    auto eq = makeAphexPanel<AphexEQPanel>();
    RecordMembers::bind (processing.eq, eq->parameters, &eq->sourceBindings);
    check (*eq, processing.eq.midGain, eq->bands[1].gainKnob, 4.0f, 0.1);

    auto hpf = makeAphexPanel<AphexHPFPanel>();
    RecordMembers::bind (processing.hpf, hpf->parameters, &hpf->sourceBindings);
    check (*hpf, processing.hpf.frequency, hpf->frequencyKnob, 120.0f, 0.9);

    auto ex = makeAphexPanel<AphexExciterPanel>();
    RecordMembers::bind (processing.exciter, ex->parameters, &ex->sourceBindings);
    check (*ex, processing.exciter.bBTune, ex->bottomTuneKnob, 100.0f, 0.3);

    auto pan = makeAphexPanel<AphexPanningPanel>();
    RecordMembers::bind (processing.panning, pan->parameters, &pan->sourceBindings);
    check (*pan, processing.panning.pan, pan->panKnob, 20.0f, 0.7);

    AphexDSPPanel dsp (aphexTestFont());
    RecordMembers::bind (processing.dsp, dsp.parameters, &dsp.sourceBindings);
    dsp.shown.set (true);
    processing.dsp.depth.set (30);
    EXPECT_EQ (dsp.getDepthRotary().getValue(), 30.0);
    testsupport::PropertyEmissions<std::uint8_t> depth (processing.dsp.depth);
    dsp.pushControlValues();
    EXPECT_EQ (depth.count(), 0);
    dsp.getDepthRotary().setValue (31.0);
    dsp.pushControlValues();
    EXPECT_EQ (depth.values, std::vector<std::uint8_t> { 31 });

    // The console may hold more than the knob's travel: shown at the end, never written back.
    processing.dsp.punch.set (200);
    EXPECT_EQ (dsp.getPunchRotary().getValue(), 100.0);
    testsupport::PropertyEmissions<std::uint8_t> punch (processing.dsp.punch);
    dsp.pushControlValues();
    EXPECT_EQ (punch.count(), 0);
    EXPECT_EQ (processing.dsp.punch.get(), 200);
    dsp.getPunchRotary().setValue (90.0);
    dsp.pushControlValues();
    EXPECT_EQ (punch.values, std::vector<std::uint8_t> { 90 });
}

TEST (AphexPanelsBound, ABadConsoleValueShowsClampedAndIsNeverWrittenBack)
{
    BoundCompressor b;
    auto& comp = b.source.processing.compressor;
    testsupport::PropertyEmissions<float> threshold (comp.threshold);
    testsupport::PropertyEmissions<float> ratio (comp.ratio);

    comp.threshold.set (std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE (std::isnan (b.panel->thresholdKnob.value.get()));
    EXPECT_EQ (b.panel->thresholdKnob.getValue(), 0.0) << "a value it cannot place: at the bottom";

    comp.ratio.set (9.0f);
    EXPECT_EQ (b.panel->ratioKnob.getValue(), 1.0) << "above the range: at the top";

    const auto thresholdReports = threshold.count(), ratioReports = ratio.count();

    for (int i = 0; i < 3; ++i)
        b.panel->pushControlValues();

    EXPECT_EQ (threshold.count(), thresholdReports);
    EXPECT_EQ (ratio.count(), ratioReports);
    EXPECT_EQ (comp.ratio.get(), 9.0f);
}

TEST (AphexPanelsBound, ADestroyedPanelLeavesNothingConnectedToItsSource)
{
    QuenlorInfo model;
    auto& processing = model.audioSources[0].processing;
    const auto slotsBefore = processing.eq.lowGain.changed.slot_count();

    {
        auto comp = makeAphexPanel<AphexCompressorPanel>();
        auto eq = makeAphexPanel<AphexEQPanel>();
        auto pan = makeAphexPanel<AphexPanningPanel>();
        AphexDSPPanel dsp (aphexTestFont());
        RecordMembers::bind (processing.compressor, comp->parameters, &comp->sourceBindings);
        RecordMembers::bind (processing.eq, eq->parameters, &eq->sourceBindings);
        RecordMembers::bind (processing.panning, pan->parameters, &pan->sourceBindings);
        RecordMembers::bind (processing.dsp, dsp.parameters, &dsp.sourceBindings);
        comp->shown.set (true);
        eq->shown.set (true);
    }

    EXPECT_EQ (processing.eq.lowGain.changed.slot_count(), slotsBefore);

    // Every member of every group changes: nothing of the panels may be reached.
    RecordMembers::visit (processing, []<typename L, typename T> (Property_Base<L, T>& property) {
        if constexpr (std::is_same_v<T, bool>)
            property.set (! property.get());
        else
            property.set ((T) (property.get() + 1));
    });
}

//==============================================================================
TEST (AphexPanelsGallery, EveryPanelOnAndOffAndPanningMonoAndStereo)
{
    testsupport::GalleryCanvas canvas (1260, 3400);

    auto row = [&canvas] (const juce::String& title, auto make, std::function<void (AphexKnobPanel&, bool)> prepare = {}) {
        canvas.heading (title + ": on / off");
        canvas.g.setColour (juce::Colour (0xff262626));   // the processing window behind the panels
        canvas.g.fillRect (0, canvas.y, canvas.width, 285);
        for (int column = 0; column < 2; ++column)
        {
            auto p = make();
            if (prepare)
                prepare (*p, column == 0);
            p->getProcessorSwitch().set (column == 0);
            p->shown.set (true);
            canvas.place (*p, column * 630);
        }
        canvas.y += 285;
    };

    auto eqBands = [] (AphexKnobPanel& p, bool) {
        auto& eq = dynamic_cast<AphexEQPanel&> (p);
        eq.parameters.lowOn.set (true);
        eq.parameters.lowGain.set (6.0f);
        eq.parameters.highOn.set (true);
        eq.parameters.highGain.set (-4.0f);
    };
    auto levels = [] (AphexKnobPanel& p, bool) {
        if (auto* c = dynamic_cast<AphexCompressorPanel*> (&p))
            c->level.set (0.3f);
    };

    row ("Zazorudaz", makeAphexPanel<AphexZazorudazPanel>);
    row ("Compressor", makeAphexPanel<AphexCompressorPanel>, levels);
    row ("De-esser", makeAphexPanel<AphexDeesserPanel>);
    row ("Noise gate", makeAphexPanel<AphexNoiseGatePanel>);
    row ("Equaliser", makeAphexPanel<AphexEQPanel>, eqBands);
    row ("High-pass", makeAphexPanel<AphexHPFPanel>);
    row ("Exciter", makeAphexPanel<AphexExciterPanel>);
    row ("Panning mono", makeAphexPanel<AphexPanningPanel>);
    row ("Panning stereo", makeAphexPanel<AphexPanningPanel>,
         [] (AphexKnobPanel& p, bool) { dynamic_cast<AphexPanningPanel&> (p).stereo.set (true); });

    canvas.heading ("DSP: on / off");
    canvas.g.setColour (juce::Colour (0xff262626));
    canvas.g.fillRect (0, canvas.y, canvas.width, 105);
    for (int column = 0; column < 2; ++column)
    {
        AphexDSPPanel dsp (aphexTestFont());
        dsp.setSize (360, 100);
        dsp.parameters.processingOn.set (column == 0);
        dsp.parameters.depth.set (60);
        dsp.parameters.sparkle.set (30);
        dsp.parameters.punch.set (90);
        dsp.shown.set (true);
        canvas.place (dsp, column * 630);
    }
    canvas.y += 105;

    const auto file = testsupport::writePng (canvas.getUsedImage(), "aphex-panels.png");
    EXPECT_TRUE (file.existsAsFile());
}
