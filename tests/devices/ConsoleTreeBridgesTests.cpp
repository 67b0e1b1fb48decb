#include "devices/ConsoleTreeBridges.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"
#include "support/PropertyEmissions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ids = ConsoleIds;

namespace
{
    /** A synchronised console tree with inputs, mixes, channels and the SYSTEM and GUI nodes;
        every change on either side arrives at once. */
    struct TreeBridgeTest : public ::testing::Test
    {
        TreeBridgeTest()
        {
            auto& d = console.deviceTree;

            for (int i = 0; i < 20; ++i)
                d.appendChild (juce::ValueTree (ids::INPUTSOURCE), nullptr);

            for (int i = 0; i < 40; ++i)
                d.appendChild (juce::ValueTree (ids::MIX, { { ids::mixLevelWithAnchor, juce::String (i) + "|0.5" },
                                                            { ids::mixLink, i % 2 == 0 } }),
                               nullptr);

            for (int i = 0; i < 10; ++i)
                d.appendChild (juce::ValueTree (ids::CHANNEL), nullptr);

            d.appendChild (juce::ValueTree (ids::SYSTEM, { { ids::usbHostOnUsb2, 3 } }), nullptr);
            d.appendChild (juce::ValueTree (ids::GUI, { { ids::eqParamModeHigh, 2 }, { ids::eqParamModeMid, 1 } }), nullptr);

            console.sendFullState();
        }

        peers::SimulatedConsoleTree console;
    };

    //==============================================================================
    /** Channel 1 of the console, set to values unlike every default. */
    struct ChannelBridgeTest : public TreeBridgeTest
    {
        ChannelBridgeTest()
        {
            auto ch = console.deviceNode (ids::CHANNEL, 1);
            // clang-format off
            const std::pair<const juce::Identifier*, juce::var> values[] = {
                { &ids::channelDepth, 0.42 }, { &ids::channelSparkle, 0.1 }, { &ids::channelPunch, 0.99 },
                { &ids::channelAdvancedProcessing, true }, { &ids::channelBypassProcessing, true },
                { &ids::hpfOn, false }, { &ids::hpfLowerOn, true }, { &ids::hpfFrequency, 0.5 }, { &ids::hpfSlope, 1.0 },
                { &ids::eqOn, false }, { &ids::eqLowGain, 0.75 }, { &ids::eqMidBell, 0.0 }, { &ids::eqHighQ, 0.5 },
                { &ids::deesserOn, false }, { &ids::deesserRelease, 0.0 }, { &ids::deesserFrequency, 1.0 },
                { &ids::channelPanOn, false }, { &ids::channelPan, 0.25 },
                { &ids::compressorOn, false }, { &ids::compressorThreshold, 0.5 }, { &ids::compressorRatio, 1.0 },
                { &ids::noiseGateOn, false }, { &ids::noiseGateHold, 1.0 }, { &ids::noiseGateRange, 0.0 },
                { &ids::aphexOn, false }, { &ids::aphexAEMix, 0.25 }, { &ids::aphexBBTune, 1.0 },
            };
            // clang-format on

            for (const auto& [name, v] : values)
                ch.setProperty (*name, v, nullptr);
        }

        ChannelState state;
        ChannelSyncTreeBridge bridge { &console, &state, 1 };
    };
}

TEST_F (TreeBridgeTest, SourceBridgeFindsItsMixByTheConsolesLayout)
{
    SourceState streamer, main;
    SourceSyncTreeBridge tenLayout (&console, &streamer, 2, true);
    SourceSyncTreeBridge thirteenLayout (&console, &main, 2, false);
    tenLayout.active.set (true);
    thirteenLayout.active.set (true);

    EXPECT_FLOAT_EQ (streamer.mixLevelWithAnchor.get(), 20.0f);
    EXPECT_TRUE (streamer.mixLink.get());
    EXPECT_FLOAT_EQ (main.mixLevelWithAnchor.get(), 26.0f);
    EXPECT_TRUE (main.mixLink.get());
    console.settle();

    // The level goes out with the console's anchor kept.
    streamer.mixLevelWithAnchor.set (0.125f);
    testsupport::drainMessageLoop();
    EXPECT_EQ (console.deviceNode (ids::MIX, 20).getProperty (ids::mixLevelWithAnchor).toString(), "0.125|0.5");
    EXPECT_EQ (console.sent.size(), 1u);
}

TEST_F (TreeBridgeTest, SourceBridgeTakesTheInputsValuesAndSendsOnlyWhatThePageChanges)
{
    auto input = console.deviceNode (ids::INPUTSOURCE, 4);
    input.setProperty (ids::inputPower, 1, nullptr);
    input.setProperty (ids::inputPhaseFlip, true, nullptr);
    input.setProperty (ids::inputDigitalGain, -6, nullptr);
    input.setProperty (ids::inputInstrumentGain, 12, nullptr);
    input.setProperty (ids::inputMicrophoneGain, 40, nullptr);
    input.setProperty (ids::inputMicrophoneType, 7, nullptr);
    input.setProperty (ids::inputColour, "ff00b800", nullptr);
    input.setProperty (ids::inputType, 2, nullptr);

    SourceState s;
    SourceSyncTreeBridge bridge (&console, &s, 4, false);
    console.settle();

    bridge.active.set (true);
    EXPECT_TRUE (s.inputPower.get());
    EXPECT_TRUE (s.inputPhaseFlip.get());
    EXPECT_EQ (s.inputDigitalGain.get(), -6);
    EXPECT_EQ (s.inputInstrumentGain.get(), 12);
    EXPECT_EQ (s.inputMicrophoneGain.get(), 40);
    EXPECT_EQ (s.inputMicrophoneType.get(), 7);
    EXPECT_EQ (s.inputColour.get(), juce::Colour (0xff00b800));
    EXPECT_EQ ((int) s.inputType.get(), 2);
    EXPECT_EQ (s.usbHostOnUsb2.get(), 65535);   // only the hosted source's record is bridged for it
    testsupport::drainMessageLoop();
    EXPECT_TRUE (console.sent.empty());

    s.inputMicrophoneType.set (13);
    s.inputPower.set (false);
    testsupport::drainMessageLoop();
    EXPECT_EQ ((int) input.getProperty (ids::inputMicrophoneType), -1);
    EXPECT_EQ (input.getProperty (ids::inputPower), juce::var (0));
    EXPECT_EQ (console.sent.size(), 2u);

    // A colour reaches the console before the change returns; the mode follows the console.
    s.inputColour.set (juce::Colour (0xffdd1919));
    EXPECT_EQ (input.getProperty (ids::inputColour).toString(), "ffdd1919");
    input.setProperty (ids::inputType, 1, nullptr);
    EXPECT_EQ ((int) s.inputType.get(), 1);

    // Inactive: neither side follows the other, and the record keeps its values.
    bridge.active.set (false);
    input.setProperty (ids::inputMicrophoneGain, 10, nullptr);
    EXPECT_EQ (s.inputMicrophoneGain.get(), 40);
    s.inputDigitalGain.set (3);
    testsupport::drainMessageLoop();
    EXPECT_EQ ((int) input.getProperty (ids::inputDigitalGain), -6);
}

TEST_F (TreeBridgeTest, AStreamerSourceBridgeCarriesTheColourAndModeButLeavesThePhaseFlagToTheRecord)
{
    auto input = console.deviceNode (ids::INPUTSOURCE, 3);
    input.setProperty (ids::inputColour, "ff00b800", nullptr);
    input.setProperty (ids::inputType, 2, nullptr);
    input.setProperty (ids::inputPhaseFlip, true, nullptr);

    SourceState s;
    SourceSyncTreeBridge bridge (&console, &s, 3, true, { .mixLink = true, .phaseFlip = false });
    console.settle();
    bridge.active.set (true);
    EXPECT_EQ (s.inputColour.get(), juce::Colour (0xff00b800));
    EXPECT_EQ ((int) s.inputType.get(), 2);
    EXPECT_FALSE (s.inputPhaseFlip.get());
    console.settle();   // the other controls, absent from this node, take their defaults there
    EXPECT_EQ (input.getProperty (ids::inputColour).toString(), "ff00b800");
    EXPECT_EQ ((int) input.getProperty (ids::inputType), 2);

    // The colour reaches the console before the change returns; the mode follows the console;
    // the phase flag the streamer lacks goes neither way.
    s.inputColour.set (juce::Colour (0xffdd1919));
    EXPECT_EQ (input.getProperty (ids::inputColour).toString(), "ffdd1919");
    input.setProperty (ids::inputType, 1, nullptr);
    EXPECT_EQ ((int) s.inputType.get(), 1);
    s.inputPhaseFlip.set (true);
    input.setProperty (ids::inputPhaseFlip, false, nullptr);
    testsupport::drainMessageLoop();
    EXPECT_TRUE (s.inputPhaseFlip.get());
    EXPECT_FALSE ((bool) input.getProperty (ids::inputPhaseFlip));
    EXPECT_EQ (console.sent.size(), 1u);
}

TEST_F (TreeBridgeTest, HostedSourceAndGuiBridgesFollowTheirNodes)
{
    SourceState hosted;
    Usb2HostedSyncTreeBridge usb (&console, &hosted, 9);
    console.deviceNode (ids::INPUTSOURCE, 9).setProperty (ids::inputDigitalGain, 5, nullptr);

    GuiState gui;
    GuiSyncTreeBridge guiBridge (&console, &gui);
    console.settle();

    usb.active.set (true);
    guiBridge.active.set (true);
    EXPECT_EQ (hosted.usbHostOnUsb2.get(), 3);
    EXPECT_EQ (hosted.inputDigitalGain.get(), 5);
    EXPECT_EQ ((int) gui.eqParamModeHigh.get(), 2);
    EXPECT_EQ ((int) gui.eqParamModeMid.get(), 1);
    EXPECT_EQ ((int) gui.eqParamModeLow.get(), 0);

    console.deviceNode (ids::SYSTEM).setProperty (ids::usbHostOnUsb2, 0, nullptr);
    EXPECT_EQ (hosted.usbHostOnUsb2.get(), 0);

    gui.eqParamModeLow.set (static_cast<VlSyncTypes::EqParam::EQParamMode> (2));
    testsupport::drainMessageLoop();
    EXPECT_EQ ((int) console.deviceNode (ids::GUI).getProperty (ids::eqParamModeLow), 2);
}

//==============================================================================
TEST_F (ChannelBridgeTest, ActivatingTakesEveryFieldFromTheTreeAndWritesNothing)
{
    console.settle();
    bridge.active.set (true);

    EXPECT_EQ (state.depth.get(), 42);
    EXPECT_EQ (state.sparkle.get(), 10);
    EXPECT_EQ (state.punch.get(), 99);
    EXPECT_TRUE (state.advancedProcessing.get());
    EXPECT_FALSE (state.processingOn.get());

    EXPECT_FALSE (state.hpf.on.get());
    EXPECT_TRUE (state.hpf.spareFlag1.get());
    EXPECT_FLOAT_EQ (state.hpf.frequency.get(), 65.0f);
    EXPECT_FLOAT_EQ (state.hpf.slope.get(), 24.0f);
    EXPECT_FALSE (state.eq.on.get());
    EXPECT_TRUE (state.eq.lowOn.get());   // the channel's default
    EXPECT_FLOAT_EQ (state.eq.lowGain.get(), 6.0f);
    EXPECT_FLOAT_EQ (state.eq.midBell.get(), 200.0f);
    EXPECT_NEAR (state.eq.highQ.get(), 5.05f, 1e-5f);
    EXPECT_FALSE (state.deesser.on.get());
    EXPECT_FLOAT_EQ (state.deesser.release.get(), 50.0f);
    EXPECT_NEAR (state.deesser.frequency.get(), 8000.0f, 0.01f);
    EXPECT_FALSE (state.panning.on.get());
    EXPECT_FLOAT_EQ (state.panning.pan.get(), 0.25f);   // the tree's position, unconverted
    EXPECT_FLOAT_EQ (state.panning.panR.get(), 1.0f);

    const auto c = state.compressor.get();
    EXPECT_EQ (c.mode, 2);
    EXPECT_EQ (c.enabled, 0);
    EXPECT_FLOAT_EQ (c.threshold, -30.0f);
    EXPECT_FLOAT_EQ (c.ratio, 4.5f);
    EXPECT_NEAR (c.attack, 0.7f, 1e-5f);
    EXPECT_NEAR (c.release, 21.0f, 1e-4f);
    EXPECT_NEAR (c.makeUpGain, 1.98f, 1e-5f);

    const auto g = state.noiseGate.get();
    EXPECT_EQ (g.enabled, 0);
    EXPECT_FLOAT_EQ (g.threshold, -45.0f);
    EXPECT_NEAR (g.attack, 30.0f, 1e-3f);
    EXPECT_NEAR (g.hold, 2.0f, 1e-5f);   // ms in the tree, seconds in the record
    EXPECT_NEAR (g.release, 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ (g.range, -100.0f);   // negated
    EXPECT_FLOAT_EQ (g.hysteresis, 0.2f);

    const auto e = state.auralExciter.get();
    EXPECT_EQ (e.enabled, 0);
    EXPECT_FLOAT_EQ (e.mix, 25.0f);
    EXPECT_NEAR (e.tune, 3500.0f, 0.01f);
    EXPECT_EQ (e.aux, 0.0f);

    const auto b = state.bigBottom.get();
    EXPECT_EQ (b.enabled, 0);
    EXPECT_FLOAT_EQ (b.drive, 55.0f);
    EXPECT_FLOAT_EQ (b.tune, 312.0f);

    testsupport::drainMessageLoop();
    EXPECT_TRUE (console.sent.empty());
}

TEST_F (ChannelBridgeTest, RecordChangesReachTheTreeOnceAndComeBackWithoutAnEcho)
{
    bridge.active.set (true);
    console.settle();

    testsupport::PropertyEmissions<CompressorParams> compressorEmissions (state.compressor);
    auto comp = state.compressor.get();
    comp.threshold = -15.0f;   // normalised 0.75, exactly representable
    state.compressor.set (comp);
    testsupport::drainMessageLoop();

    EXPECT_DOUBLE_EQ ((double) console.deviceNode (ids::CHANNEL, 1).getProperty (ids::compressorThreshold), 0.75);
    EXPECT_EQ (console.sent.size(), 1u);
    EXPECT_EQ (compressorEmissions.count(), 1);
    EXPECT_FLOAT_EQ (state.compressor.get().threshold, -15.0f);

    // A field bridge: one write, the record unchanged by its echo.
    console.sent.clear();
    testsupport::PropertyEmissions<float> gainEmissions (state.eq.lowGain);
    state.eq.lowGain.set (-6.0f);
    testsupport::drainMessageLoop();
    EXPECT_DOUBLE_EQ ((double) console.deviceNode (ids::CHANNEL, 1).getProperty (ids::eqLowGain), 0.25);
    EXPECT_EQ (console.sent.size(), 1u);
    EXPECT_EQ (gainEmissions.count(), 1);

    // Voice controls and the inverted processing switch.
    console.sent.clear();
    state.punch.set (53);
    state.processingOn.set (true);
    testsupport::drainMessageLoop();
    EXPECT_FLOAT_EQ ((float) (double) console.deviceNode (ids::CHANNEL, 1).getProperty (ids::channelPunch), 0.53f);
    EXPECT_EQ (console.deviceNode (ids::CHANNEL, 1).getProperty (ids::channelBypassProcessing), juce::var (false));
    EXPECT_EQ (console.sent.size(), 2u);
    EXPECT_EQ (state.punch.get(), 53);
}

TEST_F (ChannelBridgeTest, NoiseGateTimesGoOutInMillisecondsAndTheRangeNegated)
{
    bridge.active.set (true);
    console.settle();

    auto gate = state.noiseGate.get();
    gate.hold = 0.25f;
    gate.range = -84.0f;
    gate.enabled = 1;
    state.noiseGate.set (gate);
    testsupport::drainMessageLoop();

    const auto& props = bridge.channelProperties.noiseGate;
    auto ch = console.deviceNode (ids::CHANNEL, 1);
    EXPECT_NEAR ((double) ch.getProperty (ids::noiseGateHold), std::log10 (5.0) / std::log10 (40.0), 1e-6);
    EXPECT_NEAR ((double) ch.getProperty (ids::noiseGateRange), props.noiseGateRange.toNormalised (84.0f), 1e-7);
    EXPECT_EQ (ch.getProperty (ids::noiseGateOn), juce::var (true));
    EXPECT_EQ (console.sent.size(), 3u);
    EXPECT_NEAR (state.noiseGate.get().hold, 0.25f, 1e-5f);
}

TEST_F (ChannelBridgeTest, ChangingOneGateFieldWritesOnlyThatOne)
{
    bridge.active.set (true);
    console.settle();

    // Among them positions whose time in ms does not survive ms / 1000 · 1000 in single
    // precision (0.0605 shows 62.5021057 ms, which comes back as 62.5021095).
    const double positions[] = { 0.0605, 0.06052, 0.06053, 0.1, 0.25, 0.5, 0.75, 0.9 };

    for (int i = 0; i < (int) std::size (positions); ++i)
    {
        const auto position = (double) (float) positions[i];
        SCOPED_TRACE (position);
        console.deviceNode (ids::CHANNEL, 1).setProperty (ids::noiseGateRelease, position, nullptr);
        console.deviceNode (ids::CHANNEL, 1).setProperty (ids::noiseGateHold, 1.0 - position, nullptr);
        console.sent.clear();

        auto gate = state.noiseGate.get();
        gate.threshold = (float) -(i + 1);
        state.noiseGate.set (gate);
        testsupport::drainMessageLoop();
        EXPECT_EQ (console.sent.size(), 1u);
        EXPECT_DOUBLE_EQ ((double) console.deviceNode (ids::CHANNEL, 1).getProperty (ids::noiseGateRelease), position);
    }
}

TEST_F (ChannelBridgeTest, ConsoleChangesReachTheRecordsOnceWithoutAnEcho)
{
    bridge.active.set (true);
    console.settle();

    testsupport::PropertyEmissions<AuralExciterParams> exciter (state.auralExciter);
    testsupport::PropertyEmissions<BigBottomParams> bigBottom (state.bigBottom);
    testsupport::PropertyEmissions<CompressorParams> compressor (state.compressor);

    // One switch serves both exciter stages.
    console.deviceNode (ids::CHANNEL, 1).setProperty (ids::aphexOn, true, nullptr);
    EXPECT_EQ (state.auralExciter.get().enabled, 1);
    EXPECT_EQ (state.bigBottom.get().enabled, 1);
    EXPECT_EQ (exciter.count(), 1);
    EXPECT_EQ (bigBottom.count(), 1);

    console.deviceNode (ids::CHANNEL, 1).setProperty (ids::compressorRatio, std::sqrt (1.0 / 6.0), nullptr);
    EXPECT_NEAR (state.compressor.get().ratio, 2.0f, 1e-5f);
    EXPECT_EQ (compressor.count(), 1);

    console.deviceNode (ids::CHANNEL, 1).setProperty (ids::channelDepth, 0.07, nullptr);
    EXPECT_EQ (state.depth.get(), 7);

    testsupport::drainMessageLoop();
    EXPECT_TRUE (console.sent.empty());
    EXPECT_EQ (exciter.count(), 1);
    EXPECT_EQ (compressor.count(), 1);
}

TEST_F (ChannelBridgeTest, AdvancedProcessingChangeTakesTheGroupsFromTheTreeAgain)
{
    bridge.active.set (true);
    console.settle();

    // Values the record took without the bridges hearing of it.
    state.hpf.frequency.value = 1.0f;
    state.deesser.on.value = true;

    console.deviceNode (ids::CHANNEL, 1).setProperty (ids::channelAdvancedProcessing, false, nullptr);
    EXPECT_FALSE (state.advancedProcessing.get());
    EXPECT_FLOAT_EQ (state.hpf.frequency.get(), 65.0f);
    EXPECT_FALSE (state.deesser.on.get());
}

TEST_F (ChannelBridgeTest, ActivatingTwiceRebuildsNothingAndDeactivatingStopsBothWays)
{
    bridge.active.set (true);
    console.settle();

    state.hpf.frequency.value = 1.0f;
    bridge.active.set (true);   // unchanged: no rebuild, no push
    EXPECT_FLOAT_EQ (state.hpf.frequency.get(), 1.0f);

    bridge.active.set (false);
    console.deviceNode (ids::CHANNEL, 1).setProperty (ids::compressorThreshold, 0.25, nullptr);
    EXPECT_FLOAT_EQ (state.compressor.get().threshold, -30.0f);

    auto comp = state.compressor.get();
    comp.ratio = 2.0f;
    state.compressor.set (comp);
    state.eq.lowGain.set (0.0f);
    testsupport::drainMessageLoop();
    EXPECT_TRUE (console.sent.empty());

    // Active again: the record catches up with the tree.
    bridge.active.set (true);
    EXPECT_FLOAT_EQ (state.compressor.get().threshold, -45.0f);
    EXPECT_FLOAT_EQ (state.compressor.get().ratio, 4.5f);
    EXPECT_FLOAT_EQ (state.eq.lowGain.get(), 6.0f);
    testsupport::drainMessageLoop();
    EXPECT_TRUE (console.sent.empty());
}

TEST_F (TreeBridgeTest, AnActiveChannelBridgeCanBeDestroyed)
{
    ChannelState state;
    auto bridge = std::make_unique<ChannelSyncTreeBridge> (&console, &state, 3);
    bridge->active.set (true);
    console.settle();
    bridge.reset();

    auto comp = state.compressor.get();
    comp.threshold = -10.0f;
    state.compressor.set (comp);
    state.depth.set (12);
    state.advancedProcessing.set (true);
    console.deviceNode (ids::CHANNEL, 3).setProperty (ids::noiseGateOn, false, nullptr);
    testsupport::drainMessageLoop();
    EXPECT_TRUE (console.sent.empty());
    EXPECT_EQ (state.noiseGate.get().enabled, 1);
}
