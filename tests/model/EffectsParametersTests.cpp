#include "model/ConsoleIds.h"
#include "model/EffectsParameters.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace ids = ConsoleIds;
using Effects = VlSyncEffects::EffectsParameters<0>;

namespace
{
    juce::ValueTree channelEffectsNode (int index)
    {
        return juce::ValueTree (ids::EFFECTS_PARAMETERS, { { ids::effectsIdx, index } });
    }

    juce::ValueTree padEffectsNode (juce::var key)
    {
        juce::ValueTree node (ids::EFFECTS_PARAMETERS);

        if (! key.isVoid())
            node.setProperty (ids::effectsIdx, key, nullptr);

        return node;
    }

    struct EffectsTest : public ::testing::Test
    {
        peers::SimulatedConsoleTree console;
        const SyncTreePath channelPath { ids::EFFECTS_PARAMETERS };

        juce::ValueTree deviceChannel (int index) { return console.deviceNode (ids::EFFECTS_PARAMETERS, index); }
    };
}

TEST_F (EffectsTest, FreshSetsOnAnEmptyNodeReadTheirDefaultsInRealUnits)
{
    console.deviceTree.appendChild (channelEffectsNode (0), nullptr);
    console.receiveFullState();

    Effects fx (&console, channelPath, 0, 0);

    EXPECT_FALSE (fx.echo.on.getValue());
    EXPECT_FLOAT_EQ (fx.echo.lowCut.getDisplayValue(), 140.0f);
    EXPECT_FLOAT_EQ (fx.echo.highCut.getDisplayValue(), 5750.0f);
    EXPECT_FLOAT_EQ (fx.echo.delay.getValue(), 0.165f);
    EXPECT_FLOAT_EQ (fx.echo.mix.getValue(), 0.5f);
    EXPECT_FLOAT_EQ (fx.echo.decay.getValue(), 0.5f);
    EXPECT_EQ (fx.echo.lowCut.getDisplayText (false), "140.0Hz");
    EXPECT_EQ (fx.echo.mix.getDisplayText (false), "0.50");
    EXPECT_FLOAT_EQ (fx.echo.lowCut.toNormalised (140.0f), 0.5f);

    EXPECT_FALSE (fx.reverb.on.getValue());
    EXPECT_NEAR (fx.reverb.lowCut.getDisplayValue(), 233.0f, 0.01f);
    EXPECT_NEAR (fx.reverb.highCut.getDisplayValue(), 3111.0f, 0.05f);
    EXPECT_EQ ((int) (fx.reverb.model.getValue() * 5.0f), 3);

    EXPECT_FLOAT_EQ (fx.pitchShift.pitchShiftSemitones.getValue(), 7.0f);
    EXPECT_FLOAT_EQ (fx.distortion.distortionIntensity.getValue(), 0.7f);
    EXPECT_FLOAT_EQ (fx.robot.robotMix.interval, 1.0f / 3.0f);
    EXPECT_EQ (fx.effectsIdx.getValue(), 0);
}

TEST_F (EffectsTest, StoredValuesOutsideTheRangeMapToItsEnds)
{
    auto node = channelEffectsNode (0);
    node.setProperty (ids::echoLowCut, 1.3, nullptr);
    node.setProperty (ids::echoHighCut, -0.2, nullptr);
    node.setProperty (ids::reverbHighCut, 1.3, nullptr);
    console.deviceTree.appendChild (node, nullptr);
    console.receiveFullState();

    Effects fx (&console, channelPath, 0, 0);
    EXPECT_FLOAT_EQ (fx.echo.lowCut.getDisplayValue(), 500.0f);
    EXPECT_FLOAT_EQ (fx.echo.highCut.getDisplayValue(), 1000.0f);
    EXPECT_FLOAT_EQ (fx.reverb.highCut.getDisplayValue(), 20000.0f);
    EXPECT_FLOAT_EQ (fx.echo.lowCut.toNormalised (5.0f), 0.0f);
    EXPECT_FLOAT_EQ (fx.echo.lowCut.toNormalised (900.0f), 1.0f);

    // The room models stored in fifths come back exactly.
    for (int model = 0; model < 5; ++model)
        EXPECT_EQ ((int) ((0.2f * (float) model) * 5.0f), model);
}

TEST_F (EffectsTest, PitchShiftIsWrittenOnlyWhereTheNodeLacksIt)
{
    auto lacking = channelEffectsNode (0);
    auto having = channelEffectsNode (1);
    having.setProperty (ids::pitchShiftSemitones, -3.0, nullptr);
    console.deviceTree.appendChild (lacking, nullptr);
    console.deviceTree.appendChild (having, nullptr);
    console.receiveFullState();

    Effects first (&console, channelPath, 0, 0);
    Effects second (&console, channelPath, 1, 1);
    testsupport::drainMessageLoop();

    EXPECT_DOUBLE_EQ ((double) deviceChannel (0)[ids::pitchShiftSemitones], 7.0);
    EXPECT_DOUBLE_EQ ((double) deviceChannel (1)[ids::pitchShiftSemitones], -3.0);
    EXPECT_FLOAT_EQ (second.pitchShift.pitchShiftSemitones.getValue(), -3.0f);
}

TEST_F (EffectsTest, SwapWithExchangesEveryValueButTheEffectsIndex)
{
    console.deviceTree.appendChild (channelEffectsNode (0), nullptr);
    console.deviceTree.appendChild (channelEffectsNode (1), nullptr);
    console.receiveFullState();

    Effects a (&console, channelPath, 0, 0);
    Effects b (&console, channelPath, 1, 1);

    // Every one of the 19 values differs between the two channels.
    b.reverb.on.setValueNow (true);
    b.reverb.mix.setValueNow (0.1f);
    b.reverb.lowCut.setValueNow (0.2f);
    b.reverb.highCut.setValueNow (0.3f);
    b.reverb.model.setValueNow (0.8f);
    b.echo.on.setValueNow (true);
    b.echo.lowCut.setValueNow (0.1f);
    b.echo.highCut.setValueNow (0.9f);
    b.echo.delay.setValueNow (0.7f);
    b.echo.mix.setValueNow (0.2f);
    b.echo.decay.setValueNow (0.3f);
    b.pitchShift.pitchShiftOn.setValueNow (true);
    b.pitchShift.pitchShiftSemitones.setValueNow (-5.0f);
    b.distortion.distortionOn.setValueNow (true);
    b.distortion.distortionIntensity.setValueNow (0.2f);
    b.robot.robotOn.setValueNow (true);
    b.robot.robotMix.setValueNow (2.0f / 3.0f);
    b.robot.robotLevel.setValueNow (0.9f);
    b.voiceDisguise.voiceDisguiseOn.setValueNow (true);
    testsupport::drainMessageLoop();

    const auto before0 = deviceChannel (0).createCopy();
    const auto before1 = deviceChannel (1).createCopy();

    a.swapWith (b);
    testsupport::drainMessageLoop();

    EXPECT_EQ (a.effectsIdx.getValue(), 0);
    EXPECT_EQ (b.effectsIdx.getValue(), 1);
    EXPECT_TRUE (a.robot.robotOn.getValue());
    EXPECT_FLOAT_EQ (b.pitchShift.pitchShiftSemitones.getValue(), 7.0f);

    int swapped = 0;

    for (int i = 0; i < before0.getNumProperties(); ++i)
    {
        const auto name = before0.getPropertyName (i);

        if (name == ids::effectsIdx)
        {
            EXPECT_EQ (deviceChannel (0)[name], juce::var (0));
            EXPECT_EQ (deviceChannel (1)[name], juce::var (1));
            continue;
        }

        EXPECT_NE (before0[name], before1[name]) << name.toString();
        EXPECT_EQ (deviceChannel (0)[name], before1[name]) << name.toString();
        EXPECT_EQ (deviceChannel (1)[name], before0[name]) << name.toString();
        ++swapped;
    }

    EXPECT_EQ (swapped, 19);
}

TEST_F (EffectsTest, RobotMixMovesInThirds)
{
    console.deviceTree.appendChild (channelEffectsNode (0), nullptr);
    console.receiveFullState();
    Effects fx (&console, channelPath, 0, 0);

    auto& mix = fx.robot.robotMix;
    std::vector<float> steps;

    for (float v = mix.minimum; v <= mix.maximum + mix.interval / 2.0f; v += mix.interval)
        steps.push_back (mix.displayValueFor (mix.toNormalised (v)));

    ASSERT_EQ (steps.size(), 4u);
    EXPECT_FLOAT_EQ (steps[1], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ (steps[2], 2.0f / 3.0f);
    EXPECT_FLOAT_EQ (steps[3], 1.0f);
}

//==============================================================================
namespace
{
    struct PadEffectsTest : public ::testing::Test
    {
        juce::ValueTree devicePadEffects() { return console.deviceTree.getChildWithName (ids::PADEFFECTS); }

        void addPad (int index, VlSyncTypes::Pad::PadTypeIds type)
        {
            auto pads = console.deviceTree.getOrCreateChildWithName (ids::SOUNDPADS, nullptr);
            pads.appendChild (juce::ValueTree (ids::PAD, { { ids::padIdx, index }, { ids::padType, (int) type } }), nullptr);
        }

        peers::SimulatedConsoleTree console;
    };
}

TEST_F (PadEffectsTest, WithoutTheParentNodeNoRecordIsHeld)
{
    console.receiveFullState();
    VlSyncTypes::PadEffects effects (&console);

    EXPECT_EQ (effects.size(), 0);
    EXPECT_EQ (effects.get (0), nullptr);
}

TEST_F (PadEffectsTest, KeysDecideWhichNodesAreRecords)
{
    juce::ValueTree parent (ids::PADEFFECTS);
    parent.appendChild (padEffectsNode (4), nullptr);
    parent.appendChild (padEffectsNode ("5"), nullptr);
    parent.appendChild (padEffectsNode ({}), nullptr);
    parent.appendChild (padEffectsNode (4), nullptr);
    parent.getChild (3).setProperty (ids::reverbMix, 0.9, nullptr);
    console.deviceTree.appendChild (parent, nullptr);
    console.receiveFullState();

    VlSyncTypes::PadEffects effects (&console);
    ASSERT_EQ (effects.size(), 1);

    // Of two nodes with one key, the first read stays.
    EXPECT_FLOAT_EQ (effects.get (4)->reverb.mix.getValue(), 0.5f);

    // A key written later makes the node a record.
    devicePadEffects().getChild (2).setProperty (ids::effectsIdx, 6, nullptr);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return effects.contains (6); }));
    EXPECT_EQ (effects.get (6)->effectsIdx.getValue(), 6);

    // A full state gives new records; a holder keeps its old one alive and bound.
    const auto held = effects.get (4);
    console.receiveFullState();
    ASSERT_TRUE (effects.contains (4));
    EXPECT_NE (effects.get (4), held);
    EXPECT_FLOAT_EQ (held->reverb.mix.getValue(), 0.5f);
}

TEST_F (PadEffectsTest, FindGivesTheSetTheArrayWouldWithoutBuildingTheOthers)
{
    EXPECT_EQ (VlSyncTypes::PadEffects::find (&console, 4), nullptr) << "no tree yet";
    juce::ValueTree parent (ids::PADEFFECTS);

    for (auto key : { juce::var (2), juce::var ("4"), juce::var(), juce::var (4), juce::var (4) })
        parent.appendChild (padEffectsNode (key), nullptr);

    parent.getChild (3).setProperty (ids::reverbMix, 0.25, nullptr);
    parent.getChild (4).setProperty (ids::reverbMix, 0.75, nullptr);
    console.deviceTree.appendChild (parent, nullptr);
    console.receiveFullState();

    // The first node with an integer key of the pad's number, bound as the array binds it.
    const auto found = VlSyncTypes::PadEffects::find (&console, 4);
    ASSERT_NE (found, nullptr);
    EXPECT_EQ (found->effectsIdx.getValue(), 4);
    EXPECT_FLOAT_EQ (found->reverb.mix.getValue(), 0.25f);
    EXPECT_FLOAT_EQ (VlSyncTypes::PadEffects (&console).get (4)->reverb.mix.getValue(), 0.25f);

    for (int missing : { 0, 5, -1 })
        EXPECT_EQ (VlSyncTypes::PadEffects::find (&console, missing), nullptr) << missing;

    // Writes reach the node found.
    console.settle();
    found->reverb.mix.setValueNow (0.5f);
    testsupport::drainMessageLoop();
    EXPECT_FLOAT_EQ ((float) devicePadEffects().getChild (3)[ids::reverbMix], 0.5f);
    EXPECT_FLOAT_EQ ((float) devicePadEffects().getChild (4)[ids::reverbMix], 0.75f);
}

TEST_F (PadEffectsTest, FindTakesNoSetPastTheFamilysPlacesAsTheArrayTakesNone)
{
    constexpr int places = VlSyncEffects::EffectsParameters<0>::places;
    juce::ValueTree parent (ids::PADEFFECTS);

    // The family's places filled with other keys (one of them twice), then a key past them.
    for (int k = 0; k < places; ++k)
        parent.appendChild (padEffectsNode (100 + k), nullptr);

    parent.appendChild (padEffectsNode (100), nullptr);
    parent.appendChild (padEffectsNode (3), nullptr);
    console.deviceTree.appendChild (parent, nullptr);
    console.receiveFullState();

    const VlSyncTypes::PadEffects effects (&console);
    ASSERT_EQ (effects.size(), places);

    struct Case
    {
        int key;
        bool inTheArray;
    };

    for (const auto& c : { Case { 3, false }, Case { 100, true }, Case { 100 + places - 1, true }, Case { 100 + places, false } })
    {
        SCOPED_TRACE (c.key);
        EXPECT_EQ (effects.contains (c.key), c.inTheArray);

        const auto found = VlSyncTypes::PadEffects::find (&console, c.key);
        EXPECT_EQ (found != nullptr, c.inTheArray);

        if (found != nullptr)
        {
            EXPECT_EQ (found->effectsIdx.getNode(), effects.get (c.key)->effectsIdx.getNode());
        }
    }
}

TEST_F (PadEffectsTest, SetPadBindsOnlyAnEffectPadsRecord)
{
    addPad (0, VlSyncTypes::Pad::padTypeEffect);
    addPad (1, VlSyncTypes::Pad::padTypeSound);
    juce::ValueTree parent (ids::PADEFFECTS);
    parent.appendChild (padEffectsNode (0), nullptr);
    parent.appendChild (padEffectsNode (1), nullptr);
    console.deviceTree.appendChild (parent, nullptr);
    console.receiveFullState();

    VlSyncTypes::SoundPads pads (&console);
    VlSyncTypes::PadEffectsBinding binding (&console, pads);
    std::vector<juce::String> log;
    binding.onBind = [&] (Effects& e) { log.push_back ("bind " + juce::String (e.effectsIdx.getValue())); };
    binding.onRelease = [&] (Effects& e) { log.push_back ("release " + juce::String (e.effectsIdx.getValue())); };

    Property<int> selectedPad { -1 };
    binding.follow (selectedPad);
    EXPECT_EQ (binding.getPad(), nullptr);
    EXPECT_EQ (binding.getEffects(), nullptr);

    selectedPad.set (0);
    ASSERT_NE (binding.getEffects(), nullptr);
    EXPECT_EQ (binding.getEffects()->effectsIdx.getValue(), 0);

    // A pad of another type: a pad, but no record.
    selectedPad.set (1);
    EXPECT_NE (binding.getPad(), nullptr);
    EXPECT_EQ (binding.getEffects(), nullptr);

    // The pad becomes an effect pad on the console: its record is bound then.
    console.deviceTree.getChildWithName (ids::SOUNDPADS).getChild (1).setProperty (ids::padType, (int) VlSyncTypes::Pad::padTypeEffect, nullptr);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return binding.getEffects() != nullptr; }));
    EXPECT_EQ (binding.getEffects()->effectsIdx.getValue(), 1);

    selectedPad.set (-1);
    EXPECT_EQ (binding.getPad(), nullptr);
    EXPECT_EQ (binding.getEffects(), nullptr);
    EXPECT_EQ (log, (std::vector<juce::String> { "bind 0", "release 0", "bind 1", "release 1" }));
}

TEST_F (PadEffectsTest, APadThatStopsBeingAnEffectPadLetsItsSetGoUntilItIsOneAgain)
{
    addPad (0, VlSyncTypes::Pad::padTypeEffect);
    juce::ValueTree parent (ids::PADEFFECTS);
    parent.appendChild (padEffectsNode (0), nullptr);
    console.deviceTree.appendChild (parent, nullptr);
    console.receiveFullState();

    // Declared first: the binding lets its set go (onRelease) as it goes.
    std::vector<juce::String> log;
    std::shared_ptr<Effects> bound;
    VlSyncTypes::SoundPads pads (&console);
    VlSyncTypes::PadEffectsBinding binding (&console, pads);
    binding.onBind = [&] (Effects& e) {
        log.push_back ("bind " + juce::String (e.effectsIdx.getValue()));
        bound = binding.getEffects();
    };
    binding.onRelease = [&] (Effects& e) {
        log.push_back ("release " + juce::String (e.effectsIdx.getValue()));
        bound.reset();
    };

    Property<int> selectedPad { 0 };
    binding.follow (selectedPad);
    ASSERT_NE (bound, nullptr);

    const auto typeBecomes = [&] (VlSyncTypes::Pad::PadTypeIds type) {
        console.deviceTree.getChildWithName (ids::SOUNDPADS).getChild (0).setProperty (ids::padType, (int) type, nullptr);
        testsupport::drainMessageLoop();
    };

    typeBecomes (VlSyncTypes::Pad::padTypeSound);
    EXPECT_EQ (binding.getEffects(), nullptr);
    EXPECT_EQ (bound, nullptr);
    EXPECT_NE (binding.getPad(), nullptr) << "the pad itself is still the one edited";

    // The same type again changes nothing; an effect pad again is bound once.
    typeBecomes (VlSyncTypes::Pad::padTypeMixer);
    typeBecomes (VlSyncTypes::Pad::padTypeEffect);
    ASSERT_NE (binding.getEffects(), nullptr);
    console.receiveFullState();
    testsupport::drainMessageLoop();

    EXPECT_EQ (log, (std::vector<juce::String> { "bind 0", "release 0", "bind 0" }));
}
