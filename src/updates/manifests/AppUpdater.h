#pragma once

#include "core/Property_Base.h"
#include "core/FirmwareVersion.h"
#include "updates/net/VerifiedDownload.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <string>

struct AppUpdateOptions
{
    HttpsOptions https;
    /** Where the package is downloaded and checked before the user sees it; private. */
    juce::File downloadFolder = getDefaultDownloadFolder();
    /** Where the checked package is put for the user. */
    juce::File destinationFolder = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    /** The running application's version; empty: the one the application object reports. */
    juce::String runningVersion;
    /** A run that has not moved on for this long fails. */
    juce::uint32 watchdogMs = 360000;
    int sliceIntervalMs = 500;
};

/** Learns from the maker's manifest whether a newer version of the application is
    published and, when the user accepts, downloads its package from the update server over
    verified HTTPS, checks that it is a ZIP archive (and, when the manifest names a checksum
    file, that it matches it) and puts it where the user finds it. The package is never
    unpacked or run from here. Works on the "App Update Thread". */
class ZorvAppUpdater
{
public:
    ZorvAppUpdater (const juce::String& manifestText, std::string appManifestKey,
                    bool betaChannel, bool closedBetaChannel, AppUpdateOptions options);
    virtual ~ZorvAppUpdater();

    /** 0 to 1 while a run works; -1 once a cleanup has run. Set on the message thread. */
    Property_Base<std::recursive_mutex, double> progress { 0.0 };

    /** Delivered on the message thread. */
    sigslot::signal<> updateStarted;
    /** Emitting it stops a running update and deletes its files. */
    sigslot::signal<> cleanupRequested;
    /** Delivered on the message thread when a run ends, well or not. */
    sigslot::signal<> updateFinished;

    FirmwareVersion getAvailableVersion() const noexcept { return availableVersion; }
    /** The published version as the update window shows it; empty when there is none. */
    juce::String getAvailableVersionText() const;

    /** True when the running application is at least the published version. */
    bool isUpToDate() const;
    bool isUpdateOffered() const noexcept { return updateOffered; }

    void startUpdate();

    /** Makes an update possible even when none is offered (a device needs a newer
        application): reads the package's address and starts the worker thread. */
    void prepareForUpdate();

    /** Whether the last run ended with a checked package in place. */
    bool didLastUpdateSucceed() const noexcept { return lastRunSucceeded.load(); }

    /** Why the last run failed (an HTTPS error, a checksum mismatch, ...); empty after a
        success. Any thread. */
    juce::String getFailureReason() const;

    /** Where the checked package is (or will be) for the user. */
    virtual juce::File getDownloadFileName() const = 0;

    /** One of VerifiedDownload::Phase. */
    int getPhase() const noexcept { return worker.getPhase(); }

    /** Whether the "App Update Thread" has been started (only when an update is offered). */
    bool isWorkerThreadRunning() const { return worker.isThreadRunning(); }

protected:
    void resolveDownloadUrls();
    void startThread() { worker.startThread(); }
    /** Stops the worker and waits for it; a derived class calls it from its destructor. */
    void stopWorker() { worker.stop(); }

    const juce::String manifestText;
    const std::string appManifestKey;
    const bool betaChannel, closedBetaChannel;
    const AppUpdateOptions options;

    bool updateOffered = false;
    FirmwareVersion availableVersion;

private:
    juce::String channelKey() const;
    juce::String readAppManifestText (const juce::String& key) const;
    juce::String placePackage (const juce::File& staged, const juce::String& md5) const;
    void runFinished (const VerifiedDownload::Outcome& outcome);
    void post (std::function<void (ZorvAppUpdater&)> call);
    juce::File stagedChecksum() const { return options.downloadFolder.getChildFile ("app-package.md5"); }
    juce::File stagedPackage() const { return options.downloadFolder.getChildFile ("app-package.zip"); }

    std::atomic<bool> lastRunSucceeded { false };

    mutable juce::CriticalSection lock;
    juce::String packageUrl, checksumUrl;   // guarded by lock
    juce::String failureReason;             // guarded by lock

    juce::WeakReference<ZorvAppUpdater> self;

    // Last, so that it stops before anything its callbacks use goes.
    VerifiedDownload worker;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ZorvAppUpdater)
    JUCE_DECLARE_NON_COPYABLE (ZorvAppUpdater)
};

/** The update check of this application: offers a version newer than the running one
    and newer than the one the user chose to skip. */
class CorvaneAppUpdater : public ZorvAppUpdater
{
public:
    CorvaneAppUpdater (const juce::String& manifestText, const juce::String& skippedVersion,
                       bool betaChannel, bool closedBetaChannel, AppUpdateOptions options = {});
    ~CorvaneAppUpdater() override;

    /** The user chose to skip the published version (or one after it). */
    bool isSkipped() const;

    juce::File getDownloadFileName() const override;

private:
    const juce::String skippedVersion;
};
