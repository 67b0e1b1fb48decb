// scripts/fetch-video-font against a stand-in npm that packs what each case needs: only the
// expected file is kept, and a failure leaves nothing behind.

#include "resources/VelmaroResources.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace videofontfetch
{
    /** The stand-in npm: "pack" writes a tarball in the current folder as $FAKE_NPM_MODE says. */
    constexpr const char* fakeNpm = R"(#!/bin/bash
set -e
[ "$FAKE_NPM_MODE" = fail ] && { echo "npm ERR! network" >&2; exit 1; }
mkdir -p package/500Medium
case "$FAKE_NPM_MODE" in
    right)   cp "$FAKE_NPM_FONT" package/500Medium/BaiJamjuree_500Medium.ttf ;;
    other)   head -c 79868 /dev/zero > package/500Medium/BaiJamjuree_500Medium.ttf ;;
    missing) echo readme > package/README.md ;;
esac
tar -czf expo-google-fonts-bai-jamjuree-0.4.1.tgz package
rm -rf package
)";

    struct Run
    {
        int exitCode;
        juce::String output;
    };

    Run fetch (const juce::File& bin, const juce::File& cache, const juce::String& mode, const juce::File& font)
    {
        juce::ChildProcess process;
        const juce::StringArray command { "/usr/bin/env",
                                          "PATH=" + bin.getFullPathName() + ":/usr/bin:/bin",
                                          "VELMARO_FONT_CACHE=" + cache.getFullPathName(),
                                          "FAKE_NPM_MODE=" + mode,
                                          "FAKE_NPM_FONT=" + font.getFullPathName(),
                                          "bash",
                                          juce::String (VELMARO_SOURCE_DIR) + "/scripts/fetch-video-font" };

        if (! process.start (command))
            return { -1, "could not start" };

        auto output = process.readAllProcessOutput();
        process.waitForProcessToFinish (60000);
        return { (int) process.getExitCode(), output };
    }
}

TEST (VideoTypefaceFetch, KeepsOnlyTheExpectedFileAndNothingOnAFailure)
{
    testsupport::ScopedTempFolder temp;
    const auto bin = temp.folder.getChildFile ("bin");
    const auto cache = temp.folder.getChildFile ("fonts");
    ASSERT_TRUE (bin.createDirectory());
    ASSERT_TRUE (bin.getChildFile ("npm").replaceWithText (videofontfetch::fakeNpm, false, false, "\n"));
    ASSERT_TRUE (bin.getChildFile ("npm").setExecutePermission (true));

    // The right bytes are the ones the build embedded.
    const auto* embedded = VelmaroResources::find ("video/BaiJamjuree_500Medium.ttf");
    ASSERT_NE (embedded, nullptr);
    const auto font = temp.folder.getChildFile ("expected.ttf");
    ASSERT_TRUE (font.replaceWithData (embedded->data, embedded->size));
    const auto target = cache.getChildFile ("BaiJamjuree_500Medium.ttf");

    struct Row
    {
        const char* mode;
        bool kept;
        const char* says;
    };

    const Row rows[] = {
        { "other", false, "is not the expected file" },
        { "missing", false, "holds no package/500Medium/BaiJamjuree_500Medium.ttf" },
        { "fail", false, "could not fetch" },
        { "right", true, "Kept the video typeface" },
        { "fail", true, "" },   // the kept file is right: nothing is fetched
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.mode);
        const auto run = videofontfetch::fetch (bin, cache, r.mode, font);
        EXPECT_EQ (run.exitCode == 0, r.kept) << run.output;
        EXPECT_TRUE (run.output.contains (r.says)) << run.output;
        EXPECT_EQ (target.existsAsFile(), r.kept);

        if (r.kept)
        {
            juce::MemoryBlock kept;
            ASSERT_TRUE (target.loadFileAsData (kept));
            EXPECT_EQ (kept, juce::MemoryBlock (embedded->data, embedded->size));
        }

        // Nothing half-written beside it.
        EXPECT_EQ (cache.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no).size(), r.kept ? 1 : 0);
    }

    // A kept file that is not the expected one is dropped, even when the fetch then fails.
    ASSERT_TRUE (target.replaceWithText ("not a font"));
    const auto run = videofontfetch::fetch (bin, cache, "fail", font);
    EXPECT_NE (run.exitCode, 0);
    EXPECT_FALSE (target.exists());
}
