#include "model/ChannelSyncProperties.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace ids = ConsoleIds;

namespace
{
    /** A console whose tree has three bare channels (no processing properties at all). */
    struct ChannelConsole
    {
        ChannelConsole()
        {
            for (int i = 0; i < 3; ++i)
                console.deviceTree.appendChild (juce::ValueTree (ids::CHANNEL, { { ids::channelInputSource, i } }), nullptr);

            console.sendFullState();
        }

        peers::SimulatedConsoleTree console;
    };

    struct ExpectedDefault
    {
        const juce::Identifier& name;
        double stored;      // the position (or switch) the tree receives
        float display;      // what the kind shows for it
        const char* text;   // and its text
    };
}

TEST (ChannelSyncProperties, ABareChannelReceivesEveryDefault)
{
    ChannelConsole c;
    ChannelSyncProperties channel (&c.console, 1);
    testsupport::drainMessageLoop();

    const ExpectedDefault defaults[] = {
        { ids::compressorOn, 1, 1, nullptr },
        { ids::compressorThreshold, 2.0 / 3.0, -19.8f, "-19.8dB" },
        { ids::compressorRatio, std::sqrt (1.0 / 6.0), 2.0f, "2.0 : 1" },
        { ids::compressorAttack, std::log10 (7.0) / 2.0, 0.7f, "0.70ms" },
        { ids::compressorRelease, std::log10 (4.2) / std::log10 (40.0), 21.0f, "21.0ms" },
        { ids::compressorGain, 2.0 / 9.0, 1.98f, "2.0dB" },
        { ids::deesserOn, 1, 1, nullptr },
        { ids::deesserThreshold, 2.0 / 3.0, -19.8f, "-19.8dB" },
        { ids::deesserRatio, std::sqrt (2.0 / 9.0), 3.0f, "3.0 : 1" },
        { ids::deesserAttack, std::log10 (7.0) / 2.0, 0.7f, "0.70ms" },
        { ids::deesserRelease, std::log10 (4.2) / std::log10 (40.0), 210.0f, "210.0ms" },
        { ids::deesserGain, 0, 0.0f, "0.0dB" },
        { ids::deesserFrequency, std::sqrt (4.0 / 7.0), 4815.8f, "4815.8Hz" },
        { ids::noiseGateOn, 1, 1, nullptr },
        { ids::noiseGateThreshold, 0.25, -45.0f, "-45.0dB" },
        { ids::noiseGateAttack, std::log10 (300.0) / 4.0, 30.0f, "30.00ms" },
        { ids::noiseGateHold, 0, 50.0f, "50.0ms" },
        { ids::noiseGateRelease, std::log10 (4.0) / std::log10 (40.0), 200.0f, "200.0ms" },
        { ids::noiseGateRange, 0.3, 84.0f, "84.0dB" },
        { ids::noiseGateHysteresis, 0.2, 0.2f, "0.20" },
        { ids::hpfOn, 1, 1, nullptr },
        { ids::hpfLowerOn, 0, 0, nullptr },
        { ids::hpfHigherOn, 0, 0, nullptr },
        { ids::hpfFrequency, std::sqrt (5.0 / 18.0), 70.0f, "70.0Hz" },
        { ids::hpfSlope, 1.0 / 3.0, 12.0f, "12dB/Oct" },
        { ids::eqOn, 1, 1, nullptr },
        { ids::eqLowOn, 1, 1, nullptr },
        { ids::eqLowShelf, 2.0 / 3.0, 100.0f, "100.0Hz" },
        { ids::eqLowGain, 0.5, 0.0f, "0.0dB" },
        { ids::eqLowQ, 0.2 / 9.9, 0.3f, "0.30" },
        { ids::eqMidOn, 1, 1, nullptr },
        { ids::eqMidBell, 1.0 / 3.0, 400.0f, "400.0Hz" },
        { ids::eqMidGain, 0.5, 0.0f, "0.0dB" },
        { ids::eqMidQ, 0.4 / 9.9, 0.5f, "0.50" },
        { ids::eqHighOn, 1, 1, nullptr },
        { ids::eqHighBell, std::sqrt (0.8), 10000.0f, "10000.0Hz" },
        { ids::eqHighGain, 0.5, 0.0f, "0.0dB" },
        { ids::eqHighQ, 0.2 / 9.9, 0.3f, "0.30" },
        { ids::aphexOn, 1, 1, nullptr },
        { ids::aphexAETune, std::sqrt (29.0 / 44.0), 3500.0f, "3500.0Hz" },
        { ids::aphexAEMix, 0.55, 55.0f, "55%" },
        { ids::aphexBBDrive, 0.55, 55.0f, "55%" },
        { ids::aphexBBTune, std::sqrt (5.0 / 42.0), 90.0f, "90.0Hz" },
        { ids::channelPanOn, 1, 1, nullptr },
        { ids::channelPan, 0.5, 0.0f, "C" },
        { ids::channelPanL, 0, -100.0f, "L: 100%" },
        { ids::channelPanR, 1, 100.0f, "R: 100%" },
    };

    // Every member, found by name, shows the default; the console's own channel 1 received it.
    std::map<juce::String, std::function<void (const ExpectedDefault&)>> checks;
    int members = 0;

    channel.forEachMember ([&] (auto& member) {
        ++members;
        checks[member.getName().toString()] = [&member, &c] (const ExpectedDefault& d) {
            const auto device = c.console.deviceNode (ids::CHANNEL, 1).getProperty (d.name);
            ASSERT_FALSE (device.isVoid());
            EXPECT_NEAR ((double) device, d.stored, 1e-6);

            using Member = std::decay_t<decltype (member)>;

            if constexpr (std::is_base_of_v<VlSyncEffects::ParameterProperty<>, Member>)
            {
                EXPECT_NEAR (member.getDisplayValue(), d.display, std::abs (d.display) * 1e-4 + 1e-3);
                EXPECT_EQ (member.getDisplayText (false), juce::String (d.text));
            }
            else
            {
                EXPECT_EQ (member.getValue(), d.stored != 0);
            }
        };
    });

    EXPECT_EQ (members, (int) std::size (defaults));

    for (const auto& d : defaults)
    {
        SCOPED_TRACE (d.name.toString());
        ASSERT_EQ (checks.count (d.name.toString()), 1u);
        checks[d.name.toString()](d);
    }

    // Nothing went to the other channels.
    EXPECT_FALSE (c.console.deviceNode (ids::CHANNEL, 0).hasProperty (ids::compressorOn));
    EXPECT_FALSE (c.console.deviceNode (ids::CHANNEL, 2).hasProperty (ids::compressorOn));
}

TEST (ChannelSyncProperties, RecordsForTheSameChannelShareItsPropertiesAndOthersDoNot)
{
    ChannelConsole c;
    ChannelSyncProperties first (&c.console, 0);
    ChannelSyncProperties sameChannel (&c.console, 0);
    ChannelSyncProperties other (&c.console, 2);
    testsupport::drainMessageLoop();

    EXPECT_EQ (first.compressor.compressorRatio.getNode(), sameChannel.compressor.compressorRatio.getNode());
    EXPECT_NE (first.compressor.compressorRatio.getNode(), other.compressor.compressorRatio.getNode());

    first.equaliser.eqMidGain.setValue (0.75f);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return sameChannel.equaliser.eqMidGain.getValue() == 0.75f; }));
    EXPECT_FLOAT_EQ ((float) (double) c.console.deviceNode (ids::CHANNEL, 0).getProperty (ids::eqMidGain), 0.75f);
    EXPECT_FLOAT_EQ (other.equaliser.eqMidGain.getValue(), 0.5f);
    EXPECT_FLOAT_EQ ((float) (double) c.console.deviceNode (ids::CHANNEL, 2).getProperty (ids::eqMidGain), 0.5f);
}

TEST (ChannelSyncProperties, CopyFromTakesEveryValueAndBetweenEqualRecordsSendsNothing)
{
    ChannelConsole c;
    ChannelSyncProperties channel0 (&c.console, 0);
    ChannelSyncProperties again (&c.console, 0);
    ChannelSyncProperties channel2 (&c.console, 2);
    testsupport::drainMessageLoop();

    c.console.sent.clear();
    channel0.copyFrom (again);
    testsupport::drainMessageLoop();
    EXPECT_TRUE (c.console.sent.empty());

    // The console changes channel 2; copying it into channel 0 carries those values over.
    c.console.deviceNode (ids::CHANNEL, 2).setProperty (ids::hpfLowerOn, true, nullptr);
    c.console.deviceNode (ids::CHANNEL, 2).setProperty (ids::deesserRatio, 0.9, nullptr);
    c.console.deviceNode (ids::CHANNEL, 2).setProperty (ids::eqHighQ, 0.125, nullptr);

    channel0.copyFrom (channel2);
    EXPECT_TRUE (channel0.highPass.hpfLowerOn.getValue());   // in the cache at once
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return c.console.deviceNode (ids::CHANNEL, 0).getProperty (ids::hpfLowerOn) == juce::var (true); }));
    EXPECT_NEAR ((double) c.console.deviceNode (ids::CHANNEL, 0).getProperty (ids::deesserRatio), 0.9, 1e-6);
    EXPECT_NEAR ((double) c.console.deviceNode (ids::CHANNEL, 0).getProperty (ids::eqHighQ), 0.125, 1e-9);
    EXPECT_EQ (c.console.deviceNode (ids::CHANNEL, 0).getProperty (ids::compressorOn), juce::var (true));
}
