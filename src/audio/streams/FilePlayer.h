#pragma once

#include "audio/streams/FileInputAudioStream.h"
#include "audio/streams/Player.h"

/** Plays one recording (a list of files forming one piece of audio) or one sound file
    through the audio output: the application's one player, for recordings and pad sounds.

    The pages set the files and call play, pause, stop and the seeks on the message thread;
    the output's audio thread calls readNextBlock for every device block. Every playback fades
    in over its first 10 ms and out over its last 10 ms (the fractions move those edges), and
    the output gain scales everything the player adds. */
class FilePlayer : public Player
{
public:
    static constexpr double jumpForwardSeconds = 30.0;
    static constexpr double jumpBackSeconds = 15.0;

    /** The stream reads ahead on the thread; the formats open the files. */
    FilePlayer (juce::TimeSliceThread& thread, juce::AudioFormatManager& formats, float outputGain = 1.0f);
    ~FilePlayer() override;

    /** Setting it replaces files by a list of this one file (always, even when equal). */
    Property<juce::String> file;
    /** Any change stops playback, then loads the new list (an empty list unloads). */
    Property<juce::StringArray> files;
    Property<bool> loop { false };
    /** position / length, 0 to 1. */
    Property<float> progress { 0.0f };

    // Fractions of the length that shape the fades, set directly before play. A 0 in
    // fadeOutStartFraction or endFraction counts as 1.
    double startFraction = 0.0;
    double fadeInEndFraction = 0.0;
    double fadeOutStartFraction = 1.0;
    double endFraction = 1.0;

    /** Adds the next block into the device's output buffer (already cleared); nothing while
        nothing plays or the read-ahead is behind. Audio thread: allocates nothing, locks
        nothing, never waits. */
    void readNextBlock (juce::AudioBuffer<float>& output) noexcept;

    void play() override;
    void stop() override;

    /** Moves to an output sample position; a position beyond the end, or the current one,
        is ignored. While stopped the move waits for the next play. */
    void setPosition (juce::uint64 outputPosition);
    void setPositionNormalised (float fraction);

    void jumpForward();
    void jumpBack();

    /** The length in output samples. */
    juce::uint64 getLengthInSamples() const noexcept { return length.load(); }
    float getLengthInSeconds() const;

    const FileInputAudioStream& getStream() const noexcept { return *fileStream; }

private:
    void timerCallback() override;
    void computeFades();
    void updateProgress();
    void refreshLength();
    void jumpBy (double seconds);

    FileInputAudioStream* const fileStream;
    juce::int64 pendingSeek = -1;
    // The length in output samples, kept here for the audio thread (the stream's own length
    // is behind its read lock).
    std::atomic<juce::uint64> length { 0 };
    const float gain;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE (FilePlayer)
};
