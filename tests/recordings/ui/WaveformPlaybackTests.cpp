#include "audio/recordings/CorvaneContents.h"
#include "audio/recordings/RecordingFolders.h"
#include "audio/streams/FilePlayer.h"
#include "engine/CorvaneEngine.h"
#include "peers/EngineOnSimulatedBus.h"
#include "peers/FakeAudioDevices.h"
#include "recordings/ui/TransportPanel.h"
#include "recordings/ui/WaveformPanel.h"
#include "support/MessageLoop.h"
#include "support/WavFiles.h"
#include "ui/toolkit/widgets/Announcements.h"
#include "ui/toolkit/widgets/WaveformThumbnail.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace
{
    /** The engine on a fake output, its library on a generated folder, and the waveform panel
        on the engine's player, as the recordings page builds it. */
    struct WaveformPlaybackOn : public ::testing::Test, public peers::EngineOnSimulatedBus
    {
        juce::File folder = temp.getChildFile ("recordings");
        Property<juce::uint64> nextMarker { WaveformPanel::noPosition }, previousMarker { WaveformPanel::noPosition };
        Property<MarkerSearch> markerSearch { MarkerSearch::markers };
        std::unique_ptr<WaveformPanel> panel;
        std::vector<juce::String> announcements;
        Announcements::Presenter previousPresenter;

        const double outputRate;

        explicit WaveformPlaybackOn (peers::FakeOutputSpec output)
            : EngineOnSimulatedBus ("waveform-playback", { output }),
              outputRate (output.sampleRates.contains (48000.0) ? 48000.0 : output.sampleRates.getFirst())
        {
            folder.createDirectory();
            settings->outputDevice.set ("Speakers");

            auto o = engineOptions();
            o.outputRetryIntervalMs = 20;
            startEngine (std::move (o));
            previousPresenter = Announcements::setPresenter ([this] (juce::Component&, const juce::String& text) { announcements.push_back (text); });
        }

        ~WaveformPlaybackOn() override
        {
            Announcements::setPresenter (previousPresenter);
            panel.reset();
        }

        void start()
        {
            ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return ! engine->isOpeningOutput(); }, 30s));
            ASSERT_EQ (engine->player->sampleRate.get(), outputRate);
            auto& library = *engine->contents;
            library.contentsPath.forceSet (folder.getFullPathName());
            ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! library.loading.get() && library.getNumRecordings() > 0; }, 30s));
            panel = std::make_unique<WaveformPanel> (*engine->player, *engine->formats, engine->selectedDevice, nextMarker,
                                                     previousMarker, markerSearch, library);
            panel->setSize (900, 255);
            // On screen, so that its announcements are spoken.
            panel->addToDesktop (juce::ComponentPeer::windowIsTemporary);
            panel->active = true;
            library.selectedIndex = 0;
            engine->player->files = library.getRecording (0)->files;
            testsupport::drainMessageLoop();
        }
    };

    struct WaveformPlayback : public WaveformPlaybackOn
    {
        WaveformPlayback() : WaveformPlaybackOn ({ "Speakers" }) {}
    };

    /** An output that only runs at 44.1 kHz, under recordings made at 48 kHz. */
    struct WaveformPlaybackAt44k : public WaveformPlaybackOn
    {
        WaveformPlaybackAt44k() : WaveformPlaybackOn ({ "Speakers", { 44100.0 } }) {}
    };
}

TEST_F (WaveformPlayback, ThePlayButtonPlaysTheFileThroughTheDeviceAndPauseStopsIt)
{
    const juce::int64 length = 5 * 48000;
    ASSERT_TRUE (testsupport::writeWav (
        folder.getChildFile ("ramp.wav"), 48000.0, 2, length,
        [length] (int ch, juce::int64 i) { return ch == 0 ? (float) ((double) i / (double) length) : 0.5f; }, 32));
    start();
    auto& player = *engine->player;
    auto& transport = panel->getTransport();
    ASSERT_TRUE (transport.getPlayPauseButton().isVisible());

    audio.clearRecording();
    transport.getPlayPauseButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return player.playing.get(); }));
    EXPECT_EQ (transport.getPlayPauseButton().getDescription(), "Pause recording");

    // The play head stays put while the waveform moves under it.
    const auto playheadX = panel->getThumbnail().playheadX.get();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return panel->getThumbnail().position.get() > 48000u; }, 30s));
    EXPECT_EQ (panel->getThumbnail().playheadX.get(), playheadX);
    EXPECT_EQ (playheadX, 450);
    EXPECT_GT (player.progress.get(), 0.0f);

    transport.getPlayPauseButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! player.playing.get(); }));
    EXPECT_EQ (transport.getPlayPauseButton().getDescription(), "Play recording");
    ASSERT_FALSE (announcements.empty());
    EXPECT_EQ (announcements.back(), "Recording Paused");

    // Nothing more reaches the device once paused.
    const auto out = audio.getRecordedOutput();
    testsupport::runMessageLoopFor (200ms);
    EXPECT_EQ (audio.getRecordedOutput()[0].size(), out[0].size());

    // What played is the file, sample for sample after the fade-in, at the player's gain.
    ASSERT_GT (out[0].size(), 48000u);
    for (size_t i = 480; i < out[0].size(); i += 997)
        ASSERT_NEAR (out[0][i], CorvaneEngine::playerGain * (float) ((double) i / (double) length), 1.0e-5f) << i;
}

TEST_F (WaveformPlayback, AnMp3PlaysAndSeeksThroughItsSeekTable)
{
    recordingfolders::writeMp3 (folder.getChildFile ("talk.mp3"), 48000.0, 20 * 48000);
    start();
    auto& player = *engine->player;
    ASSERT_TRUE (panel->getThumbnail().isVisible());
    ASSERT_GT (player.getLengthInSamples(), 19u * 48000u);

    panel->seek (12.0);
    EXPECT_EQ (player.getPosition(), 12u * 48000u);
    audio.clearRecording();
    panel->getTransport().getPlayPauseButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return player.getPosition() > 13u * 48000u; }, 30s));
    panel->getTransport().getPlayPauseButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! player.playing.get(); }));
    EXPECT_FALSE (audio.getRecordedOutput().empty());
}

TEST_F (WaveformPlayback, ZoomingAndSeekingWhilePlayingRedrawsTheWaveformAndKeepsPlaying)
{
    // The audio thread, the stream's read-ahead, the thumbnail's worker and the message thread
    // all at work at once.
    ASSERT_TRUE (testsupport::writeWav (folder.getChildFile ("long.wav"), 48000.0, 2, 120 * 48000, [] (int ch, juce::int64 i) {
        return (float) (0.5 * std::sin (0.01 * (double) i + ch) * (double) ((i / 24000) % 5) / 5.0);
    }));
    start();
    auto& player = *engine->player;
    auto& thumbnail = panel->getThumbnail();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return thumbnail.isFullyComputed(); }, 30s));

    panel->getTransport().getPlayPauseButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return player.playing.get(); }));

    for (int i = 0; i < 4; ++i)
    {
        const auto zoomBefore = panel->zoom.get();
        panel->getZoomInButton().triggerClick();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return panel->zoom.get() == zoomBefore * 0.5; })) << i;
        panel->seek (10.0 + 20.0 * i);
        const auto target = (juce::uint64) ((10.0 + 20.0 * i) * 48000.0);
        EXPECT_GE (player.getPosition(), target);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return thumbnail.isFullyComputed(); }, 30s)) << i;
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return player.getPosition() > target + 4800; }, 30s)) << i;
        panel->getZoomOutButton().triggerClick();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return panel->zoom.get() == zoomBefore; })) << i;
    }

    EXPECT_TRUE (player.playing.get());
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return thumbnail.isFullyComputed(); }, 30s));
    panel->getTransport().getPlayPauseButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! player.playing.get(); }));
}

TEST_F (WaveformPlaybackAt44k, MarkersLandOnTheirAudioWhenTheOutputRunsAtAnotherRate)
{
    // 30 s at 48 kHz: a ramp, so a place in the audio can be told from its value; user markers
    // at 5 s and 12 s, a dropout at 20 s.
    const juce::int64 length = 30 * 48000;
    recordingfolders::writeWave (folder.getChildFile ("ramp.wav"), 48000.0, length,
                                 { { 1, 5 * 48000, "User" }, { 2, 12 * 48000, "User" }, { -3, 20 * 48000, "Dropout" } }, {}, 32,
                                 [length] (juce::int64 i) { return (float) ((double) i / (double) length); });
    start();
    auto& player = *engine->player;
    auto& library = *engine->contents;
    // The resampled length may lose the last sample to rounding.
    ASSERT_NEAR ((double) player.getLengthInSamples(), 30.0 * 44100.0, 1.0);

    // Every position the panel works with counts 44.1 kHz output samples.
    panel->seek (7.0);
    EXPECT_EQ (previousMarker.get(), 5u * 44100u);
    EXPECT_EQ (nextMarker.get(), 12u * 44100u);
    ASSERT_EQ (panel->getMarkers().getDropouts().size(), 1u);
    EXPECT_EQ (panel->getMarkers().getDropouts()[0].start, 20.0 * 44100.0);

    // Next marker, then play: the device hears the file from 12 s on.
    panel->getTransport().getNextMarkerButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (player.getPosition(), 12u * 44100u);
    panel->updatePosition();
    EXPECT_EQ (previousMarker.get(), 5u * 44100u);
    audio.clearRecording();
    panel->getTransport().getPlayPauseButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return player.getPosition() > 13u * 44100u; }, 30s));
    panel->getTransport().getPlayPauseButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! player.playing.get(); }));
    const auto out = audio.getRecordedOutput();
    ASSERT_GT (out[0].size(), 44100u);

    for (size_t i = 1000; i < 44100; i += 4410)
        EXPECT_NEAR (out[0][i], CorvaneEngine::playerGain * (float) ((12.0 + (double) i / 44100.0) / 30.0), 1.0e-3f) << i;

    // Dropouts mode: from ten seconds before the dropout to the end, in output samples.
    markerSearch = MarkerSearch::dropouts;
    panel->seek (12.0);
    EXPECT_EQ (nextMarker.get(), 20u * 44100u);
    panel->getTransport().getNextMarkerButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (player.getPosition(), 20u * 44100u);
    EXPECT_EQ (library.selectionStart.get(), 10u * 44100u);
    EXPECT_EQ (library.selectionEnd.get(), player.getLengthInSamples());
}
