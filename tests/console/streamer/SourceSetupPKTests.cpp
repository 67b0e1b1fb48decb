#include "../setup/SourceBlockFixtures.h"

#include "console/setup/ChannelConfigButtons.h"
#include "console/setup/SourceBlockPK.h"
#include "console/streamer/SourceSetupPK.h"
#include "model/SyncSignal.h"
#include "ui/toolkit/widgets/InputGainSetup.h"
#include "ui/toolkit/widgets/MultilineLabel.h"

namespace
{
    namespace ids = ConsoleIds;

    /** The streamer's source setup on a console tree, with the engine's values as plain
        observables: the console has selected channel 0, nothing is configured yet. */
    struct SourceSetupPKTest : public SourceBlockTest
    {
        SourceSetupPKTest()
        {
            setup = std::make_unique<SourceSetupPK> (&console, configuredChannel, currentInput, currentInputMode, hostedDevice, hostedProduct74,
                                                     colourSignal, radio, hostedProductCode, hostedProduct26or28);
            setup->setSize (380, 420);
            testsupport::drainMessageLoop();
        }

        ~SourceSetupPKTest() override { setup.reset(); }

        juce::String visibleBlock() const
        {
            auto* shown = setup->getVisibleBlock();

            if (shown == nullptr)
                return "none";

            if (shown == &setup->getMicBlock())
                return "mic";
            if (shown == &setup->getInstBlock())
                return "inst";
            if (shown == &setup->getHeadsetBlock())
                return "headset";
            if (shown == &setup->getWifiBlock())
                return "wifi";

            return "usb2";
        }

        int visibleCount() const
        {
            int n = 0;

            for (auto* child : setup->getChildren())
                n += child->isVisible() ? 1 : 0;

            return n;
        }

        void press (juce::Button& b)
        {
            b.triggerClick();
            testsupport::drainMessageLoop();
        }

        Property<int> configuredChannel { -1 };
        std::unique_ptr<SourceSetupPK> setup;
    };
}

TEST_F (SourceSetupPKTest, ShowsExactlyTheBlockOfTheConfiguredInput)
{
    struct Case
    {
        int configured, selected, mode;
        const char* shown;
    };

    const Case cases[] {
        { 6, 0, 0, "usb2" },
        { 6, 1, 0, "usb2" },
        { 6, 2, 1, "usb2" },
        { 0, 0, 1, "inst" },
        { 0, 0, 0, "mic" },
        { 1, 1, 0, "headset" },
        { 2, 2, 0, "wifi" },
        { 3, 3, 0, "none" },
        { -1, 0, 0, "mic" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.configured) + "/" + juce::String (c.selected) + "/" + juce::String (c.mode));
        currentInputMode.set ((InputModeType) c.mode);
        consoleSets (ids::SYSTEM, 0, ids::systemChannelSelected, c.selected);
        configuredChannel.set (c.configured);
        EXPECT_EQ (visibleBlock(), juce::String (c.shown));
        EXPECT_LE (visibleCount(), 1);
    }
}

TEST_F (SourceSetupPKTest, AnUnreportedSelectionKeepsTheBlocksAndLeavingUsb2ShowsTheSelectedChannelAgain)
{
    configuredChannel.set (1);
    consoleSets (ids::SYSTEM, 0, ids::systemChannelSelected, 1);
    ASSERT_EQ (visibleBlock(), "headset");

    consoleSets (ids::SYSTEM, 0, ids::systemChannelSelected, -1);
    EXPECT_EQ (visibleBlock(), "headset");

    consoleSets (ids::SYSTEM, 0, ids::systemChannelSelected, 0);
    configuredChannel.set (6);
    ASSERT_EQ (visibleBlock(), "usb2");
    configuredChannel.set (0);
    EXPECT_EQ (visibleBlock(), "mic");

    // The combo input's mode swaps the microphone and instrument blocks at once.
    currentInputMode.set ((InputModeType) 1);
    EXPECT_EQ (visibleBlock(), "inst");

    for (auto* child : setup->getChildren())
        EXPECT_EQ (child->getBounds(), setup->getLocalBounds());
}

TEST_F (SourceSetupPKTest, EachBlockStepsItsGainWithinItsRange)
{
    struct Case
    {
        SourceBlockBase* block;
        Property<int>* gain;
        int start, delta, expected;
    };

    auto& mic = setup->getMicBlock();
    auto& inst = setup->getInstBlock();
    auto& headset = setup->getHeadsetBlock();
    auto& wifi = setup->getWifiBlock();
    auto& usb2 = setup->getUsb2Block();

    const Case cases[] {
        { &mic, &currentInput.inputMicrophoneGain, 76, 1, 76 },
        { &mic, &currentInput.inputMicrophoneGain, 0, -1, 0 },
        { &mic, &currentInput.inputMicrophoneGain, 30, 1, 31 },
        { &inst, &currentInput.inputInstrumentGain, 76, 1, 76 },
        { &inst, &currentInput.inputInstrumentGain, 10, -1, 9 },
        { &headset, &currentInput.inputMicrophoneGain, 40, 1, 40 },
        { &headset, &currentInput.inputMicrophoneGain, 39, 1, 40 },
        { &wifi, &currentInput.inputMicrophoneGain, 12, 1, 12 },
        { &wifi, &currentInput.inputMicrophoneGain, -24, -1, -24 },
        { &usb2, &hostedDevice.inputDigitalGain, 40, 1, 40 },
        { &usb2, &hostedDevice.inputDigitalGain, 0, -1, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.start) + " " + juce::String (c.delta));
        c.gain->set (c.start);
        EXPECT_EQ (c.block->gainSetup->gain.get(), c.start);

        int writes = 0;
        sigslot::scoped_connection counting = c.gain->changed.connect ([&] (int) { ++writes; });
        c.block->stepGain (c.delta);
        EXPECT_EQ (c.gain->get(), c.expected);
        EXPECT_EQ (writes, c.expected == c.start ? 0 : 1);
        EXPECT_EQ (c.block->gainSetup->gain.get(), c.expected);
    }

    // The other inputs' gains never move.
    currentInput.inputInstrumentGain.set (5);
    mic.stepGain (1);
    EXPECT_EQ (currentInput.inputInstrumentGain.get(), 5);
}

TEST_F (SourceSetupPKTest, Usb2BlockFollowsTheHostedDevice)
{
    auto& usb2 = setup->getUsb2Block();

    struct Case
    {
        int configured, code;
        bool talvo, pad, offset, picture;
    };

    const Case cases[] {
        { 6, 74, true, false, true, true },
        { 0, 74, true, false, false, true },
        { 6, 28, false, true, false, true },
        { 6, 21, false, false, false, true },
        { 6, 3, false, false, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.configured) + " " + juce::String (c.code));
        hostedProduct74.set (c.talvo);
        hostedProduct26or28.set (c.pad);
        hostedProductCode.set (c.code);
        configuredChannel.set (c.configured);
        EXPECT_EQ (usb2.gainSetup->addDisplayOffset.get(), c.offset);
        EXPECT_EQ (usb2.getPadToggle().isVisible(), c.pad);
        EXPECT_EQ (usb2.hasPicture(), c.picture && SourceBlockUSB2::getModelPicture (c.code) != nullptr);
        EXPECT_EQ (usb2.getModelLabel().getText(), SourceBlockUSB2::getModelName (c.code));
    }

    // The pad switch writes the device's pad, and a console change shows in the switch.
    hostedDevice.inputPower.set (false);
    usb2.getPadToggle().state.set (true);
    EXPECT_TRUE (hostedDevice.inputPower.get());
    hostedDevice.inputPower.set (false);
    EXPECT_FALSE (usb2.getPadToggle().state.get());
}

TEST_F (SourceSetupPKTest, MicrophoneBlockBindsPhantomPowerBothWays)
{
    auto& mic = setup->getMicBlock();
    currentInput.inputPower.set (true);
    EXPECT_TRUE (mic.getPowerToggle().state.get());
    mic.getPowerToggle().state.set (false);
    EXPECT_FALSE (currentInput.inputPower.get());
    EXPECT_TRUE (mic.hasPicture());
    EXPECT_TRUE (setup->getInstBlock().hasPicture());
    EXPECT_TRUE (setup->getHeadsetBlock().hasPicture());
}

//==============================================================================
namespace
{
    /** The wireless block on a tree whose source 2 is a wireless transmitter input. */
    struct SourceBlockPKWifiTest : public SourceBlockTest
    {
        SourceBlockPKWifiTest()
        {
            currentInput.inputMicrophoneType.set (11);
            consoleSets (ids::CHANNEL, 2, ids::channelInputSource, 2);
        }

        void build()
        {
            block = std::make_unique<SourceBlockPKWifi> (currentInput, &console, radio);
            block->setSize (380, 420);
            testsupport::drainMessageLoop();
        }

        void receiverSets (const juce::Identifier& property, const juce::var& value)
        {
            console.deviceNode (ids::RADIO).setProperty (property, value, nullptr);
            testsupport::drainMessageLoop();
        }

        std::unique_ptr<SourceBlockPKWifi> block;
    };
}

TEST_F (SourceBlockPKWifiTest, PairingShowsSearchingWithThePulseAndNoGain)
{
    build();
    EXPECT_EQ (block->getPairButton().label.getText(), "Pair New Device");
    EXPECT_FALSE (block->isPulsing());
    EXPECT_FLOAT_EQ (block->getPulseAlpha(), 0.5f);

    receiverSets (ids::radioPair, 2);
    EXPECT_TRUE (block->pairing.get());
    EXPECT_EQ (block->getPairButton().label.getText(), "Searching...");
    EXPECT_FALSE (block->getPairButton().isEnabled());
    EXPECT_TRUE (block->getMessage().isVisible());
    EXPECT_FALSE (block->gainSetup->isVisible());
    EXPECT_TRUE (block->isPulsing());

    const auto before = block->getPulseAlpha();
    testsupport::runMessageLoopFor (std::chrono::milliseconds (300));
    EXPECT_NE (block->getPulseAlpha(), before);
}

TEST_F (SourceBlockPKWifiTest, RadioPairedIsIgnoredWhileTheReceiverSearches)
{
    build();
    receiverSets (ids::radioPair, 2);
    const int refreshes = block->getRefreshes();
    receiverSets (ids::radioPaired, SyncSignalRecord { 2, true }.serialise());
    EXPECT_EQ (block->getRefreshes(), refreshes);

    receiverSets (ids::radioPair, -1);
    const int idle = block->getRefreshes();
    receiverSets (ids::radioPaired, SyncSignalRecord { 2, false }.serialise());
    EXPECT_EQ (block->getRefreshes(), idle + 1);
}

TEST_F (SourceBlockPKWifiTest, AConnectedTransmitterShowsItsLevelsAndGain)
{
    build();
    transmitterSets (0, ids::txSignalQuality, 60);
    transmitterSets (0, ids::txBatteryLevel, 100);
    pairedTransmitter (0, 2, "TX-7", 2);

    EXPECT_TRUE (block->transmitterConnected.get());
    EXPECT_EQ (block->getSignalElements(), 3);
    EXPECT_FLOAT_EQ (block->batteryLevel.get(), 1.0f);
    EXPECT_FALSE (block->isPulsing());
    EXPECT_TRUE (block->gainSetup->isVisible());
    EXPECT_TRUE (block->getGainAssistButton().isVisible());
    EXPECT_EQ (block->getPairButton().label.getText(), "Unpair");
    EXPECT_TRUE (block->hasTransmitterPicture());

    // The signal area loses its top quarter at 60 %; a full battery fills its box.
    const auto area = block->getSignalArea();
    transmitterSets (0, ids::txSignalQuality, 90);
    EXPECT_EQ (block->getSignalArea().getBottom(), area.getBottom());
    EXPECT_NEAR ((double) area.getHeight(), 0.75 * block->getSignalArea().getHeight(), 1.0);
    const auto fill = block->getBatteryFill();
    const auto box = block->getBatteryBox();
    EXPECT_NEAR (fill.getWidth(), 0.9f * (box.getWidth() - 2.0f), 0.01f);

    // A disconnected transmitter keeps the model's picture; an empty serial shows the generic one.
    transmitterSets (0, ids::txConnected, false);
    EXPECT_FALSE (block->transmitterConnected.get());
    EXPECT_EQ (block->getLastModel(), 2);
    EXPECT_FALSE (block->gainSetup->isVisible());
    EXPECT_EQ (block->getMessage().getText(), "TX Disconnected");
    consoleSets (ids::INPUTSOURCE, 2, ids::inputWirelessSN, juce::String());
    EXPECT_EQ (block->getLastModel(), -1);
    EXPECT_TRUE (block->hasTransmitterPicture());
}

TEST_F (SourceBlockPKWifiTest, WhateverTypeTheConsoleReportsForItsInputTheBlockOffersPairing)
{
    // Before its first report a console's input has type 0, and a stale report may say a wired
    // type: the receiver's block still says what it can do, and its button pairs.
    for (int type : { 0, 3, -1 })
    {
        SCOPED_TRACE (type);
        currentInput.inputMicrophoneType.set (type);
        receiverSets (ids::radioPair, -1);
        build();
        EXPECT_EQ (block->getPairButton().label.getText(), "Pair New Device");
        EXPECT_TRUE (block->getMessage().isVisible());
        EXPECT_TRUE (block->getMessage().getText().isNotEmpty());

        block->getPairButton().triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ ((int) consoleValue (ids::RADIO, 0, ids::radioPair), 2);
    }
}

TEST_F (SourceBlockPKWifiTest, PairButtonPairsChannelTwosSourceOrForgetsItsTransmitter)
{
    build();
    block->getPairButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ ((int) consoleValue (ids::RADIO, 0, ids::radioPair), 2);

    receiverSets (ids::radioPair, -1);
    pairedTransmitter (1, 2, "TX-9", 0);
    block->getPairButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (consoleValue (ids::RADIO, 0, ids::radioUnpair).toString(), "TX-9");
    EXPECT_EQ (consoleValue (ids::INPUTSOURCE, 2, ids::inputWirelessSN).toString(), "");
}
