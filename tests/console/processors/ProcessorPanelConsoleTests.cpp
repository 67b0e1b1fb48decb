#include "console/processors/CompressorControls.h"
#include "console/processors/DeEssControls.h"
#include "engine/CorvanePropertyEngine.h"
#include "engine/session/Session.h"
#include "model/ConsoleIds.h"
#include "peers/SimulatedConsole.h"
#include "support/MessageLoop.h"
#include "support/PropertyEmissions.h"
#include "support/SessionOnSimulatedBus.h"

#include <gtest/gtest.h>

namespace ids = ConsoleIds;
using testsupport::runMessageLoopUntil;

namespace
{
    /** A main console on the simulated bus, selected, with the property engine bound to it:
        channel c has source c, channel 2 is the current channel. */
    struct ConsolePanelsTest : public ::testing::Test
    {
        ConsolePanelsTest() : console (s.bus, options())
        {
            console.setOutgoingFilter ([] (juce::MemoryBlock&) { return false; });

            for (int c = 0; c < 9; ++c)
                console.setProperty ({ ids::CHANNEL }, c, ids::channelInputSource, c);

            console.setProperty ({ ids::SYSTEM }, -1, ids::systemChannelSelected, 2);
            console.setProperty ({ ids::SYSTEM }, -1, ids::usbHostOnUsb2, 65535);
            console.setProperty ({ ids::SIPCALLING }, -1, ids::sipCallHostingEnabled, false);

            // Every processor of channel 2 and of the hosted channel on.
            for (int c : { 2, 9 })
            {
                console.setProperty ({ ids::CHANNEL }, c, ids::compressorOn, true);
                console.setProperty ({ ids::CHANNEL }, c, ids::compressorThreshold, 0.5);
                console.setProperty ({ ids::CHANNEL }, c, ids::deesserOn, true);
            }

            console.setOutgoingFilter (nullptr);
            s.start();

            engine = std::make_unique<CorvanePropertyEngine> (s.session->getSyncClient(), *s.session, selectedDevice, channelSelected);
        }

        ~ConsolePanelsTest() override { engine.reset(); }

        static peers::SimulatedConsole::Options options()
        {
            peers::SimulatedConsole::Options o;
            o.productId = 0x30;
            o.serialNumber = "PANELS-1";
            return o;
        }

        BaseSessionInfo& record() { return s.session->getSlot (0); }

        void selectAndSettle()
        {
            record().console.attached.set (true);
            ASSERT_TRUE (runMessageLoopUntil ([&] { return record().console.treeReady.get(); }, std::chrono::milliseconds (15000)));
            selectedDevice.set (record().uid);
            settle();
        }

        /** Waits until the console has everything the application sent, then forgets it. */
        void settle()
        {
            testsupport::drainMessageLoop();

            if (auto connection = s.session->getSyncClient().getActiveConnection())
            {
                ASSERT_TRUE (connection->waitUntilSent (20000));
            }

            ASSERT_TRUE (runMessageLoopUntil ([&] { return console.isIdle(); }));
            testsupport::runMessageLoopFor (std::chrono::milliseconds (150));
            console.clearReceived();
        }

        /** How many changes reached the console once nothing more arrives for a while. */
        size_t changesAfterQuiet()
        {
            testsupport::runMessageLoopFor (std::chrono::milliseconds (300));
            return console.getReceivedChanges().size();
        }

        double consoleValue (int channel, const juce::Identifier& property)
        {
            return (double) console.getProperty ({ ids::CHANNEL }, channel, property);
        }

        testsupport::SessionOnSimulatedBus s;
        peers::SimulatedConsole console;
        Property<BaseSessionInfo::UID> selectedDevice;
        sigslot::signal_st<int> channelSelected;
        std::unique_ptr<CorvanePropertyEngine> engine;
    };
}

TEST_F (ConsolePanelsTest, TurningThresholdReachesTheCurrentChannelOnceAndAConsoleChangeMovesTheKnobOnce)
{
    selectAndSettle();

    CompressorControlsVL panel (engine->currentChannelProperties.processing, engine->hostedChannelProperties.processing,
                                engine->hostedKnownProduct, engine->sourceIsNine);
    auto& knob = panel.thresholdKnob;
    ASSERT_FLOAT_EQ (knob.value.get(), -30.0f);
    ASSERT_TRUE (knob.isEnabled());

    knob.setValue (knob.getValue() + 0.01, juce::sendNotificationSync);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return std::abs (consoleValue (2, ids::compressorThreshold) - 0.51) < 1.0e-4; }));
    EXPECT_EQ (changesAfterQuiet(), 1u);
    EXPECT_NEAR (consoleValue (9, ids::compressorThreshold), 0.5, 1.0e-6);
    console.clearReceived();

    // From the console: the knob moves once and nothing goes back.
    testsupport::PropertyEmissions<float> moves (knob.value);
    console.setProperty ({ ids::CHANNEL }, 2, ids::compressorThreshold, 0.25);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return knob.value.get() == -45.0f; }));
    EXPECT_EQ (changesAfterQuiet(), 0u);
    EXPECT_EQ (moves.values, (std::vector<float> { -45.0f }));
    EXPECT_EQ (knob.valueLabel.getText(), "-45.0dB");
}

TEST_F (ConsolePanelsTest, WithAHostedProcessingDeviceOnSourceNineThePanelsEditTheHostedChannel)
{
    selectAndSettle();

    CompressorControlsVL compressor (engine->currentChannelProperties.processing, engine->hostedChannelProperties.processing,
                                     engine->hostedKnownProduct, engine->sourceIsNine);
    DeEssControlsVL deEsser (engine->currentChannelProperties.processing, engine->hostedChannelProperties.processing,
                             engine->hostedKnownProduct, engine->sourceIsNine);

    // Product 21 on the second USB input, and the console selects a channel with that input.
    console.setProperty ({ ids::SYSTEM }, -1, ids::usbHostOnUsb2, 21);
    console.setProperty ({ ids::CHANNEL }, 5, ids::channelInputSource, 9);
    console.setProperty ({ ids::SYSTEM }, -1, ids::systemChannelSelected, 5);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return engine->sourceIsNine.get() && engine->hostedKnownProduct.get(); }));
    settle();

    const auto threshold5 = consoleValue (5, ids::compressorThreshold);
    compressor.thresholdKnob.setValue (compressor.thresholdKnob.getValue() - 0.01, juce::sendNotificationSync);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return std::abs (consoleValue (9, ids::compressorThreshold) - 0.49) < 1.0e-4; }));

    EXPECT_EQ (changesAfterQuiet(), 1u);
    EXPECT_NEAR (consoleValue (5, ids::compressorThreshold), threshold5, 1.0e-6);
    console.clearReceived();

    const auto attack = consoleValue (9, ids::deesserAttack);
    deEsser.attackKnob.setValue (deEsser.attackKnob.getValue() + 0.01, juce::sendNotificationSync);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return consoleValue (9, ids::deesserAttack) != attack; }));
    EXPECT_EQ (changesAfterQuiet(), 1u);
}
