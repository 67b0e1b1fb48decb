#include "updates/manifests/FirmwareDataOTA.h"

#include "updates/manifests/BuiltInFirmware.h"
#include "updates/manifests/UpdateManifests.h"

#include <juce_cryptography/juce_cryptography.h>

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
      worker ("Firmware File Downloader", options.sliceIntervalMs, [this] (double fraction) {
          postToMessageThread ([fraction] (FirmwareDataOTA& d) { d.downloadProgress.set (fraction); });
      })
{
    self = this;

    // Started even without a device manifest: a console still downloads from its own
    // manifest, and a request that cannot be served must still end with downloadFinished.
    worker.startThread();
}

FirmwareDataOTA::~FirmwareDataOTA()
{
    worker.stop();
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

    postToMessageThread ([] (FirmwareDataOTA& d) { d.downloadStarted(); });

    setFailureReason ({});
    const auto urls = resolveFirmwareUrls (pid);

    VerifiedDownload::Job job;
    job.checksumUrl = urls.checksum;
    job.payloadUrl = urls.archive;
    job.folder = options.downloadFolder;
    job.checksumFile = getChecksumFile();
    job.payloadFile = getArchiveFile();
    job.reusePayloadThatMatches = true;
    job.https = options.https;
    job.watchdogMs = options.watchdogMs;
    job.digestOf = options.digestOf;
    job.finished = [this, pid] (const VerifiedDownload::Outcome& outcome) { runFinished (pid, outcome); };

    // A run still going for an earlier request is replaced, never reported.
    worker.start (std::move (job));

    // From here no earlier run can hand over an archive, and the files of one still waiting
    // are about to be replaced.
    const juce::ScopedLock sl (archiveLock);
    verified.reset();
}

FirmwareDataOTA::FirmwareUrls FirmwareDataOTA::resolveFirmwareUrls (int pid) const
{
    FirmwareUrls urls;

    const auto& text = UpdateManifests::isMainConsoleProduct (pid)    ? mainConsoleManifestText
                     : UpdateManifests::isCompactConsoleProduct (pid) ? compactConsoleManifestText
                                                                      : devicesManifestText;
    const auto manifest = parseManifest (text);

    if (manifest.isVoid())
        return urls;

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
        urls.checksum = UpdateManifestKeys::httpsPrefix + checksum;

    if (archive.isNotEmpty())
        urls.archive = UpdateManifestKeys::httpsPrefix + archive;

    return urls;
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

    // An archive downloaded for another product is never handed out, and stays for its own.
    if (! verified.has_value() || verified->productId != (int) info->productId)
        return {};

    return std::exchange (verified, std::nullopt);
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

    if (! archive.has_value())
        return {};

    if (const auto size = archive->archive.getSize(); size > largestStreamedImageBytes)
    {
        setFailureReason ("The firmware archive (" + juce::File::descriptionOfSizeInBytes (size)
                          + ") is larger than a device image may be ("
                          + juce::File::descriptionOfSizeInBytes (largestStreamedImageBytes) + ")");
        return {};
    }

    // Hand out exactly the bytes that were checked, not whatever the file holds later.
    juce::MemoryBlock bytes;

    if (! archive->archive.loadFileAsData (bytes) || juce::MD5 (bytes).toHexString().toLowerCase() != archive->md5)
    {
        setFailureReason ("The firmware archive changed after it was verified");
        return {};
    }

    // The stream takes the block: a stream over the local would outlive it.
    return std::make_unique<juce::MemoryInputStream> (std::move (bytes));
}

juce::String FirmwareDataOTA::getFailureReason() const
{
    const juce::ScopedLock sl (archiveLock);
    return failureReason;
}

void FirmwareDataOTA::setFailureReason (const juce::String& reason)
{
    const juce::ScopedLock sl (archiveLock);
    failureReason = reason;
}

//==============================================================================
void FirmwareDataOTA::runFinished (int pid, const VerifiedDownload::Outcome& outcome)
{
    {
        const juce::ScopedLock sl (archiveLock);

        // A failure leaves no archive: the taker gets null.
        if (outcome.succeeded)
            verified = VerifiedArchive { pid, outcome.payload, outcome.checksum, outcome.md5 };
        else
            failureReason = outcome.failureReason;
    }

    postToMessageThread ([] (FirmwareDataOTA& d) { d.downloadFinished(); });
}

void FirmwareDataOTA::postToMessageThread (std::function<void (FirmwareDataOTA&)> call)
{
    juce::MessageManager::callAsync ([weak = self, call = std::move (call)] {
        if (auto* d = weak.get())
            call (*d);
    });
}
