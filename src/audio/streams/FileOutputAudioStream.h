#pragma once

#include "audio/formats/PendingOutputFile.h"
#include "audio/streams/AudioStream.h"
#include "core/Property_Base.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

/** Writes blocks into a new audio file through a background writer, with flow control:
    getNumFree tells how many samples the writer's queue can take now.

    Set sampleRate, numChannels, blockSize, metadata, bitsPerSample and qualityOptionIndex,
    then path: that creates the file (the format is chosen by the path's extension). The file
    is written under a hidden temporary name beside the path and appears under the path only
    when it is finished and complete; an existing file at the path is never touched. */
class FileOutputAudioStream : public AudioStream,
                              private juce::AudioFormatWriter::ThreadedWriter::IncomingDataReceiver
{
public:
    FileOutputAudioStream (juce::TimeSliceThread& thread, juce::AudioFormatManager& formats);
    ~FileOutputAudioStream() override;

    Property<juce::String> path;
    Property<double> sampleRate { 0.0 };
    Property<juce::uint64> numChannels { 0 };
    Property<juce::uint64> blockSize { 0 };
    Property<juce::StringPairArray> metadata;
    Property<int> bitsPerSample { 24 };
    Property<int> qualityOptionIndex { 0 };

    int getNumFree() override { return freeSamples.load(); }
    void write (const juce::AudioBuffer<float>& block) override;
    int getNumReady() override { return 0; }
    void read (juce::AudioBuffer<float>&) override {}

    /** Finishes the open file (flushes, closes and moves it into place) and clears path. */
    void reset() override;

    /** Like reset, with a step that may amend the complete file (under its temporary name,
        which keeps the extension) before it is moved into place; a false from that step, a
        failed write or a failed move deletes the file instead. Returns what happened. */
    juce::Result finish (std::function<bool (const juce::File& completeFile)> beforeCommit = {});

    /** Closes the open file and deletes it: nothing appears at path. Clears path. */
    void discard();

    /** Why the last path could not be opened (ok while a file is open). */
    juce::Result getOpenResult() const;

    /** Samples the writer has put into the file so far. */
    juce::int64 getSamplesWritten() const noexcept { return samplesWritten.load(); }

    static constexpr int minimumQueue = 131072;

private:
    void openWriter (const juce::String& newPath);
    juce::Result closeWriter (bool keep, const std::function<bool (const juce::File&)>& beforeCommit);

    /** The writer and its file, taken out of the stream under its lock, so that they are
        closed outside it. */
    struct Detached
    {
        std::unique_ptr<juce::AudioFormatWriter::ThreadedWriter> writer;
        std::unique_ptr<PendingOutputFile> file;
    };

    Detached detachWriter();
    static juce::Result closeDetached (Detached detached, bool keep, const std::function<bool (const juce::File&)>& beforeCommit);
    void clearPath();

    void reset (int, double, juce::int64) override {}
    void addBlock (juce::int64 sampleNumberInSource, const juce::AudioBuffer<float>& newData,
                   int startOffset, int numSamples) override;

    juce::TimeSliceThread& thread;
    juce::AudioFormatManager& formats;

    std::unique_ptr<juce::AudioFormatWriter::ThreadedWriter> writer;
    std::unique_ptr<PendingOutputFile> pending;
    mutable std::mutex lock;
    std::atomic<int> freeSamples { 0 };
    std::atomic<juce::int64> samplesWritten { 0 };
    std::vector<const float*> channelPointers;
    std::atomic<bool> resetting { false };
    juce::Result openResult { juce::Result::ok() };

    JUCE_DECLARE_NON_COPYABLE (FileOutputAudioStream)
};
