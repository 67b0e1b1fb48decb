#include "updates/manifests/AppUpdater.h"

#include "updates/manifests/UpdateManifests.h"

ZorvAppUpdater::ZorvAppUpdater (const juce::String& text, std::string key, bool beta, bool closedBeta, AppUpdateOptions o)
    : manifestText (text),
      appManifestKey (std::move (key)),
      betaChannel (beta),
      closedBetaChannel (closedBeta),
      options (std::move (o)),
      worker ("App Update Thread", options.sliceIntervalMs, [this] (double fraction) {
          // The download is most of a run's time.
          post ([fraction] (ZorvAppUpdater& u) { u.progress.set (0.05 + 0.9 * fraction); });
      })
{
    self = this;
    availableVersion = FirmwareVersion::fromString (readAppManifestText (UpdateManifestKeys::updateVersionKey));
    cleanupRequested.connect ([this] { worker.cleanUp(); });
}

ZorvAppUpdater::~ZorvAppUpdater()
{
    stopWorker();
}

juce::String ZorvAppUpdater::channelKey() const
{
    using namespace UpdateManifestKeys;

    if (! betaChannel)
        return mainVersionKey;

    return closedBetaChannel ? appClosedBetaVersionKey : betaVersionKey;
}

juce::String ZorvAppUpdater::readAppManifestText (const juce::String& key) const
{
    return readManifestText (parseManifest (manifestText),
                             { juce::String (appManifestKey), UpdateManifestKeys::appPlatformKey, channelKey(), key });
}

juce::String ZorvAppUpdater::getAvailableVersionText() const
{
    return availableVersion.isZero() ? juce::String() : availableVersion.toString();
}

bool ZorvAppUpdater::isUpToDate() const
{
    if (availableVersion.isZero())
        return false;

    auto running = options.runningVersion;

    if (running.isEmpty())
        if (auto* app = juce::JUCEApplicationBase::getInstance())
            running = app->getApplicationVersion();

    return FirmwareVersion::fromString (running) >= availableVersion;
}

void ZorvAppUpdater::resolveDownloadUrls()
{
    const auto package = readAppManifestText (UpdateManifestKeys::appDownloadUrlKey);
    const auto checksum = readAppManifestText (UpdateManifestKeys::appDownloadMd5Key);

    const juce::ScopedLock sl (lock);
    packageUrl = package.isNotEmpty() ? UpdateManifestKeys::httpsPrefix + package : juce::String();
    checksumUrl = checksum.isNotEmpty() ? UpdateManifestKeys::httpsPrefix + checksum : juce::String();
}

juce::String ZorvAppUpdater::getFailureReason() const
{
    const juce::ScopedLock sl (lock);
    return failureReason;
}

void ZorvAppUpdater::startUpdate()
{
    lastRunSucceeded = false;
    VerifiedDownload::Job job;

    {
        const juce::ScopedLock sl (lock);
        failureReason.clear();
        job.checksumUrl = checksumUrl;
        job.payloadUrl = packageUrl;
    }

    // Published manifests name no checksum for the package: then the verified HTTPS layer
    // and the ZIP check are what vouch for it.
    job.checksumRequired = false;
    job.folder = options.downloadFolder;
    job.checksumFile = stagedChecksum();
    job.payloadFile = stagedPackage();
    job.https = options.https;
    job.watchdogMs = options.watchdogMs;
    job.accept = [this] (const juce::File& staged, const juce::String& md5) { return placePackage (staged, md5); };
    job.finished = [this] (const VerifiedDownload::Outcome& outcome) { runFinished (outcome); };
    job.alsoRemoveOnCleanup.add (getDownloadFileName());

    progress.set (0.0);
    post ([] (ZorvAppUpdater& u) { u.updateStarted(); });

    // Started here too: a run that nobody works on would never end.
    worker.start (std::move (job));
}

void ZorvAppUpdater::prepareForUpdate()
{
    resolveDownloadUrls();

    if (! worker.isThreadRunning())
        startThread();
}

juce::String ZorvAppUpdater::placePackage (const juce::File& staged, const juce::String& md5) const
{
    {
        juce::ZipFile zip (staged);

        if (zip.getNumEntries() == 0)
            return "The downloaded package is not a ZIP archive";

        // The package's first entry is its installer; a folder there is no package of ours.
        if (zip.getEntry (0)->filename.endsWithChar ('/'))
            return "The downloaded package holds no installer";
    }

    // Put where the user will find it, and checked again there.
    const auto destination = getDownloadFileName();

    if (! destination.getParentDirectory().createDirectory()
        || (destination.existsAsFile() && ! destination.deleteFile()) || destination.exists()
        || ! staged.moveFileTo (destination))
        return "Cannot put the package at " + destination.getFullPathName();

    if (md5OfFile (destination) != md5)
    {
        destination.deleteFile();
        return "The package changed while it was put at " + destination.getFullPathName();
    }

    return {};
}

void ZorvAppUpdater::runFinished (const VerifiedDownload::Outcome& outcome)
{
    {
        const juce::ScopedLock sl (lock);
        failureReason = outcome.failureReason;
    }

    lastRunSucceeded = outcome.succeeded;

    if (outcome.cleanedUp)
        post ([] (ZorvAppUpdater& u) { u.progress.set (-1.0); });
    else if (outcome.succeeded)
        post ([] (ZorvAppUpdater& u) { u.progress.set (1.0); });

    post ([] (ZorvAppUpdater& u) { u.updateFinished(); });
}

void ZorvAppUpdater::post (std::function<void (ZorvAppUpdater&)> call)
{
    juce::MessageManager::callAsync ([weak = self, call = std::move (call)] {
        if (auto* u = weak.get())
            call (*u);
    });
}

//==============================================================================
CorvaneAppUpdater::CorvaneAppUpdater (const juce::String& text, const juce::String& skipped,
                                      bool beta, bool closedBeta, AppUpdateOptions o)
    : ZorvAppUpdater (text, UpdateManifestKeys::appManifestEntryKey.toStdString(), beta, closedBeta, std::move (o)),
      skippedVersion (skipped)
{
    updateOffered = ! isUpToDate() && ! isSkipped();

    if (updateOffered)
    {
        resolveDownloadUrls();
        startThread();
    }
}

CorvaneAppUpdater::~CorvaneAppUpdater()
{
    // The worker asks this object for the package's name: it stops before this part goes.
    stopWorker();
}

bool CorvaneAppUpdater::isSkipped() const
{
    return FirmwareVersion::fromString (skippedVersion) >= availableVersion;
}

juce::File CorvaneAppUpdater::getDownloadFileName() const
{
    return options.destinationFolder.getChildFile ("Velmaro App Windows v" + availableVersion.toString() + ".zip");
}
