#include "core/DurableWriter.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace
{
    juce::String contentOf (const juce::File& f) { return f.loadFileAsString(); }
}

TEST (DurableWriter, WritesEndInOrderWithTheLastContentOfEachFile)
{
    testsupport::ScopedTempFolder temp;
    const auto a = temp.file ("a.settings"), b = temp.file ("b.settings");
    DurableWriter writer;

    for (int i = 0; i < 200; ++i)
    {
        writer.write (a, "a" + std::to_string (i), AtomicFile::Access::userOnly);

        if (i % 50 == 0)
            writer.write (b, "b" + std::to_string (i), AtomicFile::Access::usual);
    }

    juce::String error;
    EXPECT_TRUE (writer.waitUntilWritten (&error)) << error;
    EXPECT_FALSE (writer.isWriting());
    EXPECT_EQ (contentOf (a), "a199");
    EXPECT_EQ (contentOf (b), "b150");

    // Nothing of the writes is left beside them.
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 2);
    EXPECT_EQ (temp.folder.findChildFiles (juce::File::findFiles, false, ".*").size(), 0);
}

TEST (DurableWriter, AFailedWriteIsToldAndTheNextOneStillGoesOut)
{
    testsupport::ScopedTempFolder temp;
    ASSERT_TRUE (temp.file ("blocked").replaceWithText ("a file where the folder should be"));
    const auto blocked = temp.file ("blocked/one.settings"), fine = temp.file ("fine.settings");

    std::mutex lock;
    juce::StringArray told;
    DurableWriter writer ([&] (const juce::File& target, const juce::String& why) {
        const std::scoped_lock l (lock);
        told.add (target.getFileName() + ": " + why);
    });

    writer.write (blocked, "lost", AtomicFile::Access::userOnly);
    writer.write (fine, "kept", AtomicFile::Access::userOnly);

    juce::String error;
    EXPECT_FALSE (writer.waitUntilWritten (&error));
    EXPECT_TRUE (error.isNotEmpty());
    EXPECT_EQ (contentOf (fine), "kept");

    {
        const std::scoped_lock l (lock);
        ASSERT_EQ (told.size(), 1);
        EXPECT_TRUE (told[0].startsWith ("one.settings: ")) << told[0];
    }

    // Each wait answers for the writes since the last one.
    ASSERT_TRUE (temp.file ("blocked").deleteFile());
    writer.write (blocked, "now", AtomicFile::Access::userOnly);
    EXPECT_TRUE (writer.waitUntilWritten());
    EXPECT_EQ (contentOf (blocked), "now");
}

TEST (DurableWriter, ItsEndWaitsForEveryWriteAskedBeforeIt)
{
    testsupport::ScopedTempFolder temp;

    {
        DurableWriter writer;

        for (int i = 0; i < 20; ++i)
            writer.write (temp.file ("f" + juce::String (i) + ".settings"), std::string (100000, (char) ('a' + i)), AtomicFile::Access::usual);
    }

    for (int i = 0; i < 20; ++i)
        EXPECT_EQ (temp.file ("f" + juce::String (i) + ".settings").getSize(), 100000) << i;
}
