#include "AllocationCounter.h"
#include "ReportFigure.h"

#include "audio/formats/WavFormat.h"
#include "audio/recordings/RecordingEntry.h"
#include "peers/KpxFiles.h"

#include <benchmark/benchmark.h>

namespace kpzOpenBench
{
    using peers::kpx::Bytes;

    constexpr int statusRecords = 1000000;
    constexpr double recordingRate = 48000.0;

    struct OpenFigures
    {
        double ms = 0.0;
        double mb = 0.0;
    };

    /** The status file of a recording a million seconds long, as a device writes it: a level
        byte every 64 ms, a status record every second. Every record marks a dropout and every
        hundredth a user mark too, about as many markers as a file may give. */
    juce::File writeMillionRecordKpz (const juce::File& folder)
    {
        peers::kpx::KpzBuilder kpz;
        const auto levelBytes = (size_t) (statusRecords * 15.625);
        constexpr size_t levelPage = 60000;
        constexpr int recordsPerPage = 250;

        for (size_t at = 0; at < levelBytes; at += levelPage)
            kpz.addPage (0, Bytes (std::min (levelPage, levelBytes - at), (uint8_t) (at / levelPage)));

        Bytes page;

        for (int n = 1; n <= statusRecords; ++n)
        {
            const auto r = peers::kpx::statusRecord (0, (uint16_t) (n % 100 == 0 ? 0x400 | 12 : 12));
            page.insert (page.end(), r.begin(), r.end());

            if (n % recordsPerPage == 0 || n == statusRecords)
            {
                kpz.addPage (1, page);
                page.clear();
            }
        }

        const auto file = folder.getChildFile ("PEA0001.KPZ");
        peers::kpx::writeFile (file, kpz.bytes);
        return file;
    }

    /** The three opens a listed recording makes of its status file: the scan's (for the stamps
        that join continued files), its markers and their chapters, and the waveform overview's
        (which keeps its reader while the recording is shown). */
    OpenFigures measure()
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("velmaro-kpz-bench", "", false);
        folder.createDirectory();
        const auto file = writeMillionRecordKpz (folder);

        juce::AudioFormatManager formats;
        zorv::registerRecordingFormats (formats);
        OpenFigures figures;

        {
            const auto before = bench::liveHeapBytes();
            bench::resetPeakLiveHeapBytes();
            const auto start = juce::Time::getMillisecondCounterHiRes();

            RecordingEntry entry;
            entry.sampleRate = recordingRate;

            {
                std::unique_ptr<juce::AudioFormatReader> stamps (formats.createReaderFor (file));
                benchmark::DoNotOptimize (stamps.get());
            }

            entry.readMarkers (file.getFullPathName(), file.getFullPathName(), formats);
            entry.buildChapters ((int64_t) (statusRecords * recordingRate));
            std::unique_ptr<juce::AudioFormatReader> waveform (formats.createReaderFor (file));

            figures.ms = juce::Time::getMillisecondCounterHiRes() - start;
            figures.mb = (double) (bench::peakLiveHeapBytes() - before) / (1024.0 * 1024.0);

            if (waveform == nullptr || entry.markerLists.markers.size() < (size_t) statusRecords)
                figures = {};
        }

        folder.deleteRecursively();
        return figures;
    }

    const OpenFigures& figures()
    {
        static const OpenFigures measured = measure();
        return measured;
    }
}

// A device status file of a million records (a recording of eleven and a half days, a marker
// a second), opened as a listed and shown recording opens it: the time, and the most heap
// the opens held at once.
static void kpz_open_1m_records_ms (benchmark::State& s) { bench::reportFigure (s, kpzOpenBench::figures().ms, "ms", "the status file could not be read"); }
static void kpz_open_1m_records_mb (benchmark::State& s) { bench::reportFigure (s, kpzOpenBench::figures().mb, "MB", "the status file could not be read"); }

BENCHMARK (kpz_open_1m_records_ms)->Iterations (1);
BENCHMARK (kpz_open_1m_records_mb)->Iterations (1);
