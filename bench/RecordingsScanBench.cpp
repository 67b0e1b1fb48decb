#include "audio/formats/WavFormat.h"
#include "audio/recordings/CorvaneContents.h"
#include "audio/recordings/RecordingLibraryFile.h"
#include "support/TempFolder.h"
#include "support/WavFiles.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <chrono>

namespace
{
    constexpr int numRecordings = 1000;

    /** A file folder of 1,000 short WAVs (0.1 s each) and a library file that names every one
        of them, as a well-used card would have. */
    struct RecordingsCard
    {
        RecordingsCard()
        {
            folder.createDirectory();
            RecordingLibraryTables tables;

            for (int i = 0; i < numRecordings; ++i)
            {
                const auto name = "REC" + juce::String (i).paddedLeft ('0', 4);
                testsupport::writeWav (folder.getChildFile (name + ".WAV"), 48000.0, 1, 4800, [] (int, juce::int64) { return 0.0f; });
                tables.names["key " + std::to_string (i)] = "Take " + std::to_string (i);
                tables.colours["key " + std::to_string (i)] = i % 12;
            }

            juce::String error;
            RecordingLibraryFile::save (libraryFile, tables, error);
            zorv::registerRecordingFormats (formats);
        }

        ~RecordingsCard() { temp.deleteRecursively(); }

        juce::File temp = testsupport::createUniqueTempFolder ("recordings-bench");
        juce::File folder = temp.getChildFile ("card");
        juce::File libraryFile = temp.getChildFile ("ZORV").getChildFile ("library.settings");
        juce::AudioFormatManager formats;
    };

    using Clock = std::chrono::steady_clock;

    double scanMsSince (Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    /** Setting the folder until the list is adopted (recordingsChanged with 1,000). */
    void recordings_scan_1000_ms (benchmark::State& state)
    {
        RecordingsCard card;

        for (auto _ : state)
        {
            CorvaneContents library (&card.formats, card.libraryFile);
            int listed = -2;
            library.recordingsChanged.connect ([&] (int n) { listed = n; });

            const auto start = Clock::now();
            library.contentsPath.set (card.folder.getFullPathName());

            while (listed != numRecordings)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

            state.SetIterationTime (scanMsSince (start) / 1000.0);
        }
    }

    /** The message thread's share: the scan's result is posted and waiting; adopting it,
        sorting, selecting and loading the tables until recordingsChanged. */
    void recordings_adopt_1000_ms (benchmark::State& state)
    {
        RecordingsCard card;

        for (auto _ : state)
        {
            CorvaneContents library (&card.formats, card.libraryFile);
            int listed = -2;
            Clock::time_point adopted;
            library.recordingsChanged.connect ([&] (int n) {
                listed = n;
                adopted = Clock::now();
            });

            library.contentsPath.set (card.folder.getFullPathName());

            while (library.isScanRunning())
                juce::Thread::sleep (1);

            const auto start = Clock::now();

            while (listed != numRecordings)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

            state.SetIterationTime (std::chrono::duration<double> (adopted - start).count());
        }
    }
}

BENCHMARK (recordings_scan_1000_ms)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (3);
BENCHMARK (recordings_adopt_1000_ms)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (5);
