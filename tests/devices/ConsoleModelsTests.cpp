#include "devices/Plektra.h"
#include "devices/VelmaroTarsen2.h"
#include "engine/session/BaseSessionInfo.h"
#include "model/ConsoleIds.h"
#include "peers/SimulatedConsole.h"
#include "peers/ConsoleSession.h"
#include "support/MessageLoop.h"
#include "support/PropertyEmissions.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidModels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ids = ConsoleIds;

namespace
{
    /** A main console and a streamer console on one simulated bus (each shaped as its
        product's tree), with the models the session's factory built for them. */
    struct ConsoleModelsTest : public ::testing::Test
    {
        static peers::SimulatedConsole::Options options (std::uint16_t productId, const char* serial)
        {
            peers::SimulatedConsole::Options o;
            o.productId = productId;
            o.serialNumber = serial;
            return o;
        }

        ConsoleModelsTest() : session (devices) {}

        void SetUp() override
        {
            main = &session.addConsole (mainConsole.getDeviceId());
            stream = &session.addConsole (streamer.getDeviceId());
            ASSERT_NE (tarsen(), nullptr);
            ASSERT_NE (plektra(), nullptr);
        }

        VelmaroTarsen2* tarsen() { return dynamic_cast<VelmaroTarsen2*> (main->model); }
        Plektra* plektra() { return dynamic_cast<Plektra*> (stream->model); }

        bool selectAndWait (peers::ConsoleSession::Slot* slot)
        {
            session.select (slot);
            return testsupport::runMessageLoopUntil ([&] { return slot->model->synchronised.get(); },
                                                     std::chrono::milliseconds (15000));
        }

        /** Gives a change that should not happen time to show up. */
        static void allowForStrayMessages()
        {
            testsupport::runMessageLoopFor (std::chrono::milliseconds (200));
        }

        std::shared_ptr<peers::SimulatedHidBus> bus = peers::SimulatedHidBus::create();
        peers::SimulatedConsole mainConsole { bus, options (0x30, "VT2-MAIN") };
        peers::SimulatedConsole streamer { bus, options (0x38, "PLK-0001") };
        HidDevices devices { bus->createBackend() };
        peers::ConsoleSession session;
        peers::ConsoleSession::Slot* main = nullptr;
        peers::ConsoleSession::Slot* stream = nullptr;
    };
}

TEST_F (ConsoleModelsTest, MainConsoleRecordsTakeTheConsolesTreeWhenSynchronised)
{
    mainConsole.setProperty ({ ids::CHANNEL }, 3, ids::compressorThreshold, 0.5);
    mainConsole.setProperty ({ ids::CHANNEL }, 3, ids::hpfFrequency, 1.0);
    mainConsole.setProperty ({ ids::CHANNEL }, 9, ids::channelSparkle, 0.35);
    mainConsole.setProperty ({ ids::INPUTSOURCE }, 5, ids::inputMicrophoneGain, 33);
    mainConsole.setProperty ({ ids::MIX }, 5 * 13, ids::mixLevelWithAnchor, "0.375|0.5");
    mainConsole.setProperty ({ ids::GUI }, -1, ids::eqParamModeLow, 2);
    mainConsole.setProperty ({ ids::SYSTEM }, -1, ids::usbHostOnUsb2, 7);

    auto& m = *tarsen();
    EXPECT_EQ (m.channels[3].compressor.get().mode, 0);   // nothing before the tree arrives

    ASSERT_TRUE (selectAndWait (main));

    EXPECT_FLOAT_EQ (m.channels[3].compressor.get().threshold, -30.0f);
    EXPECT_EQ (m.channels[3].compressor.get().mode, 2);
    EXPECT_FLOAT_EQ (m.channels[3].hpf.frequency.get(), 200.0f);
    EXPECT_EQ (m.extraChannel.sparkle.get(), 35);
    EXPECT_EQ (m.sources[5].inputMicrophoneGain.get(), 33);
    EXPECT_FLOAT_EQ (m.sources[5].mixLevelWithAnchor.get(), 0.375f);
    EXPECT_EQ ((int) m.gui.eqParamModeLow.get(), 2);
    EXPECT_EQ (m.hostedSource.usbHostOnUsb2.get(), 7);

    // Switching every bridge on wrote nothing to the console.
    allowForStrayMessages();
    EXPECT_TRUE (mainConsole.getReceivedChanges().empty());

    // A repeated notification of the same state switches every bridge off and on again, so
    // a record takes the tree's values afresh.
    m.channels[3].hpf.frequency.value = 1.0f;
    m.sources[5].inputMicrophoneGain.value = 0;
    m.synchronised.forceSet (true);
    EXPECT_FLOAT_EQ (m.channels[3].hpf.frequency.get(), 200.0f);
    EXPECT_EQ (m.sources[5].inputMicrophoneGain.get(), 33);
}

TEST_F (ConsoleModelsTest, MainConsoleRecordChangeReachesTheConsoleOnceAndConsoleChangesComeBackWithoutEcho)
{
    // Starting values the changes below differ from (the simulated tree holds values of its own).
    mainConsole.setProperty ({ ids::CHANNEL }, 2, ids::compressorThreshold, 0.5);
    mainConsole.setProperty ({ ids::INPUTSOURCE }, 4, ids::inputPhaseFlip, false);
    mainConsole.setProperty ({ ids::CHANNEL }, 6, ids::eqMidGain, 0.5);
    mainConsole.setProperty ({ ids::CHANNEL }, 6, ids::aphexOn, true);

    ASSERT_TRUE (selectAndWait (main));
    auto& m = *tarsen();
    session.settle (mainConsole);

    // Application to console: one changed field, one message.
    testsupport::PropertyEmissions<CompressorParams> compressor (m.channels[2].compressor);
    auto c = m.channels[2].compressor.get();
    c.threshold = -15.0f;
    m.channels[2].compressor.set (c);

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] {
        return mainConsole.getProperty ({ ids::CHANNEL }, 2, ids::compressorThreshold) == juce::var (0.75);
    }));
    allowForStrayMessages();
    EXPECT_EQ (mainConsole.getReceivedChanges().size(), 1u);
    EXPECT_EQ (compressor.count(), 1);
    EXPECT_FLOAT_EQ (m.channels[2].compressor.get().threshold, -15.0f);

    m.sources[4].inputPhaseFlip.set (true);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] {
        return mainConsole.getProperty ({ ids::INPUTSOURCE }, 4, ids::inputPhaseFlip) == juce::var (true);
    }));
    allowForStrayMessages();
    EXPECT_EQ (mainConsole.getReceivedChanges().size(), 2u);

    // Console to application: the record changes once, nothing goes back.
    session.settle (mainConsole);
    testsupport::PropertyEmissions<float> eqGain (m.channels[6].eq.midGain);
    testsupport::PropertyEmissions<float> pageEqGain (main->record->mixer.processing[6].eq.midGain);
    mainConsole.setProperty ({ ids::CHANNEL }, 6, ids::eqMidGain, 0.25);
    mainConsole.setProperty ({ ids::CHANNEL }, 6, ids::aphexOn, false);

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return m.channels[6].auralExciter.get().enabled == 0; }));
    EXPECT_FLOAT_EQ (m.channels[6].eq.midGain.get(), -6.0f);
    EXPECT_EQ (m.channels[6].bigBottom.get().enabled, 0);
    allowForStrayMessages();
    // The model and the session's mirror each take it once; the mirror's echo stops there.
    EXPECT_EQ (pageEqGain.count(), 1);
    EXPECT_EQ (eqGain.count(), 1);
    EXPECT_TRUE (mainConsole.getReceivedChanges().empty()) << "an echo went back to the console";
}

TEST_F (ConsoleModelsTest, DeselectedModelsRecordsKeepTheirValuesAndSendNothing)
{
    ASSERT_TRUE (selectAndWait (main));
    auto& m = *tarsen();
    mainConsole.setProperty ({ ids::INPUTSOURCE }, 0, ids::inputDigitalGain, 4);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return m.sources[0].inputDigitalGain.get() == 4; }));

    ASSERT_TRUE (selectAndWait (stream));
    EXPECT_FALSE (m.synchronised.get());
    EXPECT_EQ (m.sources[0].inputDigitalGain.get(), 4);

    // The streamer's tree is the mirror now; the main console's records do not follow it.
    streamer.setProperty ({ ids::INPUTSOURCE }, 0, ids::inputDigitalGain, 9);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return plektra()->sources[0].inputDigitalGain.get() == 9; }));
    EXPECT_EQ (m.sources[0].inputDigitalGain.get(), 4);

    session.settle (streamer);
    m.sources[0].inputDigitalGain.set (1);
    allowForStrayMessages();
    EXPECT_TRUE (streamer.getReceivedChanges().empty());
    EXPECT_TRUE (mainConsole.getReceivedChanges().empty());
}

//==============================================================================
TEST_F (ConsoleModelsTest, StreamerSlotsMapToItsInputsAndItsMirrorsFollowTheTree)
{
    EXPECT_EQ (Plektra::inputIndexForSlot (3), 11);
    EXPECT_EQ (Plektra::inputIndexForSlot (6), 9);
    EXPECT_EQ (Plektra::inputIndexForSlot (7), -1);
    EXPECT_EQ (Plektra::inputIndexForSlot (-1), -1);

    streamer.setProperty ({ ids::INPUTSOURCE }, 11, ids::inputMicrophoneGain, 21);
    streamer.setProperty ({ ids::MIX }, 11 * 10, ids::mixLevelWithAnchor, "0.625|0.125");
    streamer.setProperty ({ ids::SYSTEM }, -1, ids::presenterMode, true);
    streamer.setProperty ({ ids::SYSTEM }, -1, ids::presenterSoftware, 3);
    streamer.setProperty ({ ids::RADIO, ids::RADIOTX }, 0, ids::txDeviceType, 4);
    streamer.setProperty ({ ids::RADIO, ids::RADIOTX }, 0, ids::txConnected, false);
    streamer.setProperty ({ ids::RADIO, ids::RADIOTX }, 0, ids::txTrelvo, 5);
    streamer.setProperty ({ ids::CHANNEL }, 6, ids::noiseGateThreshold, 0.5);

    auto& p = *plektra();
    EXPECT_EQ ((int) p.transmitterTrelvo.get(), 2);
    EXPECT_EQ (p.connectedMicrophoneType.get(), wirelessMicrophoneNone);

    ASSERT_TRUE (selectAndWait (stream));

    EXPECT_EQ (p.sources[3].inputMicrophoneGain.get(), 21);
    EXPECT_FLOAT_EQ (p.sources[3].mixLevelWithAnchor.get(), 0.625f);
    EXPECT_TRUE (p.presenterMode.get());
    EXPECT_EQ ((int) p.presenterSoftware.get(), 3);
    EXPECT_EQ ((int) p.transmitterTrelvo.get(), 5);
    EXPECT_FLOAT_EQ (p.channels[6].noiseGate.get().threshold, -30.0f);

    // Not connected: no microphone type, whatever the type says; connected: the type at once.
    EXPECT_EQ (p.connectedMicrophoneType.get(), wirelessMicrophoneNone);
    streamer.setProperty ({ ids::RADIO, ids::RADIOTX }, 0, ids::txConnected, true);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return (int) p.connectedMicrophoneType.get() == 4; }));

    streamer.setProperty ({ ids::RADIO, ids::RADIOTX }, 0, ids::txDeviceType, 6);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return (int) p.connectedMicrophoneType.get() == 6; }));

    streamer.setProperty ({ ids::RADIO, ids::RADIOTX }, 0, ids::txConnected, false);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return p.connectedMicrophoneType.get() == wirelessMicrophoneNone; }));

    streamer.setProperty ({ ids::EMERGENCYMUTE }, -1, ids::emergencyMuteActive, true);
    streamer.setProperty ({ ids::RADIO, ids::RADIOTX }, 0, ids::txPad, true);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return p.emergencyMute.get() && p.transmitterPad.get(); }));

    // Nothing of the console's own changes went back to it.
    allowForStrayMessages();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return streamer.isIdle(); }));
    streamer.clearReceived();
    allowForStrayMessages();
    EXPECT_TRUE (streamer.getReceivedChanges().empty());
}

TEST_F (ConsoleModelsTest, StreamerMirrorsAndRecordsReachTheConsoleOnce)
{
    streamer.setProperty ({ ids::EMERGENCYMUTE }, -1, ids::emergencyMuteActive, false);
    streamer.setProperty ({ ids::RADIO, ids::RADIOTX }, 0, ids::txTrelvo, 2);
    streamer.setProperty ({ ids::CHANNEL }, 1, ids::channelDepth, 0.5);
    streamer.setProperty ({ ids::INPUTSOURCE }, 8, ids::inputMicrophoneType, 3);

    ASSERT_TRUE (selectAndWait (stream));
    auto& p = *plektra();
    session.settle (streamer);

    // Set as a page does, on the session's mirror.
    testsupport::PropertyEmissions<bool> mute (p.emergencyMute);
    stream->record->streamer.emergencyMute.set (true);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] {
        return streamer.getProperty ({ ids::EMERGENCYMUTE }, -1, ids::emergencyMuteActive) == juce::var (true);
    }));
    allowForStrayMessages();
    EXPECT_EQ (streamer.getReceivedChanges().size(), 1u);
    EXPECT_EQ (mute.count(), 1);

    session.settle (streamer);
    p.transmitterTrelvo.set (static_cast<WirelessDeviceTypes::TrelvoMode> (7));
    p.channels[1].depth.set (64);
    p.sources[5].inputMicrophoneType.set (20);   // out of range: goes out as "none"
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] {
        return (int) streamer.getProperty ({ ids::RADIO, ids::RADIOTX }, 0, ids::txTrelvo) == 7
            && (int) streamer.getProperty ({ ids::INPUTSOURCE }, 8, ids::inputMicrophoneType) == -1
            && std::abs ((double) streamer.getProperty ({ ids::CHANNEL }, 1, ids::channelDepth) - 0.64) < 1e-6;
    }));
    allowForStrayMessages();
    EXPECT_EQ (streamer.getReceivedChanges().size(), 3u);

    // The read-only mirror is never written back.
    session.settle (streamer);
    p.connectedMicrophoneType.set (static_cast<WirelessMicrophoneType> (9));
    allowForStrayMessages();
    EXPECT_TRUE (streamer.getReceivedChanges().empty());
}

TEST_F (ConsoleModelsTest, StreamerMirrorsChangedWhileNotSynchronisedStayLocal)
{
    streamer.setProperty ({ ids::EMERGENCYMUTE }, -1, ids::emergencyMuteActive, false);
    streamer.setProperty ({ ids::SYSTEM }, -1, ids::presenterMode, false);

    auto& p = *plektra();
    p.emergencyMute.set (true);
    p.presenterMode.set (true);

    ASSERT_TRUE (selectAndWait (stream));

    // The console's values win when it synchronises, and nothing was queued for it.
    EXPECT_FALSE (p.emergencyMute.get());
    EXPECT_FALSE (p.presenterMode.get());
    EXPECT_EQ (streamer.getProperty ({ ids::EMERGENCYMUTE }, -1, ids::emergencyMuteActive), juce::var (false));

    // Deselected: the mirrors keep their last values and write nothing.
    session.select (nullptr);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! p.synchronised.get(); }));
    session.settle (streamer);
    p.emergencyMute.set (true);
    allowForStrayMessages();
    EXPECT_TRUE (streamer.getReceivedChanges().empty());
    EXPECT_TRUE (p.emergencyMute.get());
}
