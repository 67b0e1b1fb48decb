#pragma once

#include "audio/streams/AudioStream.h"
#include "core/Property_Base.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

/** The part of a player that the audio thread and the message thread share: the play state,
    the play position and the fades at the edges of the played range.

    The audio thread raises inAudioCallback for as long as it works with the stream and acts
    only while isPlaying is set; the message thread clears isPlaying and waits for
    inAudioCallback to fall before it moves, resets or replaces anything in the stream. */
class Player : protected juce::Timer
{
public:
    static constexpr int timerIntervalMs = 50;

    ~Player() override;

    /** The output rate. */
    Property<double> sampleRate { 48000.0 };
    /** The output block length in samples. */
    Property<juce::uint64> blockSize { 440 };
    /** The play state as the pages see it; follows within one timer tick. */
    Property<bool> playing { false };

    /** Starts from the current position (again from the start while playing). */
    virtual void play();
    /** Stops the audio side and keeps the position. */
    virtual void pause();
    /** Stops and goes back to the start. */
    virtual void stop();

    /** The play position in output samples. */
    juce::uint64 getPosition() const noexcept { return position.load(); }

protected:
    explicit Player (std::unique_ptr<AudioStream> stream);

    /** Positions in output samples: the gain rises from 0 to 1 over [fadeInStart,
        fadeInEnd), falls from 1 to 0 over [fadeOutStart, fadeOutEnd), and everything from
        fadeOutEnd on is silent. */
    struct PlaybackFade
    {
        juce::uint64 fadeInStart = 0;
        juce::uint64 fadeInEnd = 0;
        juce::uint64 fadeOutStart = 0;
        juce::uint64 fadeOutEnd = 0;
        double fadeInStep = 0.0;
        double fadeOutStep = 0.0;
        bool enabled = false;
    };

    /** Clears isPlaying and waits (at most about a second) until the audio thread is out
        of the stream. */
    void stopAudioSide();

    /** Applies the fade to a block that covers [start, start + its length). Audio thread;
        touches only the samples of the fade's regions. */
    void applyFade (juce::AudioBuffer<float>& block, juce::uint64 start) const noexcept;

    std::unique_ptr<AudioStream> stream;
    std::atomic<bool> isPlaying { false };
    std::atomic<bool> inAudioCallback { false };
    std::atomic<juce::uint64> position { 0 };
    // Written on the message thread only while the audio side is stopped.
    PlaybackFade fade;

    JUCE_DECLARE_NON_COPYABLE (Player)
};
