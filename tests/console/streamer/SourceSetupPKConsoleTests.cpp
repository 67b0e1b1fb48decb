#include "console/setup/ChannelConfigButtons.h"
#include "console/setup/SourceBlockPK.h"
#include "console/streamer/SourceSetupPK.h"
#include "engine/CorvanePropertyEngine.h"
#include "engine/groups/ConsoleWideGroups.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/Session.h"
#include "model/ConsoleIds.h"
#include "peers/ConsoleSession.h"
#include "peers/SimulatedConsole.h"
#include "peers/SyncChanges.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"
#include "ui/toolkit/widgets/CommonButtons.h"
#include "ui/toolkit/widgets/InputGainSetup.h"

#include <gtest/gtest.h>

namespace
{
    namespace ids = ConsoleIds;
    using namespace std::chrono_literals;

    /** A streamer console on the simulated bus, selected, with the property engine and the
        streamer's source setup on the session's tree: channel c carries source c, source 0 a
        condenser microphone at gain 30, source 2 a wireless input; the receiver is idle with
        two free transmitter records and pairs a transmitter of model 2 after 300 ms. */
    struct SourceSetupPKConsoleTest : public ::testing::Test
    {
        SourceSetupPKConsoleTest() : console (s.bus, options())
        {
            console.setOutgoingFilter ([] (juce::MemoryBlock&) { return false; });

            for (int c = 0; c < 7; ++c)
                console.setProperty ({ ids::CHANNEL }, c, ids::channelInputSource, c);

            for (int source = 0; source < 10; ++source)
            {
                console.setProperty ({ ids::INPUTSOURCE }, source, ids::inputType, 0);
                console.setProperty ({ ids::INPUTSOURCE }, source, ids::inputMicrophoneType, source == 2 ? 11 : 3);
                console.setProperty ({ ids::INPUTSOURCE }, source, ids::inputMicrophoneGain, source == 2 ? 0 : 30);
                console.setProperty ({ ids::INPUTSOURCE }, source, ids::inputPower, 0);
                console.setProperty ({ ids::INPUTSOURCE }, source, ids::inputWirelessSN, "");
            }

            for (int t = 0; t < 2; ++t)
            {
                console.setProperty ({ ids::RADIO, ids::RADIOTX }, t, ids::txDeviceSN, "");
                console.setProperty ({ ids::RADIO, ids::RADIOTX }, t, ids::txConnected, false);
                console.setProperty ({ ids::RADIO, ids::RADIOTX }, t, ids::txTrelvo, 0);
            }

            console.setProperty ({ ids::RADIO }, -1, ids::radioPair, -1);
            console.setProperty ({ ids::SYSTEM }, -1, ids::systemChannelSelected, 0);
            console.setProperty ({ ids::SYSTEM }, -1, ids::usbHostOnUsb2, 65535);
            console.setOutgoingFilter (nullptr);
            s.start();

            engine = std::make_unique<CorvanePropertyEngine> (s.session->getSyncClient(), *s.session, selectedDevice, channelSelected);
            radio = std::make_unique<RadioProperties> (tree());
        }

        ~SourceSetupPKConsoleTest() override
        {
            setup.reset();
            radio.reset();
            engine.reset();
        }

        static peers::SimulatedConsole::Options options()
        {
            peers::SimulatedConsole::Options o;
            o.productId = 0x38;
            o.serialNumber = "PLK-SETUP";
            o.pairing.delayMs = 300;
            o.pairing.deviceType = 2;
            return o;
        }

        BaseSessionInfo& record() { return s.session->getSlot (0); }
        SyncTree* tree() { return &s.session->getSyncClient(); }

        void selectAndBuild()
        {
            record().console.attached.set (true);
            ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return record().console.synchronised.get(); }, 30000ms));
            selectedDevice.set (record().uid);
            settle();

            setup = std::make_unique<SourceSetupPK> (tree(), configuredChannel, engine->currentChannelProperties, engine->currentInputMode,
                                                     engine->hostedChannelProperties, engine->hostedProduct74, colourSignal, *radio,
                                                     engine->hostedProductCode, engine->hostedProduct26or28);
            setup->setSize (344, 317);
            configuredChannel.set (0);
            testsupport::drainMessageLoop();
            console.clearReceived();
        }

        void settle() { peers::ConsoleSession::settle (s.session->getSyncClient(), console); }

        std::vector<peers::PropertyChange> changesAfterQuiet()
        {
            testsupport::runMessageLoopFor (300ms);
            return peers::propertyChanges (console.getReceivedChanges());
        }

        juce::var sourceValue (int source, const juce::Identifier& property)
        {
            return console.getProperty ({ ids::INPUTSOURCE }, source, property);
        }

        testsupport::SessionOnSimulatedBus s;
        peers::SimulatedConsole console;
        Property<BaseSessionInfo::UID> selectedDevice;
        sigslot::signal_st<int> channelSelected;
        sigslot::signal_st<juce::Colour> colourSignal;
        Property<int> configuredChannel { -1 };
        std::unique_ptr<CorvanePropertyEngine> engine;
        std::unique_ptr<RadioProperties> radio;
        std::unique_ptr<SourceSetupPK> setup;
    };
}

TEST_F (SourceSetupPKConsoleTest, IncreaseGainWritesOnceAndAConsoleChangeIsShownWithoutAWriteBack)
{
    selectAndBuild();
    auto& mic = setup->getMicBlock();
    ASSERT_EQ (setup->getVisibleBlock(), &mic);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return mic.gainSetup->gain.get() == 30; }));

    mic.gainSetup->getIncreaseButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return (int) sourceValue (0, ids::inputMicrophoneGain) == 31; }));
    auto changes = changesAfterQuiet();
    ASSERT_EQ (changes.size(), 1u);
    EXPECT_EQ (changes[0].property, ids::inputMicrophoneGain.toString());
    console.clearReceived();

    console.setProperty ({ ids::INPUTSOURCE }, 0, ids::inputMicrophoneGain, 44);
    console.setProperty ({ ids::INPUTSOURCE }, 0, ids::inputPower, 1);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return mic.gainSetup->gain.get() == 44 && mic.getPowerToggle().state.get(); }));
    EXPECT_TRUE (changesAfterQuiet().empty());
}

TEST_F (SourceSetupPKConsoleTest, PairingRunsThroughTheConsoleOnTheWirelessBlock)
{
    console.setProperty ({ ids::SYSTEM }, -1, ids::systemChannelSelected, 2);
    selectAndBuild();
    configuredChannel.set (2);
    auto& wifi = setup->getWifiBlock();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return setup->getVisibleBlock() == &wifi; }));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return engine->currentChannelProperties.inputMicrophoneType.get() == 11; }));

    auto& pair = wifi.getPairButton();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return pair.label.getText() == "Pair New Device"; }));
    pair.triggerClick();

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return pair.label.getText() == "Searching..."; }));
    EXPECT_TRUE (wifi.isPulsing());
    EXPECT_FALSE (wifi.gainSetup->isVisible());

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return pair.label.getText() == "Unpair"; }));
    EXPECT_TRUE (wifi.gainSetup->isVisible());
    EXPECT_TRUE (wifi.transmitterConnected.get());
    EXPECT_EQ (wifi.getLastModel(), 2);
    EXPECT_EQ (sourceValue (2, ids::inputWirelessSN).toString(), "TX-SIM-1");
}
