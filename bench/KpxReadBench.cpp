#include "audio/formats/KpxAudioFormat.h"
#include "audio/formats/WavFormat.h"
#include "peers/KpxFiles.h"

#include "ReportFigure.h"

#include <benchmark/benchmark.h>

#include <map>
#include <random>

namespace
{
    using peers::kpx::Kind;

    constexpr double sampleRate = 48000.0;
    constexpr double recordingSeconds = 3600.0;
    constexpr int blockSamples = 4096;
    constexpr int seekReads = 1000;
    constexpr const char* kpxUnreadable = "the recording could not be read";

    struct Figures
    {
        double realtime = 0.0;   // recording seconds decoded per second
        double seekMs = 0.0;     // mean time of one block read at a random position
    };

    const char* kindName (Kind kind)
    {
        return kind == Kind::pcm ? "pcm" : (kind == Kind::sheersnd ? "sheersnd" : "zorvc");
    }

    /** One hour at 48 kHz whose header names two channels: a few seconds encoded, then its
        pages repeated as one long recording. */
    juce::File makeHourLongFile (Kind kind, const juce::File& folder)
    {
        peers::kpx::Options options;
        options.channels = 2;

        const auto source = peers::kpx::makeSignal (kind == Kind::pcm ? 1360 * 50 : 1440 * 40, sampleRate, 0.5, 21);
        const auto encoded = peers::kpx::encode (kind, source, options);
        const auto pageSamples = encoded.pageStarts[1] - encoded.pageStarts[0];
        const auto pages = (int) std::ceil (recordingSeconds * sampleRate / (double) pageSamples) + 1;

        const auto file = folder.getChildFile (juce::String ("hour-") + kindName (kind) + ".KPX");
        juce::FileOutputStream out (file);
        peers::kpx::writeRepeatedPages (kind, encoded, pages, options, out);
        out.flush();
        return file;
    }

    Figures measure (Kind kind)
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("velmaro-kpx-bench", "", false);
        folder.createDirectory();
        const auto file = makeHourLongFile (kind, folder);

        juce::AudioFormatManager formats;
        zorv::registerRecordingFormats (formats);
        Figures figures;

        {
            std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

            if (reader == nullptr || reader->lengthInSamples < (juce::int64) (recordingSeconds * sampleRate))
            {
                folder.deleteRecursively();
                return figures;
            }

            juce::AudioBuffer<float> buffer ((int) reader->numChannels, blockSamples);
            const auto length = (juce::int64) (recordingSeconds * sampleRate);

            const auto start = juce::Time::getMillisecondCounterHiRes();

            for (juce::int64 at = 0; at < length; at += blockSamples)
                reader->read (&buffer, 0, blockSamples, at, true, true);

            const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
            figures.realtime = recordingSeconds / seconds;

            std::mt19937_64 random (5);
            const auto seekStart = juce::Time::getMillisecondCounterHiRes();

            for (int i = 0; i < seekReads; ++i)
                reader->read (&buffer, 0, blockSamples, (juce::int64) (random() % (uint64_t) (length - blockSamples)), true, true);

            figures.seekMs = (juce::Time::getMillisecondCounterHiRes() - seekStart) / seekReads;
        }

        folder.deleteRecursively();
        return figures;
    }

    const Figures& figuresFor (Kind kind)
    {
        static std::map<Kind, Figures> measured;
        auto it = measured.find (kind);

        if (it == measured.end())
            it = measured.emplace (kind, measure (kind)).first;

        return it->second;
    }
}

// One hour of a recording read start to end in 4,096-sample blocks into two channels, as
// the player and the exporter read: recording seconds per second of work.
static void kpx_decode_x_realtime_pcm (benchmark::State& s) { bench::reportFigure (s, figuresFor (Kind::pcm).realtime, "x", kpxUnreadable); }
static void kpx_decode_x_realtime_sheersnd (benchmark::State& s) { bench::reportFigure (s, figuresFor (Kind::sheersnd).realtime, "x", kpxUnreadable); }
static void kpx_decode_x_realtime_zorvc (benchmark::State& s) { bench::reportFigure (s, figuresFor (Kind::zorvc).realtime, "x", kpxUnreadable); }

static void kpx_decode_x_realtime (benchmark::State& s)
{
    bench::reportFigure (s, std::min ({ figuresFor (Kind::pcm).realtime, figuresFor (Kind::sheersnd).realtime, figuresFor (Kind::zorvc).realtime }), "x", kpxUnreadable);
}

// The mean of 1,000 such block reads at random positions of the hour.
static void kpx_seek_ms_pcm (benchmark::State& s) { bench::reportFigure (s, figuresFor (Kind::pcm).seekMs, "ms", kpxUnreadable); }
static void kpx_seek_ms_sheersnd (benchmark::State& s) { bench::reportFigure (s, figuresFor (Kind::sheersnd).seekMs, "ms", kpxUnreadable); }
static void kpx_seek_ms_zorvc (benchmark::State& s) { bench::reportFigure (s, figuresFor (Kind::zorvc).seekMs, "ms", kpxUnreadable); }

static void kpx_seek_ms (benchmark::State& s)
{
    bench::reportFigure (s, std::max ({ figuresFor (Kind::pcm).seekMs, figuresFor (Kind::sheersnd).seekMs, figuresFor (Kind::zorvc).seekMs }), "ms", kpxUnreadable);
}

BENCHMARK (kpx_decode_x_realtime_pcm)->Iterations (1);
BENCHMARK (kpx_decode_x_realtime_sheersnd)->Iterations (1);
BENCHMARK (kpx_decode_x_realtime_zorvc)->Iterations (1);
BENCHMARK (kpx_decode_x_realtime)->Iterations (1);
BENCHMARK (kpx_seek_ms_pcm)->Iterations (1);
BENCHMARK (kpx_seek_ms_sheersnd)->Iterations (1);
BENCHMARK (kpx_seek_ms_zorvc)->Iterations (1);
BENCHMARK (kpx_seek_ms)->Iterations (1);
