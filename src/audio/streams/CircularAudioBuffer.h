#pragma once

#include "audio/streams/AudioStream.h"

/** A lock-free ring of audio for one producer and one consumer thread. It never fills
    completely: at most capacity - 1 samples are ready. Channel counts may differ between the
    ring and the blocks: a mono side feeds or takes from every channel, a wider side is mixed
    down (averaged). */
class CircularAudioBuffer : public AudioStream,
                            private juce::AbstractFifo
{
public:
    CircularAudioBuffer (int capacity, int numChannels);

    int getNumFree() override;
    void write (const juce::AudioBuffer<float>& block) override;
    int getNumReady() override;
    void read (juce::AudioBuffer<float>& destination) override;

    /** Discards everything; must not run while either side is inside the ring. */
    void reset() override;

    int getCapacity() const noexcept { return getTotalSize(); }
    int getNumChannels() const noexcept { return storage.getNumChannels(); }

private:
    juce::AudioBuffer<float> storage;
};
