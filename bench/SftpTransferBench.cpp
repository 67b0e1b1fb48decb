#include "devices/videoconsole/shows/QuenlorSFTPClient.h"
#include "peers/LoopbackSshd.h"
#include "support/MessageLoop.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iostream>

// The video console's SFTP transfers against OpenSSH's own sftp client, on one loopback sshd
// with the same key, cipher and message authentication: our download or upload task's time for
// a 256 MiB file (from its start to its success signal) divided by the time the sftp client
// takes for the same transfer (its whole run less a run that only logs in and leaves). Each
// side's best of three runs counts.
namespace
{
    constexpr juce::int64 fileBytes = 256LL * 1024 * 1024;
    constexpr int runs = 3;

    juce::File writeNoise (const juce::File& file, juce::int64 size)
    {
        juce::FileOutputStream out (file);
        out.setPosition (0);
        out.truncate();

        std::vector<juce::uint64> block (1 << 17);
        juce::uint64 state = 0x9E3779B97F4A7C15ull;

        for (juce::int64 written = 0; written < size; written += (juce::int64) (block.size() * sizeof (juce::uint64)))
        {
            for (auto& word : block)
            {
                state ^= state << 13;
                state ^= state >> 7;
                state ^= state << 17;
                word = state;
            }

            out.write (block.data(), block.size() * sizeof (juce::uint64));
        }

        return file;
    }

    struct Bench
    {
        Bench()
        {
            // What libssh2 negotiates with this server, for the sftp client to use as well.
            Ssh2ScopedConnection probe (sshd.endpoint(), nullptr);
            cipher = probe.getCipher();
            mac = probe.getMac();

            QuenlorSFTPClient::Options options;
            options.privateKeyFile = sshd.getClientKeyFile();
            options.knownHostsFile = sshd.getKnownHostsFile();
            options.port = sshd.getPort();
            options.baseFolder = sshd.getRoot().getFullPathName();

            client = std::make_unique<QuenlorSFTPClient> (options);
            client->address = sshd.getAddress();
            client->userName = sshd.getUserName();
            client->folder = sshd.getMediaFolder().getFullPathName();

            client->taskStarted.connect ([this] (const QuenlorSFTPClient::Task&) { startedAt = juce::Time::getMillisecondCounterHiRes(); });
            client->taskSucceeded.connect ([this] (const QuenlorSFTPClient::Task&) { endedAt = juce::Time::getMillisecondCounterHiRes(); ok = true; });
            client->taskFailed.connect ([this] (const QuenlorSFTPClient::Task&) { endedAt = juce::Time::getMillisecondCounterHiRes(); ok = false; });
            client->connected = true;
        }

        ~Bench()
        {
            client.reset();
            testsupport::drainMessageLoop();
        }

        bool ready() const { return sshd.isRunning() && cipher.isNotEmpty() && mac.isNotEmpty(); }

        /** Seconds from the task's start to its success, or a negative value. */
        double clientSeconds (const QuenlorSFTPClient::Task& task)
        {
            startedAt = endedAt = 0.0;
            ok = false;
            client->addTask (task);

            if (! testsupport::runMessageLoopUntil ([this] { return endedAt > 0.0; }, std::chrono::minutes (5)) || ! ok)
                return -1.0;

            return (endedAt - startedAt) / 1000.0;
        }

        /** Seconds of one sftp client run with this batch of commands, or a negative value. */
        double cliSeconds (const juce::String& batch)
        {
            const auto batchFile = sshd.getLocalFolder().getChildFile ("batch");
            batchFile.replaceWithText (batch + "\nbye\n");

            juce::ChildProcess sftp;
            const auto start = juce::Time::getMillisecondCounterHiRes();

            if (! sftp.start ({ "sftp", "-q", "-b", batchFile.getFullPathName(), "-i", sshd.getClientKeyFile().getFullPathName(),
                                "-P", juce::String (sshd.getPort()), "-c", cipher, "-o", "MACs=" + mac, "-o",
                                "UserKnownHostsFile=/dev/null", "-o", "StrictHostKeyChecking=no", "-o", "BatchMode=yes",
                                sshd.getUserName() + "@" + sshd.getAddress() },
                              juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
                return -1.0;

            sftp.readAllProcessOutput();

            if (! sftp.waitForProcessToFinish (300000) || sftp.getExitCode() != 0)
                return -1.0;

            return (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
        }

        double cliTransferSeconds (const juce::String& command)
        {
            double transfer = 1.0e9, loginOnly = 1.0e9;

            for (int i = 0; i < runs; ++i)
            {
                loginOnly = std::min (loginOnly, cliSeconds ("pwd"));
                transfer = std::min (transfer, cliSeconds (command));
            }

            return loginOnly < 0.0 || transfer < 0.0 ? -1.0 : transfer - loginOnly;
        }

        peers::LoopbackSshd sshd { "127.0.0.201" };
        juce::String cipher, mac;
        std::unique_ptr<QuenlorSFTPClient> client;
        double startedAt = 0.0, endedAt = 0.0;
        bool ok = false;
    };

    void report (benchmark::State& state, const char* what, const Bench& bench, double ours, double theirs)
    {
        if (ours <= 0.0 || theirs <= 0.0)
        {
            state.SkipWithError ("a transfer failed");
            return;
        }

        std::cerr << what << ": task " << ours << " s, sftp client " << theirs << " s, " << bench.cipher << " "
                  << bench.mac << "\n";
        state.counters["value"] = ours / theirs;
        state.SetLabel ("ratio");
    }
}

static void sftp_download_time_vs_cli (benchmark::State& state)
{
    Bench bench;

    if (! bench.ready())
    {
        state.SkipWithError ("no loopback sshd");
        return;
    }

    const auto remote = bench.sshd.getMediaFolder().getChildFile ("big.bin");
    writeNoise (remote, fileBytes);
    bench.sshd.handOver (remote);

    for (auto _ : state)
    {
        double ours = 1.0e9;

        for (int i = 0; i < runs; ++i)
        {
            const auto target = bench.sshd.getLocalFolder().getChildFile ("ours.bin");
            target.deleteFile();
            ours = std::min (ours, bench.clientSeconds ({ target.getFullPathName(), remote.getFullPathName(), QuenlorSFTPClient::download }));

            if (target.getSize() != fileBytes)
                ours = -1.0;
        }

        const auto theirs = bench.cliTransferSeconds ("get " + remote.getFullPathName() + " "
                                                      + bench.sshd.getLocalFolder().getChildFile ("theirs.bin").getFullPathName());
        report (state, "download", bench, ours, theirs);
    }
}
BENCHMARK (sftp_download_time_vs_cli)->Iterations (1)->Unit (benchmark::kMillisecond);

static void sftp_upload_time_vs_cli (benchmark::State& state)
{
    Bench bench;

    if (! bench.ready())
    {
        state.SkipWithError ("no loopback sshd");
        return;
    }

    const auto source = writeNoise (bench.sshd.getLocalFolder().getChildFile ("big.bin"), fileBytes);
    const auto media = bench.sshd.getMediaFolder();

    for (auto _ : state)
    {
        double ours = 1.0e9;

        for (int i = 0; i < runs; ++i)
        {
            // The previous run's copy goes, so that each run writes the same name (the task
            // lists the folder right before it starts).
            media.getChildFile ("big.bin").deleteFile();
            ours = std::min (ours, bench.clientSeconds ({ source.getFullPathName(), media.getChildFile ("big.bin").getFullPathName(),
                                                          QuenlorSFTPClient::upload }));

            if (media.getChildFile ("big.bin").getSize() != fileBytes)
                ours = -1.0;
        }

        const auto theirs = bench.cliTransferSeconds ("put " + source.getFullPathName() + " " + media.getChildFile ("theirs.bin").getFullPathName());
        report (state, "upload", bench, ours, theirs);
    }
}
BENCHMARK (sftp_upload_time_vs_cli)->Iterations (1)->Unit (benchmark::kMillisecond);
