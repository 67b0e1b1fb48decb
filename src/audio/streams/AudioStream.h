#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Blocks of multichannel float audio moving between threads. A caller asks how much room
    or data there is, then hands over or receives a whole buffer. A stream that only
    produces answers getNumFree with 0; one that only consumes answers getNumReady with 0. */
class AudioStream
{
public:
    virtual ~AudioStream() = default;

    virtual int getNumFree() = 0;
    virtual void write (const juce::AudioBuffer<float>& block) = 0;
    virtual int getNumReady() = 0;
    virtual void read (juce::AudioBuffer<float>& destination) = 0;
    virtual void reset() = 0;
};
