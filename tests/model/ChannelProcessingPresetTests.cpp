#include "model/ChannelProcessingPreset.h"
#include "model/ConsoleArrays.h"
#include "model/ConsoleIds.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace ids = ConsoleIds;
using VlSyncEffects::ChannelProcessingPreset;

namespace
{
    const char* const defaultPresetText =
        "|0.75|0.8|0.7|0.7|0.75|0.7|0|1|0.811844|0.55|0.345033|0.55|1|0.666667|0.408248|0.422549|0.38903|0.222222|1|0.755929"
        "|0.666667|0.471405|0.422549|0.38903|0|1|0.25|0.61928|0|0.375804|0.3|0.2|1|1|0.666667|0.020202|0.5|1|0.333333"
        "|0.040404|0.5|1|0.894427|0.020202|0.5|1|0.527046|0.333333|1|0.5|0|1";

    bool flagAt (const ChannelProcessingPreset& p, int position) { return std::get<bool> (p.values[(size_t) position]); }
    float floatAt (const ChannelProcessingPreset& p, int position) { return std::get<float> (p.values[(size_t) position]); }
}

TEST (ChannelProcessingPreset, TheDefaultPresetEncodesAsTheConsolesGoldenText)
{
    EXPECT_EQ (ChannelProcessingPreset().toString(), defaultPresetText);
    EXPECT_EQ (ChannelProcessingPreset::fromString (defaultPresetText).toString(), defaultPresetText);
}

TEST (ChannelProcessingPreset, DecodingTakesEachPositionInTheFormOfItsDefault)
{
    struct Case
    {
        const char* text;
        std::function<void (const ChannelProcessingPreset&)> check;
    };

    const ChannelProcessingPreset defaults;

    const std::vector<Case> cases {
        // Without "|" nothing of the text is used, not even as a name.
        { "", [&] (auto& p) { EXPECT_EQ (p.toString(), defaults.toString()); } },
        { "My voice", [&] (auto& p) { EXPECT_TRUE (p.name.isEmpty()); EXPECT_EQ (p.toString(), defaults.toString()); } },
        // A name and five values: the rest keep their defaults.
        { "Warm|0.1|0.2|0.3|0.4|0.5", [&] (auto& p) {
             EXPECT_EQ (p.name, "Warm");
             EXPECT_FLOAT_EQ (floatAt (p, 0), 0.1f);
             EXPECT_FLOAT_EQ (floatAt (p, 4), 0.5f);
             EXPECT_FLOAT_EQ (floatAt (p, 5), 0.7f);
             EXPECT_TRUE (flagAt (p, 7));
             EXPECT_FLOAT_EQ (floatAt (p, 51), 1.0f);
         } },
        // Position 6 is a switch, position 0 a float, whatever the piece looks like.
        { "a|1|1|1|1|1|1|0.75", [] (auto& p) { EXPECT_FALSE (flagAt (p, 6)); EXPECT_FLOAT_EQ (floatAt (p, 0), 1.0f); } },
        { "a|0|0|0|0|0|0|2", [] (auto& p) { EXPECT_TRUE (flagAt (p, 6)); } },
        { "a|0|0|0|0|0|0|abc", [] (auto& p) { EXPECT_FALSE (flagAt (p, 6)); } },
        // A switch's number of any size is on unless it is 0, never wrapped round to 0.
        { "a|0|0|0|0|0|0|4294967296", [] (auto& p) { EXPECT_TRUE (flagAt (p, 6)); } },
        { "a|0|0|0|0|0|0|-2147483648", [] (auto& p) { EXPECT_TRUE (flagAt (p, 6)); } },
        { "a|", [] (auto& p) { EXPECT_FLOAT_EQ (floatAt (p, 0), 0.0f); EXPECT_FLOAT_EQ (floatAt (p, 1), 0.8f); } },
        // A name with "|" does not survive: its second part is the first value.
        { "Left|Right|0.5", [] (auto& p) {
             EXPECT_EQ (p.name, "Left");
             EXPECT_FLOAT_EQ (floatAt (p, 0), 0.0f);
             EXPECT_FLOAT_EQ (floatAt (p, 1), 0.5f);
         } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        c.check (ChannelProcessingPreset::fromString (c.text));
    }

    // Pieces after the 52nd value are ignored.
    EXPECT_EQ (ChannelProcessingPreset::fromString (juce::String (defaultPresetText) + "|9|9").toString(), defaultPresetText);
}

TEST (ChannelProcessingPreset, ARoundTripKeepsTheNameAndSixSignificantDigits)
{
    ChannelProcessingPreset p;
    p.name = "Studio";
    p.values[0] = 0.123456789f;
    p.values[12] = false;
    p.values[51] = 1.0f / 3.0f;

    const auto back = ChannelProcessingPreset::fromString (p.toString());
    EXPECT_EQ (back.name, "Studio");
    EXPECT_FLOAT_EQ (floatAt (back, 0), 0.123457f);
    EXPECT_FALSE (flagAt (back, 12));
    EXPECT_FLOAT_EQ (floatAt (back, 51), 0.333333f);
    EXPECT_EQ (ChannelProcessingPreset::propertyAt (3), ids::channelDepth);
    EXPECT_EQ (ChannelProcessingPreset::propertyAt (19), ids::deesserFrequency);
}

//==============================================================================
namespace
{
    juce::ValueTree presetNode (juce::var key, const juce::String& contents = {})
    {
        juce::ValueTree node (ids::FXPRESET);

        if (! key.isVoid())
            node.setProperty (ids::fxPresetIdx, key, nullptr);

        if (contents.isNotEmpty())
            node.setProperty (ids::fxPresetContents, contents, nullptr);

        return node;
    }

    struct FxPresetsTest : public ::testing::Test
    {
        FxPresetsTest()
        {
            console.deviceTree.appendChild (juce::ValueTree (ids::FXPRESETS), nullptr);
        }

        juce::ValueTree devicePresets() { return console.deviceTree.getChildWithName (ids::FXPRESETS); }
        juce::ValueTree mirrorPresets() { return console.root.getChildWithName (ids::FXPRESETS); }

        peers::SimulatedConsoleTree console;
    };
}

TEST_F (FxPresetsTest, OnlyChildrenWithAThirtyTwoBitIntegerKeyBecomePresets)
{
    devicePresets().appendChild (presetNode (0, "Broadcast|0.5"), nullptr);
    devicePresets().appendChild (presetNode ("1"), nullptr);
    devicePresets().appendChild (presetNode (juce::int64 (2)), nullptr);
    devicePresets().appendChild (presetNode (3.0), nullptr);
    devicePresets().appendChild (presetNode ({}), nullptr);
    console.receiveFullState();

    auto presets = VlSyncTypes::makeFxPresets (&console);
    ASSERT_EQ (presets->size(), 1);
    EXPECT_EQ (presets->get (0)->fxPresetContents.getValue().name, "Broadcast");
    EXPECT_FLOAT_EQ (std::get<float> (presets->get (0)->fxPresetContents.getValue().values[0]), 0.5f);

    // The child without a key is taken once the console gives it one.
    console.deviceTree.getChildWithName (ids::FXPRESETS).getChild (4).setProperty (ids::fxPresetIdx, 7, nullptr);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return presets->contains (7); }));
    EXPECT_EQ (presets->get (7)->fxPresetContents.getValue().toString(), defaultPresetText);
}

TEST_F (FxPresetsTest, ANewPresetInAnEmptyArrayIsKeyZeroAtChildZeroAndReachesTheConsoleOnce)
{
    console.receiveFullState();
    auto presets = VlSyncTypes::makeFxPresets (&console);
    ASSERT_EQ (presets->size(), 0);

    auto preset = presets->getOrAdd (0);
    ChannelProcessingPreset contents;
    contents.name = "Mine";
    preset->fxPresetContents.setValue (contents);
    console.sent.clear();
    testsupport::drainMessageLoop();

    ASSERT_EQ (devicePresets().getNumChildren(), 1);
    EXPECT_EQ ((int) devicePresets().getChild (0)[ids::fxPresetIdx], 0);
    EXPECT_TRUE (devicePresets().getChild (0)[ids::fxPresetContents].toString().startsWith ("Mine|0.75|"));
    EXPECT_EQ (console.sent.size(), 1u);

    // Writing the same preset again changes nothing in the tree and sends nothing.
    preset->fxPresetContents.setValue (contents);
    testsupport::drainMessageLoop();
    EXPECT_EQ (console.sent.size(), 1u);
}
