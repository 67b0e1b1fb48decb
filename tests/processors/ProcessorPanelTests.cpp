#include "ProcessorPanelHost.h"

#include "support/CaseNames.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/PropertyEmissions.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

#include <functional>

namespace processorPanelTests
{
    using namespace processorpanels;

    namespace
    {
        /** One panel of the family, as the parameterised tests drive it. */
        struct PanelCase
        {
            const char* name;
            Variant variant;
            std::function<std::unique_ptr<juce::Component> (Host&, Variant)> make;
            /** The knob one user step turns. */
            std::function<ParameterRotary&(juce::Component&)> knob;
            /** Counts the stores of the record member that knob writes. */
            std::function<sigslot::scoped_connection (ChannelState&, int&)> watch;
            /** Switches the processor of a record on or off. */
            std::function<void (ChannelState&, bool)> setOn;
            /** What shows the off look, and the alpha it is drawn at while off. */
            std::function<juce::Component&(juce::Component&)> faded;
            float offAlpha;
            /** Panning always edits the current channel's record. */
            bool followsHostedDevice = true;
        };

        template <typename Panel>
        Panel& as (juce::Component& c)
        {
            return dynamic_cast<Panel&> (c);
        }

        template <typename T, typename Owner>
        std::function<sigslot::scoped_connection (ChannelState&, int&)> counting (Property<T> Owner::*member)
        {
            return [member] (ChannelState& r, int& n) { return (r.*member).changed.connect ([&n] (const T&) { ++n; }); };
        }

        template <typename T, typename Group>
        std::function<sigslot::scoped_connection (ChannelState&, int&)> counting (Group ChannelState::*group, Property<T> Group::*member)
        {
            return [group, member] (ChannelState& r, int& n) { return ((r.*group).*member).changed.connect ([&n] (const T&) { ++n; }); };
        }

        template <typename Params, typename Owner>
        std::function<void (ChannelState&, bool)> switching (Property<Params> Owner::*member)
        {
            return [member] (ChannelState& r, bool on) {
                auto p = (r.*member).get();
                p.enabled = on ? 1 : 0;
                (r.*member).set (p);
            };
        }

        template <typename Panel, typename Maker>
        std::function<std::unique_ptr<juce::Component> (Host&, Variant)> maker (Maker m)
        {
            return [m] (Host& h, Variant v) -> std::unique_ptr<juce::Component> { return m (h, v); };
        }

        std::vector<PanelCase> panelCases()
        {
            std::vector<PanelCase> cases;

            for (auto v : { Variant::console, Variant::streamer })
            {
                cases.push_back ({ "compressor", v, maker<CompressorControlsBase> (makeCompressor),
                                   [] (juce::Component& c) -> ParameterRotary& { return as<CompressorControlsBase> (c).thresholdKnob; },
                                   counting (&ChannelState::compressor), switching (&ChannelState::compressor),
                                   [] (juce::Component& c) -> juce::Component& { return as<CompressorControlsBase> (c).gainKnob; }, 0.4f });

                cases.push_back ({ "deesser", v, maker<DeEssControlsBase> (makeDeEsser),
                                   [] (juce::Component& c) -> ParameterRotary& { return as<DeEssControlsBase> (c).attackKnob; },
                                   counting (&ChannelState::deesser, &DeesserPropertyGroup::attack), [] (ChannelState& r, bool on) { r.deesser.on.set (on); },
                                   [] (juce::Component& c) -> juce::Component& { return c; }, 0.4f });

                cases.push_back ({ "equaliser", v, maker<EQControlsBase> (makeEqualiser),
                                   [] (juce::Component& c) -> ParameterRotary& { return as<EQControlsBase> (c).lowFrequencyKnob; },
                                   counting (&ChannelState::eq, &EqPropertyGroup::lowShelf), [] (ChannelState& r, bool on) { r.eq.on.set (on); },
                                   [] (juce::Component& c) -> juce::Component& { return as<EQControlsBase> (c).highQKnob; }, 0.4f });

                cases.push_back ({ "highpass", v, maker<HighPassControlsBase> (makeHighPass),
                                   [] (juce::Component& c) -> ParameterRotary& { return as<HighPassControlsBase> (c).frequencyKnob; },
                                   counting (&ChannelState::hpf, &HighPassPropertyGroup::frequency), [] (ChannelState& r, bool on) { r.hpf.on.set (on); },
                                   [] (juce::Component& c) -> juce::Component& { return as<HighPassControlsBase> (c).slopeKnob; }, 0.4f });

                // The exciter's knobs are disabled but not faded by the panel: only the knob's
                // own disabled look (half alpha) shows.
                cases.push_back ({ "exciter", v, maker<ExciterControlsBase> (makeExciter),
                                   [] (juce::Component& c) -> ParameterRotary& { return as<ExciterControlsBase> (c).harmonicsKnob; },
                                   counting (&ChannelState::auralExciter), switching (&ChannelState::auralExciter),
                                   [] (juce::Component& c) -> juce::Component& { return as<ExciterControlsBase> (c).auralExciterTuneKnob; },
                                   0.5f });

                cases.push_back ({ "noisegate", v, maker<NoiseGateControlsBase> (makeNoiseGate),
                                   [] (juce::Component& c) -> ParameterRotary& { return as<NoiseGateControlsBase> (c).holdKnob; },
                                   counting (&ChannelState::noiseGate), switching (&ChannelState::noiseGate),
                                   [] (juce::Component& c) -> juce::Component& { return as<NoiseGateControlsBase> (c).hysteresisKnob; }, 0.4f });

                cases.push_back ({ "panning", v, maker<PanningControlsBase> (makePanning),
                                   [] (juce::Component& c) -> ParameterRotary& { return as<PanningControlsBase> (c).panKnob; },
                                   counting (&ChannelState::panning, &PanningPropertyGroup::pan), [] (ChannelState& r, bool on) { r.panning.on.set (on); },
                                   [] (juce::Component& c) -> juce::Component& { return as<PanningControlsBase> (c).panKnob; }, 0.4f,
                                   false });
            }

            return cases;
        }

        juce::String describe (const PanelCase& c)
        {
            return juce::String (c.name) + (c.variant == Variant::console ? " VL" : " PK");
        }

        /** One user step of the knob: the next position of its travel (the previous one at the
            top). */
        void stepOnce (ParameterRotary& knob)
        {
            const auto step = knob.getInterval();
            const auto next = knob.getValue() + step <= 1.0 ? knob.getValue() + step : knob.getValue() - step;
            knob.setValue (next, juce::sendNotificationSync);
        }

        class ProcessorPanelFamily : public ::testing::TestWithParam<PanelCase>
        {};

        /** The panel on the light page it sits on (the panels paint no background), as a PNG. */
        bool renderOnPage (juce::Component& panel, const juce::String& name)
        {
            juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
            {
                juce::Graphics g (image);
                g.fillAll (juce::Colour (0xffdcdcdc));
                g.drawImageAt (panel.createComponentSnapshot (panel.getLocalBounds()), 0, 0);
            }

            return testsupport::writePng (image, name + ".png").existsAsFile();
        }
    }

    TEST_P (ProcessorPanelFamily, OneStepIsOneStoreInTheRecordInUseAndNothingComesBack)
    {
        const auto& c = GetParam();
        Host h;
        auto panel = c.make (h, c.variant);
        panel->setSize (400, 300);
        auto& knob = c.knob (*panel);

        int channelStores = 0, hostedStores = 0;
        auto watchChannel = c.watch (h.channel, channelStores);
        auto watchHosted = c.watch (h.hosted, hostedStores);
        testsupport::PropertyEmissions<float> knobValues (knob.value);

        stepOnce (knob);
        EXPECT_EQ (channelStores, 1);
        EXPECT_EQ (hostedStores, 0);

        // Half a switch changes nothing on the console (both flags are needed).
        h.hostedInputSelected.set (true);
        stepOnce (knob);
        EXPECT_EQ (channelStores, 2);
        EXPECT_EQ (hostedStores, 0);

        // Now only the record in use is written; the other no longer moves the knob.
        h.useHostedDevice (true);
        const auto channelBefore = channelStores;
        stepOnce (knob);
        EXPECT_EQ (channelStores, channelBefore + (c.followsHostedDevice ? 0 : 1));
        EXPECT_EQ (hostedStores, c.followsHostedDevice ? 1 : 0);

        if (c.followsHostedDevice)
        {
            const auto knobBefore = knob.value.get();
            Host::fill (h.channel, 3.0f);
            EXPECT_EQ (knob.value.get(), knobBefore) << "the record no longer in use moves nothing";
        }

        // Back to the channel: the hosted record is untied.
        h.useHostedDevice (false);
        const auto hostedBefore = hostedStores;
        stepOnce (knob);
        EXPECT_EQ (hostedStores, hostedBefore);
    }

    TEST_P (ProcessorPanelFamily, AnOffProcessorShowsItsOffLookAndKeepsItsValues)
    {
        const auto& c = GetParam();
        Host h;
        auto panel = c.make (h, c.variant);
        panel->setSize (400, 300);
        auto& faded = c.faded (*panel);
        auto& knob = c.knob (*panel);
        const auto value = knob.value.get();

        c.setOn (h.channel, false);
        EXPECT_FALSE (knob.isEnabled());
        EXPECT_NEAR (faded.getAlpha(), c.offAlpha, 0.01f);
        EXPECT_EQ (knob.value.get(), value);

        c.setOn (h.channel, true);
        EXPECT_TRUE (knob.isEnabled());
        EXPECT_FLOAT_EQ (faded.getAlpha(), 1.0f);
    }

    TEST_P (ProcessorPanelFamily, RendersOnAndOffAt400By300)
    {
        const auto& c = GetParam();
        Host h;
        auto panel = c.make (h, c.variant);
        panel->setSize (400, 300);

        for (bool on : { true, false })
        {
            c.setOn (h.channel, on);
            EXPECT_TRUE (renderOnPage (*panel, "processor-panel-" + describe (c).replaceCharacter (' ', '-') + (on ? "-on" : "-off")));
        }
    }

    INSTANTIATE_TEST_SUITE_P (Panels, ProcessorPanelFamily, ::testing::ValuesIn (panelCases()), testsupport::namedCases<PanelCase> (describe));

    //==============================================================================
    TEST (CompressorPanel, AStepWritesOneFieldAndOutsideModeTwoTheKnobShowsTheRecordAgain)
    {
        Host h;
        auto panel = makeCompressor (h, Variant::console);
        const auto before = h.channel.compressor.get();

        panel->thresholdKnob.setValue (panel->thresholdKnob.getValue() - 0.01, juce::sendNotificationSync);
        auto after = h.channel.compressor.get();
        EXPECT_FLOAT_EQ (after.threshold, panel->thresholdKnob.value.get());
        after.threshold = before.threshold;
        EXPECT_TRUE (after == before) << "mode, the first layout and the other fields travel unchanged";
        EXPECT_EQ (after.mode, 2);

        // Mode 0: the record ignores the second layout, so the edit is not stored and the knob
        // goes back to the record's value.
        auto modeZero = h.channel.compressor.get();
        modeZero.mode = 0;
        h.channel.compressor.set (modeZero);
        int stores = 0;
        sigslot::scoped_connection watch = h.channel.compressor.changed.connect ([&] (const CompressorParams&) { ++stores; });

        panel->ratioKnob.setValue (0.9, juce::sendNotificationSync);
        EXPECT_EQ (stores, 0);
        EXPECT_FLOAT_EQ (panel->ratioKnob.value.get(), modeZero.ratio);
        EXPECT_EQ (panel->ratioKnob.valueLabel.getText(), "3.0:1");
    }

    TEST (CompressorPanel, ShowsAnArrivingStructFieldByFieldAndTheGridOfItsKnobs)
    {
        Host h;
        auto panel = makeCompressor (h, Variant::streamer);
        CompressorParams p = h.channel.compressor.get();
        p.threshold = -20.0f;
        p.ratio = 3.0f;
        p.attack = 0.7f;
        p.release = 21.0f;
        p.makeUpGain = 3.0f;
        h.channel.compressor.set (p);

        EXPECT_EQ (panel->thresholdKnob.valueLabel.getText(), "-20.0dB");
        EXPECT_EQ (panel->ratioKnob.valueLabel.getText(), "3.0:1");
        EXPECT_EQ (panel->attackKnob.valueLabel.getText(), "0.70ms");
        EXPECT_EQ (panel->releaseKnob.valueLabel.getText(), "21.00ms");
        EXPECT_EQ (panel->gainKnob.valueLabel.getText(), "3.0dB");
        EXPECT_EQ (panel->thresholdKnob.nameLabel.getText(), "THRESHOLD");

        using R = juce::Rectangle<int>;
        panel->setSize (400, 300);
        EXPECT_EQ (panel->thresholdKnob.getBounds(), R (0, 18, 200, 58));
        EXPECT_EQ (panel->ratioKnob.getBounds(), R (200, 18, 200, 58));
        EXPECT_EQ (panel->attackKnob.getBounds(), R (0, 87, 200, 58));
        EXPECT_EQ (panel->releaseKnob.getBounds(), R (200, 87, 200, 58));
        EXPECT_EQ (panel->gainKnob.getBounds(), R (0, 156, 200, 58));

        panel->setSize (401, 100);
        EXPECT_EQ (panel->thresholdKnob.getBounds(), R (0, 18, 200, 58));
        EXPECT_EQ (panel->ratioKnob.getBounds(), R (200, 18, 201, 58));
        EXPECT_EQ (panel->attackKnob.getBounds(), R (0, 87, 200, 13));
        EXPECT_EQ (panel->gainKnob.getBounds(), R (0, 100, 200, 0));
    }

    //==============================================================================
    TEST (DeEsserPanel, AttachingReadsTheRecordWithoutWritingAndFadesTheWholePanel)
    {
        Host h;
        h.channel.deesser.on.set (false);
        int stores = 0;
        sigslot::scoped_connection watch = h.channel.deesser.release.changed.connect ([&] (float) { ++stores; });

        auto panel = makeDeEsser (h, Variant::console);
        EXPECT_EQ (panel->releaseKnob.valueLabel.getText(), "210.00ms");
        EXPECT_EQ (stores, 0);
        EXPECT_FALSE (panel->gainKnob.isEnabled());
        EXPECT_NEAR (panel->getAlpha(), 0.4f, 0.01f);

        h.channel.deesser.frequency.set (5000.0f);
        EXPECT_EQ (panel->frequencyKnob.valueLabel.getText(), "5000.00Hz");

        panel->setSize (400, 300);
        EXPECT_EQ (panel->frequencyKnob.getBounds(), juce::Rectangle<int> (200, 156, 200, 58));
        EXPECT_EQ (panel->gainKnob.getBounds(), juce::Rectangle<int> (0, 156, 200, 58));
    }

    //==============================================================================
    namespace
    {
        juce::MouseEvent pressOn (juce::Component& target, juce::Point<int> press, juce::Point<int> at = { -1, -1 })
        {
            return testsupport::dragEventAt (target, press, at.x < 0 ? press : at);
        }
    }

    TEST (EqualiserPanel, DoubleClickAndAStillPressOfAboutASecondSwapGainAndQ)
    {
        Host h;
        auto panel = makeEqualiser (h, Variant::console);
        panel->setSize (400, 300);
        EXPECT_TRUE (panel->midGainKnob.isVisible());
        EXPECT_FALSE (panel->midQKnob.isVisible());
        EXPECT_EQ (panel->midGainKnob.getBounds(), panel->midQKnob.getBounds());
        EXPECT_EQ (panel->highFrequencyKnob.getBounds(), juce::Rectangle<int> (0, 18, 200, 58));
        EXPECT_EQ (panel->highGainKnob.getBounds(), juce::Rectangle<int> (200, 18, 200, 58));
        EXPECT_EQ (panel->lowFrequencyKnob.getBounds(), juce::Rectangle<int> (0, 156, 200, 58));

        testsupport::PropertyEmissions<EQControlsBase::EQParamMode> midModes (h.eqModes.eqParamModeMid);
        panel->mouseDoubleClick (pressOn (panel->midGainKnob, { 20, 20 }));
        EXPECT_EQ ((int) h.eqModes.eqParamModeMid.get(), 1);
        EXPECT_FALSE (panel->midGainKnob.isVisible());
        EXPECT_TRUE (panel->midQKnob.isVisible());
        panel->mouseDoubleClick (pressOn (panel->midQKnob, { 20, 20 }));
        EXPECT_EQ ((int) h.eqModes.eqParamModeMid.get(), 0);
        panel->mouseDoubleClick (pressOn (panel->midGainKnob.nameLabel, { 5, 5 }));
        EXPECT_EQ (midModes.count(), 2) << "a label is not the knob";

        // The hold counts 30 ms ticks and completes on the 35th.
        panel->mouseDown (pressOn (panel->highGainKnob, { 20, 20 }));
        EXPECT_EQ (panel->getTimerInterval(), 30);

        for (int tick = 1; tick < 35; ++tick)
            panel->timerCallback();

        EXPECT_EQ ((int) h.eqModes.eqParamModeHigh.get(), 0);
        panel->timerCallback();
        EXPECT_EQ ((int) h.eqModes.eqParamModeHigh.get(), 1);
        EXPECT_FALSE (panel->isTimerRunning());
        panel->mouseUp (pressOn (panel->highGainKnob, { 20, 20 }));

        // A drag of 6 pixels disarms; 5 does not; a release disarms.
        struct Case
        {
            juce::Point<int> to;
            bool armed;
        };

        for (auto k : { Case { { 26, 20 }, false }, Case { { 23, 24 }, true } })
        {
            panel->mouseDown (pressOn (panel->lowGainKnob, { 20, 20 }));
            panel->mouseDrag (pressOn (panel->lowGainKnob, { 20, 20 }, k.to));
            EXPECT_EQ (panel->isTimerRunning(), k.armed);
            panel->mouseUp (pressOn (panel->lowGainKnob, { 20, 20 }, k.to));
            EXPECT_FALSE (panel->isTimerRunning());
            EXPECT_EQ (panel->getHoldElapsed(), 0);
        }

        // A press on a label restarts the count but arms nothing: the no-op runs.
        panel->mouseDown (pressOn (panel->lowGainKnob.valueLabel, { 5, 5 }));
        for (int tick = 0; tick < 40; ++tick)
            panel->timerCallback();
        EXPECT_EQ ((int) h.eqModes.eqParamModeLow.get(), 0);
    }

    TEST (EqualiserPanel, ABandIsActiveOnlyWhileTheEqualiserAndTheBandAreOn)
    {
        Host h;
        auto panel = makeEqualiser (h, Variant::streamer);
        h.channel.eq.lowOn.set (false);
        EXPECT_FALSE (panel->lowQKnob.isEnabled());
        EXPECT_NEAR (panel->lowFrequencyKnob.getAlpha(), 0.4f, 0.01f);
        EXPECT_TRUE (panel->midGainKnob.isEnabled());
        EXPECT_FLOAT_EQ (panel->highFrequencyKnob.getAlpha(), 1.0f);

        // An unknown mode hides both knobs of its band.
        h.eqModes.eqParamModeHigh.set ((EQControlsBase::EQParamMode) 7);
        EXPECT_FALSE (panel->highGainKnob.isVisible());
        EXPECT_FALSE (panel->highQKnob.isVisible());

        // After a switch the old record's band flags no longer matter.
        h.useHostedDevice (true);
        h.channel.eq.midOn.set (false);
        EXPECT_TRUE (panel->midGainKnob.isEnabled());
    }

    //==============================================================================
    TEST (HighPassPanel, TheHostedFacesSwitchesOnlyEverSetTheirFlags)
    {
        Host h;
        auto panel = makeHighPass (h, Variant::console);
        panel->setSize (400, 300);

        EXPECT_TRUE (panel->frequencyKnob.isVisible());
        EXPECT_FALSE (panel->highPass60Button.isVisible());
        EXPECT_FALSE (panel->highPass150Label.isVisible());

        using R = juce::Rectangle<int>;
        EXPECT_EQ (panel->frequencyKnob.getBounds(), R (0, 18, 200, 58));
        EXPECT_EQ (panel->slopeKnob.getBounds(), R (200, 18, 200, 58));
        EXPECT_EQ (panel->highPass60Button.getBounds(), R (20, 97, 74, 58));
        EXPECT_EQ (panel->highPass75Label.getBounds(), R (94, 97, 111, 58));
        EXPECT_EQ (panel->highPass150Button.getBounds(), R (200, 97, 74, 58));
        EXPECT_EQ (panel->highPass150Label.getBounds(), R (274, 97, 111, 58));

        // The slope steps through its four detents.
        std::vector<float> slopes;
        sigslot::scoped_connection watch = h.channel.hpf.slope.changed.connect ([&] (float s) { slopes.push_back (s); });
        for (int i = 0; i < 3; ++i)
            panel->slopeKnob.setValue (panel->slopeKnob.getValue() + panel->slopeKnob.getInterval(), juce::sendNotificationSync);
        EXPECT_EQ (slopes, (std::vector<float> { 12.0f, 18.0f, 24.0f }));
        EXPECT_EQ (panel->slopeKnob.valueLabel.getText(), "24dB/Oct");

        // A hosted device with its fixed 60 Hz filter: that switch alone, and it is the on switch.
        h.hostedDeviceHasFixedHighPass.set (true);
        h.hosted.hpf.on.set (false);
        h.useHostedDevice (true);
        EXPECT_TRUE (panel->highPass60Button.isVisible());
        EXPECT_FALSE (panel->highPass75Button.isVisible());
        EXPECT_FALSE (panel->frequencyKnob.isVisible());
        EXPECT_TRUE (renderOnPage (*panel, "processor-panel-highpass-hosted-60Hz"));

        panel->highPass60Button.triggerClick();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return h.hosted.hpf.on.get(); }));
        panel->highPass60Button.triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_TRUE (h.hosted.hpf.on.get()) << "a second press never switches it off";

        // Two fixed choices: each press sets its own flag only.
        h.useHostedDevice (false);
        h.hostedDeviceHasFixedHighPass.set (false);
        h.hosted.hpf.on.set (false);
        h.useHostedDevice (true);
        EXPECT_TRUE (panel->highPass75Button.isVisible());
        EXPECT_TRUE (panel->highPass150Label.isVisible());
        EXPECT_FALSE (panel->highPass150Button.isEnabled());
        EXPECT_NEAR (panel->highPass150Label.getAlpha(), 0.4f, 0.01f);

        h.hosted.hpf.on.set (true);
        EXPECT_TRUE (panel->highPass150Button.isEnabled());
        panel->highPass150Button.triggerClick();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return h.hosted.hpf.spareFlag2.get(); }));
        EXPECT_FALSE (h.hosted.hpf.spareFlag1.get());
        EXPECT_TRUE (renderOnPage (*panel, "processor-panel-highpass-hosted-75Hz-150Hz"));

        // Back on the channel: nothing of the hosted record is tied to the panel any more.
        h.useHostedDevice (false);
        h.hosted.hpf.on.set (false);
        EXPECT_TRUE (h.channel.hpf.on.get());
        EXPECT_TRUE (panel->highPass60Button.selected.get());
    }

    TEST (HighPassPanel, TheConsoleVariantAttachesAgainWhenTheConsoleSelectsAChannel)
    {
        Host h;
        auto panel = makeHighPass (h, Variant::console);
        const auto frequency = h.channel.hpf.frequency.get();

        // The property engine rebinds the current channel's record for the new channel; the
        // panel shows what that record then holds.
        h.channel.hpf.frequency.value = 150.0f;   // swapped in without a signal, as a rebind may
        h.tree.deviceNode (ConsoleIds::SYSTEM).setProperty (ConsoleIds::systemChannelSelected, 4, nullptr);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return panel->frequencyKnob.value.get() == 150.0f; }));

        // No channel selected: ignored.
        h.channel.hpf.frequency.value = 160.0f;
        h.tree.deviceNode (ConsoleIds::SYSTEM).setProperty (ConsoleIds::systemChannelSelected, -1, nullptr);
        testsupport::drainMessageLoop();
        EXPECT_EQ (panel->frequencyKnob.value.get(), 150.0f);
        EXPECT_NE (frequency, 150.0f);
    }

    //==============================================================================
    TEST (ExciterPanel, KnobsAndCurveFollowTheirProcessors)
    {
        Host h;
        auto panel = makeExciter (h, Variant::console);
        auto graph = makeExciterGraph (h, Variant::console);
        graph->setSize (400, 200);

        // Half travel of each knob.
        for (auto* knob : std::initializer_list<ParameterRotary*> { &panel->auralExciterTuneKnob, &panel->bigBottomTuneKnob, &panel->driveKnob, &panel->harmonicsKnob })
            knob->setValue (0.5, juce::sendNotificationSync);

        EXPECT_EQ (panel->auralExciterTuneKnob.valueLabel.getText(), "1700.0Hz");
        EXPECT_EQ (panel->bigBottomTuneKnob.valueLabel.getText(), "123.0Hz");
        EXPECT_EQ (panel->driveKnob.valueLabel.getText(), "50.0%");

        panel->harmonicsKnob.value.set (42.0f);
        const auto ae = h.channel.auralExciter.get();
        EXPECT_FLOAT_EQ (ae.mix, 42.0f);
        EXPECT_FLOAT_EQ (ae.aux, 7.0f);
        EXPECT_EQ (ae.enabled, 1);

        // The curve for 400 x 200 with drive 50, bass tune 186, harmonics 100, exciter tune 5000.
        h.channel.bigBottom.set ({ 1, 50.0f, 186.0f, 9.0f });
        h.channel.auralExciter.set ({ 1, 100.0f, 5000.0f, 7.0f });
        juce::Path expected;
        expected.startNewSubPath (0.0f, 75.0f);
        expected.quadraticTo (45.0f, 75.0f, 90.0f, 100.0f);
        expected.lineTo (390.0f, 100.0f);
        expected.quadraticTo (395.0f, 50.0f, 400.0f, 50.0f);
        EXPECT_EQ (graph->getCurve().toString(), expected.toString());
        EXPECT_TRUE (graph->isActive());
        EXPECT_TRUE (renderOnPage (*graph, "exciter-graph-400x200"));
        EXPECT_FALSE (graph->deactivatedLabel.isVisible());

        // Only the Big Bottom off: its column disabled, the curve stays.
        h.channel.bigBottom.set ({ 0, 50.0f, 186.0f, 9.0f });
        EXPECT_FALSE (panel->driveKnob.isEnabled());
        EXPECT_TRUE (panel->harmonicsKnob.isEnabled());
        EXPECT_TRUE (graph->isActive());

        // The Aural Exciter off: "Deactivated", no curve drawn.
        h.channel.auralExciter.set ({ 0, 100.0f, 5000.0f, 7.0f });
        EXPECT_FALSE (graph->isActive());
        EXPECT_TRUE (graph->deactivatedLabel.isVisible());
        EXPECT_EQ (graph->deactivatedLabel.getText(), "Deactivated");
        EXPECT_TRUE (renderOnPage (*graph, "exciter-graph-deactivated"));

        // The hosted record, once both flags say so.
        h.hostedInputSelected.set (true);
        EXPECT_FALSE (graph->isActive());
        h.hostedDeviceHasProcessing.set (true);
        EXPECT_TRUE (graph->isActive());
        EXPECT_FLOAT_EQ (panel->harmonicsKnob.value.get(), h.hosted.auralExciter.get().mix);

        // Resizing redraws the curve for the new size.
        graph->setSize (0, 0);
        EXPECT_EQ (graph->getCurve().getBounds().getY(), 0.0f);
    }

    //==============================================================================
    TEST (NoiseGatePanel, ShowsMillisecondsAndTheNegatedRangeAndWritesThemBack)
    {
        Host h;
        auto panel = makeNoiseGate (h, Variant::console);

        EXPECT_EQ (panel->holdKnob.valueLabel.getText(), "80.00ms");
        EXPECT_FLOAT_EQ (panel->rangeKnob.value.get(), 40.0f);
        EXPECT_EQ (panel->rangeKnob.valueLabel.getText(), "-60.0dB");
        EXPECT_EQ (panel->hysteresisKnob.valueLabel.getText(), "50%");

        panel->holdKnob.value.set (120.0f);
        EXPECT_FLOAT_EQ (h.channel.noiseGate.get().hold, 0.12f);
        panel->rangeKnob.value.set (100.0f);
        EXPECT_FLOAT_EQ (h.channel.noiseGate.get().range, -100.0f);
        EXPECT_EQ (panel->rangeKnob.valueLabel.getText(), "0.0dB");
        EXPECT_FLOAT_EQ (h.channel.noiseGate.get().release, 0.2f) << "one field at a time";

        // Half travel of each knob.
        for (auto* knob : std::initializer_list<ParameterRotary*> { &panel->attackKnob, &panel->holdKnob, &panel->rangeKnob, &panel->thresholdKnob })
            knob->setValue (0.5, juce::sendNotificationSync);

        EXPECT_EQ (panel->attackKnob.valueLabel.getText(), "10.00ms");
        EXPECT_EQ (panel->holdKnob.valueLabel.getText(), "316.23ms");
        EXPECT_FLOAT_EQ (panel->rangeKnob.value.get(), 71.0f);
        EXPECT_EQ (panel->rangeKnob.valueLabel.getText(), "-29.0dB");
        EXPECT_EQ (panel->thresholdKnob.valueLabel.getText(), "-30.0dB");

        panel->setSize (400, 300);
        EXPECT_EQ (panel->rangeKnob.getBounds(), juce::Rectangle<int> (0, 156, 200, 58));
        EXPECT_EQ (panel->hysteresisKnob.getBounds(), juce::Rectangle<int> (200, 156, 200, 58));
    }

    TEST (NoiseGatePanel, TheStreamersBoardTypePutsTheRangeBackOnItsDefaultTravel)
    {
        Host h;
        auto panel = makeNoiseGate (h, Variant::streamer);
        EXPECT_FALSE (panel->rangeKnob.inverted);

        panel->rangeKnob.inverted = true;
        h.tree.deviceNode (ConsoleIds::SYSTEM).setProperty (ConsoleIds::boardType, 3, nullptr);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! panel->rangeKnob.inverted; }));
        EXPECT_NEAR (panel->rangeKnob.getValue(), 0.16, 1.0e-9) << "range 40 on the default travel";
    }

    //==============================================================================
    TEST (PanningPanel, ReadsPercentagesAndLaysOutOneOrTwoKnobs)
    {
        Host h;
        auto panel = makePanning (h, Variant::console);
        panel->setSize (400, 300);

        h.channel.panning.pan.set (0.2f);
        EXPECT_EQ (panel->panKnob.valueLabel.getText(), "L: 60%");
        panel->panKnob.value.set (75.0f);
        EXPECT_FLOAT_EQ (h.channel.panning.pan.get(), 0.75f);
        EXPECT_EQ (panel->panKnob.valueLabel.getText(), "R: 50%");
        EXPECT_EQ (panel->panKnob.getBounds(), juce::Rectangle<int> (162, 25, 76, 275));

        h.stereoPan.set (true);
        EXPECT_FALSE (panel->panKnob.isVisible());
        EXPECT_TRUE (panel->leftKnob.isVisible());
        EXPECT_EQ (panel->leftKnob.getBounds(), juce::Rectangle<int> (71, 25, 58, 275));
        EXPECT_EQ (panel->rightKnob.getBounds(), juce::Rectangle<int> (271, 25, 58, 275));
        EXPECT_EQ (panel->leftKnob.valueLabel.getText(), "L: 100%");
        EXPECT_EQ (panel->rightKnob.valueLabel.getText(), "R: 100%");
        EXPECT_TRUE (renderOnPage (*panel, "processor-panel-panning-VL-stereo"));

        auto streamer = makePanning (h, Variant::streamer);
        h.stereoPan.set (true);
        EXPECT_TRUE (streamer->panKnob.isVisible());
        EXPECT_FALSE (streamer->leftKnob.isVisible());
    }
}
