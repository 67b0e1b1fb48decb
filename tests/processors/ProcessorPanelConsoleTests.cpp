#include "processors/AphexProcessing.h"
#include "processors/CompressorControls.h"
#include "processors/DeEssControls.h"
#include "engine/CorvanePropertyEngine.h"
#include "engine/session/Session.h"
#include "model/ConsoleIds.h"
#include "peers/ConsoleSession.h"
#include "peers/SimulatedConsole.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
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
            ASSERT_TRUE (runMessageLoopUntil ([&] { return record().console.synchronised.get(); }, std::chrono::milliseconds (30000)));
            selectedDevice.set (record().uid);
            settle();
        }

        void settle() { peers::ConsoleSession::settle (s.session->getSyncClient(), console); }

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

TEST_F (ConsolePanelsTest, ProcessorPageSwitchesTheCompressorOnceAndFollowsTheConsoleWithNoEcho)
{
    selectAndSettle();

    Property<ChannelProcessorType> selectedProcessor { processorNone };
    sigslot::signal_st<> pressed;
    auto& channel = engine->currentChannelProperties.processing;
    AphexProcessingVL page (selectedProcessor, &s.session->getSyncClient(), pressed, engine->stereoPan, engine->eqModes,
                            engine->sourceIsNine, channel, engine->hostedChannelProperties.processing, engine->hostedKnownProduct,
                            engine->hostedProduct74);
    page.setSize (757, 346);

    // What the processing list's compressor row does.
    selectedProcessor.set (processorCompressor);
    ASSERT_TRUE (page.compressorGraph.isVisible());
    ASSERT_TRUE (page.processorPower->isLampLit());

    testsupport::click (page.processorPower->powerButton, { 31, 31 });
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! (bool) console.getProperty ({ ids::CHANNEL }, 2, ids::compressorOn); }));
    EXPECT_EQ (changesAfterQuiet(), 1u);
    EXPECT_FALSE (page.processorPower->isLampLit());
    EXPECT_TRUE (page.deactivatedLabel.isVisible());
    console.clearReceived();

    // A ratio change on the console redraws the graph and moves the knob; nothing goes back.
    auto& panel = dynamic_cast<CompressorControlsBase&> (*page.panels[processorCompressor]);
    const auto ratioBefore = page.compressorGraph.ratio.get();
    console.setProperty ({ ids::CHANNEL }, 2, ids::compressorRatio, 0.8);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return page.compressorGraph.ratio.get() != ratioBefore; }));
    EXPECT_FLOAT_EQ (page.compressorGraph.ratio.get(), channel.compressor.get().ratio);
    EXPECT_FLOAT_EQ (panel.ratioKnob.value.get(), channel.compressor.get().ratio);
    EXPECT_EQ (changesAfterQuiet(), 0u);

    // The arrows step through the processors.
    testsupport::click (page.selector->nextButton, { 5, 10 });
    EXPECT_EQ (selectedProcessor.get(), processorEqualiser);
    EXPECT_TRUE (page.equaliserPower->isVisible());
    testsupport::click (page.selector->previousButton, { 5, 10 });
    testsupport::click (page.selector->previousButton, { 5, 10 });
    EXPECT_EQ (selectedProcessor.get(), processorNoiseGate);
}
