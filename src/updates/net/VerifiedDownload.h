#pragma once

#include "updates/net/Https.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>

/** How large each kind of download may grow before it is stopped and deleted. */
namespace DownloadLimits
{
    /** A checksum file holds one digest and perhaps a line break or a file name. */
    inline constexpr juce::int64 checksumFileBytes = 4 * 1024;

    /** Firmware archives and application packages: well above the largest real one. */
    inline constexpr juce::int64 packageBytes = (juce::int64) 512 * 1024 * 1024;
}

/** The folder that downloads go to unless a caller names another: private to this user. */
juce::File getDefaultDownloadFolder();

/** The MD5 digest of a file as 32 lower-case hexadecimal characters; empty when there is
    no such file. */
juce::String md5OfFile (const juce::File& file);

/** The same, read in blocks that look at shouldStop between them: empty when it stopped
    (or the file could not be read to its end). */
juce::String md5OfFileStoppable (const juce::File& file, const std::function<bool()>& shouldStop);

/** Whether the text is an MD5 digest as md5OfFile writes it. */
bool isMd5Text (const juce::String& text);

/** The digest a checksum file holds: its text with white space around it trimmed, in lower
    case. Empty when the file is missing, larger than DownloadLimits::checksumFileBytes, or
    holds anything but one MD5 digest (a file name after it, for example). */
juce::String readChecksumText (const juce::File& checksumFile);

/** Whether the archive's digest equals the digest the checksum file holds. */
bool checkArchiveMd5 (const juce::File& checksumFile, const juce::File& archiveFile);

/** What one verified download fetches, where it puts it, and what it tells its owner. */
struct VerifiedDownloadJob
{
    /** The file that names the payload's MD5 digest; empty when none is published. */
    juce::String checksumUrl;
    /** Whether a payload without a checksum file fails (firmware) or is checked by accept
        alone (the application package, over the verified HTTPS layer). */
    bool checksumRequired = true;
    juce::String payloadUrl;

    /** Made private to this user before anything is written into it. */
    juce::File folder;
    juce::File checksumFile, payloadFile;
    /** A payload left by an earlier run that matches the fresh checksum is used as it is. */
    bool reusePayloadThatMatches = false;

    HttpsOptions https;
    /** A run that has not moved on for this long fails; arriving bytes do not count. */
    juce::uint32 watchdogMs = 180000;

    /** How a file's digest is computed; replaceable so that a test can act while a
        verification runs. */
    std::function<juce::String (const juce::File&)> digestOf = md5OfFile;

    /** Worker thread, once the payload matched its checksum (or had none to match): checks
        it further or puts it in place. Returns why it is refused; empty to accept it. */
    std::function<juce::String (const juce::File& payload, const juce::String& md5)> accept;

    struct Outcome
    {
        bool succeeded = false;
        /** The run was stopped by a cleanup, which removed its files. */
        bool cleanedUp = false;
        /** Why the run failed; empty after success. */
        juce::String failureReason;
        juce::File payload, checksum;
        /** The payload's MD5 digest (32 lower-case hexadecimal characters). */
        juce::String md5;
        /** Whether md5 was compared with a published checksum. */
        bool checkedAgainstChecksum = false;
    };

    /** Worker thread, when the run ends and no newer job has replaced it. Runs while the
        worker holds its hand-over lock: keep it short, and never call back into the worker. */
    std::function<void (const Outcome&)> finished;

    /** Removed by a cleanup besides the checksum file and the payload. */
    juce::Array<juce::File> alsoRemoveOnCleanup;
};

/** Fetches a checksum file, then the payload it names, verifies the payload against it and
    hands the result to its owner, on a juce::TimeSliceThread of its own. A failed run
    removes both files.

    One run at a time: a job started while another runs replaces it at once. The replaced
    run's slice may still finish its step, but everything it would hand over is dropped, so
    the newest job always runs and is the only one that reports. Every phase change is a
    compare-and-exchange from the phase its slice started with, under the lock that start
    and cleanUp take, so neither of them is ever overwritten by a slice that was already
    running. */
class VerifiedDownload : private juce::TimeSliceClient
{
public:
    using Job = VerifiedDownloadJob;
    using Outcome = VerifiedDownloadJob::Outcome;

    enum Phase
    {
        Idle = 0,
        FetchChecksum,
        WaitChecksum,
        FetchPayload,
        WaitPayload,
        Verify,
        Failed,
        Done,
        Cleanup
    };

    /** progress receives the fraction of the payload downloaded, on the worker thread. */
    VerifiedDownload (const juce::String& threadName, int sliceIntervalMs,
                      std::function<void (double)> progress = {});
    ~VerifiedDownload() override;

    /** Starts the worker thread; start does it too. */
    void startThread();

    /** Starts a run for the job; a run in progress is replaced. Any thread. */
    void start (Job job);

    /** Stops the run in progress at its next slice and removes its files; ends with
        Outcome::cleanedUp. No effect while idle. Any thread. */
    void cleanUp();

    /** Stops the worker and waits for it: no callback runs after it returns. An owner whose
        callbacks use parts of it that go first calls it from its destructor. */
    void stop();

    int getPhase() const noexcept { return phase.load(); }

    /** Whether the worker thread has been started and not stopped. */
    bool isThreadRunning() const { return thread->isThreadRunning(); }

private:
    int useTimeSlice() override;

    /** Adopts the newest job if this slice starts a run; false when there is none. */
    void adoptNewestJob();
    /** The hand-over: false when start or cleanUp has replaced this run meanwhile. */
    bool handOver (int from, int to);
    void finishRun (int from, Outcome outcome);
    /** Keeps the reason for the run's outcome; returns Failed. */
    int failWith (const juce::String& reason);

    int fetchChecksum();
    int waitForChecksum();
    int fetchPayload();
    int waitForPayload();
    int verify();
    int cleanUpFiles();

    /** False (with the reason kept) when an earlier file cannot be removed. */
    bool removeOldFile (const juce::File& file);
    int startDownload (const juce::String& url, const juce::File& file, juce::int64 limit, int waitPhase);
    int awaitDownload (int waitPhase, int nextPhase);

    static juce::uint32 now() { return juce::Time::getMillisecondCounter(); }

    const int sliceIntervalMs;
    const std::function<void (double)> progress;

    std::atomic<int> phase { Idle };
    std::atomic<juce::uint32> lastActivity { 0 };

    juce::CriticalSection lock;
    Job pending;                     // guarded by lock
    juce::uint32 requestedRun = 0;   // guarded by lock: counts start and cleanUp calls
    juce::uint32 runningRun = 0;     // worker thread: the request the current run serves

    // The worker's own, used only on its thread.
    Job current;
    juce::String expectedMd5, failureReason;
    Outcome result;
    bool folderReady = false;
    std::unique_ptr<HttpsDownload> downloadTask;

    std::unique_ptr<juce::TimeSliceThread> thread;

    JUCE_DECLARE_NON_COPYABLE (VerifiedDownload)
};
