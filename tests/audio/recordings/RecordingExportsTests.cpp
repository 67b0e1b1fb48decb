// What an export hands the exporter and what a deletion removes, on generated folders.

#include "audio/recordings/RecordingExports.h"
#include "audio/recordings/RecordingFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace recordingExportsTests
{
    using namespace recordingfolders;

    TEST (RecordingExports, DeviceNamesBecomeOneLegalFileNameComponent)
    {
        struct Row
        {
            const char* name;
            const char* safe;
        };

        const Row rows[] = {
            { "Interview", "Interview" },
            { "../../x", "....x" },
            { "..", "Recording" },
            { ".", "Recording" },
            { "", "Recording" },
            { "a/b\\c", "abc" },
            { "  ", "Recording" },
            { "What? <now>", "What now" },
        };

        for (const auto& r : rows)
            EXPECT_EQ (RecordingExports::safeFileName (r.name), r.safe) << r.name;
    }

    TEST (RecordingExports, ItemsStayInTheChosenFolderAndCoverTheRange)
    {
        TempFolder temp;
        const auto out = temp.file ("out");
        out.createDirectory();

        RecordingEntry stereo;
        stereo.files.add (temp.file ("a.wav").getFullPathName());
        stereo.duration = 2.5;
        stereo.timeReferenceMs = 100;

        RecordingEntry empty;
        empty.files.add (temp.file ("b.wav").getFullPathName());

        // A whole recording ends 1 ms before its duration; a duration of 0 ends at 0.
        const auto whole = RecordingExports::buildItems ({ { stereo, "../../x" }, { empty, "Stereo Mix" } }, out, std::nullopt);
        ASSERT_EQ (whole.size(), 2u);
        EXPECT_EQ (whole[0].destination, out.getChildFile ("....x").getFullPathName());
        EXPECT_EQ (*whole[0].startMs, 0);
        EXPECT_EQ (*whole[0].endMs, 2499);
        EXPECT_TRUE (whole[0].normaliseLoudness);
        EXPECT_TRUE (whole[0].copyMetadata);
        EXPECT_EQ (*whole[1].endMs, 0);
        EXPECT_FALSE (whole[1].copyMetadata);

        // A range in samples of the player's rate; no rate gives 0.
        const auto part = RecordingExports::buildItems ({ { stereo, "take" } }, out, RecordingExports::SampleRange { 24000, 72000, 48000.0 });
        EXPECT_EQ (*part[0].startMs, 500);
        EXPECT_EQ (*part[0].endMs, 1500);
        EXPECT_EQ (RecordingExports::toMilliseconds (100, 0.0), 0);

        // A multitrack recording: a folder named after it, one item per track of any case, only
        // its first file loudness-normalised.
        const auto recording = temp.file ("rec");
        recording.createDirectory();
        writeWave (recording.getChildFile ("Stereo Mix.wav"), 48000.0, 480);
        writeWave (recording.getChildFile ("Track 1.WAV"), 48000.0, 480);
        writeMp3 (recording.getChildFile ("track 2.Mp3"), 48000.0, 4800);
        writeText (recording.getChildFile ("Meta.xml"), "<x/>");

        RecordingEntry band;
        band.multichannel = true;
        band.files.add (recording.getChildFile ("Stereo Mix.wav").getFullPathName());
        band.duration = 1.0;

        const auto tracks = RecordingExports::buildItems ({ { band, "Band/.." } }, out, std::nullopt);
        ASSERT_EQ (tracks.size(), 3u);
        const auto trackFolder = out.getChildFile ("Band..");
        EXPECT_TRUE (trackFolder.isDirectory());

        int main = 0;

        for (const auto& item : tracks)
        {
            EXPECT_TRUE (juce::File (item.destination).isAChildOf (trackFolder)) << item.destination;
            EXPECT_FALSE (item.copyMetadata);
            main += item.normaliseLoudness ? 1 : 0;
        }

        EXPECT_EQ (main, 1);
    }

    namespace
    {
        struct ConsoleDrive : public ::testing::Test
        {
            ConsoleDrive()
            {
                console = temp.file ("Velmaro");
                writeShow (console, "Morning", "1", "uuid");

                for (auto* name : { "one", "two", "three" })
                    folders.push_back (writeConsoleRecording (console, { name }));
            }

            std::vector<RecordingEntry> entries (std::initializer_list<int> which)
            {
                std::vector<RecordingEntry> result;

                for (auto i : which)
                {
                    RecordingEntry e;
                    e.files.add (folders[(size_t) i].getChildFile ("Stereo Mix.wav").getFullPathName());
                    result.push_back (e);
                }

                return result;
            }

            TempFolder temp;
            juce::File console;
            std::vector<juce::File> folders;
        };
    }

    TEST_F (ConsoleDrive, DeletesExactlyTheChosenRecordingFolders)
    {
        const auto chosen = RecordingExports::foldersOf (entries ({ 0, 2 }));
        ASSERT_EQ (chosen.size(), 2u);

        const auto result = RecordingExports::deleteFolders (console, chosen);
        EXPECT_EQ (result.deleted, 2);
        EXPECT_EQ (result.failed, 0);
        EXPECT_FALSE (folders[0].exists());
        EXPECT_TRUE (folders[1].exists());
        EXPECT_FALSE (folders[2].exists());
        EXPECT_TRUE (console.getChildFile ("shows").getChildFile ("Morning").getChildFile ("uuid").existsAsFile());
    }

    TEST_F (ConsoleDrive, NeverDeletesOutsideTheConsoleFolderNorFollowsLinks)
    {
        // A folder elsewhere, the console folder itself, the "shows" folder (no stereo mix), a
        // recording whose stereo mix went, and a link inside a recording to a folder outside.
        const auto outside = temp.file ("outside");
        outside.createDirectory();
        writeWave (outside.getChildFile ("Stereo Mix.wav"), 48000.0, 480);
        const auto precious = temp.file ("precious");
        writeText (precious.getChildFile ("keep.txt"), "keep");
        ASSERT_TRUE (precious.createSymbolicLink (folders[2].getChildFile ("link"), true));
        folders[1].getChildFile ("Stereo Mix.wav").deleteFile();

        std::vector<RecordingExports::FolderToDelete> chosen {
            { outside, outside.getChildFile ("Stereo Mix.wav") },
            { console, console.getChildFile ("Stereo Mix.wav") },
            { console.getChildFile ("shows"), console.getChildFile ("shows").getChildFile ("Stereo Mix.wav") },
            { folders[1], folders[1].getChildFile ("Stereo Mix.wav") },
            { folders[2], folders[2].getChildFile ("Stereo Mix.wav") },
        };

        const auto result = RecordingExports::deleteFolders (console, chosen);
        EXPECT_EQ (result.deleted, 1);
        // The recording that lost its stereo mix, and "shows" (never a recording), are kept and
        // reported.
        EXPECT_EQ (result.failed, 2);
        EXPECT_TRUE (outside.getChildFile ("Stereo Mix.wav").existsAsFile());
        EXPECT_TRUE (console.isDirectory());
        EXPECT_TRUE (console.getChildFile ("shows").isDirectory());
        EXPECT_TRUE (folders[1].isDirectory());
        EXPECT_FALSE (folders[2].exists());
        EXPECT_TRUE (precious.getChildFile ("keep.txt").existsAsFile());
    }

    TEST_F (ConsoleDrive, AFolderThatCannotBeRemovedIsCountedAndTheOthersGo)
    {
        // An immutable file cannot be removed, even by root; where the file system has no such
        // attribute, a read-only folder stands in (enough for an ordinary user).
        const auto stubborn = folders[1].getChildFile ("stubborn.txt");
        writeText (stubborn, "x");
        const auto immutable = std::system (("chattr +i '" + stubborn.getFullPathName() + "' 2>/dev/null").toRawUTF8()) == 0;

        if (! immutable)
        {
            if (::geteuid() == 0)
                GTEST_SKIP() << "no immutable files here, and root removes read-only folders";

            ::chmod (folders[1].getFullPathName().toRawUTF8(), 0555);
        }

        const auto result = RecordingExports::deleteFolders (console, RecordingExports::foldersOf (entries ({ 0, 1, 2 })));

        if (immutable)
            std::system (("chattr -i '" + stubborn.getFullPathName() + "'").toRawUTF8());
        else
            ::chmod (folders[1].getFullPathName().toRawUTF8(), 0755);

        EXPECT_EQ (result.deleted, 2);
        EXPECT_EQ (result.failed, 1);
        EXPECT_TRUE (folders[1].isDirectory());
        EXPECT_FALSE (folders[0].exists());
        EXPECT_FALSE (folders[2].exists());
    }
}
