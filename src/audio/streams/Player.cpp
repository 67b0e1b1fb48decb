#include "audio/streams/Player.h"

Player::Player (std::unique_ptr<AudioStream> s) : stream (std::move (s))
{
}

Player::~Player()
{
    stopTimer();
    stopAudioSide();
}

void Player::play()
{
    if (isPlaying.load())
        stop();

    isPlaying = true;
    startTimer (timerIntervalMs);
    timerCallback();
}

void Player::pause()
{
    stopAudioSide();
}

void Player::stop()
{
    stopAudioSide();
    position = 0;

    if (stream != nullptr)
        stream->reset();
}

void Player::stopAudioSide()
{
    isPlaying = false;

    // The audio thread leaves within one device block; a device that hangs in its callback
    // must not hang the message thread for ever.
    for (int i = 0; i < 99 && (isPlaying.load() || inAudioCallback.load()); ++i)
        juce::Thread::sleep (10);
}

void Player::applyFade (juce::AudioBuffer<float>& block, juce::uint64 start) const noexcept
{
    if (! fade.enabled)
        return;

    const auto n = (juce::uint64) block.getNumSamples();
    const auto end = start + n;
    const auto channels = block.getNumChannels();

    auto ramp = [&] (juce::uint64 from, juce::uint64 to, auto&& gainAt) {
        const auto overlapStart = juce::jmax (start, from);
        const auto overlapEnd = juce::jmin (end, to);

        if (overlapStart >= overlapEnd)
            return;

        const auto startGain = (float) gainAt (overlapStart);
        const auto endGain = (float) gainAt (overlapEnd);

        for (int ch = 0; ch < channels; ++ch)
            block.applyGainRamp (ch, (int) (overlapStart - start), (int) (overlapEnd - overlapStart), startGain, endGain);
    };

    ramp (fade.fadeInStart, fade.fadeInEnd, [this] (juce::uint64 p) { return (double) (p - fade.fadeInStart) * fade.fadeInStep; });
    ramp (fade.fadeOutStart, fade.fadeOutEnd,
          [this] (juce::uint64 p) { return std::abs (1.0 - (double) (p - fade.fadeOutStart) * fade.fadeOutStep); });

    if (end > fade.fadeOutEnd)
    {
        const auto silentFrom = fade.fadeOutEnd > start ? fade.fadeOutEnd - start : 0;

        for (int ch = 0; ch < channels; ++ch)
            block.clear (ch, (int) silentFrom, (int) (n - silentFrom));
    }
}
