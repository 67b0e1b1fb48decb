#include "updates/net/VerifiedDownload.h"

#include <openssl/evp.h>

#include <juce_cryptography/juce_cryptography.h>

juce::File getDefaultDownloadFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("ZORV")
        .getChildFile ("Velmaro App Downloads");
}

juce::String md5OfFile (const juce::File& file)
{
    return md5OfFileStoppable (file, [] { return false; });
}

juce::String md5OfFileStoppable (const juce::File& file, const std::function<bool()>& shouldStop)
{
    if (! file.existsAsFile())
        return {};

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return {};

    std::unique_ptr<EVP_MD_CTX, decltype (&EVP_MD_CTX_free)> context (EVP_MD_CTX_new(), &EVP_MD_CTX_free);

    if (context == nullptr || EVP_DigestInit_ex (context.get(), EVP_md5(), nullptr) != 1)
        return {};

    constexpr int blockSize = 1 << 20;
    juce::HeapBlock<char> block (blockSize);

    while (! in.isExhausted())
    {
        if (shouldStop())
            return {};

        const auto n = in.read (block.get(), blockSize);

        if (n < 0 || (n == 0 && ! in.isExhausted()))
            return {};

        EVP_DigestUpdate (context.get(), block.get(), (size_t) n);
    }

    if (in.getStatus().failed())
        return {};

    unsigned char digest[EVP_MAX_MD_SIZE] {};
    unsigned int length = 0;

    if (EVP_DigestFinal_ex (context.get(), digest, &length) != 1)
        return {};

    return juce::String::toHexString (digest, (int) length, 0).toLowerCase();
}

bool isMd5Text (const juce::String& text)
{
    return text.length() == 32 && text.containsOnly ("0123456789abcdef");
}

juce::String readChecksumText (const juce::File& checksumFile)
{
    juce::FileInputStream in (checksumFile);

    if (! in.openedOk())
        return {};

    // Read one byte past the limit, so that a longer file is seen without reading it all.
    juce::MemoryBlock bytes;

    if (in.readIntoMemoryBlock (bytes, DownloadLimits::checksumFileBytes + 1) > (size_t) DownloadLimits::checksumFileBytes)
        return {};

    const auto text = bytes.toString().trim().toLowerCase();
    return isMd5Text (text) ? text : juce::String();
}

bool checkArchiveMd5 (const juce::File& checksumFile, const juce::File& archiveFile)
{
    const auto expected = readChecksumText (checksumFile);
    return expected.isNotEmpty() && md5OfFile (archiveFile) == expected;
}

//==============================================================================
VerifiedDownload::VerifiedDownload (const juce::String& threadName, int interval, std::function<void (double)> onProgress)
    : sliceIntervalMs (interval),
      progress (std::move (onProgress)),
      thread (std::make_unique<juce::TimeSliceThread> (threadName))
{
    lastActivity = now();
}

VerifiedDownload::~VerifiedDownload()
{
    stop();
    thread->stopThread (10000);
}

void VerifiedDownload::startThread()
{
    if (! thread->isThreadRunning())
        thread->startThread();
}

void VerifiedDownload::stop()
{
    thread->removeAllClients();
    downloadTask.reset();
}

void VerifiedDownload::start (Job job)
{
    startThread();

    const juce::ScopedLock sl (lock);
    pending = std::move (job);
    ++requestedRun;
    lastActivity = now();
    thread->addTimeSliceClient (this);
    phase = FetchChecksum;
}

void VerifiedDownload::cleanUp()
{
    const juce::ScopedLock sl (lock);

    if (phase.load() == Idle)
        return;

    ++requestedRun;
    phase = Cleanup;
}

void VerifiedDownload::adoptNewestJob()
{
    {
        const juce::ScopedLock sl (lock);
        current = pending;
        runningRun = requestedRun;
    }

    downloadTask.reset();
    expectedMd5.clear();
    failureReason.clear();
    result = {};
    folderReady = false;
}

bool VerifiedDownload::handOver (int from, int to)
{
    const juce::ScopedLock sl (lock);
    return runningRun == requestedRun && phase.compare_exchange_strong (from, to);
}

void VerifiedDownload::finishRun (int from, Outcome outcome)
{
    // Waits for the transfer's own thread, so not under the lock.
    downloadTask.reset();

    const juce::ScopedLock sl (lock);

    // Replaced meanwhile: the newer run goes on, and it is the one that reports.
    if (runningRun != requestedRun || ! phase.compare_exchange_strong (from, Idle))
        return;

    thread->removeTimeSliceClient (this);
    lastActivity = now();

    // A failed run leaves nothing behind in a folder it could make its own.
    if (! outcome.succeeded && folderReady)
    {
        current.checksumFile.deleteFile();
        current.payloadFile.deleteFile();
    }

    if (current.finished)
        current.finished (outcome);
}

int VerifiedDownload::failWith (const juce::String& reason)
{
    failureReason = reason;
    return Failed;
}

//==============================================================================
int VerifiedDownload::useTimeSlice()
{
    const int from = phase.load();

    if (from == Idle || from == Failed || from == Done)
        return sliceIntervalMs;

    if (from == FetchChecksum || from == Cleanup)
        adoptNewestJob();

    int next = from;

    // Arriving bytes do not count as activity: a download that drags on fails too.
    if (from != Cleanup && now() - lastActivity.load() >= current.watchdogMs)
        next = failWith ("Nothing was finished within " + juce::String (current.watchdogMs / 1000.0, 1) + " s");
    else if (from == FetchChecksum)
        next = fetchChecksum();
    else if (from == WaitChecksum)
        next = waitForChecksum();
    else if (from == FetchPayload)
        next = fetchPayload();
    else if (from == WaitPayload)
        next = waitForPayload();
    else if (from == Verify)
        next = verify();
    else if (from == Cleanup)
        next = cleanUpFiles();

    if (next == Failed)
    {
        Outcome outcome;
        outcome.cleanedUp = from == Cleanup;
        outcome.failureReason = failureReason;
        finishRun (from, outcome);
    }
    else if (next == Done)
    {
        finishRun (from, result);
    }
    else if (next != from && ! handOver (from, next))
    {
        // Replaced while this slice ran: what it started belongs to nobody.
        downloadTask.reset();
    }

    return sliceIntervalMs;
}

int VerifiedDownload::fetchChecksum()
{
    // Never through a link, never into a folder someone else can write to.
    if (! preparePrivateFolder (current.folder))
        return failWith ("Cannot prepare the download folder " + current.folder.getFullPathName());

    folderReady = true;

    if (current.checksumUrl.isNotEmpty())
        return startDownload (current.checksumUrl, current.checksumFile, DownloadLimits::checksumFileBytes, WaitChecksum);

    if (current.checksumRequired)
        return failWith ("The manifest names no checksum file");

    // Whatever an earlier run left is no checksum for this one.
    return removeOldFile (current.checksumFile) ? (int) FetchPayload : Failed;
}

int VerifiedDownload::waitForChecksum()
{
    return awaitDownload (WaitChecksum, FetchPayload);
}

int VerifiedDownload::fetchPayload()
{
    lastActivity = now();
    downloadTask.reset();

    if (current.checksumUrl.isNotEmpty())
    {
        expectedMd5 = readChecksumText (current.checksumFile);

        if (expectedMd5.isEmpty())
            return failWith ("The checksum file does not hold one MD5 digest");
    }

    if (current.payloadUrl.isEmpty())
        return failWith ("The manifest names no download address");

    const auto& payload = current.payloadFile;

    if (current.reusePayloadThatMatches && expectedMd5.isNotEmpty() && payload.existsAsFile()
        && current.digestOf (payload) == expectedMd5)
        return Verify;

    return startDownload (current.payloadUrl, payload, DownloadLimits::packageBytes, WaitPayload);
}

int VerifiedDownload::waitForPayload()
{
    if (downloadTask != nullptr && progress)
        if (const auto total = downloadTask->getTotalLength(); total > 0)
            progress ((double) downloadTask->getLengthDownloaded() / (double) total);

    return awaitDownload (WaitPayload, Verify);
}

bool VerifiedDownload::removeOldFile (const juce::File& file)
{
    if (file.existsAsFile())
        file.deleteFile();

    if (! file.exists())
        return true;

    failWith ("Cannot remove the old " + file.getFullPathName());
    return false;
}

int VerifiedDownload::startDownload (const juce::String& url, const juce::File& file, juce::int64 limit, int waitPhase)
{
    if (! removeOldFile (file))
        return Failed;

    downloadTask = std::make_unique<HttpsDownload> (url, file, current.https, limit);
    return downloadTask->hadError() ? failWith ("Cannot download " + file.getFileName() + ": " + downloadTask->getError())
                                    : waitPhase;
}

int VerifiedDownload::awaitDownload (int waitPhase, int nextPhase)
{
    if (downloadTask == nullptr)
        return failWith ("A download went missing");

    // Finished is set after the error, so an error is never missed here.
    if (! downloadTask->isFinished())
        return waitPhase;

    if (downloadTask->hadError())
        return failWith ("Cannot download " + downloadTask->getTargetFile().getFileName() + ": " + downloadTask->getError());

    return nextPhase;
}

int VerifiedDownload::verify()
{
    lastActivity = now();
    downloadTask.reset();

    const auto& payload = current.payloadFile;
    const auto digest = payload.existsAsFile() ? current.digestOf (payload) : juce::String();
    juce::String problem;

    if (! isMd5Text (digest))
        problem = "The downloaded file is missing";
    else if (expectedMd5.isNotEmpty() && digest != expectedMd5)
        problem = "The downloaded file does not match its checksum";
    else if (expectedMd5.isNotEmpty() && ! current.checksumFile.existsAsFile())
        problem = "The checksum file is gone";
    else if (current.accept)
        problem = current.accept (payload, digest);

    if (problem.isNotEmpty())
    {
        // Nothing that failed its check stays where someone might take it.
        payload.deleteFile();
        return failWith (problem);
    }

    result.succeeded = true;
    result.payload = payload;
    result.checksum = current.checksumFile;
    result.md5 = digest;
    result.checkedAgainstChecksum = expectedMd5.isNotEmpty();
    return Done;
}

int VerifiedDownload::cleanUpFiles()
{
    downloadTask.reset();

    auto files = current.alsoRemoveOnCleanup;
    files.add (current.checksumFile, current.payloadFile);

    for (const auto& f : files)
    {
        if (f.existsAsFile())
            f.deleteFile();

        if (f.exists())
            return failWith ("Cannot remove " + f.getFullPathName());
    }

    return failWith ("Stopped; its files were removed");
}
