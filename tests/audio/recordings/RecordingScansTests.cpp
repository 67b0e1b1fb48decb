#include "audio/recordings/RecordingFolders.h"
#include "audio/recordings/RecordingScans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>

#include <sys/stat.h>

// Found by the test framework's printer (in the type's own namespace).
void PrintTo (const RecordingChapter& c, std::ostream* o)
{
    *o << "{" << c.kind << ", " << c.start << ", " << c.end << "}";
}

namespace recordingScansTests
{
    using namespace recordingfolders;

    namespace
    {
        struct MarkerAt
        {
            bool isStart;
            bool isDropout;
            double position;

            bool operator== (const MarkerAt& o) const
            {
                return isStart == o.isStart && isDropout == o.isDropout && position == o.position;
            }
        };

        std::ostream& operator<< (std::ostream& o, const MarkerAt& m)
        {
            return o << (m.isStart ? "start" : m.isDropout ? "dropout"
                                                           : "marker")
                     << "@" << m.position;
        }

        std::vector<MarkerAt> markersOf (const RecordingEntry& e)
        {
            std::vector<MarkerAt> out;

            for (const auto& m : e.markerLists.markers)
                out.push_back ({ m.isStartMarker, m.isDropout, m.position });

            return out;
        }

        const RecordingEntry* find (const std::vector<RecordingEntry>& entries, const juce::String& name)
        {
            for (const auto& e : entries)
                if (e.name == name)
                    return &e;

            return nullptr;
        }

        struct RecordingScansFixture : public ::testing::Test
        {
            RecordingScansFixture() { zorv::registerRecordingFormats (formats); }

            RecordingScans::Scan scanOf (const juce::File& folder, const juce::String& suffix = {})
            {
                RecordingScans::Scan scan;
                scan.folder = folder.getFullPathName();
                scan.keySuffix = suffix;
                scan.formats = &formats;
                return scan;
            }

            PinnedLocale locale;
            juce::AudioFormatManager formats;
            TempFolder temp;
        };
    }

    TEST_F (RecordingScansFixture, ConsoleFolderListsEachRecordingWithItsMetaShowAndKey)
    {
        const auto console = temp.file ("Velmaro");
        writeShow (console, "Morning", "3\n7", "uuid-1\nsecond line");
        writeShow (console, "No uuid", "2", {});

        const std::vector<Cue> cues { { 1, 4800, "User" }, { -1, 9600, "Dropout" } };
        const auto intro = writeConsoleRecording (console, { "Rec A", true, true,
                                                             "<name>Intro</name><multichannel>true</multichannel>"
                                                             "<colour>5</colour><showUUID>uuid-1</showUUID>",
                                                             true, 1.0, cues });
        writeConsoleRecording (console, { "Rec B", false, true, "<name>Outro</name>" });
        writeConsoleRecording (console, { "Rec C", true, false, "<name>Broken" });             // does not parse
        writeConsoleRecording (console, { "Rec D", false, false, "<name>No audio</name>" });   // skipped
        writeConsoleRecording (console, { "Rec E", true, false, {}, false });                  // no Meta.xml
        writeConsoleRecording (console, { "Rec F", true, false, "<colour>42</colour><showUUID>x</showUUID>" });
        setModified (intro.getChildFile ("Stereo Mix.wav"), 2026, 3, 4, 10, 20);

        const auto shows = RecordingScans::scanShows (scanOf (console));
        ASSERT_EQ (shows.size(), 1u);
        EXPECT_EQ (shows[0].name, "Morning");
        EXPECT_EQ (shows[0].uuid, "uuid-1");
        EXPECT_EQ (shows[0].icon, 3);

        const auto entries = RecordingScans::scanConsoleRecordings (scanOf (console, "ignored"));
        ASSERT_EQ (entries.size(), 5u);

        // The WAV is chosen over the MP3; Meta.xml names, colours and places it in its show.
        const auto* a = find (entries, "Intro");
        ASSERT_NE (a, nullptr);
        EXPECT_EQ (a->files, juce::StringArray (intro.getChildFile ("Stereo Mix.wav").getFullPathName()));
        EXPECT_TRUE (a->uncompressed);
        EXPECT_TRUE (a->fromConsole);
        EXPECT_TRUE (a->multichannel);
        EXPECT_EQ (a->colour, 5);
        EXPECT_EQ (a->showName, "Morning");
        EXPECT_EQ (a->showIcon, 3);
        EXPECT_DOUBLE_EQ (a->duration, 1.0);
        EXPECT_EQ (a->sampleRate, 48000.0);
        EXPECT_EQ (a->lengthInSamples, 0);
        EXPECT_TRUE (a->chapters.empty());
        EXPECT_EQ (a->key, "Intro : 03/04/26, 10:20 : 00:01 : Multitrack");
        EXPECT_EQ (markersOf (*a), (std::vector<MarkerAt> { { true, false, 0 }, { false, false, 4800 }, { false, true, 9600 } }));

        const auto* b = find (entries, "Outro");
        ASSERT_NE (b, nullptr);
        EXPECT_FALSE (b->uncompressed);
        EXPECT_GT (b->duration, 0.9);
        EXPECT_TRUE (b->markerLists.markers.empty());   // an MP3 carries none
        EXPECT_TRUE (juce::String (b->key).endsWith (" : Stereo"));

        // Broken, missing or partial Meta.xml: the defaults; an unknown show or colour: none.
        int defaults = 0;

        for (const auto& e : entries)
        {
            if (e.name != "Stereo Mix")
                continue;

            ++defaults;
            EXPECT_EQ (e.colour, 0);
            EXPECT_TRUE (e.showName.isEmpty());
            EXPECT_FALSE (e.multichannel);
        }

        EXPECT_EQ (defaults, 3);
    }

    TEST_F (RecordingScansFixture, AShowIconNumberOfAnySizeReadsClampedIntoAnInt)
    {
        const struct
        {
            const char* name;
            const char* iconText;
            int icon;
        } cases[] = {
            { "Small", "12", 12 },
            { "Past the int range", "4294967297", std::numeric_limits<int>::max() },
            { "Past the 64-bit range", "999999999999999999999999", std::numeric_limits<int>::max() },
            { "Below the 64-bit range", "-999999999999999999999999", std::numeric_limits<int>::min() },
            { "No number", "star", 0 },
        };

        const auto console = temp.file ("Velmaro");

        for (const auto& c : cases)
            writeShow (console, c.name, c.iconText, juce::String ("uuid-") + c.name);

        const auto shows = RecordingScans::scanShows (scanOf (console));
        ASSERT_EQ (shows.size(), std::size (cases));

        for (const auto& c : cases)
        {
            const auto found = std::find_if (shows.begin(), shows.end(), [&] (const ShowInfo& s) { return s.name == c.name; });
            ASSERT_NE (found, shows.end()) << c.name;
            EXPECT_EQ (found->icon, c.icon) << c.name;
        }
    }

    TEST_F (RecordingScansFixture, FileFolderListsRecordingsWithCompanionsStampsAndDeviceKeys)
    {
        // The drive is mounted below folders whose names hold "REC": only file names change.
        const auto folder = temp.file ("RECORDER").getChildFile ("card");
        folder.createDirectory();

        juce::StringPairArray bwf;
        bwf.set ("bwav description", "take");
        bwf.set ("bwav time reference", "96000");
        const auto first = writeWave (folder.getChildFile ("REC0001.WAV"), 48000.0, 96000, { { 1, 24000, "User" } }, bwf);
        writeKpz (folder.getChildFile ("PEA0001.KPZ"), 100, 200, { { 1, true } });
        setModified (first, 2026, 3, 4, 10, 20);

        writeWave (folder.getChildFile ("take.wav"), 48000.0, 4800, { { -1, 100, "Dropout" } }, {}, 32);
        writeMp3 (folder.getChildFile ("song.MP3"), 44100.0, 44100);

        // A split device recording (its status files continue one another) and one without its
        // status file.
        const auto firstPiece = writeKpx (folder.getChildFile ("REC0002.KPX"), 16);
        writeKpz (folder.getChildFile ("PEA0002.KPZ"), 1000, 2000, { { 1, false } });
        const auto secondPiece = writeKpx (folder.getChildFile ("REC0003.KPX"), 16);
        writeKpz (folder.getChildFile ("PEA0003.KPZ"), 2000, 3000, { { 1, false } });
        writeKpx (folder.getChildFile ("REC0004.KPX"));

        // Nothing that is not a recording file is listed or blocks the scan; a recording file
        // that cannot be read is listed with the reader's reason.
        writeText (folder.getChildFile ("notes.txt"), "x");
        folder.getChildFile ("empty.WAV").create();
        folder.getChildFile ("folder.WAV").createDirectory();
        ASSERT_EQ (::mkfifo (folder.getChildFile ("pipe.WAV").getFullPathName().toRawUTF8(), 0600), 0);

        const auto entries = RecordingScans::scanFileRecordings (scanOf (folder, "3type6"));

        std::vector<juce::String> names = namesOf (entries);
        std::sort (names.begin(), names.end());
        ASSERT_EQ (names, (std::vector<juce::String> { "REC0001", "REC0002", "empty", "song", "take" }));

        const auto* empty = find (entries, "empty");
        EXPECT_EQ (empty->readProblem, "The file is too short to be a WAVE file");
        EXPECT_EQ (empty->duration, 0.0);
        EXPECT_TRUE (empty->chapters.empty());
        EXPECT_TRUE (juce::String (empty->key).endsWith (" : TotalFrames: 03type6")) << empty->key;

        for (const auto& e : entries)
            EXPECT_TRUE (e.readProblem.isEmpty() || e.name == "empty") << e.name << ": " << e.readProblem;

        const auto* wav = find (entries, "REC0001");
        EXPECT_EQ (wav->key, "REC0001 : 03/04/26, 10:20 : 00:02 : Uncompressed : TotalFrames: 960003type6");
        EXPECT_EQ (wav->timeReferenceMs, 2000);
        EXPECT_EQ (wav->lengthInSamples, 96000);
        EXPECT_EQ (wav->startStamp, 100u);
        EXPECT_EQ (wav->endStamp, 200u);
        EXPECT_FALSE (wav->isFloat32);
        // Its own markers, then the status file's dropouts. Status record n lies at n × 15.625
        // level steps, rounded to a whole step: record 1 at 16 steps of 3072 samples.
        constexpr double record1 = 16 * 3072;
        EXPECT_EQ (markersOf (*wav), (std::vector<MarkerAt> { { true, false, 0 }, { false, false, 24000 }, { false, true, record1 } }));
        ASSERT_EQ (wav->markerLists.dropouts.size(), 1u);
        EXPECT_EQ (wav->markerLists.dropouts[0].start, record1);
        EXPECT_EQ (wav->chapters, (std::vector<RecordingChapter> { { 2, 0, 24000 }, { 1, 24000, 96000 } }));

        // Its own file is both sources: each dropout once.
        const auto* take = find (entries, "take");
        EXPECT_TRUE (take->isFloat32);
        EXPECT_EQ (take->timeReferenceMs, -1);
        EXPECT_EQ (markersOf (*take), (std::vector<MarkerAt> { { false, true, 100 } }));
        EXPECT_EQ (take->markerLists.dropouts.size(), 1u);

        const auto* song = find (entries, "song");
        EXPECT_FALSE (song->uncompressed);
        EXPECT_EQ (song->sampleRate, 44100.0);
        EXPECT_TRUE (juce::String (song->key).endsWith (" : Compressed : TotalFrames: " + juce::String (song->lengthInSamples) + "3type6"));

        // The pieces are one recording; the second's markers follow the first's samples.
        const auto* joined = find (entries, "REC0002");
        EXPECT_EQ (joined->files, juce::StringArray (folder.getChildFile ("REC0002.KPX").getFullPathName(),
                                                     folder.getChildFile ("REC0003.KPX").getFullPathName()));
        EXPECT_TRUE (joined->uncompressed);   // PCM inside
        EXPECT_EQ (joined->lengthInSamples, firstPiece + secondPiece);
        EXPECT_DOUBLE_EQ (joined->duration, (double) (firstPiece + secondPiece) / 48000.0);
        EXPECT_EQ (joined->startStamp, 1000u);
        EXPECT_EQ (markersOf (*joined),
                   (std::vector<MarkerAt> { { true, false, 0 }, { false, false, record1 }, { false, false, (double) firstPiece + record1 } }));
        const auto mark1 = (int64_t) record1;
        EXPECT_EQ (joined->chapters, (std::vector<RecordingChapter> { { 2, 0, mark1 },
                                                                      { 1, mark1, firstPiece + mark1 },
                                                                      { 1, firstPiece + mark1, firstPiece + secondPiece } }));
    }

    TEST_F (RecordingScansFixture, DeviceRecordingsOfEveryKindAreListedWithTheirStatusFilesAndJoined)
    {
        using peers::kpx::Kind;
        const auto folder = temp.file ("card");
        folder.createDirectory();

        // Two Sheersnd pieces whose status granules meet, a ZORVC and a PCM recording.
        const auto first = writeKpx (folder.getChildFile ("REC0001.KPX"), 16, Kind::sheersnd);
        writeKpz (folder.getChildFile ("PEA0001.KPZ"), 5000, 6000, { { 1, false } });
        const auto second = writeKpx (folder.getChildFile ("REC0002.KPX"), 16, Kind::sheersnd);
        writeKpz (folder.getChildFile ("PEA0002.KPZ"), 6000, 7000, { { 1, true } });
        const auto zorvc = writeKpx (folder.getChildFile ("REC0003.KPX"), 16, Kind::zorvc);
        writeKpz (folder.getChildFile ("PEA0003.KPZ"), 9000, 9500, { { 1, false } });
        const auto pcm = writeKpx (folder.getChildFile ("REC0004.KPX"), 16, Kind::pcm);
        writeKpz (folder.getChildFile ("PEA0004.KPZ"), 20000, 21000);

        const auto entries = RecordingScans::scanFileRecordings (scanOf (folder));
        auto names = namesOf (entries);
        std::sort (names.begin(), names.end());
        ASSERT_EQ (names, (std::vector<juce::String> { "REC0001", "REC0003", "REC0004" }));

        // Status record 1 lies at 16 level steps of 3072 samples.
        constexpr double record1 = 16 * 3072;

        const auto* joined = find (entries, "REC0001");
        EXPECT_EQ (joined->files, juce::StringArray (folder.getChildFile ("REC0001.KPX").getFullPathName(),
                                                     folder.getChildFile ("REC0002.KPX").getFullPathName()));
        EXPECT_FALSE (joined->uncompressed);
        EXPECT_EQ (joined->lengthInSamples, first + second);
        EXPECT_EQ (joined->startStamp, 5000u);
        EXPECT_EQ (markersOf (*joined), (std::vector<MarkerAt> { { true, false, 0 }, { false, false, record1 }, { false, true, (double) first + record1 } }));
        ASSERT_EQ (joined->markerLists.dropouts.size(), 1u);
        EXPECT_EQ (joined->markerLists.dropouts[0].start, (double) first + record1);

        const auto* zorvcEntry = find (entries, "REC0003");
        EXPECT_FALSE (zorvcEntry->uncompressed);
        EXPECT_EQ (zorvcEntry->lengthInSamples, zorvc);
        EXPECT_EQ (zorvcEntry->startStamp, 9000u);
        EXPECT_EQ (zorvcEntry->endStamp, 9500u);
        EXPECT_EQ (markersOf (*zorvcEntry), (std::vector<MarkerAt> { { true, false, 0 }, { false, false, record1 } }));

        const auto* pcmEntry = find (entries, "REC0004");
        EXPECT_TRUE (pcmEntry->uncompressed);
        EXPECT_EQ (pcmEntry->lengthInSamples, pcm);
        EXPECT_DOUBLE_EQ (pcmEntry->duration, (double) pcm / 48000.0);
    }

    TEST_F (RecordingScansFixture, CompanionFilesChangeOnlyTheFileName)
    {
        const auto folder = temp.file ("RECORDER");
        folder.createDirectory();
        auto path = [&] (const char* name) { return folder.getChildFile (name).getFullPathName(); };

        EXPECT_EQ (RecordingScans::getMarkerSourceFile (path ("REC0001.KPX")), path ("PEA0001.KPZ"));
        EXPECT_EQ (RecordingScans::getMarkerSourceFile (path ("REC0001.WAV")), path ("REC0001.WAV"));
        // The suffix is recognised in any case, but the replacements are exact.
        EXPECT_EQ (RecordingScans::getMarkerSourceFile (path ("rec0001.kpx")), path ("rec0001.kpx"));

        // A status file only when it exists.
        EXPECT_EQ (RecordingScans::getStatusFile (path ("REC0001.WAV")), path ("REC0001.WAV"));
        writeKpz (folder.getChildFile ("PEA0001.KPZ"), 1, 2);
        EXPECT_EQ (RecordingScans::getStatusFile (path ("REC0001.WAV")), path ("PEA0001.KPZ"));
        EXPECT_EQ (RecordingScans::getStatusFile (path ("REC0001.KPX")), path ("PEA0001.KPZ"));
    }

    TEST (RecordingScans, ConsoleFoldersAreNamedVelmaroExactly)
    {
        struct Case
        {
            const char* path;
            bool console;
        };

        const Case cases[] = {
            { "/media/card/Velmaro", true },
            { "/media/card/Velmaro.bak", true },   // the extension is dropped
            { "/media/card/Velmaro/", true },
            { "/media/card/velmaro", false },
            { "/media/card/Velmaro2", false },
            { "/media/Velmaro/card", false },
            { "", false },
        };

        for (const auto& c : cases)
            EXPECT_EQ (RecordingScans::isConsoleFolder (c.path), c.console) << c.path;
    }

    TEST (RecordingScans, ChaptersCutThirtyMinutePartsAtTheirMarkers)
    {
        constexpr int64_t rate = 48000;
        constexpr int64_t half = rate * 1800;

        struct Case
        {
            const char* name;
            double sampleRate;
            double markerRate;
            int64_t length;
            std::vector<Marker> markers;
            std::vector<RecordingChapter> expected;
        };

        const std::vector<Case> cases {
            { "an hour gives two parts, both listed", 48000, 48000, 3600 * rate, {}, { { 0, 0, half }, { 0, half, 2 * half } } },
            { "1000 s is one part, not listed", 48000, 48000, 1000 * rate, {}, {} },
            { "two markers give two chapters, the first ending where the second begins", 48000, 48000, 100 * rate, { { true, false, 0 }, { false, false, 10.0 * rate } }, { { 2, 0, 10 * rate }, { 1, 10 * rate, 100 * rate } } },
            { "dropouts are no chapters", 48000, 48000, 100 * rate, { { false, true, 5.0 * rate } }, {} },
            { "markers count at their own rate", 48000, 24000, 100 * rate, { { false, false, 24000.0 } }, { { 1, rate, 100 * rate } } },
            { "a marker splits its part", 48000, 48000, 3600 * rate, { { false, false, 2000.0 * rate } }, { { 0, 0, half }, { 0, half, 2000 * rate }, { 1, 2000 * rate, 2 * half } } },
            { "no sample rate, no chapters", 0, 0, 3600 * rate, {}, {} },
        };

        for (const auto& c : cases)
        {
            RecordingEntry entry;
            entry.sampleRate = c.sampleRate;
            entry.markerLists.sampleRate = c.markerRate;
            entry.markerLists.markers = c.markers;
            entry.buildChapters (c.length);
            EXPECT_EQ (entry.chapters, c.expected) << c.name;
        }
    }

    TEST (RecordingScans, OnlyPiecesWhoseStampsContinueAreJoined)
    {
        auto piece = [] (const char* name, const char* extension, uint64_t start, uint64_t end) {
            RecordingEntry e;
            e.name = name;
            e.files.add (juce::String ("/card/") + name + extension);
            e.startStamp = start;
            e.endStamp = end;
            e.lengthInSamples = 1000;
            e.duration = 1.0;
            e.markerLists.markers = { { true, false, 0 }, { false, false, 10 } };
            e.markerLists.dropouts = { { 20, 30 } };
            return e;
        };

        struct Case
        {
            const char* name;
            std::vector<RecordingEntry> entries;
            std::vector<int> filesPerEntry;
        };

        const std::vector<Case> cases {
            { "continuing stamps", { piece ("REC0001", ".KPX", 1, 2), piece ("REC0002", ".KPX", 2, 3), piece ("REC0003", ".kpx", 3, 4) }, { 3 } },
            { "a gap between stamps", { piece ("REC0001", ".KPX", 1, 2), piece ("REC0002", ".KPX", 5, 6) }, { 1, 1 } },
            { "no stamps", { piece ("REC0001", ".WAV", 0, 0), piece ("REC0002", ".WAV", 0, 0) }, { 1, 1 } },
            { "a lower number", { piece ("REC0005", ".KPX", 1, 2), piece ("REC0002", ".KPX", 2, 3) }, { 1, 1 } },
            { "another kind of file", { piece ("REC0001", ".KPX", 1, 2), piece ("REC0002", ".WAV", 2, 3) }, { 1, 1 } },
            // Numbers past the 64-bit range read as its largest, so the second is not higher.
            { "numbers past the range", { piece ("REC99999999999999999999", ".KPX", 1, 2), piece ("REC99999999999999999998", ".KPX", 2, 3) }, { 1, 1 } },
            { "a number past the range after one within", { piece ("REC0001", ".KPX", 1, 2), piece ("REC99999999999999999999", ".KPX", 2, 3) }, { 2 } },
        };

        for (const auto& c : cases)
        {
            auto entries = c.entries;
            RecordingScans::joinContinuedRecordings (entries);

            std::vector<int> files;

            for (const auto& e : entries)
                files.push_back (e.files.size());

            EXPECT_EQ (files, c.filesPerEntry) << c.name;
        }

        std::vector<RecordingEntry> two { piece ("REC0001", ".KPX", 1, 2), piece ("REC0002", ".KPX", 2, 3) };
        RecordingScans::joinContinuedRecordings (two);
        ASSERT_EQ (two.size(), 1u);
        EXPECT_EQ (two[0].name, "REC0001");
        EXPECT_EQ (two[0].lengthInSamples, 2000);
        EXPECT_DOUBLE_EQ (two[0].duration, 2.0);
        EXPECT_EQ (markersOf (two[0]), (std::vector<MarkerAt> { { true, false, 0 }, { false, false, 10 }, { false, false, 1010 } }));
        ASSERT_EQ (two[0].markerLists.dropouts.size(), 2u);
        EXPECT_EQ (two[0].markerLists.dropouts[1].start, 1020.0);
        EXPECT_EQ (two[0].markerLists.dropouts[1].end, 1030.0);
    }
}
