#include "audio/recordings/RecordingFolders.h"
#include "audio/recordings/RecordingLibraryFile.h"

#include "support/MessageLoop.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace recordingLibraryFileTests
{
    using namespace recordingfolders;
    using namespace std::chrono_literals;

    namespace
    {
        RecordingLibraryTables sampleTables()
        {
            RecordingLibraryTables t;
            t.names = { { "b : key", "Outro" }, { "a : key", "Intro \"live\" ü" } };
            t.colours = { { "a : key", 3 } };
            t.exported = { "b : key", "a : key" };
            return t;
        }

        bool operator== (const RecordingLibraryTables& a, const RecordingLibraryTables& b)
        {
            return a.names == b.names && a.colours == b.colours && a.exported == b.exported;
        }

        /** Tables of many entries, all named after one letter: a big file whose version shows. */
        RecordingLibraryTables bigTables (const std::string& letter)
        {
            RecordingLibraryTables t;

            for (int i = 0; i < 10000; ++i)
            {
                const auto key = "recording " + std::to_string (i) + " : 01/01/26, 10:00 : 00:10 : Uncompressed : TotalFrames: 480000";
                t.names[key] = letter + std::to_string (i);
                t.colours[key] = i % 12;
                t.exported.push_back (key);
            }

            return t;
        }

        constexpr const char* saveLoopVariable = "VELMARO_LIBRARY_SAVE_LOOP";
    }

    TEST (RecordingLibraryFile, IsWrittenAsPrettyJsonWithItsThreeMembersInOrder)
    {
        const auto text = RecordingLibraryFile::toJson (sampleTables());

        const std::string expected = "{\n"
                                     "    \"table\": [\n"
                                     "        {\n"
                                     "            \"key\": \"a : key\",\n"
                                     "            \"value\": \"Intro \\\"live\\\" ü\"\n"
                                     "        },\n"
                                     "        {\n"
                                     "            \"key\": \"b : key\",\n"
                                     "            \"value\": \"Outro\"\n"
                                     "        }\n"
                                     "    ],\n"
                                     "    \"colours\": [\n"
                                     "        {\n"
                                     "            \"key\": \"a : key\",\n"
                                     "            \"value\": 3\n"
                                     "        }\n"
                                     "    ],\n"
                                     "    \"exported\": [\n"
                                     "        \"b : key\",\n"
                                     "        \"a : key\"\n"
                                     "    ]\n"
                                     "}";
        EXPECT_EQ (text, expected);

        const auto empty = RecordingLibraryFile::toJson ({});
        EXPECT_NE (empty.find ("\"table\": []"), std::string::npos) << empty;
        EXPECT_NE (empty.find ("\"exported\": []"), std::string::npos) << empty;
    }

    TEST (RecordingLibraryFile, ReadsWholeFilesAndNothingOfDamagedOnes)
    {
        TempFolder temp;
        const auto file = temp.file ("library.settings");

        RecordingLibraryTables tables;
        EXPECT_EQ (RecordingLibraryFile::load (file, tables), RecordingLibraryFile::LoadResult::missing);

        juce::String error;
        ASSERT_TRUE (RecordingLibraryFile::save (file, sampleTables(), error)) << error;
        ASSERT_EQ (RecordingLibraryFile::load (file, tables), RecordingLibraryFile::LoadResult::loaded);
        EXPECT_TRUE (tables == sampleTables());

        struct Case
        {
            const char* name;
            const char* text;
            RecordingLibraryFile::LoadResult result;
            size_t names;
        };

        const Case cases[] = {
            { "members in another order, one more", R"({ "exported": ["k"], "extra": 1, "colours": [], "table": [ { "key": "k", "value": "v" } ] })",
              RecordingLibraryFile::LoadResult::loaded, 1 },
            { "no colours: everything is lost", R"({ "table": [ { "key": "k", "value": "v" } ], "exported": [] })",
              RecordingLibraryFile::LoadResult::unreadable, 0 },
            { "a name that is a number", R"({ "table": [ { "key": "k", "value": 1 } ], "colours": [], "exported": [] })",
              RecordingLibraryFile::LoadResult::unreadable, 0 },
            { "a colour that is text", R"({ "table": [], "colours": [ { "key": "k", "value": "red" } ], "exported": [] })",
              RecordingLibraryFile::LoadResult::unreadable, 0 },
            { "not JSON", "table = 1", RecordingLibraryFile::LoadResult::unreadable, 0 },
            { "cut short", R"({ "table": [ { "key": "k", "value": "v" } ], "colours": [)", RecordingLibraryFile::LoadResult::unreadable, 0 },
            { "a root that is an array", "[1, 2]", RecordingLibraryFile::LoadResult::unreadable, 0 },
            { "empty", "", RecordingLibraryFile::LoadResult::unreadable, 0 },
            { "a long decimal number", R"({ "table": [], "colours": [ { "key": "k", "value": 5.5511115115575555555555555515575555555555555552E-333 } ], "exported": [] })",
              RecordingLibraryFile::LoadResult::unreadable, 0 },
            { "a zero with an exponent", R"({ "table": [], "colours": [ { "key": "k", "value": 0E142 } ], "exported": [] })",
              RecordingLibraryFile::LoadResult::unreadable, 0 },
        };

        for (const auto& c : cases)
        {
            ASSERT_TRUE (file.replaceWithText (c.text));
            tables = sampleTables();
            EXPECT_EQ (RecordingLibraryFile::load (file, tables), c.result) << c.name;
            EXPECT_EQ (tables.names.size(), c.names) << c.name;

            if (c.result != RecordingLibraryFile::LoadResult::loaded)
            {
                EXPECT_TRUE (tables.colours.empty() && tables.exported.empty()) << c.name;
            }
        }

        // Tags outside the colour table are left out; the rest of the file is read.
        ASSERT_TRUE (file.replaceWithText (R"({ "table": [], "colours": [ { "key": "a", "value": 12 }, { "key": "b", "value": -1 }, { "key": "c", "value": 11 } ], "exported": [] })"));
        ASSERT_EQ (RecordingLibraryFile::load (file, tables), RecordingLibraryFile::LoadResult::loaded);
        EXPECT_EQ (tables.colours, (std::map<std::string, int> { { "c", 11 } }));
    }

    /** Not a test of its own: the body of the child process that the next test kills while it
        saves. */
    TEST (RecordingLibraryFileChild, SavesUntilKilled)
    {
        const auto* path = std::getenv (saveLoopVariable);

        if (path == nullptr)
            GTEST_SKIP() << "run by SaveKilledMidwayLeavesThePreviousFileWhole";

        const juce::File file (path);
        const RecordingLibraryTables versions[] = { bigTables ("A"), bigTables ("B") };
        juce::String error;

        for (int i = 0;; ++i)
            if (! RecordingLibraryFile::save (file, versions[i % 2], error))
                std::abort();
    }

    TEST (RecordingLibraryFile, SaveKilledMidwayLeavesThePreviousFileWhole)
    {
        TempFolder temp;
        const auto file = temp.file ("library.settings");
        const auto a = bigTables ("A");
        const auto b = bigTables ("B");

        for (int round = 0; round < 2; ++round)
        {
            juce::String error;
            ASSERT_TRUE (RecordingLibraryFile::save (file, a, error));

            testsupport::ScopedEnvironment loop (saveLoopVariable, file.getFullPathName());
            juce::ChildProcess child;
            ASSERT_TRUE (child.start (juce::StringArray (juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                                         "--gtest_filter=RecordingLibraryFileChild.SavesUntilKilled"),
                                      0));

            // Killed while a temporary file is being written.
            auto writing = [&] {
                return temp.folder.findChildFiles (juce::File::findFiles, false, ".library_temp*").size() > 0;
            };

            ASSERT_TRUE (testsupport::runMessageLoopUntil (writing, 30s));
            child.kill();
            child.waitForProcessToFinish (5000);

            RecordingLibraryTables read;
            ASSERT_EQ (RecordingLibraryFile::load (file, read), RecordingLibraryFile::LoadResult::loaded) << "round " << round;
            EXPECT_TRUE (read == a || read == b);

            for (const auto& leftover : temp.folder.findChildFiles (juce::File::findFiles, false, ".library_temp*"))
                leftover.deleteFile();
        }
    }
}
