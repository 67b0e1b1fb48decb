#include "support/TempFolder.h"
#include "updates/net/VerifiedDownload.h"

#include <benchmark/benchmark.h>

#include <algorithm>

// The video console updater's check of a 512 MiB image (the MD5 it takes, in blocks that look
// at the stop flag, before an upload) divided by md5sum's time on the same file in the same
// run. The file is read once first so that both read it from the page cache; each side's best
// of three counts.
namespace
{
    constexpr juce::int64 imageBytes = 512LL * 1024 * 1024;
    constexpr int firmwareUpdateRuns = 3;

    void writeNoise (const juce::File& file)
    {
        juce::FileOutputStream out (file);
        out.setPosition (0);
        out.truncate();
        std::vector<juce::uint64> block (1 << 17);
        juce::uint64 word = 0x9E3779B97F4A7C15ull;

        for (juce::int64 written = 0; written < imageBytes; written += (juce::int64) (block.size() * sizeof (juce::uint64)))
        {
            for (auto& w : block)
            {
                word ^= word << 13;
                word ^= word >> 7;
                word ^= word << 17;
                w = word;
            }

            out.write (block.data(), block.size() * sizeof (juce::uint64));
        }
    }

    double seconds (const std::function<void()>& work)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        work();
        return (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    }
}

static void video_fw_verify_time_vs_md5sum (benchmark::State& state)
{
    const auto folder = testsupport::createUniqueTempFolder ("velmaro-fw-verify");
    const auto image = folder.getChildFile ("quenlor.fwupd");
    writeNoise (image);

    juce::String ourDigest, theirDigest;
    const auto md5sum = [&] {
        juce::ChildProcess process;

        if (process.start (juce::StringArray { "md5sum", image.getFullPathName() }))
            theirDigest = process.readAllProcessOutput().upToFirstOccurrenceOf (" ", false, false);
    };

    md5sum();   // into the page cache
    double ours = 1.0e9, theirs = 1.0e9;

    for (auto _ : state)
    {
        for (int i = 0; i < firmwareUpdateRuns; ++i)
        {
            ours = std::min (ours, seconds ([&] { ourDigest = md5OfFileStoppable (image, [] { return false; }); }));
            theirs = std::min (theirs, seconds (md5sum));
        }
    }

    folder.deleteRecursively();

    if (ourDigest.isEmpty() || ourDigest != theirDigest)
    {
        state.SkipWithError ("the digests differ");
        return;
    }

    state.counters["value"] = ours / theirs;
    state.SetLabel ("ratio");
}

BENCHMARK (video_fw_verify_time_vs_md5sum)->Iterations (1)->Unit (benchmark::kMillisecond);
