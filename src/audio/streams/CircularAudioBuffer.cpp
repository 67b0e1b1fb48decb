#include "audio/streams/CircularAudioBuffer.h"

namespace
{
    /** Visits (source, target) channel pairs: both advance together, neither past its
        last channel, until both are at their last. */
    template <typename Visit>
    void walkChannels (int numSource, int numTarget, Visit&& visit)
    {
        if (numSource <= 0 || numTarget <= 0)
            return;

        for (int s = 0, t = 0;;)
        {
            visit (s, t);

            if (s == numSource - 1 && t == numTarget - 1)
                break;

            s = juce::jmin (s + 1, numSource - 1);
            t = juce::jmin (t + 1, numTarget - 1);
        }
    }
}

CircularAudioBuffer::CircularAudioBuffer (int capacity, int numChannels)
    : juce::AbstractFifo (juce::jmax (2, capacity)),
      storage (juce::jmax (1, numChannels), juce::jmax (2, capacity))
{
    storage.clear();
}

int CircularAudioBuffer::getNumFree()
{
    return juce::AbstractFifo::getFreeSpace();
}

int CircularAudioBuffer::getNumReady()
{
    return juce::AbstractFifo::getNumReady();
}

void CircularAudioBuffer::reset()
{
    juce::AbstractFifo::reset();
}

void CircularAudioBuffer::write (const juce::AudioBuffer<float>& block)
{
    const auto n = juce::jmin (block.getNumSamples(), getFreeSpace());

    if (n <= 0)
        return;

    int start1, size1, start2, size2;
    prepareToWrite (n, start1, size1, start2, size2);

    const auto numRing = storage.getNumChannels();
    const auto numBlock = block.getNumChannels();

    for (int ch = 0; ch < numRing; ++ch)
    {
        storage.clear (ch, start1, size1);

        if (size2 > 0)
            storage.clear (ch, start2, size2);
    }

    const auto gain = (float) juce::jmin (numRing, numBlock) / (float) juce::jmax (numRing, numBlock);

    walkChannels (numBlock, numRing, [&] (int s, int t) {
        storage.addFrom (t, start1, block, s, 0, size1, gain);

        if (size2 > 0)
            storage.addFrom (t, start2, block, s, size1, size2, gain);
    });

    finishedWrite (size1 + size2);
}

void CircularAudioBuffer::read (juce::AudioBuffer<float>& destination)
{
    const auto n = juce::jmin (destination.getNumSamples(), juce::AbstractFifo::getNumReady());

    destination.clear();

    if (n <= 0)
        return;

    int start1, size1, start2, size2;
    prepareToRead (n, start1, size1, start2, size2);

    const auto numRing = storage.getNumChannels();
    const auto numDest = destination.getNumChannels();
    const auto gain = numDest < numRing ? (float) numDest / (float) numRing : 1.0f;

    walkChannels (numRing, numDest, [&] (int s, int t) {
        destination.addFrom (t, 0, storage, s, start1, size1, gain);

        if (size2 > 0)
            destination.addFrom (t, size1, storage, s, start2, size2, gain);
    });

    finishedRead (size1 + size2);
}
