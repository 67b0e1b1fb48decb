#include "updates/manifests/AppUpdater.h"

#include "updates/manifests/UpdateManifests.h"

ZorvAppUpdater::ZorvAppUpdater (const juce::String& text, std::string key, bool beta, bool closedBeta, AppUpdateOptions o)
    : manifestText (text),
      appManifestKey (std::move (key)),
      betaChannel (beta),
      closedBetaChannel (closedBeta),
      options (std::move (o)),
      thread (std::make_unique<juce::TimeSliceThread> ("App Update Thread"))
{
    self = this;
    lastActivity = now();
    availableVersion = FirmwareVersion::fromString (readAppManifestText (versionKey));
    cleanupRequested.connect ([this] { phase = Cleanup; });
}

ZorvAppUpdater::~ZorvAppUpdater()
{
    stopWorker();
    thread->stopThread (10000);
}

void ZorvAppUpdater::stopWorker()
{
    thread->removeAllClients();
    downloadTask.reset();
}

juce::String ZorvAppUpdater::channelKey() const
{
    if (! betaChannel)
        return "main-version";

    return closedBetaChannel ? "closed-v1-beta-version" : "beta-version";
}

juce::String ZorvAppUpdater::readAppManifestText (const std::string& key) const
{
    return readManifestText (parseManifest (manifestText),
                             { juce::String (appManifestKey), juce::String (platformKey), channelKey(), juce::String (key) });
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
    const auto package = readAppManifestText (downloadKey);
    const auto checksum = readAppManifestText (checksumKey);

    const juce::ScopedLock sl (urlLock);
    packageUrl = package.isNotEmpty() ? UpdateManifests::httpsPrefix + package : juce::String();
    checksumUrl = checksum.isNotEmpty() ? UpdateManifests::httpsPrefix + checksum : juce::String();
}

void ZorvAppUpdater::startThread()
{
    if (! thread->isThreadRunning())
        thread->startThread();
}

void ZorvAppUpdater::startUpdate()
{
    lastActivity = now();
    downloadTask.reset();
    lastRunSucceeded = false;
    packageReady = false;

    // Started here too: a run that nobody works on would never end.
    startThread();
    thread->addTimeSliceClient (this);
    progress.set (0.0);
    post ([] (ZorvAppUpdater& u) { u.updateStarted(); });
    phase = FetchChecksum;
}

int ZorvAppUpdater::useTimeSlice()
{
    // Arriving bytes do not count as activity: a download that drags on fails too.
    if (phase.load() != Idle && now() - lastActivity.load() >= options.watchdogMs)
        phase = Failed;

    switch (phase.load())
    {
        case FetchChecksum:
        {
            lastActivity = now();
            downloadTask.reset();

            juce::String url;

            {
                const juce::ScopedLock sl (urlLock);
                url = checksumUrl;
            }

            const auto file = stagedChecksum();

            // Without a checksum to check it against, no package is handed to the user.
            if (url.isEmpty() || ! preparePrivateFolder (options.downloadFolder)
                || (file.existsAsFile() && ! file.deleteFile()) || file.exists())
            {
                phase = Failed;
                break;
            }

            downloadTask = std::make_unique<HttpsDownload> (url, file, options.https);
            phase = downloadTask->hadError() ? Failed : WaitChecksum;
            break;
        }

        case WaitChecksum:
            if (downloadTask == nullptr || downloadTask->hadError())
                phase = Failed;
            else if (downloadTask->isFinished())
                phase = StartDownload;

            break;

        case StartDownload:
        {
            lastActivity = now();
            downloadTask.reset();
            expectedMd5 = readChecksumText (stagedChecksum());

            juce::String url;

            {
                const juce::ScopedLock sl (urlLock);
                url = packageUrl;
            }

            const auto file = stagedPackage();

            if (expectedMd5.length() != 32 || url.isEmpty() || (file.existsAsFile() && ! file.deleteFile()) || file.exists())
            {
                phase = Failed;
                break;
            }

            downloadTask = std::make_unique<HttpsDownload> (url, file, options.https);
            phase = downloadTask->hadError() ? Failed : Downloading;
            break;
        }

        case Downloading:
        {
            if (downloadTask == nullptr || downloadTask->hadError())
            {
                phase = Failed;
                break;
            }

            if (const auto total = downloadTask->getTotalLength(); total > 0)
            {
                const auto fraction = 0.05 + 0.9 * (double) downloadTask->getLengthDownloaded() / (double) total;
                post ([fraction] (ZorvAppUpdater& u) { u.progress.set (fraction); });
            }

            if (downloadTask->isFinished())
                phase = Verify;

            break;
        }

        case Verify:
        {
            lastActivity = now();
            downloadTask.reset();
            const auto staged = stagedPackage();
            const auto destination = getDownloadFileName();
            bool ok = md5OfFile (staged) == expectedMd5;

            if (ok)
            {
                juce::ZipFile zip (staged);
                ok = zip.getNumEntries() > 0;
            }

            // Put where the user will find it, and checked again there.
            ok = ok && destination.getParentDirectory().createDirectory()
              && (! destination.existsAsFile() || destination.deleteFile())
              && staged.moveFileTo (destination)
              && md5OfFile (destination) == expectedMd5;

            if (! ok)
                staged.deleteFile();

            packageReady = ok;
            phase = ok ? Done : Failed;
            break;
        }

        case Cleanup:
        {
            post ([] (ZorvAppUpdater& u) { u.progress.set (-1.0); });
            downloadTask.reset();

            bool gone = true;

            for (const auto& f : { getDownloadFileName(), stagedPackage(), stagedChecksum() })
            {
                if (f.existsAsFile())
                    f.deleteFile();

                gone = gone && ! f.exists();
            }

            // A cleaned-up run has nothing to show the user.
            packageReady = false;
            phase = gone ? Done : Failed;
            break;
        }

        default:
            break;
    }

    if (const auto p = phase.load(); p == Failed || p == Done)
        finishRun();

    return options.sliceIntervalMs;
}

void ZorvAppUpdater::finishRun()
{
    thread->removeTimeSliceClient (this);
    lastActivity = now();
    phase = Idle;
    downloadTask.reset();
    lastRunSucceeded = packageReady.load();

    if (packageReady)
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
    : ZorvAppUpdater (text, "vl-app-manifest", beta, closedBeta, std::move (o)),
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
