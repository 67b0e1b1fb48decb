#include "model/BridgeConversions.h"
#include "model/ChannelSyncProperties.h"
#include "model/ConsoleIds.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"
#include "support/PropertyEmissions.h"

#include <gtest/gtest.h>

#include <limits>

namespace ids = ConsoleIds;
using LevelWithAnchorT = VlSyncTypes::MixLevelWithAnchorT;

namespace
{
    /** A synchronised console with one of each node the bridges below use. */
    struct BridgeTest : public ::testing::Test
    {
        BridgeTest()
        {
            for (auto type : { ids::INPUTSOURCE, ids::CHANNEL, ids::MIX, ids::SYSTEM })
                console.deviceTree.appendChild (juce::ValueTree (type), nullptr);

            console.sendFullState();
        }

        /** The console changes one of its properties; the change arrives at once. */
        void consoleSets (const juce::Identifier& type, const juce::Identifier& name, const juce::var& v)
        {
            console.deviceNode (type).setProperty (name, v, nullptr);
        }

        template <typename M, typename W>
        std::unique_ptr<SyncTreePropertyBridge<M, W>> bridge (Property<M>& model, const juce::Identifier& type,
                                                              const juce::Identifier& name, W defaultValue)
        {
            auto b = std::make_unique<SyncTreePropertyBridge<M, W>> (model, &console, -1, SyncTreePath { type }, name, defaultValue);
            return b;
        }

        peers::SimulatedConsoleTree console;
    };
}

TEST_F (BridgeTest, AChangeFromTheConsoleSetsTheModelOnceAndIsNotSentBack)
{
    consoleSets (ids::INPUTSOURCE, ids::inputMicrophoneGain, 10);
    Property<int> gain { 0 };
    auto b = bridge (gain, ids::INPUTSOURCE, ids::inputMicrophoneGain, 0);
    EXPECT_EQ (gain.get(), 0);   // the constructor transfers nothing
    b->pushFromTree();
    EXPECT_EQ (gain.get(), 10);
    console.settle();

    testsupport::PropertyEmissions<int> pageListener (gain);
    consoleSets (ids::INPUTSOURCE, ids::inputMicrophoneGain, 25);
    EXPECT_EQ (pageListener.values, std::vector<int> { 25 });
    testsupport::drainMessageLoop();
    EXPECT_TRUE (console.sent.empty());
    EXPECT_EQ (b->property.getValue(), 25);

    // The bridge's own slot is connected again afterwards.
    gain.set (30);
    testsupport::drainMessageLoop();
    EXPECT_EQ ((int) console.deviceNode (ids::INPUTSOURCE).getProperty (ids::inputMicrophoneGain), 30);
    EXPECT_EQ (console.sent.size(), 1u);
}

TEST_F (BridgeTest, ModelChangesReachTheTreeOnceCoalescedAndOnlyWhenDifferent)
{
    Property<int> gain { 0 };
    auto b = bridge (gain, ids::INPUTSOURCE, ids::inputDigitalGain, 0);
    console.settle();

    gain.set (0);   // the value it has: nothing emitted, nothing written
    testsupport::drainMessageLoop();
    EXPECT_TRUE (console.sent.empty());

    gain.set (4);
    gain.set (7);   // before the message thread runs
    testsupport::PropertyEmissions<int> echo (gain);
    testsupport::drainMessageLoop();
    EXPECT_EQ (console.sent.size(), 1u);
    EXPECT_EQ ((int) console.deviceNode (ids::INPUTSOURCE).getProperty (ids::inputDigitalGain), 7);
    EXPECT_TRUE (echo.values.empty());   // the echo of the write finds the model equal

    // A converted value equal to the cache is not written either.
    console.sent.clear();
    b->property.setValue (9);   // the cache now holds 9, not yet written
    gain.set (9);
    testsupport::drainMessageLoop();
    EXPECT_EQ (console.sent.size(), 1u);
}

TEST_F (BridgeTest, BoolIntBridgeReadsAnyNonZeroAsTrue)
{
    consoleSets (ids::INPUTSOURCE, ids::inputPower, 2);
    Property<bool> power { false };
    auto b = bridge (power, ids::INPUTSOURCE, ids::inputPower, 0);
    b->pushFromTree();
    EXPECT_TRUE (power.get());
    console.settle();

    power.set (false);
    testsupport::drainMessageLoop();
    EXPECT_EQ (console.deviceNode (ids::INPUTSOURCE).getProperty (ids::inputPower), juce::var (0));
    power.set (true);
    testsupport::drainMessageLoop();
    EXPECT_EQ (console.deviceNode (ids::INPUTSOURCE).getProperty (ids::inputPower), juce::var (1));
    EXPECT_EQ (console.sent.size(), 2u);
}

TEST_F (BridgeTest, PercentageByteBridgeTruncatesAndRoundTripsEveryPercentage)
{
    Property<juce::uint8> depth { 0 };
    auto b = bridge (depth, ids::CHANNEL, ids::channelDepth, 0.0f);
    BridgeConversions::installPercentageByte (*b);

    const struct
    {
        double wire;
        int model;
    } fromWire[] = { { 0.7049, 70 }, { 1.0, 100 }, { 0.0, 0 }, { 0.53, 53 }, { 2.55, 255 } };

    for (const auto& c : fromWire)
    {
        consoleSets (ids::CHANNEL, ids::channelDepth, c.wire);
        EXPECT_EQ ((int) depth.get(), c.model) << "wire " << c.wire;
    }

    EXPECT_FLOAT_EQ (b->toWire (255), 2.55f);
    depth.set (0);
    console.settle();

    // Whatever the page sets comes back from its own echo unchanged: one emission each.
    testsupport::PropertyEmissions<juce::uint8> page (depth);
    std::vector<juce::uint8> expected;

    for (int m = 1; m <= 100; ++m)
    {
        expected.push_back ((juce::uint8) m);
        depth.set ((juce::uint8) m);
        const juce::var written ((double) ((float) m / 100.0f));
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return console.deviceNode (ids::CHANNEL).getProperty (ids::channelDepth) == written; }));
    }

    EXPECT_EQ (page.values, expected);
    EXPECT_EQ (console.sent.size(), 100u);
}

TEST_F (BridgeTest, InvertedSwitchShowsTheTreeTheOtherWayRound)
{
    consoleSets (ids::CHANNEL, ids::channelBypassProcessing, false);
    Property<bool> processingOn { false };
    auto b = bridge (processingOn, ids::CHANNEL, ids::channelBypassProcessing, false);
    BridgeConversions::installInvertedSwitch (*b);
    b->pushFromTree();
    EXPECT_TRUE (processingOn.get());
    console.settle();

    processingOn.set (false);
    testsupport::drainMessageLoop();
    EXPECT_EQ (console.deviceNode (ids::CHANNEL).getProperty (ids::channelBypassProcessing), juce::var (true));

    processingOn.set (true);
    testsupport::drainMessageLoop();
    EXPECT_EQ (console.deviceNode (ids::CHANNEL).getProperty (ids::channelBypassProcessing), juce::var (false));
}

TEST_F (BridgeTest, InputTypeOutsideItsRangeGoesOutAsNone)
{
    Property<int> type { 0 };
    auto b = bridge (type, ids::INPUTSOURCE, ids::inputMicrophoneType, InputComboType {});
    BridgeConversions::installInputType (*b);
    console.settle();

    const struct
    {
        int model;
        int wire;
    } cases[] = { { 13, -1 }, { 5, 5 }, { -2, -1 }, { 12, 12 }, { -1, -1 }, { 0, 0 } };

    for (const auto& c : cases)
    {
        type.set (c.model);
        testsupport::drainMessageLoop();
        EXPECT_EQ ((int) console.deviceNode (ids::INPUTSOURCE).getProperty (ids::inputMicrophoneType), c.wire) << "model " << c.model;
    }
}

TEST_F (BridgeTest, MixLevelKeepsTheTreesAnchor)
{
    consoleSets (ids::MIX, ids::mixLevelWithAnchor, "0.5|0.25");
    SyncProperty<LevelWithAnchorT> location (&console, -1, { ids::MIX }, ids::mixLevelWithAnchor, LevelWithAnchorT {});
    Property<float> level { 0.0f };
    SyncTreePropertyBridge<float, LevelWithAnchorT> b (level, location);
    BridgeConversions::installMixLevelKeepingAnchor (b, location);
    b.pushFromTree();
    EXPECT_FLOAT_EQ (level.get(), 0.5f);
    console.settle();

    level.set (0.75f);
    testsupport::drainMessageLoop();
    EXPECT_EQ (console.deviceNode (ids::MIX).getProperty (ids::mixLevelWithAnchor).toString(), "0.75|0.25");
    EXPECT_EQ (console.sent.size(), 1u);

    // The default conversion writes the anchor as -1.
    Property<float> other { 0.0f };
    SyncTreePropertyBridge<float, LevelWithAnchorT> plain (other, location);
    EXPECT_EQ (plain.toWire (0.5f), (LevelWithAnchorT { 0.5f, -1.0f }));
}

TEST_F (BridgeTest, NaNIsWrittenOnEveryModelChange)
{
    constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();
    Property<float> level { 0.0f };
    auto b = bridge (level, ids::SYSTEM, ids::outputMonLevel, 0.0f);
    console.settle();

    level.set (notANumber);
    testsupport::drainMessageLoop();
    EXPECT_TRUE (std::isnan (b->property.getValue()));
    level.set (notANumber);
    testsupport::drainMessageLoop();
    EXPECT_EQ (console.sent.size(), 2u);
}

TEST_F (BridgeTest, ProcessingParameterBridgeConvertsUnitsAndClampsBeforeComparing)
{
    consoleSets (ids::CHANNEL, ids::hpfFrequency, 1.0);
    ChannelSyncProperties channel (&console, 0);
    auto& location = channel.highPass.hpfFrequency;
    Property<float> frequency { 0.0f };
    SyncTreePropertyBridge<float, float> b (frequency, location);
    BridgeConversions::installProcessingParameter (b, location);
    b.pushFromTree();
    EXPECT_FLOAT_EQ (frequency.get(), 200.0f);
    console.settle();

    frequency.set (300.0f);   // beyond the range: normalised 1.0, which the tree holds
    testsupport::drainMessageLoop();
    EXPECT_TRUE (console.sent.empty());

    frequency.set (70.0f);
    testsupport::drainMessageLoop();
    EXPECT_NEAR ((double) console.deviceNode (ids::CHANNEL).getProperty (ids::hpfFrequency), std::sqrt (5.0 / 18.0), 1e-6);
    EXPECT_EQ (console.sent.size(), 1u);
    EXPECT_NEAR (frequency.get(), 70.0f, 1e-3f);
}

TEST_F (BridgeTest, ProcessingParameterTakesTheWireValueNotItsCurveOwnersStaleOne)
{
    consoleSets (ids::CHANNEL, ids::hpfFrequency, 1.0);
    ChannelSyncProperties channel (&console, 0);
    auto& location = channel.highPass.hpfFrequency;
    Property<float> frequency { 0.0f };
    SyncTreePropertyBridge<float, float> b (frequency, location);
    BridgeConversions::installProcessingParameter (b, location);
    b.pushFromTree();
    console.settle();

    // The tree tells its listeners in an order of its own (JUCE keeps them sorted by
    // address), so the curve's owner may still hold the previous value when the bridge
    // converts: the conversion must rest on the wire value alone.
    ASSERT_FLOAT_EQ (location.getValue(), 1.0f);
    EXPECT_FLOAT_EQ (b.fromWire (0.0f), 20.0f);
    EXPECT_NEAR (b.fromWire (std::sqrt (5.0f / 18.0f)), 70.0f, 1e-3f);

    testsupport::PropertyEmissions<float> page (frequency);
    consoleSets (ids::CHANNEL, ids::hpfFrequency, 0.0);
    ASSERT_EQ (page.values.size(), 1u);
    EXPECT_FLOAT_EQ (page.values[0], 20.0f);
    testsupport::drainMessageLoop();
    EXPECT_TRUE (console.sent.empty());
}

TEST_F (BridgeTest, DestroyedBridgeNoLongerListensEitherWay)
{
    Property<int> gain { 0 };
    auto b = bridge (gain, ids::INPUTSOURCE, ids::inputInstrumentGain, 0);
    console.settle();
    b.reset();

    gain.set (5);
    testsupport::drainMessageLoop();
    EXPECT_TRUE (console.sent.empty());

    consoleSets (ids::INPUTSOURCE, ids::inputInstrumentGain, 8);
    EXPECT_EQ (gain.get(), 5);
}
