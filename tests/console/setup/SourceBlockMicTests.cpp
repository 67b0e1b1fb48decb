#include "console/setup/ChannelConfigButtons.h"
#include "console/setup/MicSelector.h"
#include "console/setup/SourceBlockFixtures.h"
#include "support/Snapshot.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/CommonButtons.h"
#include "ui/toolkit/widgets/InputGainSetup.h"
#include "ui/toolkit/widgets/MultilineLabel.h"

namespace ids = ConsoleIds;

namespace
{
    struct MicBlockTest : public SourceBlockTest
    {
        template <typename Block = SourceBlockMic>
        void build (int width = 560, int height = 420)
        {
            block = std::make_unique<Block> (references(), currentSourceType, currentInputMode, colourSignal, currentInput.inputMicrophoneType);
            block->setSize (width, height);
            testsupport::drainMessageLoop();
        }

        /** The input of the selected channel becomes a wireless transmitter. */
        void makeWireless()
        {
            currentInput.inputMicrophoneType.set (11);
            testsupport::drainMessageLoop();
        }

        juce::String pairText() { return block->getPairButton()->label.getText(); }
        juce::String messageText() { return block->getMessage()->getText(); }

        void render (const juce::String& name)
        {
            struct Panel : public juce::Component
            {
                void paint (juce::Graphics& g) override { g.fillAll (getColour (109)); }
            } panel;

            panel.setSize (block->getWidth(), block->getHeight());
            panel.addAndMakeVisible (*block);
            EXPECT_TRUE (testsupport::renderToPng (panel, name).existsAsFile());
            panel.removeChildComponent (block.get());
        }

        std::unique_ptr<SourceBlockMic> block;
    };
}

TEST_F (MicBlockTest, TheGainOfEachInputModeStepsWithinItsRangeAndTheButtonsWriteNothingAtTheEnds)
{
    build();
    auto& in = currentInput;

    struct Case
    {
        int mode;
        Property<int>* shown;
        int minimum, maximum;
    };

    const std::vector<Case> cases {
        { 0, &in.inputMicrophoneGain, 0, 76 },
        { 1, &in.inputInstrumentGain, 0, 76 },
        { 2, &in.inputDigitalGain, 0, 76 },
        { 3, &in.inputDigitalGain, -12, 12 },
        { 4, &in.inputDigitalGain, -24, 0 },
        { 5, &in.inputDigitalGain, -24, 0 },
    };

    for (const auto& c : cases)
    {
        currentInputMode.set ((InputModeType) c.mode);
        c.shown->set (c.maximum);
        EXPECT_EQ (block->gainSetup->gain.get(), c.maximum) << "mode " << c.mode << " shows its own gain";

        int writes = 0;
        sigslot::scoped_connection watch = c.shown->changed.connect ([&] (int) { ++writes; });
        block->gainSetup->increaseRequested();
        EXPECT_EQ (writes, 0) << "mode " << c.mode << " at its top";
        block->gainSetup->decreaseRequested();
        EXPECT_EQ (c.shown->get(), c.maximum - 1) << "mode " << c.mode;

        c.shown->set (c.minimum);
        writes = 0;
        block->gainSetup->decreaseRequested();
        EXPECT_EQ (writes, 0) << "mode " << c.mode << " at its bottom";
    }
}

TEST_F (MicBlockTest, SourcesWithBlocksOfTheirOwnStepNothingHereAndTheCompactHeadsetToo)
{
    struct Case
    {
        bool mainConsole;
        int source;
        bool steps;
    };

    for (const auto& c : { Case { false, 2, false }, Case { true, 2, true }, Case { false, 3, true }, Case { true, 7, false },
                           Case { false, 9, false }, Case { true, 6, true } })
    {
        if (c.mainConsole)
            build<SourceBlockMicVLT2>();
        else
            build<SourceBlockMic>();

        currentInputMode.set ((InputModeType) 0);
        currentSourceType.set ((InputSourceType) c.source);
        currentInput.inputMicrophoneGain.set (30);
        block->gainSetup->increaseRequested();
        EXPECT_EQ (currentInput.inputMicrophoneGain.get(), c.steps ? 31 : 30) << (c.mainConsole ? "main " : "compact ") << c.source;
    }
}

TEST_F (MicBlockTest, ZeroIsRedrawnEvenWhenItWasAlreadyShown)
{
    build();
    currentInputMode.set ((InputModeType) 4);
    currentInput.inputDigitalGain.set (0);

    int redraws = 0;
    sigslot::scoped_connection watch = block->gainSetup->gain.changed.connect ([&] (int) { ++redraws; });
    block->refreshGain();
    EXPECT_EQ (redraws, 1);
}

TEST_F (MicBlockTest, AWiredMicrophoneShowsItsSwitchesBoundBothWaysAndOtherTypesDoNot)
{
    build();
    auto& power = block->getPowerToggle();

    struct Case
    {
        int type;
        bool switches, gain, pair;
    };

    for (const auto& c : { Case { 0, false, true, false }, Case { 1, false, true, false }, Case { 2, true, true, false },
                           Case { 10, true, true, false }, Case { 11, false, false, true } })
    {
        currentInput.inputMicrophoneType.set (c.type);
        EXPECT_EQ (power.isVisible(), c.switches) << c.type;
        EXPECT_EQ (block->getPhaseToggle().isVisible(), c.switches) << c.type;
        EXPECT_EQ (block->gainSetup->isVisible(), c.gain) << c.type;
        EXPECT_EQ (block->getPairButton()->isVisible(), c.pair) << c.type;
    }

    currentInput.inputMicrophoneType.set (3);
    power.switchButton->onClick();
    EXPECT_TRUE (currentInput.inputPower.get());
    currentInput.inputPower.set (false);
    EXPECT_FALSE (power.state.get()) << "the console's value comes back to the switch";
    currentInput.inputPhaseFlip.set (true);
    EXPECT_TRUE (block->getPhaseToggle().state.get());
    EXPECT_EQ (block->getPhaseToggle().label.getText(), juce::String (juce::CharPointer_UTF8 ("\xc3\x98")));
    EXPECT_EQ (power.label.getText(), "P48");
    render ("source-block-mic-wired.png");
}

TEST_F (MicBlockTest, TheWirelessDisplayFollowsThePairingTheTransmittersAndTheSerial)
{
    build();
    makeWireless();
    EXPECT_EQ (pairText(), "Pair New Device");
    EXPECT_EQ (messageText(), "No Device Paired");
    EXPECT_TRUE (block->getPairButton()->isEnabled());
    EXPECT_TRUE (block->getMessage()->isVisible());
    EXPECT_FALSE (block->gainSetup->isVisible());
    render ("source-block-mic-wireless-unpaired.png");

    // Pairing: the receiver reports the source it pairs.
    consoleSets (ids::RADIO, 0, ids::radioPair, 3);
    EXPECT_EQ (pairText(), "Searching...");
    EXPECT_FALSE (block->getPairButton()->isEnabled());
    EXPECT_EQ (messageText(), "Power on TX and press power button\nonce more");
    EXPECT_FALSE (block->gainSetup->isVisible());
    render ("source-block-mic-wireless-searching.png");

    // Paired to the second record, connected.
    consoleSets (ids::RADIO, 0, ids::radioPair, -1);
    transmitterSets (1, ids::txTrelvo, 1);
    transmitterSets (1, ids::txBatteryLevel, 80);
    transmitterSets (1, ids::txSignalQuality, 60);
    pairedTransmitter (1, 0, "ABC", 2);
    EXPECT_EQ (pairText(), "Unpair");
    EXPECT_TRUE (block->gainSetup->isVisible());
    EXPECT_TRUE (block->getGainAssistButton()->isVisible());
    EXPECT_EQ (block->getGainAssistButton()->label.getText(), "Selvano: Dynamic");
    EXPECT_EQ (block->getGainAssistButton()->getFillColour(), getColour (113));
    EXPECT_FALSE (block->getMessage()->isVisible());
    render ("source-block-mic-wireless-paired.png");

    // Disconnected: the serial is still the input's.
    transmitterSets (1, ids::txConnected, false);
    EXPECT_EQ (messageText(), "TX Disconnected");
    EXPECT_EQ (pairText(), "Unpair");
    EXPECT_FALSE (block->gainSetup->isVisible());
    EXPECT_FALSE (block->getGainAssistButton()->isVisible());
    render ("source-block-mic-wireless-disconnected.png");

    // No serial, both records taken by other inputs.
    transmitterSets (0, ids::txDeviceSN, "OTHER");
    consoleSets (ids::INPUTSOURCE, 0, ids::inputWirelessSN, "");
    EXPECT_EQ (messageText(), "Two transmitters already paried");
    EXPECT_FALSE (block->getPairButton()->isEnabled());
    consoleSets (ids::RADIO, 0, ids::radioUnpair, "ABC");
    transmitterSets (0, ids::txConnected, true);
    EXPECT_TRUE (block->getPairButton()->isEnabled()) << "a pending unpair frees a record";
    render ("source-block-mic-wireless-full.png");
}

TEST_F (MicBlockTest, GainAssistClicksCycleByModelAndAPadModelTogglesItsPad)
{
    struct Case
    {
        int model;
        std::vector<int> modes;
        std::vector<juce::String> texts;
    };

    const std::vector<Case> cases {
        { 2, { 1, 2, 0 }, { "Selvano: Auto", "Selvano: Dynamic", "Selvano: Off", "Selvano: Auto" } },
        { 4, { 1, 22, 0 }, { "Selvano: Auto", "Selvano: Dynamic", "Selvano: Off", "Selvano: Auto" } },
    };

    build();
    makeWireless();

    for (const auto& c : cases)
    {
        transmitterSets (1, ids::txTrelvo, 0);
        pairedTransmitter (1, 0, "ABC", c.model);
        EXPECT_EQ (block->getGainAssistButton()->label.getText(), c.texts[0]);

        for (size_t i = 0; i < c.modes.size(); ++i)
        {
            block->getGainAssistButton()->onClick();
            testsupport::drainMessageLoop();
            EXPECT_EQ ((int) transmitterValue (1, ids::txTrelvo), c.modes[i]) << "model " << c.model << " click " << i;
            EXPECT_EQ (block->getGainAssistButton()->label.getText(), c.texts[i + 1]) << "model " << c.model << " click " << i;
        }
    }

    // The model arrives with the serial, as the console pairs.
    pairedTransmitter (1, 0, "PAD-1", 0);
    EXPECT_EQ (block->getGainAssistButton()->label.getText(), "PAD: Off");
    block->getGainAssistButton()->onClick();
    testsupport::drainMessageLoop();
    EXPECT_TRUE ((bool) transmitterValue (1, ids::txPad));
    EXPECT_EQ (block->getGainAssistButton()->label.getText(), "PAD: On");

    // A model without gain assist or pad: inactive, empty, and a click writes nothing.
    pairedTransmitter (1, 0, "OTHER-1", 7);
    EXPECT_EQ (block->getGainAssistButton()->label.getText(), "");
    const auto sentBefore = console.sent.size();
    block->getGainAssistButton()->onClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (console.sent.size(), sentBefore);
}

TEST_F (MicBlockTest, PairAsksForTheSourceAndUnpairForgetsEvenADisconnectedTransmitter)
{
    consoleSets (ids::SYSTEM, 0, ids::systemChannelSelected, 3);
    build();
    makeWireless();

    block->getPairButton()->onClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ ((int) consoleValue (ids::RADIO, 0, ids::radioPair), 3) << "the shown channel's source";

    consoleSets (ids::RADIO, 0, ids::radioPair, -1);
    pairedTransmitter (0, 3, "GONE-1", 4, false);
    EXPECT_EQ (pairText(), "Unpair");
    block->getPairButton()->onClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (consoleValue (ids::RADIO, 0, ids::radioUnpair).toString(), "GONE-1");
    EXPECT_EQ (consoleValue (ids::INPUTSOURCE, 3, ids::inputWirelessSN).toString(), "");

    // A serial that no record holds any more pairs again.
    consoleSets (ids::INPUTSOURCE, 3, ids::inputWirelessSN, "STALE");
    transmitterSets (0, ids::txDeviceSN, "");
    block->getPairButton()->onClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ ((int) consoleValue (ids::RADIO, 0, ids::radioPair), 3);
}

TEST_F (MicBlockTest, AfterSeveralChannelSwitchesEachMicrophoneTypeChangeRunsTheHandlerOnce)
{
    build();

    for (int c : { 1, 2, 3, 0, 5 })
        consoleSets (ids::SYSTEM, 0, ids::systemChannelSelected, c);

    consoleSets (ids::SYSTEM, 0, ids::systemChannelSelected, -1);
    EXPECT_EQ (block->getSourceType(), 5) << "-1 keeps the shown channel";

    const int before = block->getMicrophoneTypeHandlerRuns();
    currentInput.inputMicrophoneType.set (4);
    currentInput.inputMicrophoneType.set (11);
    EXPECT_EQ (block->getMicrophoneTypeHandlerRuns(), before + 2);
}

TEST_F (MicBlockTest, AConsoleSideSourceChangeMovesThePairingToTheNewSource)
{
    build();
    makeWireless();
    pairedTransmitter (0, 0, "ON-ZERO", 2);
    EXPECT_EQ (pairText(), "Unpair");

    consoleSets (ids::CHANNEL, 0, ids::channelInputSource, 1);
    EXPECT_EQ (block->getSourceType(), 1);
    EXPECT_EQ (pairText(), "Pair New Device") << "source 1 has no transmitter";
    block->getPairButton()->onClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ ((int) consoleValue (ids::RADIO, 0, ids::radioPair), 1);
    EXPECT_EQ (consoleValue (ids::INPUTSOURCE, 0, ids::inputWirelessSN).toString(), "ON-ZERO");
}
