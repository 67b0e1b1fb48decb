#pragma once

#include "audio/streams/AudioStream.h"
#include "audio/streams/CircularAudioBuffer.h"
#include "core/Property_Base.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

/** Plays one recording, given as files that together form one continuous piece of audio.
    A background time-slice thread reads ahead, resamples to outputSampleRate when the
    files' rate differs, and fills a ring; the consumer takes blocks out of it.

    Setting files, outputSampleRate or blockSize re-plans the stream at once. The owner keeps
    the consumer out of the stream while it changes them (the ring is replaced). */
class FileInputAudioStream : public AudioStream,
                             public juce::TimeSliceClient
{
public:
    FileInputAudioStream (juce::TimeSliceThread& thread, juce::AudioFormatManager& formats, bool fastRead);
    ~FileInputAudioStream() override;

    Property<juce::StringArray> files;
    Property<double> outputSampleRate { 0.0 };
    Property<juce::uint64> blockSize { 0 };

    int getNumFree() override { return 0; }
    void write (const juce::AudioBuffer<float>&) override {}
    int getNumReady() override;
    void read (juce::AudioBuffer<float>& destination) override;

    /** Back to the start; reopens the files once when a read had failed. */
    void reset() override;

    /** Moves to an output sample position; with dropBuffered the audio already read ahead
        is discarded, otherwise it still plays first. */
    void setPosition (juce::uint64 outputPosition, bool dropBuffered);

    int getNumChannels() const;
    juce::uint64 getLength() const;     // source samples of all files together
    juce::uint64 getPosition() const;   // next source sample to read
    double getRatio() const;            // source rate / output rate
    double getSourceSampleRate() const;
    bool isEndReached() const noexcept { return endReached.load(); }
    bool hasReadFailed() const noexcept { return readFailed.load(); }
    /** Why the files could not be opened, in the reader's words (the first file that failed);
        empty when they were. */
    juce::String getOpenProblem() const;
    int getRingCapacity() const;

    int useTimeSlice() override;

private:
    void setFiles (const juce::StringArray& newFiles);
    void prepare();

    juce::TimeSliceThread& thread;
    juce::AudioFormatManager& formats;

    std::vector<std::unique_ptr<juce::AudioFormatReader>> readers;
    std::unique_ptr<CircularAudioBuffer> ring;
    mutable std::mutex ringLock;
    juce::AudioBuffer<float> readBuffer;
    mutable std::mutex readLock;
    juce::uint64 length = 0;
    juce::uint64 position = 0;
    std::atomic<bool> needsBlock { false };
    // Counts the drops of the ring (changed under both locks, so either lock reads it); the
    // block in readBuffer was read in bufferGeneration (guarded by readLock).
    juce::uint64 generation = 0;
    juce::uint64 bufferGeneration = 0;
    std::atomic<bool> endReached { false };
    double ratio = 1.0;
    std::vector<std::unique_ptr<juce::LagrangeInterpolator>> interpolators;
    juce::AudioBuffer<float> resampleBuffer;
    // Set by prepare() under the locks, read by the time slice before it takes any.
    std::atomic<int> sliceIntervalMs { 0 };
    const bool fastRead;
    std::atomic<bool> readFailed { false };
    juce::String openProblem;   // guarded by readLock
    bool registered = false;

    JUCE_DECLARE_NON_COPYABLE (FileInputAudioStream)
};
