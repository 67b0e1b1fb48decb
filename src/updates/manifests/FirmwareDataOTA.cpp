#include "updates/manifests/FirmwareDataOTA.h"

#include "updates/manifests/BuiltInFirmware.h"
#include "updates/manifests/UpdateManifests.h"

#include <juce_cryptography/juce_cryptography.h>

namespace
{
    // Archives for devices other than consoles are small; a console's goes to its volume
    // by file, never through memory.
    constexpr juce::int64 maxStreamBytes = 256 * 1024 * 1024;

    bool isMd5Text (const juce::String& text)
    {
        return text.length() == 32 && text.containsOnly ("0123456789abcdef");
    }
}

juce::File getDefaultDownloadFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("ZORV")
        .getChildFile ("Velmaro App Downloads");
}

juce::String md5OfFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return {};

    return juce::MD5 (file).toHexString().toLowerCase();
}

juce::String readChecksumText (const juce::File& checksumFile)
{
    return checksumFile.loadFileAsString().trim().toLowerCase();
}

bool checkArchiveMd5 (const juce::File& checksumFile, const juce::File& archiveFile)
{
    const auto expected = readChecksumText (checksumFile);
    return isMd5Text (expected) && md5OfFile (archiveFile) == expected;
}

//==============================================================================
FirmwareDataOTA::FirmwareDataOTA (bool ota, const juce::String& devices, const juce::String& mainConsole,
                                  const juce::String& compactConsole, bool beta, bool testing, Options o)
    : otaEnabled (ota),
      devicesManifestText (devices),
      mainConsoleManifestText (mainConsole),
      compactConsoleManifestText (compactConsole),
      betaChannel (beta),
      testingChannel (testing),
      options (std::move (o)),
      thread (std::make_unique<juce::TimeSliceThread> ("Firmware File Downloader"))
{
    self = this;
    lastActivity = now();

    // Started even without a device manifest: a console still downloads from its own
    // manifest, and a request that cannot be served must still end with downloadFinished.
    thread->startThread();
}

FirmwareDataOTA::~FirmwareDataOTA()
{
    thread->removeAllClients();
    downloadTask.reset();
    thread->stopThread (10000);
}

juce::File FirmwareDataOTA::getChecksumFile() const { return options.downloadFolder.getChildFile ("archive.md5"); }
juce::File FirmwareDataOTA::getArchiveFile() const { return options.downloadFolder.getChildFile ("archive.tar.gz"); }

bool FirmwareDataOTA::manifestApplies (int productId) const
{
    return (otaEnabled || isConsoleProduct (productId)) && hasManifestEntry (productId);
}

void FirmwareDataOTA::requestFirmware (const std::optional<FirmwareDeviceInfo>& info, bool forceBuiltIn)
{
    if (! info.has_value())
        return;

    const int pid = info->productId;
    const auto newer = builtInIsNewer.find (pid);

    if (! manifestApplies (pid) || forceBuiltIn || (newer != builtInIsNewer.end() && newer->second))
    {
        noDownloadNeeded();
        return;
    }

    postToMessageThread ([] (FirmwareDataOTA& o) { o.downloadStarted(); });

    const juce::ScopedLock sl (requestLock);
    resolveFirmwareUrls (pid);
    thread->addTimeSliceClient (this);
    phase = FetchChecksum;
    lastActivity = now();
}

void FirmwareDataOTA::resolveFirmwareUrls (int pid)
{
    pending = {};
    pending.productId = pid;

    const auto& text = UpdateManifests::isMainConsoleProduct (pid)    ? mainConsoleManifestText
                     : UpdateManifests::isCompactConsoleProduct (pid) ? compactConsoleManifestText
                                                                      : devicesManifestText;
    const auto manifest = parseManifest (text);

    if (manifest.isVoid())
        return;

    const auto channel = getReleaseChannelKey (pid, testingChannel, betaChannel);
    const bool consoleManifest = UpdateManifests::isMainConsoleProduct (pid) || UpdateManifests::isCompactConsoleProduct (pid);

    auto lookUp = [&] (const juce::String& key) {
        return consoleManifest ? readManifestText (manifest, { channel, key })
                               : readManifestText (manifest, { getManifestName (pid), channel, key });
    };

    // The manifest names host and path; the scheme is always ours. A missing value leaves
    // no address at all, and the run fails.
    const auto checksum = lookUp (getMd5Key (pid));
    const auto archive = lookUp (getUrlKey (pid));

    if (checksum.isNotEmpty())
        pending.checksumUrl = UpdateManifests::httpsPrefix + checksum;

    if (archive.isNotEmpty())
        pending.archiveUrl = UpdateManifests::httpsPrefix + archive;
}

FirmwareVersion FirmwareDataOTA::getVersionForDevice (int pid)
{
    const auto builtIn = getBuiltInFirmwareVersion (pid);

    if (! manifestApplies (pid))
        return builtIn;

    // A console's version lives in its own manifest, like its archive.
    const bool mainOrCompact = UpdateManifests::isMainConsoleProduct (pid) || UpdateManifests::isCompactConsoleProduct (pid);
    const auto& text = UpdateManifests::isMainConsoleProduct (pid)    ? mainConsoleManifestText
                     : UpdateManifests::isCompactConsoleProduct (pid) ? compactConsoleManifestText
                                                                      : devicesManifestText;
    const auto manifest = parseManifest (text);

    if (manifest.isVoid())
        return {};

    const auto channel = getReleaseChannelKey (pid, testingChannel, betaChannel);
    const auto versionText = mainOrCompact ? readManifestText (manifest, { channel, getVersionKey (pid) })
                                           : readManifestText (manifest, { getManifestName (pid), channel, getVersionKey (pid) });
    const auto published = FirmwareVersion::fromString (versionText);

    if (published < builtIn)
    {
        builtInIsNewer[pid] = true;
        return builtIn;
    }

    builtInIsNewer[pid] = false;
    return published;
}

std::optional<VerifiedArchive> FirmwareDataOTA::takeVerifiedArchive (const std::optional<FirmwareDeviceInfo>& info)
{
    if (! info.has_value())
        return {};

    const juce::ScopedLock sl (archiveLock);
    auto taken = std::exchange (verified, std::nullopt);

    // An archive downloaded for another product is never handed out.
    if (! taken.has_value() || taken->productId != (int) info->productId)
        return {};

    return taken;
}

std::unique_ptr<juce::InputStream> FirmwareDataOTA::takeFirmwareStream (const std::optional<FirmwareDeviceInfo>& info)
{
    if (! info.has_value())
        return {};

    const int pid = info->productId;
    const auto newer = builtInIsNewer.find (pid);

    if (! manifestApplies (pid) || (newer != builtInIsNewer.end() && newer->second))
        return getBuiltInFirmwareImage (pid, false);

    const auto archive = takeVerifiedArchive (info);

    if (! archive.has_value() || archive->archive.getSize() > maxStreamBytes)
        return {};

    // Hand out exactly the bytes that were checked, not whatever the file holds later.
    juce::MemoryBlock bytes;

    if (! archive->archive.loadFileAsData (bytes) || juce::MD5 (bytes).toHexString().toLowerCase() != archive->md5)
        return {};

    return std::make_unique<juce::MemoryInputStream> (std::move (bytes), false);
}

//==============================================================================
int FirmwareDataOTA::useTimeSlice()
{
    // Arriving bytes do not count as activity: a download that drags on fails too.
    if (phase.load() != Idle && now() - lastActivity.load() >= options.watchdogMs)
        phase = Failed;

    switch (phase.load())
    {
        case FetchChecksum:
        {
            {
                const juce::ScopedLock sl (requestLock);
                current = pending;
            }

            downloadTask.reset();
            expectedMd5.clear();
            const auto file = getChecksumFile();

            if (! preparePrivateFolder (options.downloadFolder) || current.checksumUrl.isEmpty())
            {
                phase = Failed;
                break;
            }

            if (file.existsAsFile())
                file.deleteFile();

            if (file.exists())
            {
                phase = Failed;
                break;
            }

            downloadTask = std::make_unique<HttpsDownload> (current.checksumUrl, file, options.https);
            phase = downloadTask->hadError() ? Failed : WaitChecksum;
            break;
        }

        case WaitChecksum:
        {
            if (downloadTask == nullptr || downloadTask->hadError())
                phase = Failed;
            else if (downloadTask->isFinished())
                phase = FetchArchive;

            break;
        }

        case FetchArchive:
        {
            lastActivity = now();
            downloadTask.reset();
            expectedMd5 = readChecksumText (getChecksumFile());

            // A checksum file that holds anything but one digest is not a checksum.
            if (! isMd5Text (expectedMd5))
            {
                phase = Failed;
                break;
            }

            const auto archive = getArchiveFile();

            if (archive.exists() && md5OfFile (archive) != expectedMd5)
                archive.deleteFile();

            if (archive.exists() && ! archive.existsAsFile())
            {
                phase = Failed;
                break;
            }

            if (current.archiveUrl.isEmpty())
            {
                phase = Failed;
                break;
            }

            // An archive left from an earlier run that matches the fresh checksum is used as it is.
            if (archive.existsAsFile())
            {
                phase = Verify;
                break;
            }

            downloadTask = std::make_unique<HttpsDownload> (current.archiveUrl, archive, options.https);
            phase = downloadTask->hadError() ? Failed : WaitArchive;
            break;
        }

        case WaitArchive:
        {
            if (downloadTask == nullptr || downloadTask->hadError())
            {
                phase = Failed;
                break;
            }

            const auto total = downloadTask->getTotalLength();

            if (total > 0)
            {
                const auto fraction = (double) downloadTask->getLengthDownloaded() / (double) total;
                postToMessageThread ([fraction] (FirmwareDataOTA& o) { o.downloadProgress.set (fraction); });
            }

            if (downloadTask->isFinished())
                phase = Verify;

            break;
        }

        case Verify:
        {
            lastActivity = now();
            downloadTask.reset();
            const auto archive = getArchiveFile();
            const auto digest = md5OfFile (archive);

            if (getChecksumFile().existsAsFile() && isMd5Text (expectedMd5) && digest == expectedMd5)
            {
                const juce::ScopedLock sl (archiveLock);
                verified = VerifiedArchive { current.productId, archive, getChecksumFile(), digest };
                phase = Done;
            }
            else
            {
                // Nothing that failed its check stays where an updater might find it.
                archive.deleteFile();
                phase = Failed;
            }

            break;
        }

        default:
            break;
    }

    const auto p = phase.load();

    if (p == Failed || p == Done)
        finishRun();

    return options.sliceIntervalMs;
}

void FirmwareDataOTA::finishRun()
{
    downloadTask.reset();
    lastActivity = now();

    // A request that arrived meanwhile has set phase 1 again: its run goes on and reports
    // for both.
    const juce::ScopedLock sl (requestLock);
    int expected = phase.load();

    if ((expected == Failed || expected == Done) && phase.compare_exchange_strong (expected, Idle))
    {
        thread->removeTimeSliceClient (this);
        postToMessageThread ([] (FirmwareDataOTA& o) { o.downloadFinished(); });
    }
}

void FirmwareDataOTA::postToMessageThread (std::function<void (FirmwareDataOTA&)> call)
{
    juce::MessageManager::callAsync ([weak = self, call = std::move (call)] {
        if (auto* o = weak.get())
            call (*o);
    });
}
