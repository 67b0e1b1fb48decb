#pragma once

#include "core/Property_Base.h"
#include "core/sigslot/signal.hpp"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class FileInputAudioStream;
class FileOutputAudioStream;
class Limiter;
class AutoGainControl;

/** One recording to export. */
struct ExportItem
{
    /** The recording's files in playing order. */
    juce::StringArray sourceFiles;
    /** The wanted output path: its folder and its name without extension are used. */
    juce::String destination;
    bool normaliseLoudness = false;
    /** The exported range, in milliseconds from the beginning of the recording. */
    std::optional<std::int64_t> startMs;
    std::optional<std::int64_t> endMs;
    /** Carry the source's broadcast-wave and iXML metadata into the output. */
    bool copyMetadata = false;
};

/** Turns recordings into WAV or MP3 files, optionally loudness-normalised, limited and levelled.

    The work runs in small steps on a time-slice thread: a loudness analysis pass when one is
    needed, then a processing pass that writes the output, then cue points appended to WAV
    outputs. Progress and the final state arrive on the message thread.

    Outputs appear only when complete: a cancelled or failed export leaves none of its files
    behind and never replaces an existing file. */
class AudioExporter : public juce::TimeSliceClient
{
public:
    struct ExportSettings
    {
        /** ".wav" or ".mp3", with the dot; it chooses the format. */
        juce::String extension;
        double sampleRate = 0.0;
        /** MP3 bit rate in kbit/s; 0 for WAV. */
        int bitRate = 0;
        int bitDepth = 24;
        /** Integrated loudness target in LUFS; 0 means none. */
        int loudnessTarget = 0;
        /** 1 none, 2 compressor levelling, 3 automatic gain control, 4 fixed gain. */
        int gainControlMode = 1;
        /** The gain of mode 4, in dB. */
        int gainControlDb = 0;

        bool operator== (const ExportSettings&) const = default;
    };

    enum State
    {
        Idle = 0,
        Preparing,
        Analysing,
        Processing,
        Copying,
        WritingMarkers,
        Cancelled,
        Finished,
        Failed
    };

    static constexpr int maxBlockSize = 32768;
    static constexpr int maxChannels = 2;

    AudioExporter (juce::TimeSliceThread& thread, juce::AudioFormatManager& formats);
    ~AudioExporter() override;

    /** Set before exportFile and left alone until exportFinished. */
    Property<ExportSettings> settings;

    /** 0 to 1, raised on the message thread while an export runs; 1 after it ends. */
    Property<double> progress { 0.0 };

    /** Emitted inside exportFile, on the caller's thread. */
    sigslot::signal<State> exportStarted;

    /** Emitted on the message thread with Finished, Failed or Cancelled. */
    sigslot::signal<State> exportFinished;

    /** Builds one job per item and starts; returns at once. Call on the message thread, and
        only after the previous export has finished. */
    void exportFile (const std::vector<ExportItem>& items);

    /** Asks the running export to stop; it ends with Cancelled and deletes its outputs. */
    void cancel();

    /** Why the last export failed (empty unless it ended with Failed). Message thread. */
    juce::String getFailureReason() const { return failureReason; }

    /** The output files the last finished export wrote. Message thread. */
    juce::StringArray getWrittenFiles() const { return writtenFiles; }

    State getState() const { return (State) exportState.load(); }

    /** The output format's quality option for these settings (the MP3 bit rate's index). */
    static int qualityOptionFor (const ExportSettings& s);

    /** value modulo one day of samples at rate. */
    static void wrapToDay (std::int64_t& value, double rate);

    /** value moved on by a positive offset, modulo one day of samples at rate. A file's value
        may be near the largest number: it is then wrapped first, the same time of day, so the
        sum never overflows. */
    static std::int64_t shiftWithinDay (std::int64_t value, std::int64_t offset, double rate);

    /** The output path an item would get: its folder, its base name, the extension, and the
        first free name when that file exists or is taken by another job of this export. */
    static juce::File chooseOutputFile (const juce::String& destination, const juce::String& extension,
                                        const juce::Array<juce::File>& alsoTaken = {});

    /** What the analysis of one job found (for tests and the user interface). */
    struct AnalysisResult
    {
        double integratedLoudness = 0.0;
        double truePeakDb = 0.0;
        double loudnessRange = 0.0;
        double gainDb = 0.0;
        bool hasLimiter = false;
    };

    /** The analysis results of the last export, one per job that was analysed. Message thread. */
    std::vector<std::optional<AnalysisResult>> getAnalysisResults() const { return analysisResults; }

    int useTimeSlice() override;

private:
    struct LoudnessAnalysis;
    struct ExportJob;

    void preparePass();
    void analyseSlice();
    void processSlice (bool applyEffects);
    void writeMarkers();
    void removeOutputs();
    void fail (const juce::String& reason);
    void postProgress (std::uint64_t handled);
    void postFinal (State finalState, bool wasCancelled);
    void finishOnMessageThread (State finalState, bool wasCancelled, const juce::String& reason,
                                juce::StringArray written, std::vector<std::optional<AnalysisResult>> results);

    juce::String buildJob (const ExportItem& item, const juce::StringPairArray& metadataTemplate,
                           juce::Array<juce::File>& taken);

    juce::TimeSliceThread& thread;
    juce::AudioFormatManager& formatManager;

    std::atomic<bool> cancelRequested { false };
    std::atomic<int> exportState { Idle };
    std::uint64_t totalSamples = 0;
    std::vector<std::unique_ptr<ExportJob>> jobs;
    juce::AudioBuffer<float> blockBuffer { maxChannels, maxBlockSize };
    std::vector<float> interleaveBuffer;
    int currentJob = 0;

    // Worker side: why the export failed, and the outputs it completed.
    juce::String workerFailure;
    juce::StringArray completedOutputs;

    // Message side.
    juce::String failureReason;
    juce::StringArray writtenFiles;
    std::vector<std::optional<AnalysisResult>> analysisResults;
    std::atomic<int> generation { 0 };

    JUCE_DECLARE_WEAK_REFERENCEABLE (AudioExporter)
    juce::WeakReference<AudioExporter> self;

    JUCE_DECLARE_NON_COPYABLE (AudioExporter)
};

/** A named row of export settings offered by the recordings pages. */
struct ExportPreset
{
    juce::String name;
    AudioExporter::ExportSettings settings;
};

/** The seven export presets, in the order the pages offer them. */
const std::vector<ExportPreset>& exportPresets();
