#pragma once

#include "recordings/ui/TransportPanel.h"
#include "recordings/ui/WaveformPanel.h"
#include "recordings/ui/WaveformPanelRig.h"
#include "audio/recordings/RecordingFolders.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"
#include "support/WavFiles.h"
#include "ui/toolkit/widgets/WaveformThumbnail.h"

#include <gtest/gtest.h>

#include <cmath>

/** A waveform panel on a real player and a real library over a generated folder, sized as the
    recordings page gives it. Nothing here opens an audio device: the player's position moves
    through its seeks, not through playback. */
struct WaveformPanelFixture : public ::testing::Test, public WaveformPanelRig
{
    static constexpr double rate = 48000.0;

    WaveformPanelFixture() : WaveformPanelRig ("waveform test")
    {
        open (temp.file ("config").getChildFile ("names.settings"));
        player->sampleRate.set (rate);
        folder.createDirectory();
    }

    // The rig goes before the temporary folder, so nothing it saves on the way out outlives the test.
    ~WaveformPanelFixture() override { close(); }

    /** A speech-like tone, so the bars show. */
    static float tone (int channel, juce::int64 i)
    {
        const auto t = (double) i / 48000.0;
        const auto envelope = std::pow (std::abs (std::sin (juce::MathConstants<double>::pi * t * 1.3)), 2.0);
        return (float) (0.8 * envelope * std::sin (juce::MathConstants<double>::twoPi * (220.0 + 30.0 * channel) * t));
    }

    /** A WAV with cues: markers at the given seconds, dropouts at the others. */
    juce::File wave (const juce::String& name, double seconds, std::vector<double> markerSeconds = {},
                     std::vector<double> dropoutSeconds = {}, double fileRate = rate, int bits = 16)
    {
        std::vector<recordingfolders::Cue> cues;
        int id = 1;

        for (auto s : markerSeconds)
            cues.push_back ({ id++, (juce::int64) (s * fileRate), "User" });

        for (auto s : dropoutSeconds)
            cues.push_back ({ -(id++), (juce::int64) (s * fileRate), "Dropout" });

        const auto f = folder.getChildFile (name);
        recordingfolders::writeWave (f, fileRate, (juce::int64) (seconds * fileRate), cues, {}, bits);
        return f;
    }

    /** Lists the folder and waits for the scan. */
    void scan()
    {
        library->contentsPath.forceSet (folder.getFullPathName());
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! library->loading.get() && library->getNumRecordings() > 0; }, std::chrono::milliseconds (30000)));
    }

    int indexOf (const juce::File& file)
    {
        for (int i = 0; i < library->getNumRecordings(); ++i)
            if (library->getRecording (i)->files[0] == file.getFullPathName())
                return i;

        return -1;
    }

    /** What a row click does: select the recording and load it into the player. */
    void load (const juce::File& file)
    {
        const auto index = indexOf (file);
        ASSERT_GE (index, 0) << file.getFullPathName();
        library->selectedIndex = index;
        player->files = library->getRecording (index)->files;
        testsupport::drainMessageLoop();
    }

    /** Moves the play position as the timer would see it. */
    void moveTo (double seconds)
    {
        panel->seek (seconds);
        panel->updatePosition();
    }

    juce::uint64 samples (double seconds) const { return (juce::uint64) std::llround (seconds * rate); }

    recordingfolders::PinnedLocale locale;
    recordingfolders::TempFolder temp;
    juce::File folder = temp.file ("recordings");
};
