#include "audio/formats/KpzAudioFormat.h"
#include "audio/formats/OggPages.h"
#include "audio/formats/RecordingFiles.h"
#include "audio/formats/WavFormat.h"
#include "audio/AudioTestSupport.h"
#include "peers/KpxFiles.h"
#include "support/LogLines.h"
#include "support/WorkCost.h"

#include <gtest/gtest.h>

#include <ctime>
#include <limits>

namespace kpzFormatTests
{
    using namespace peers::kpx;

    namespace
    {
        Bytes records (std::initializer_list<Bytes> list)
        {
            Bytes out;

            for (const auto& r : list)
                out.insert (out.end(), r.begin(), r.end());

            return out;
        }

        std::unique_ptr<juce::AudioFormatReader> openKpz (const Bytes& bytes)
        {
            zorv::KPZEncoderAudioFormat format;
            return std::unique_ptr<juce::AudioFormatReader> (
                format.createReaderFor (new juce::MemoryInputStream (bytes.data(), bytes.size(), true), true));
        }

        struct Cue
        {
            juce::String text;
            juce::int64 offset;

            bool operator== (const Cue& other) const { return text == other.text && offset == other.offset; }
        };

        /** The reader's markers in their cue text form, which it makes when asked. */
        std::vector<Cue> cuesOf (const juce::AudioFormatReader& reader)
        {
            const auto* kpz = dynamic_cast<const zorv::KPZEncoderAudioFormat::Reader*> (&reader);
            EXPECT_NE (kpz, nullptr);

            if (kpz == nullptr)
                return {};

            const auto m = kpz->getCueMetadata();
            std::vector<Cue> cues;
            const auto n = m.getValue ("NumCuePoints", "0").getIntValue();
            EXPECT_EQ (m.getValue ("NumCueLabels", "0").getIntValue(), n);

            for (int i = 0; i < n; ++i)
            {
                const auto prefix = "Cue" + juce::String (i);
                EXPECT_EQ (m.getValue (prefix + "Identifier", {}), juce::String (i));
                EXPECT_EQ (m.getValue (prefix + "Order", {}), m.getValue (prefix + "Offset", {}));
                EXPECT_EQ (m.getValue ("CueLabel" + juce::String (i) + "Identifier", {}), juce::String (i));
                cues.push_back ({ m.getValue ("CueLabel" + juce::String (i) + "Text", {}), m.getValue (prefix + "Offset", {}).getLargeIntValue() });
            }

            return cues;
        }

        std::ostream& operator<< (std::ostream& o, const Cue& c) { return o << c.text << "@" << c.offset; }
    }

    TEST (KpzFormat, LevelsAreAMonoStreamWithZerosPastTheEnd)
    {
        KpzBuilder kpz;
        kpz.addPage (0, Bytes { 1, 2, 3 }, zorv::ogg::firstPage);   // a stream's first page is not read
        kpz.addPage (0, Bytes { 0, 1, 0x80, 0xFF });
        kpz.addPage (1, statusRecord (5, 0x3FF));
        kpz.addPage (0, Bytes { 7, 8 }, zorv::ogg::lastPage);

        auto reader = openKpz (kpz.bytes);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->getFormatName(), "KPZ file");
        EXPECT_EQ (reader->sampleRate, 15.625);
        EXPECT_EQ (reader->numChannels, 1u);
        ASSERT_EQ (reader->lengthInSamples, 6);

        std::vector<int> out (10, 0x1234);
        int* channels[] = { out.data() };
        EXPECT_TRUE (reader->read (channels, 1, 2, 10, false));
        EXPECT_EQ (out, (std::vector<int> { 0x40000000, 0x7F800000, 7 << 23, 8 << 23, 0, 0, 0, 0, 0, 0 }));

        EXPECT_TRUE (reader->read (channels, 1, -2, 4, false));
        EXPECT_EQ (out[0], 0);
        EXPECT_EQ (out[2], 0);
        EXPECT_EQ (out[3], 1 << 23);
    }

    TEST (KpzFormat, StatusRecordsBecomeDropoutAndUserMarkers)
    {
        // Record numbers count from 1 over the whole stream; the position is n × 15.625 steps,
        // rounded to a whole step.
        Bytes first;

        for (int n = 1; n <= 63; ++n)
        {
            const auto r = statusRecord (n == 10 ? 2 : 1, 996);   // 996 with no user bit: nothing
            first.insert (first.end(), r.begin(), r.end());
        }

        KpzBuilder kpz;
        kpz.addPage (0, Bytes (4, 9));
        kpz.addPage (1, records ({ statusRecord (0, 995) }));       // record 1: dropout
        kpz.addPage (1, first);                                     // records 2 to 64
        kpz.addPage (1, records ({ statusRecord (1, 0x400 | 996),   // 65: user only
                                   statusRecord (0, 0x400 | 12),    // 66: dropout and user
                                   statusRecord (3, 0) }));         // 67: another kind, skipped
        kpz.addPage (7, records ({ statusRecord (0, 0) }));         // another stream: ignored

        auto reader = openKpz (kpz.bytes);
        ASSERT_NE (reader, nullptr);

        const std::vector<Cue> expected {
            { "Dropout", 16 },     // 15.625 rounds to 16
            { "User", 1016 },      // 65 × 15.625 = 1015.625
            { "Dropout", 1031 },   // 66 × 15.625 = 1031.25
            { "User", 1031 },
        };

        EXPECT_EQ (cuesOf (*reader), expected);

        // Record 64 (the last of the long page) is at exactly 1000.
        KpzBuilder sixtyFour;
        Bytes filler;

        for (int n = 1; n <= 63; ++n)
        {
            const auto r = statusRecord (0, 1000);
            filler.insert (filler.end(), r.begin(), r.end());
        }

        sixtyFour.addPage (1, filler);
        sixtyFour.addPage (1, statusRecord (1, 995));
        EXPECT_EQ (cuesOf (*openKpz (sixtyFour.bytes)), (std::vector<Cue> { { "Dropout", 1000 } }));
    }

    TEST (KpzFormat, RecordsOfAPageAfterAnOddWordCountLieEightBytesIn)
    {
        // 24 bytes: one record and one 8-byte word over; the running count of words is 3 (odd).
        KpzBuilder kpz;
        auto firstPage = statusRecord (1, 1000);
        firstPage.insert (firstPage.end(), 8, 0xEE);
        kpz.addPage (1, firstPage);

        Bytes shifted (32, 0xEE);
        const auto r = statusRecord (0, 0x400 | 1000);
        std::copy (r.begin(), r.begin() + 8, shifted.begin() + 8);   // record 2, eight bytes in
        kpz.addPage (1, shifted);

        auto reader = openKpz (kpz.bytes);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (cuesOf (*reader), (std::vector<Cue> { { "User", 31 } }));   // 2 × 15.625
    }

    TEST (KpzFormat, GranulesOfTheFirstAndLastPagesAreKept)
    {
        KpzBuilder kpz;
        kpz.addPage (0, Bytes (3, 1), zorv::ogg::firstPage, 111);
        kpz.addPage (1, statusRecord (0, 1000), zorv::ogg::firstPage, 222);
        kpz.addPage (0, Bytes (3, 1), 0, 333);
        kpz.addPage (1, statusRecord (0, 1000), zorv::ogg::lastPage, 444);
        kpz.addPage (0, Bytes (3, 1), zorv::ogg::lastPage, 555);

        auto reader = openKpz (kpz.bytes);
        auto* kpzReader = dynamic_cast<zorv::KPZEncoderAudioFormat::Reader*> (reader.get());
        ASSERT_NE (kpzReader, nullptr);
        EXPECT_EQ (kpzReader->firstPageGranule, 222u);
        EXPECT_EQ (kpzReader->lastPageGranule, 555u);
        EXPECT_EQ (kpzReader->lengthInSamples, 6);
    }

    TEST (KpzFormat, DamageIsSkippedAndFilesWithoutPagesAreRefused)
    {
        KpzBuilder kpz;
        kpz.addPage (0, Bytes (5, 1));
        kpz.addPage (0, Bytes (5, 2));
        kpz.addPage (0, Bytes (5, 3));

        // Garbage before the pages, a page whose granule is all ones, and a cut final page.
        auto bytes = kpz.bytes;
        bytes.insert (bytes.begin(), 37, 'g');
        const auto allOnes = oggPage (0, ~(uint64_t) 0, 0, 9, Bytes { 4 }, Bytes { 9, 9, 9, 9 });
        bytes.insert (bytes.end(), allOnes.begin(), allOnes.end());
        const auto last = oggPage (0, 0, 0, 10, Bytes { 8 }, Bytes (8, 4));
        bytes.insert (bytes.end(), last.begin(), last.end() - 5);

        auto reader = openKpz (bytes);
        ASSERT_NE (reader, nullptr);
        ASSERT_EQ (reader->lengthInSamples, 18);   // 15 whole and 3 of the cut page

        std::vector<int> out (18);
        int* channels[] = { out.data() };
        reader->read (channels, 1, 0, 18, false);
        EXPECT_EQ (out[0], 1 << 23);
        EXPECT_EQ (out[14], 3 << 23);
        EXPECT_EQ (out[17], 4 << 23);

        zorv::KPZEncoderAudioFormat format;

        for (const auto& refused : { Bytes {}, Bytes (500, 'x'), Bytes (allOnes) })
        {
            bool deleted = false;

            struct Flagged : juce::MemoryInputStream
            {
                Flagged (const Bytes& b, bool& f) : juce::MemoryInputStream (b.data(), b.size(), true), flag (f) {}
                ~Flagged() override { flag = true; }
                bool& flag;
            };

            auto* kept = new Flagged (refused, deleted);
            EXPECT_EQ (format.createReaderFor (kept, false), nullptr) << refused.size();
            EXPECT_FALSE (deleted);
            delete kept;

            zorv::KpzContents contents;
            juce::MemoryInputStream in (refused.data(), refused.size(), false);
            const auto result = zorv::readKpz (in, contents, 10);
            EXPECT_TRUE (result.failed());
            EXPECT_TRUE (result.getErrorMessage().isNotEmpty());
        }
    }

    TEST (KpzFormat, EventsStopAtTheLimitAndOpeningStaysLinear)
    {
        // Every status record is a dropout and a user mark: two events each.
        const auto makeKpz = [] (int pages) {
            Bytes page;

            for (int n = 0; n < 250; ++n)
            {
                const auto r = statusRecord (0, 0x400);
                page.insert (page.end(), r.begin(), r.end());
            }

            KpzBuilder kpz;

            for (int p = 0; p < pages; ++p)
                kpz.addPage (1, page);

            return kpz.bytes;
        };

        const auto large = makeKpz (80);   // 20,000 records, 40,000 events
        const auto small = makeKpz (20);   // a quarter of that

        zorv::KpzContents contents;
        juce::MemoryInputStream in (large.data(), large.size(), false);
        ASSERT_TRUE (zorv::readKpz (in, contents, 1000).wasOk());
        EXPECT_EQ (contents.events.size(), 1000u);

        // Linear opening is shown by comparing two sizes rather than by a wall-clock limit, which
        // a loaded machine can exceed: four times the events may take about four times as long,
        // while a search per key would take about sixteen times as long. The time is the thread's
        // own processor time, best of two, so that other work on the machine does not count.
        const auto threadMs = [] {
            timespec t {};
            clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
            return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
        };
        const auto timeToOpen = [&] (const Bytes& bytes, std::unique_ptr<juce::AudioFormatReader>& reader) {
            auto best = std::numeric_limits<double>::max();

            for (int attempt = 0; attempt < 2; ++attempt)
            {
                const auto start = threadMs();
                reader = openKpz (bytes);
                best = std::min (best, threadMs() - start);
            }

            return best;
        };

        std::unique_ptr<juce::AudioFormatReader> smallReader, largeReader;
        const auto smallTime = std::max (1.0, timeToOpen (small, smallReader));
        const auto largeTime = timeToOpen (large, largeReader);

        ASSERT_NE (smallReader, nullptr);
        ASSERT_NE (largeReader, nullptr);
        const auto& largeKpz = dynamic_cast<zorv::KPZEncoderAudioFormat::Reader&> (*largeReader);
        EXPECT_EQ (dynamic_cast<zorv::KPZEncoderAudioFormat::Reader&> (*smallReader).getEvents().size(), 10000u);
        EXPECT_EQ (largeKpz.getEvents().size(), 40000u);

        // Asked for, the first of them become cue texts: five values each, added without a
        // search per key.
        const auto cueTexts = largeKpz.getCueMetadata();
        constexpr auto given = (int) zorv::KPZEncoderAudioFormat::Reader::maxCueTextEvents;
        static_assert (given < 40000);
        EXPECT_EQ (cueTexts.getValue ("NumCuePoints", {}), juce::String (given));
        EXPECT_EQ (cueTexts.size(), 2 + 5 * given);
        EXPECT_LT (largeTime / smallTime, 10.0) << smallTime << " ms against " << largeTime << " ms";
    }

    TEST (KpzFormat, ADayOfStatusRecordsOpensAsNumbersNotTexts)
    {
        // A day's recording: 86,400 status records, every one a dropout and every hundredth a
        // user mark too. Opening it keeps them as numbers: no text per marker.
        constexpr int records = 86400;
        Bytes status;
        status.reserve ((size_t) records * 16);

        for (int n = 1; n <= records; ++n)
        {
            const auto r = statusRecord (0, n % 100 == 0 ? 0x400 | 12 : 12);
            status.insert (status.end(), r.begin(), r.end());
        }

        KpzBuilder kpz;
        kpz.addPage (0, Bytes (200, 3));

        for (size_t at = 0; at < status.size(); at += 4000)   // pages of 250 records
            kpz.addPage (1, Bytes (status.begin() + (std::ptrdiff_t) at, status.begin() + (std::ptrdiff_t) std::min (status.size(), at + 4000)));

        auto reader = openKpz (kpz.bytes);
        ASSERT_NE (reader, nullptr);
        EXPECT_LT (reader->metadataValues.size(), 3) << "one text per marker";

        MarkerLists lists;
        lists.sampleRate = 48000.0;
        uint64_t offset = 0;
        appendMarkersFromReader (*reader, lists, offset, true, true);
        buildDropoutRanges (lists);

        // The start marker, then record n at n seconds.
        ASSERT_EQ (lists.markers.size(), (size_t) (1 + records + records / 100));
        EXPECT_TRUE (lists.markers[0].isStartMarker);
        EXPECT_TRUE (lists.markers[1].isDropout);
        EXPECT_EQ (lists.markers[1].position, 16.0 * 3072.0);   // 15.625 rounds to 16 steps
        EXPECT_TRUE (lists.markers[100].isDropout);
        EXPECT_FALSE (lists.markers[101].isDropout);
        EXPECT_EQ (lists.markers[101].position, lists.markers[100].position);
        EXPECT_EQ (lists.markers.back().position, (double) records * 48000.0);
        ASSERT_EQ (lists.dropouts.size(), 1u);
        EXPECT_EQ (offset, 200u);

        // Its 87,264 markers as cue texts: the first ones, at once and in little memory, and
        // the log says how many were given.
        const auto& kpzReader = dynamic_cast<zorv::KPZEncoderAudioFormat::Reader&> (*reader);
        testsupport::LogLines log;
        juce::StringPairArray texts;
        const auto cost = testsupport::measureWork ([&] { texts = kpzReader.getCueMetadata(); });
        const auto given = (int) zorv::KPZEncoderAudioFormat::Reader::maxCueTextEvents;
        EXPECT_EQ (texts.size(), 2 + 5 * given);
        EXPECT_EQ (texts.getValue ("numcuepoints", {}), juce::String (given)) << "keys compare as in every metadata set";
        EXPECT_EQ (texts.getValue ("CueLabel" + juce::String (given - 1) + "Text", {}), "Dropout");
        EXPECT_LT (cost.threadMilliseconds, testsupport::scaledBudgetMs (100.0));
        EXPECT_LT (cost.peakExtraMegabytes, 50.0);
        EXPECT_TRUE (log.text().contains ("87264 markers; the cue texts of the first " + juce::String (given) + " are given")) << log.text();
    }

    TEST (KpzFormat, StatusRecordNIsAMarkerAtNSecondsOfTheRecording)
    {
        // Records 8 and 24: every eighth record lies on a whole level step.
        audiotest::TempFolder temp;
        KpzBuilder kpz;
        kpz.addPage (0, Bytes (200, 3));

        Bytes status;

        for (int n = 1; n <= 40; ++n)
        {
            const auto r = statusRecord (0, n == 8 ? 0x400 | 1000 : (n == 24 ? 0 : 1000));
            status.insert (status.end(), r.begin(), r.end());
        }

        kpz.addPage (1, status);
        const auto file = temp.file ("PEA0001.KPZ");
        ASSERT_TRUE (writeFile (file, kpz.bytes));

        juce::AudioFormatManager formats;
        zorv::registerRecordingFormats (formats);

        MarkerLists lists;
        lists.sampleRate = 48000.0;
        loadRecordingMarkers ({ file.getFullPathName() }, lists, formats, true);

        ASSERT_EQ (lists.markers.size(), 3u);
        EXPECT_TRUE (lists.markers[0].isStartMarker);
        EXPECT_FALSE (lists.markers[1].isDropout);
        EXPECT_EQ (lists.markers[1].position, 8.0 * 48000.0);
        EXPECT_TRUE (lists.markers[2].isDropout);
        EXPECT_EQ (lists.markers[2].position, 24.0 * 48000.0);
        ASSERT_EQ (lists.dropouts.size(), 1u);
    }
}
