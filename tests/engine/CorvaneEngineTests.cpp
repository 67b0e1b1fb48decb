#include "audio/formats/WavFormat.h"
#include "audio/streams/FilePlayer.h"
#include "devices/SyncTreeDevice.h"
#include "engine/ApplicationSettings.h"
#include "engine/CorvaneEngine.h"
#include "engine/groups/CurrentShowState.h"
#include "engine/groups/StorageVolume.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/CorvaneSession.h"
#include "model/ConsoleIds.h"
#include "model/SystemAndOutputProperties.h"
#include "peers/EngineOnSimulatedBus.h"
#include "peers/FakeAudioDevices.h"
#include "peers/SimulatedConsole.h"
#include "support/MessageLoop.h"
#include "support/WavFiles.h"
#include "transport/sync/SyncMultiClient.h"

#include <gtest/gtest.h>

namespace
{
    struct Engine : public ::testing::Test, public peers::EngineOnSimulatedBus
    {
        Engine() : EngineOnSimulatedBus ("engine", { { "Speakers" }, { "Console Out" } }) {}

        void start (int retryMs = CorvaneEngine::retryIntervalMs)
        {
            auto o = engineOptions();
            o.outputRetryIntervalMs = retryMs;
            startEngine (std::move (o));
        }

        bool waitForOutput (int timeoutMs = (int) testsupport::eventTimeout.count())
        {
            return testsupport::runMessageLoopUntil ([this] { return ! engine->isOpeningOutput(); },
                                                     std::chrono::milliseconds (timeoutMs));
        }

        juce::String writeWav (const juce::String& name, juce::int64 length)
        {
            const auto f = temp.getChildFile (name);
            // Left: the sample's position; right: a constant, so that gains show.
            EXPECT_TRUE (testsupport::writeWav (
                f, 48000.0, 2, length,
                [length] (int ch, juce::int64 i) { return ch == 0 ? (float) ((double) i / (double) length) : 0.5f; }, 32));
            return f.getFullPathName();
        }
    };
}

TEST_F (Engine, AGoodDeviceOpensOnTheFirstTickAtFortyEightKilohertzStereo)
{
    settings->outputDevice.set ("Console Out");
    const auto start = juce::Time::getMillisecondCounterHiRes();
    this->start();

    EXPECT_TRUE (engine->isOpeningOutput());
    EXPECT_TRUE (audio.getOpenAttempts().empty());
    ASSERT_TRUE (waitForOutput());
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - start, 900.0);

    const auto attempts = audio.getOpenAttempts();
    ASSERT_EQ (attempts.size(), 1u);
    EXPECT_EQ (attempts[0].device, "Console Out");
    EXPECT_EQ (attempts[0].sampleRate, 48000.0);
    EXPECT_EQ (attempts[0].bufferSize, 1024);
    EXPECT_EQ (attempts[0].outputChannels.toInteger(), 0b11);
    EXPECT_EQ (engine->openAttempts, 1);

    EXPECT_EQ (engine->audioState->sampleRate.get(), 48000.0);
    EXPECT_EQ (engine->audioState->bufferSize.get(), 1024u);
    EXPECT_EQ (engine->audioState->outputChannels.get(), 2u);
    // The player follows the device.
    EXPECT_EQ (engine->player->sampleRate.get(), 48000.0);
    EXPECT_EQ (engine->player->blockSize.get(), 1024u);
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([this] { return audio.getRenderedBlocks() > 2; }));
}

TEST_F (Engine, ADeviceRefusingFortyEightKilohertzOpensAtFortyFourOneInTheSameTick)
{
    peers::FakeOutputSpec picky { "Old Interface" };
    picky.refusedRates = { 48000.0 };
    audio.setOutputs ({ { "Speakers" }, picky });
    settings->outputDevice.set ("Old Interface");
    start (50);

    ASSERT_TRUE (waitForOutput());
    const auto attempts = audio.getOpenAttempts();
    ASSERT_EQ (attempts.size(), 2u);
    EXPECT_FALSE (attempts[0].succeeded);
    EXPECT_EQ (attempts[1].sampleRate, 44100.0);
    EXPECT_TRUE (attempts[1].succeeded);
    EXPECT_EQ (engine->openAttempts, 1);
    EXPECT_EQ (engine->audioState->sampleRate.get(), 44100.0);
}

TEST_F (Engine, ADeviceThatNeverOpensGetsExactlyTenTicks)
{
    peers::FakeOutputSpec busy { "Busy Interface" };
    busy.neverOpens = true;
    audio.setOutputs ({ { "Speakers" }, busy });
    settings->outputDevice.set ("Busy Interface");
    start (20);

    ASSERT_TRUE (waitForOutput());
    EXPECT_EQ (engine->openAttempts, 10);
    // Each tick tries 48 kHz, then 44.1 kHz.
    EXPECT_EQ (audio.countOpenAttempts ("Busy Interface"), 20);

    testsupport::runMessageLoopFor (std::chrono::milliseconds (200));
    EXPECT_EQ (audio.countOpenAttempts ("Busy Interface"), 20);
    EXPECT_FALSE (engine->isOpeningOutput());
}

TEST_F (Engine, ChangingTheOutputParksThePlayersFilesAndRestoresThem)
{
    settings->outputDevice.set ("Speakers");
    start (20);
    ASSERT_TRUE (waitForOutput());

    const juce::StringArray files { writeWav ("a.wav", 4800) };
    engine->player->files.set (files);

    peers::FakeOutputSpec busy { "Busy Interface" };
    busy.neverOpens = true;
    audio.setOutputs ({ { "Speakers" }, { "Console Out" }, busy });

    // A first request to a device that will not open, then a second one while the output is
    // still closed: the parked list survives both.
    settings->outputDevice.set ("Busy Interface");
    EXPECT_TRUE (engine->player->files.get().isEmpty());
    testsupport::runMessageLoopFor (std::chrono::milliseconds (60));
    settings->outputDevice.set ("Console Out");
    EXPECT_TRUE (engine->player->files.get().isEmpty());

    ASSERT_TRUE (waitForOutput());
    EXPECT_EQ (engine->player->files.get(), files);
    EXPECT_EQ (audio.getOpenAttempts().back().device, "Console Out");
}

TEST_F (Engine, FilesLoadedWhileTheOutputOpensAreKeptAndParkedFilesComeBackOnce)
{
    // Loaded before the first open has happened: the open must not take them away.
    settings->outputDevice.set ("Speakers");
    start (50);
    const juce::StringArray first { writeWav ("first.wav", 4800) };
    engine->player->files.set (first);
    ASSERT_TRUE (waitForOutput());
    EXPECT_EQ (engine->player->files.get(), first);

    // Parked by a change of output, then replaced while it opens: the newer files stay.
    settings->outputDevice.set ("Console Out");
    EXPECT_TRUE (engine->player->files.get().isEmpty());
    const juce::StringArray second { writeWav ("second.wav", 4800) };
    engine->player->files.set (second);
    ASSERT_TRUE (waitForOutput());
    EXPECT_EQ (engine->player->files.get(), second);

    // Let go after they came back: another change of output does not bring them back.
    engine->player->files.set ({});
    settings->outputDevice.set ("Speakers");
    ASSERT_TRUE (waitForOutput());
    EXPECT_TRUE (engine->player->files.get().isEmpty());
}

TEST_F (Engine, AWavFilePlaysThroughTheDeviceWithTenMillisecondFades)
{
    settings->outputDevice.set ("Speakers");
    start (20);
    ASSERT_TRUE (waitForOutput());

    const juce::int64 length = 24 * 1024;
    engine->player->file.set (writeWav ("tone.wav", length));
    audio.clearRecording();
    engine->player->play();

    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] {
            const auto recorded = audio.getRecordedOutput();
            return ! recorded.empty() && (juce::int64) recorded[1].size() >= length;
        },
        std::chrono::milliseconds (30000)));

    const auto out = audio.getRecordedOutput();
    ASSERT_EQ ((juce::int64) out[1].size(), length);

    // -12 dB, faded in over the first 480 samples and out over the last 480.
    const auto level = 0.5f * CorvaneEngine::playerGain;
    EXPECT_EQ (out[1][0], 0.0f);
    EXPECT_NEAR (out[1][240], level * 0.5f, 1.0e-4f);
    EXPECT_NEAR (out[1][480], level, 1.0e-6f);
    EXPECT_NEAR (out[1][(size_t) length - 481], level, 1.0e-6f);
    EXPECT_NEAR (out[1][(size_t) length - 240], level * 0.5f, 1.0e-4f);
    EXPECT_NEAR (out[1][(size_t) length - 1], level / 480.0f, 1.0e-4f);

    // Every sample once, in order.
    for (size_t i = 480; i < (size_t) length - 480; i += 1001)
        EXPECT_NEAR (out[0][i], CorvaneEngine::playerGain * (float) i / (float) length, 1.0e-5f) << i;

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return ! engine->player->playing.get(); }));
}

TEST_F (Engine, FormatsAreRegisteredInOrderWithTheApplicationsWavAsDefault)
{
    start();
    juce::StringArray names;

    for (int i = 0; i < engine->formats->getNumKnownFormats(); ++i)
        names.add (engine->formats->getKnownFormat (i)->getFormatName());

    ASSERT_GE (names.size(), 5);
    EXPECT_EQ (names[0], "MP3 file");
    EXPECT_EQ (names[1], "KPX file");
    EXPECT_EQ (names[2], "KPZ file");
    EXPECT_EQ (names[3], "WAV file");
    EXPECT_EQ (names[4], "AIFF file");
    EXPECT_EQ (names.indexOf ("WAV file", false, 4), -1);
    EXPECT_NE (dynamic_cast<zorv::WavAudioFormat*> (engine->formats->getDefaultFormat()), nullptr);
}

TEST_F (Engine, TheUsbWatcherSeesTheMakersConsolesOnly)
{
    usb.addRootHub (1);
    usb.addDevice ("1-1", { "1234", "006d", "0100", "Console", "C-1" });
    usb.addDevice ("1-2", { "1234", "0030", "0100", "Other product", "C-2" });
    start();

    const auto devices = engine->usbWatcher->getDevices();
    ASSERT_EQ (devices.size(), 1u);
    EXPECT_EQ (devices[0].description, "Console");
}

//==============================================================================
namespace
{
    struct EngineWithConsoles : public Engine
    {
        peers::SimulatedConsole consoleA { bus, peers::SimulatedConsole::Options::withSmallTree (0x30, "VT2-A") };
        peers::SimulatedConsole consoleB { bus, peers::SimulatedConsole::Options::withSmallTree (0x4F, "VT2-B") };
    };
}

TEST_F (EngineWithConsoles, BuildsOnTwoConsolesAndLeavesTransferModeBeforeTearingDown)
{
    start();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return engine->session->getConnectedDeviceCount() == 2; }));

    // Before any console is mirrored, every group holds its defaults.
    EXPECT_EQ ((*engine->storageVolumes)[2].storageVolumeFree.getValue(), 0);
    EXPECT_EQ (engine->currentShow->currentShowName.getValue(), "");
    EXPECT_EQ (engine->selectedBank->getValue(), 0);

    // The session's factory gave each console its model on the session's client; the pages
    // select the first slot's console (its record becomes attached). The groups follow its tree.
    const auto key = engine->session->getConnectedDeviceUIDs().front();
    auto& slot = engine->session->findSessionInfo (key);
    auto& consoleUnderTest = slot.serialNumber == "VT2-A" ? consoleA : consoleB;
    auto* console = dynamic_cast<SyncTreeDevice*> (slot.device.get());
    ASSERT_NE (console, nullptr);
    slot.console.attached.set (true);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([console] { return console->synchronised.get(); }));

    consoleUnderTest.setProperty ({ ConsoleIds::SYSTEM }, -1, ConsoleIds::transferModeType, (int) transferModeStorageFolderFound);
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [this] { return engine->systemState->transferMode.getValue() == transferModeStorageFolderFound; }));

    // The groups' defaults written into the small simulated tree go out ten reports a second;
    // let them go, so that what follows is the engine's own last word.
    ASSERT_TRUE (engine->session->getSyncClient().getActiveConnection()->waitUntilSent (20000));
    const auto heardBefore = consoleUnderTest.getReceivedChanges().size();

    engine.reset();

    // The console heard "back to none" before the engine let go of it.
    EXPECT_GT (consoleUnderTest.getReceivedChanges().size(), heardBefore);
    EXPECT_TRUE (testsupport::runMessageLoopUntil (
        [&] { return (int) consoleUnderTest.getProperty ({ ConsoleIds::SYSTEM }, -1, ConsoleIds::transferModeType) == 0; }, std::chrono::milliseconds (30000)));
}
