#include "audio/export/AudioExporter.h"

#include "audio/dsp/AutoGainControl.h"
#include "audio/dsp/Limiter.h"
#include "audio/export/ExportPresets.h"
#include "audio/formats/LameAudioFormat.h"
#include "audio/formats/RecordingFiles.h"
#include "audio/streams/FileInputAudioStream.h"
#include "audio/streams/FileOutputAudioStream.h"
#include "core/TextUtilities.h"

#include <ebur128.h>

#include <cmath>
#include <algorithm>
#include <limits>

//==============================================================================
struct AudioExporter::LoudnessAnalysis
{
    LoudnessAnalysis (unsigned int channels, unsigned long rate, bool shouldNormalise)
        : meter (ebur128_init (channels, rate, EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_SAMPLE_PEAK | EBUR128_MODE_TRUE_PEAK)),
          normalise (shouldNormalise)
    {
        if (meter != nullptr && channels >= 2)
        {
            ebur128_set_channel (meter, 0, EBUR128_LEFT);
            ebur128_set_channel (meter, 1, EBUR128_RIGHT);
        }
    }

    ~LoudnessAnalysis()
    {
        if (meter != nullptr)
            ebur128_destroy (&meter);
    }

    ebur128_state* meter = nullptr;
    std::unique_ptr<Limiter> limiter;
    double integratedLoudness = -std::numeric_limits<double>::infinity();
    double truePeakDb = -std::numeric_limits<double>::infinity();
    double loudnessRange = 0.0;
    double gainDb = 0.0;
    bool normalise = false;

    JUCE_DECLARE_NON_COPYABLE (LoudnessAnalysis)
};

struct AudioExporter::ExportJob
{
    juce::StringArray sourceFiles;
    std::unique_ptr<FileInputAudioStream> input;
    std::unique_ptr<FileOutputAudioStream> output;
    std::unique_ptr<LoudnessAnalysis> analysis;
    std::uint64_t processed = 0;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::unique_ptr<AutoGainControl> gainControl;
    int numChannels = 0;
    juce::String outputPath;
    juce::String failure;

    std::uint64_t remaining() const { return end - start - processed; }
};

//==============================================================================
namespace
{
    constexpr const char* timeReferenceKey = "bwav time reference";

    bool isFloatingPointFile (const juce::String& path, juce::AudioFormatManager& formats)
    {
        const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (juce::File (path)));
        return reader != nullptr && reader->bitsPerSample == 32 && reader->usesFloatingPointData;
    }
}

AudioExporter::AudioExporter (juce::TimeSliceThread& t, juce::AudioFormatManager& formats)
    : thread (t), formatManager (formats),
      interleaveBuffer ((size_t) (maxChannels * maxBlockSize), 0.0f)
{
    blockBuffer.clear();

    // Made here, on the owner's thread: the worker only ever copies it.
    self = this;
}

AudioExporter::~AudioExporter()
{
    thread.removeTimeSliceClient (this);

    // An export torn down half-way counts as cancelled: nothing incomplete stays on disk.
    if (exportState.load() != Idle)
        removeOutputs();

    jobs.clear();
}

int AudioExporter::qualityOptionFor (const ExportSettings& s)
{
    if (s.extension == ".wav")
        return 0;

    switch (s.bitRate)
    {
        case 192: return 1;
        case 256: return 2;
        case 320: return 3;
        default: return 0;
    }
}

void AudioExporter::wrapToDay (std::int64_t& value, double rate)
{
    const auto day = (std::int64_t) (rate * 86400.0);

    if (day != 0)
        value %= day;
}

std::int64_t AudioExporter::shiftWithinDay (std::int64_t value, std::int64_t offset, double rate)
{
    constexpr auto largest = std::numeric_limits<std::int64_t>::max();

    if (offset > 0 && value > largest - offset)
    {
        wrapToDay (value, rate);

        // No day to wrap to: the latest time there is.
        if (value > largest - offset)
            return largest;
    }

    value += offset;
    wrapToDay (value, rate);
    return value;
}

juce::File AudioExporter::chooseOutputFile (const juce::String& destination, const juce::String& extension,
                                            const juce::Array<juce::File>& alsoTaken)
{
    const juce::File wanted (destination);
    auto file = wanted.getParentDirectory().getChildFile (wanted.getFileNameWithoutExtension() + extension);

    if (! file.exists() && ! alsoTaken.contains (file))
        return file;

    // The numbering of JUCE's getNonexistentSibling without brackets, also skipping the names
    // that other outputs of this export will take when they complete: a number appended
    // from 2, after an underscore when the name ends in a digit; a name that ends in a
    // bracket goes on in brackets, from the number it holds.
    auto prefix = file.getFileNameWithoutExtension();
    bool inBrackets = false;
    // Wide enough that counting on from the largest number a name may hold cannot overflow.
    juce::int64 number = 1;

    if (prefix.trim().endsWithChar (')'))
    {
        inBrackets = true;
        const auto open = prefix.lastIndexOfChar ('(');
        const auto close = prefix.lastIndexOfChar (')');

        if (open > 0 && close > open && prefix.substring (open + 1, close).containsOnly ("0123456789"))
        {
            number = std::min (parseLeadingInteger (prefix.substring (open + 1, close)), (juce::int64) std::numeric_limits<int>::max());
            prefix = prefix.substring (0, open);
        }
    }

    const auto folder = file.getParentDirectory();

    for (;;)
    {
        auto name = prefix;

        if (inBrackets)
            name << '(' << ++number << ')';
        else if (juce::CharacterFunctions::isDigit (prefix.getLastCharacter()))
            name << '_' << ++number;
        else
            name << ++number;

        auto candidate = folder.getChildFile (name + extension);

        if (! candidate.exists() && ! alsoTaken.contains (candidate))
            return candidate;
    }
}

//==============================================================================
juce::String AudioExporter::buildJob (const ExportItem& item, const juce::StringPairArray& metadataTemplate,
                                      juce::Array<juce::File>& taken)
{
    auto& job = *jobs.back();
    const auto s = settings.get();

    job.sourceFiles = item.sourceFiles;
    job.input = std::make_unique<FileInputAudioStream> (thread, formatManager, true);
    job.input->files.set (item.sourceFiles);
    const auto channels = job.input->getNumChannels();
    job.numChannels = channels;
    job.input->blockSize.set ((std::uint64_t) maxBlockSize);
    job.input->outputSampleRate.set (s.sampleRate);

    if (item.sourceFiles.isEmpty())
        return "The recording has no files.";

    if (channels == 0)
    {
        const auto why = job.input->getOpenProblem();
        return "The recording \"" + item.sourceFiles.joinIntoString (", ") + "\" cannot be opened"
             + (why.isNotEmpty() ? ": " + why : juce::String()) + ".";
    }

    if (channels > maxChannels)
        return "The recording has " + juce::String (channels) + " channels; at most two can be exported.";

    if (s.sampleRate <= 0.0)
        return "No output sample rate is set.";

    if (item.destination.isEmpty() || ! juce::File::isAbsolutePath (item.destination))
        return "No output folder is given for \"" + item.sourceFiles[0] + "\".";

    // The range, in output samples.
    const auto rate = s.sampleRate;
    // Rounded: 384000 samples at 48 kHz are 352799.99... at 44.1 kHz in floating point, and a
    // range ending at the recording's last millisecond must still fit.
    const auto recordingLength = (std::uint64_t) std::llround ((double) job.input->getLength() / job.input->getRatio());

    if (item.startMs.has_value() && *item.startMs < 0)
        return "The range starts before the recording.";

    if (item.endMs.has_value() && *item.endMs < 0)
        return "The range ends before the recording.";

    job.start = item.startMs.has_value() ? (std::uint64_t) ((double) *item.startMs * rate / 1000.0) : 0;
    job.end = item.endMs.has_value() ? (std::uint64_t) ((double) *item.endMs * rate / 1000.0) : recordingLength;

    if (job.start > recordingLength)
        return "The range starts after the end of the recording.";

    if (job.end > recordingLength)
        return "The range ends after the end of the recording.";

    if (job.end < job.start)
        return "The range ends before it starts.";

    // The output, configured before its path creates it.
    job.output = std::make_unique<FileOutputAudioStream> (thread, formatManager);
    const auto outputFile = chooseOutputFile (item.destination, s.extension, taken);
    taken.add (outputFile);
    job.outputPath = outputFile.getFullPathName();

    auto metadata = metadataTemplate;

    if (item.copyMetadata)
    {
        const bool useOffset = item.startMs.has_value() && *item.startMs != 0 && item.startMs != item.endMs;
        const auto offset = useOffset ? (std::int64_t) ((double) *item.startMs / 1000.0 * rate) : 0;
        juce::StringPairArray found;

        if (readBwfMetadata (item.sourceFiles[0], found, formatManager))
        {
            auto reference = (std::int64_t) parseLeadingInteger (found[timeReferenceKey]);

            if (offset > 0)
                reference = shiftWithinDay (reference, offset, rate);

            found.set (timeReferenceKey, juce::String (reference));
            metadata.addArray (found);
        }

        auto ixml = metadata[RecordingConstants::ixmlKey];
        std::uint64_t samplesSinceMidnight = 0, timeReference = 0;

        if (ixml.isNotEmpty() && offset > 0 && readIxmlTimestamps (ixml, samplesSinceMidnight, timeReference))
        {
            const auto a = shiftWithinDay ((std::int64_t) samplesSinceMidnight, offset, rate);
            const auto b = shiftWithinDay ((std::int64_t) timeReference, offset, rate);
            writeIxmlTimestamps (ixml, (std::uint64_t) a, (std::uint64_t) b);
            metadata.set (RecordingConstants::ixmlKey, ixml);
        }
    }

    job.output->metadata.set (metadata);
    job.output->bitsPerSample.set (s.bitDepth);
    job.output->qualityOptionIndex.set (qualityOptionFor (s));
    job.output->numChannels.set ((std::uint64_t) channels);
    job.output->blockSize.set ((std::uint64_t) maxBlockSize);
    job.output->sampleRate.set (s.sampleRate);
    job.output->path.set (job.outputPath);

    if (job.output->getNumFree() == 0)
    {
        const auto why = job.output->getOpenResult();
        return "The file \"" + job.outputPath + "\" cannot be created"
             + (why.failed() ? ": " + why.getErrorMessage() : juce::String()) + ".";
    }

    // Loudness analysis: for normalising, and for float sources going to a fixed-point
    // output, whose overs would otherwise be clipped.
    const bool normalise = s.loudnessTarget != 0 && item.normaliseLoudness;
    const bool floatSource = isFloatingPointFile (item.sourceFiles[0], formatManager);
    const bool floatOutput = s.bitDepth == 32 && s.extension == ".wav";

    if (normalise || (floatSource && ! floatOutput))
    {
        job.analysis = std::make_unique<LoudnessAnalysis> ((unsigned int) channels, (unsigned long) rate, normalise);

        if (job.analysis->meter == nullptr)
            return "The loudness meter cannot be set up for " + juce::String (rate) + " Hz.";
    }

    if (s.gainControlMode != AutoGainControl::none)
        job.gainControl = std::make_unique<AutoGainControl> (s.gainControlMode, s.gainControlDb, s.sampleRate, maxBlockSize);

    return {};
}

void AudioExporter::exportFile (const std::vector<ExportItem>& items)
{
    JUCE_ASSERT_MESSAGE_THREAD

    // A client of the thread only between here and the final message.
    thread.removeTimeSliceClient (this);

    // Starting over an export that has not finished abandons it like a cancel.
    if (exportState.load() != Idle)
        removeOutputs();

    jobs.clear();
    workerFailure.clear();
    completedOutputs.clear();
    failureReason.clear();
    writtenFiles.clear();
    analysisResults.clear();
    ++generation;

    juce::StringPairArray metadataTemplate (true);
    metadataTemplate.set (RecordingConstants::ignoreSeekTableKey, {});

    juce::Array<juce::File> taken;

    for (const auto& item : items)
    {
        jobs.push_back (std::make_unique<ExportJob>());
        const auto problem = buildJob (item, metadataTemplate, taken);

        if (problem.isNotEmpty())
        {
            workerFailure = problem;
            break;
        }
    }

    currentJob = 0;
    progress.set (0.0);
    exportState.store (Preparing);
    cancelRequested.store (false);
    // Told before the worker may run, so a cancel from a start handler always finds the export
    // still to do, however fast the worker would have finished it.
    exportStarted ((State) exportState.load());
    thread.addTimeSliceClient (this);
}

void AudioExporter::cancel()
{
    cancelRequested.store (true);
}

//==============================================================================
int AudioExporter::useTimeSlice()
{
    const auto state = exportState.load();

    if (cancelRequested.load() && state != Cancelled && state != Finished && state != Failed && state != Idle)
        exportState.store (Cancelled);

    switch (exportState.load())
    {
        case Idle:
            return 100;

        case Preparing:
            preparePass();
            return 0;

        case Analysing:
            analyseSlice();
            return 0;

        case Processing:
            processSlice (true);
            return 0;

        case Copying:
            processSlice (false);
            return 0;

        case WritingMarkers:
            writeMarkers();
            return 0;

        case Cancelled:
            cancelRequested.store (false);
            removeOutputs();
            postFinal (Finished, true);
            return 0;

        case Finished:
        case Failed:
        default:
        {
            // A cancel can still arrive while the markers are written or just after: the
            // export is reported as cancelled, so its complete outputs go too. Taking the
            // request here, once, means a later cancel finds nothing left to cancel.
            const bool wasCancelled = cancelRequested.exchange (false);

            if (wasCancelled)
                removeOutputs();

            postFinal ((State) exportState.load(), wasCancelled);
            return 0;
        }
    }
}

void AudioExporter::fail (const juce::String& reason)
{
    workerFailure = reason;
    removeOutputs();
    exportState.store (Failed);
}

void AudioExporter::preparePass()
{
    if (workerFailure.isNotEmpty())
    {
        fail (workerFailure);
        return;
    }

    totalSamples = 0;
    bool anyAnalysis = false, anyGainControl = false;

    for (auto& job : jobs)
    {
        const auto length = job->end - job->start;
        totalSamples += job->analysis != nullptr ? 2 * length : length;
        anyAnalysis = anyAnalysis || job->analysis != nullptr;
        anyGainControl = anyGainControl || job->gainControl != nullptr;
        job->input->setPosition (job->start, true);
    }

    const auto s = settings.get();

    if (anyAnalysis)
        exportState.store (Analysing);
    else if (! anyGainControl && s.sampleRate == 48000.0 && s.bitDepth == 32)
        exportState.store (Copying);
    else
        exportState.store (Processing);
}

void AudioExporter::analyseSlice()
{
    std::uint64_t handled = 0;
    bool allDone = true;

    for (auto& job : jobs)
    {
        if (job->analysis == nullptr)
            continue;

        if (job->input->hasReadFailed())
        {
            fail ("Reading the recording \"" + job->sourceFiles.joinIntoString (", ") + "\" failed.");
            return;
        }

        const auto n = (int) std::min<std::uint64_t> ((std::uint64_t) maxBlockSize, job->remaining());

        if (n == 0)
            continue;

        if (job->input->getNumReady() >= n)
        {
            const auto channels = job->numChannels;
            juce::AudioBuffer<float> block (blockBuffer.getArrayOfWritePointers(), channels, n);
            job->input->read (block);

            auto* out = interleaveBuffer.data();

            for (int i = 0; i < n; ++i)
            {
                for (int c = 0; c < channels; ++c)
                {
                    const auto v = block.getSample (c, i);
                    // Wild values (a damaged float file) would dominate the measurement.
                    *out++ = std::abs (v) > 10.0f ? 0.0f : v;
                }
            }

            ebur128_add_frames_float (job->analysis->meter, interleaveBuffer.data(), (size_t) n);
            job->processed += (std::uint64_t) n;
            handled += (std::uint64_t) n;
        }

        if (job->remaining() > 0)
            allDone = false;
    }

    postProgress (handled);

    if (! allDone)
        return;

    const auto s = settings.get();

    for (auto& job : jobs)
    {
        if (auto* a = job->analysis.get())
        {
            if (a->normalise)
                ebur128_loudness_global (a->meter, &a->integratedLoudness);

            double largestPeak = 0.0;

            for (unsigned int c = 0; c < (unsigned int) job->numChannels; ++c)
            {
                double truePeak = 0.0, samplePeak = 0.0;
                ebur128_true_peak (a->meter, c, &truePeak);
                ebur128_sample_peak (a->meter, c, &samplePeak);
                largestPeak = std::max ({ largestPeak, truePeak, samplePeak });
            }

            a->truePeakDb = 20.0 * std::log10 (largestPeak);

            if (a->normalise)
            {
                ebur128_loudness_range (a->meter, &a->loudnessRange);

                if (s.loudnessTarget < 0 && std::isfinite (a->integratedLoudness))
                {
                    a->gainDb = s.loudnessTarget - a->integratedLoudness;

                    if (a->gainDb + a->truePeakDb > -1.0)
                    {
                        a->limiter = std::make_unique<Limiter>();
                        a->limiter->sampleRate.set (s.sampleRate);
                        a->limiter->numChannels.set ((std::uint64_t) job->numChannels);
                    }
                }
            }
            else if (a->truePeakDb > 0.0)
            {
                a->gainDb = -a->truePeakDb;
            }
        }

        job->processed = 0;
        job->input->reset();
        job->input->setPosition (job->start, false);
    }

    exportState.store (Processing);
}

void AudioExporter::processSlice (bool applyEffects)
{
    if (currentJob >= (int) jobs.size())
    {
        exportState.store (WritingMarkers);
        return;
    }

    auto& job = *jobs[(size_t) currentJob];

    if (job.input->hasReadFailed())
    {
        fail ("Reading the recording \"" + job.sourceFiles.joinIntoString (", ") + "\" failed.");
        return;
    }

    const auto n = (int) std::min<std::uint64_t> ((std::uint64_t) maxBlockSize, job.remaining());
    std::uint64_t handled = 0;

    if (n > 0)
    {
        if (job.input->getNumReady() < n || job.output->getNumFree() < n)
            return;

        juce::AudioBuffer<float> block (blockBuffer.getArrayOfWritePointers(), job.numChannels, n);
        job.input->read (block);

        if (applyEffects)
        {
            if (auto* a = job.analysis.get(); a != nullptr && a->gainDb != 0.0)
            {
                block.applyGain (std::pow (10.0f, (float) a->gainDb / 20.0f));

                if (a->limiter != nullptr)
                    a->limiter->process (block);
            }

            if (job.gainControl != nullptr)
            {
                juce::MidiBuffer midi;
                job.gainControl->processBlock (block, midi);
            }
        }

        job.output->write (block);
        job.processed += (std::uint64_t) n;
        handled = (std::uint64_t) n;
    }

    if (job.remaining() == 0)
        ++currentJob;

    postProgress (handled);

    if (currentJob >= (int) jobs.size())
        exportState.store (WritingMarkers);
}

void AudioExporter::writeMarkers()
{
    for (auto& job : jobs)
    {
        if (job->output == nullptr)
            continue;

        MarkerLists lists;
        lists.sampleRate = job->input->outputSampleRate.get();
        loadRecordingMarkers (job->sourceFiles, lists, formatManager, false);

        std::vector<Marker> kept;

        for (auto m : lists.markers)
        {
            if (m.position < (double) job->start || m.position > (double) job->end)
                continue;

            m.position -= (double) job->start;
            kept.push_back (m);
        }

        lists.markers = std::move (kept);
        bool cuesFailed = false;

        // The cues go into the complete file before it moves into place, so the output
        // never appears without them.
        const auto result = job->output->finish ([&] (const juce::File& complete) {
            if (lists.markers.empty() || complete.getFileExtension() != ".wav")
                return true;

            cuesFailed = ! writeWaveWithCues (complete.getFullPathName(), lists);
            return ! cuesFailed;
        });

        job->output.reset();

        if (result.failed() || cuesFailed)
        {
            fail (cuesFailed ? "Writing the cue points into \"" + job->outputPath + "\" failed."
                             : result.getErrorMessage());
            return;
        }

        completedOutputs.add (job->outputPath);
    }

    exportState.store (Finished);
}

void AudioExporter::removeOutputs()
{
    for (auto& job : jobs)
    {
        if (job->output != nullptr)
        {
            job->output->discard();
            job->output.reset();
        }
    }

    // Outputs already completed by this export are ours to delete; nothing else is.
    for (const auto& path : completedOutputs)
        juce::File (path).deleteFile();

    completedOutputs.clear();
}

//==============================================================================
void AudioExporter::postProgress (std::uint64_t handled)
{
    if (handled == 0 || totalSamples == 0)
        return;

    const auto fraction = (double) handled / (double) totalSamples;
    const auto gen = generation.load();

    juce::MessageManager::callAsync ([weak = self, fraction, gen] {
        if (auto* e = weak.get(); e != nullptr && e->generation.load() == gen)
            e->progress.set (std::min (1.0, e->progress.get() + fraction));
    });
}

void AudioExporter::postFinal (State finalState, bool wasCancelled)
{
    const auto reason = finalState == Failed ? workerFailure : juce::String();
    const auto written = finalState == Finished && ! wasCancelled ? completedOutputs : juce::StringArray();

    std::vector<std::optional<AnalysisResult>> results;

    for (auto& job : jobs)
    {
        if (auto* a = job->analysis.get())
            results.push_back (AnalysisResult { a->integratedLoudness, a->truePeakDb, a->loudnessRange,
                                                a->gainDb, a->limiter != nullptr });
        else
            results.push_back (std::nullopt);
    }

    exportState.store (Idle);

    const auto gen = generation.load();

    juce::MessageManager::callAsync ([weak = self, finalState, wasCancelled, reason, written, results, gen] {
        if (auto* e = weak.get(); e != nullptr && e->generation.load() == gen)
            e->finishOnMessageThread (finalState, wasCancelled, reason, written, results);
    });
}

void AudioExporter::finishOnMessageThread (State finalState, bool wasCancelled, const juce::String& reason,
                                           juce::StringArray written, std::vector<std::optional<AnalysisResult>> results)
{
    // Waits for a slice in progress; afterwards the worker no longer touches the jobs.
    thread.removeTimeSliceClient (this);
    jobs.clear();

    failureReason = reason;
    writtenFiles = std::move (written);
    analysisResults = std::move (results);

    exportFinished (wasCancelled ? Cancelled : finalState);
    progress.set (1.0);
}

//==============================================================================
const std::vector<ExportPreset>& exportPresets()
{
    // The platforms' numbers live in ExportPresets; here they become exporter settings with
    // no gain control.
    static const auto presets = [] {
        std::vector<ExportPreset> result;

        for (const auto& p : ExportPresets::all())
            result.push_back ({ p.name, { p.extension, p.sampleRate, p.bitRate, p.bitDepth, p.loudnessTarget, 1, 0 } });

        return result;
    }();

    return presets;
}
