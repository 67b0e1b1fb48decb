#include "console/setup/ChannelConfigButtons.h"
#include "console/setup/MicSelector.h"
#include "console/setup/SourceBlockDigital.h"
#include "console/setup/SourceBlockMic.h"
#include "engine/CorvanePropertyEngine.h"
#include "engine/session/Session.h"
#include "model/ConsoleIds.h"
#include "peers/ConsoleSession.h"
#include "peers/SimulatedConsole.h"
#include "peers/SyncChanges.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/SessionOnSimulatedBus.h"
#include "ui/toolkit/widgets/CommonButtons.h"
#include "ui/toolkit/widgets/InputGainSetup.h"
#include "ui/toolkit/widgets/MultilineLabel.h"

#include <gtest/gtest.h>

namespace ids = ConsoleIds;
using testsupport::runMessageLoopUntil;
using namespace std::chrono_literals;

namespace
{
    /** A main console on the simulated bus, selected, with the property engine and the
        console's receiver group bound to the session's tree: channel c carries source c,
        channel 2 is selected, input 3 (source 2) is a dynamic microphone in microphone mode,
        the receiver is idle with two free transmitter records. */
    struct SourceBlocksConsoleTest : public ::testing::Test
    {
        SourceBlocksConsoleTest() : console (s.bus, options())
        {
            console.setOutgoingFilter ([] (juce::MemoryBlock&) { return false; });

            for (int c = 0; c < 9; ++c)
                console.setProperty ({ ids::CHANNEL }, c, ids::channelInputSource, c);

            for (int source = 0; source < 19; ++source)
            {
                console.setProperty ({ ids::INPUTSOURCE }, source, ids::inputType, 0);
                console.setProperty ({ ids::INPUTSOURCE }, source, ids::inputMicrophoneType, 2);
                console.setProperty ({ ids::INPUTSOURCE }, source, ids::inputMicrophoneGain, 30);
                console.setProperty ({ ids::INPUTSOURCE }, source, ids::inputDigitalGain, -6);
                console.setProperty ({ ids::INPUTSOURCE }, source, ids::inputPower, 0);
                console.setProperty ({ ids::INPUTSOURCE }, source, ids::inputPhaseFlip, false);
                console.setProperty ({ ids::INPUTSOURCE }, source, ids::inputWirelessSN, "");
            }

            for (int t = 0; t < 2; ++t)
            {
                console.setProperty ({ ids::RADIO, ids::RADIOTX }, t, ids::txDeviceSN, "");
                console.setProperty ({ ids::RADIO, ids::RADIOTX }, t, ids::txConnected, false);
                console.setProperty ({ ids::RADIO, ids::RADIOTX }, t, ids::txTrelvo, 0);
            }

            console.setProperty ({ ids::SYSTEM }, -1, ids::systemChannelSelected, 2);
            console.setProperty ({ ids::SYSTEM }, -1, ids::usbHostOnUsb2, 65535);
            console.setProperty ({ ids::SIPCALLING }, -1, ids::sipCallHostingEnabled, false);
            console.setOutgoingFilter (nullptr);
            s.start();

            engine = std::make_unique<CorvanePropertyEngine> (s.session->getSyncClient(), *s.session, selectedDevice, channelSelected);
            radio = std::make_unique<RadioProperties> (&s.session->getSyncClient());
        }

        ~SourceBlocksConsoleTest() override
        {
            block.reset();
            radio.reset();
            engine.reset();
        }

        static peers::SimulatedConsole::Options options()
        {
            peers::SimulatedConsole::Options o;
            o.productId = 0x30;
            o.serialNumber = "BLOCKS-1";
            o.pairing.delayMs = 300;
            o.pairing.deviceType = 2;
            return o;
        }

        BaseSessionInfo& record() { return s.session->getSlot (0); }
        SyncTree* tree() { return &s.session->getSyncClient(); }

        void selectAndSettle()
        {
            record().console.attached.set (true);
            ASSERT_TRUE (runMessageLoopUntil ([&] { return record().console.synchronised.get(); }, 30000ms));
            selectedDevice.set (record().uid);
            settle();
        }

        void settle() { peers::ConsoleSession::settle (s.session->getSyncClient(), console); }

        /** The changes that reached the console once nothing more arrives for a while. */
        std::vector<peers::PropertyChange> changesAfterQuiet()
        {
            testsupport::runMessageLoopFor (300ms);
            return peers::propertyChanges (console.getReceivedChanges());
        }

        juce::var sourceValue (int source, const juce::Identifier& property)
        {
            return console.getProperty ({ ids::INPUTSOURCE }, source, property);
        }

        SourceBlockReferences references() { return SourceBlockReferences::of (tree(), *engine, *radio); }

        void buildMicBlock()
        {
            block = std::make_unique<SourceBlockMicVLT2> (references(), engine->currentSourceType, engine->currentInputMode, colourSignal,
                                                          engine->currentChannelProperties.inputMicrophoneType);
            block->setSize (560, 420);
            testsupport::drainMessageLoop();
        }

        SourceBlockMic& mic() { return static_cast<SourceBlockMic&> (*block); }

        testsupport::SessionOnSimulatedBus s;
        peers::SimulatedConsole console;
        Property<BaseSessionInfo::UID> selectedDevice;
        sigslot::signal_st<int> channelSelected;
        sigslot::signal_st<juce::Colour> colourSignal;
        std::unique_ptr<CorvanePropertyEngine> engine;
        std::unique_ptr<RadioProperties> radio;
        std::unique_ptr<SourceBlockVLBase> block;
    };
}

TEST_F (SourceBlocksConsoleTest, EachControlOfTheMicrophoneBlockWritesItsPropertyOnce)
{
    selectAndSettle();
    buildMicBlock();
    ASSERT_EQ (mic().gainSetup->gain.get(), 30);
    ASSERT_TRUE (mic().getPowerToggle().isVisible());

    struct Case
    {
        const char* what;
        std::function<void()> press;
        juce::Identifier property;
        juce::var value;
    };

    const std::vector<Case> cases {
        { "increase gain", [&] { mic().gainSetup->getIncreaseButton().triggerClick(); }, ids::inputMicrophoneGain, 31 },
        { "phantom power", [&] { mic().getPowerToggle().switchButton->triggerClick(); }, ids::inputPower, 1 },
        { "phase flip", [&] { mic().getPhaseToggle().switchButton->triggerClick(); }, ids::inputPhaseFlip, true },
        { "condenser card", [&] { testsupport::click (mic().getSelector().getCard (3)); }, ids::inputMicrophoneType, 3 },
    };

    for (const auto& c : cases)
    {
        c.press();
        ASSERT_TRUE (runMessageLoopUntil ([&] { return sourceValue (2, c.property) == c.value; })) << c.what;
        const auto changes = changesAfterQuiet();
        ASSERT_EQ (changes.size(), 1u) << c.what;
        EXPECT_EQ (changes[0].property, c.property.toString()) << c.what;
        console.clearReceived();
    }
}

TEST_F (SourceBlocksConsoleTest, AConsoleChangeRedrawsTheBlockAndNothingGoesBack)
{
    selectAndSettle();
    buildMicBlock();

    console.setProperty ({ ids::INPUTSOURCE }, 2, ids::inputMicrophoneGain, 44);
    console.setProperty ({ ids::INPUTSOURCE }, 2, ids::inputPower, 1);
    console.setProperty ({ ids::INPUTSOURCE }, 2, ids::inputMicrophoneType, 0);
    ASSERT_TRUE (runMessageLoopUntil ([&] {
        return mic().gainSetup->gain.get() == 44 && mic().getPowerToggle().state.get() && mic().getSelector().getCard (0).isSelected();
    }));
    EXPECT_FALSE (mic().getPowerToggle().isVisible()) << "a line input has no phantom power";
    EXPECT_TRUE (changesAfterQuiet().empty());
}

TEST_F (SourceBlocksConsoleTest, PairingRunsThroughTheConsole)
{
    selectAndSettle();
    buildMicBlock();
    console.setProperty ({ ids::INPUTSOURCE }, 2, ids::inputMicrophoneType, 11);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return mic().isWirelessShown(); }));
    settle();

    auto& pair = *mic().getPairButton();
    ASSERT_EQ (pair.label.getText(), "Pair New Device");
    pair.triggerClick();

    ASSERT_TRUE (runMessageLoopUntil ([&] { return pair.label.getText() == "Searching..."; }));
    EXPECT_FALSE (pair.isEnabled());
    EXPECT_FALSE (mic().gainSetup->isVisible());
    EXPECT_TRUE (mic().getSelector().getWirelessCard().isPulsing());

    ASSERT_TRUE (runMessageLoopUntil ([&] { return pair.label.getText() == "Unpair"; }));
    EXPECT_TRUE (mic().gainSetup->isVisible());
    EXPECT_TRUE (mic().getGainAssistButton()->isVisible());
    EXPECT_EQ (mic().getSelector().getWirelessCard().getLabel().getText(), "Wireless PESKA");
    EXPECT_EQ (sourceValue (2, ids::inputWirelessSN).toString(), "TX-SIM-1");

    pair.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return pair.label.getText() == "Pair New Device"; }));
    ASSERT_TRUE (runMessageLoopUntil ([&] {
        return console.getProperty ({ ids::RADIO, ids::RADIOTX }, 0, ids::txDeviceSN).toString().isEmpty();
    }));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return sourceValue (2, ids::inputWirelessSN).toString().isEmpty(); }));
    EXPECT_EQ (mic().getMessage()->getText(), "No Device Paired");
}

TEST_F (SourceBlocksConsoleTest, TheDigitalBlockStepsTheCurrentSourcesDigitalGain)
{
    console.setProperty ({ ids::SYSTEM }, -1, ids::systemChannelSelected, 7);
    selectAndSettle();

    SIPHostProperties network (tree());
    sigslot::signal_st<bool> configShow;
    Property<int> page { 0 }, section { 0 }, tab { 0 }, output { 0 };
    block = std::make_unique<SourceBlockDigital> (references(), 7, network, "Velmaro Tarsen II",
                                                  OutputRoutingTargets { configShow, page, section, tab, output });
    block->setSize (560, 420);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return block->gainSetup->gain.get() == -6; }));

    block->gainSetup->getDecreaseButton().triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return (int) sourceValue (7, ids::inputDigitalGain) == -7; }));
    const auto changes = changesAfterQuiet();
    ASSERT_EQ (changes.size(), 1u);
    EXPECT_EQ (changes[0].property, ids::inputDigitalGain.toString());
    EXPECT_EQ (block->gainSetup->gain.get(), -7);
}
