#pragma once

#include "core/Property_Base.h"
#include "updates/manifests/FirmwareDeviceInfo.h"
#include "core/FirmwareVersion.h"
#include "updates/net/Https.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <map>
#include <optional>

/** An archive whose bytes matched the checksum the manifest named, tagged with the product
    it was downloaded for. */
struct VerifiedArchive
{
    int productId = -1;
    juce::File archive;
    juce::File checksum;
    /** The archive's MD5 digest, 32 lower-case hexadecimal characters. */
    juce::String md5;
};

/** The folder that downloads go to unless a caller names another: private to this user. */
juce::File getDefaultDownloadFolder();

/** The MD5 digest of a file as 32 lower-case hexadecimal characters. */
juce::String md5OfFile (const juce::File& file);

/** The digest a checksum file holds (trimmed, lower case). */
juce::String readChecksumText (const juce::File& checksumFile);

/** Whether the archive's digest equals the text of the checksum file (white space around
    it and letter case do not matter; anything else in the file fails). */
bool checkArchiveMd5 (const juce::File& checksumFile, const juce::File& archiveFile);

struct FirmwareDownloadOptions
{
    HttpsOptions https;
    /** Where the checksum file and the archive are kept; made private to this user. */
    juce::File downloadFolder = getDefaultDownloadFolder();
    /** A run that has not moved on for this long fails. */
    juce::uint32 watchdogMs = 180000;
    int sliceIntervalMs = 500;
};

/** Chooses, downloads and verifies the firmware archive for one USB device at a time, or
    decides that the image built into the application is the one to flash.

    Downloads run on the "Firmware File Downloader" thread; every signal and the progress
    value are delivered on the message thread, except noDownloadNeeded, which is emitted
    inside requestFirmware. */
class FirmwareDataOTA : private juce::TimeSliceClient
{
public:
    using Options = FirmwareDownloadOptions;

    FirmwareDataOTA (bool otaEnabled,
                     const juce::String& devicesManifestText,
                     const juce::String& mainConsoleManifestText,
                     const juce::String& compactConsoleManifestText,
                     bool betaChannel,
                     bool testingChannel,
                     Options options = {});

    ~FirmwareDataOTA() override;

    Property<double> downloadProgress { 0.0 };
    sigslot::signal<> downloadStarted;
    sigslot::signal<> downloadFinished;
    sigslot::signal<> noDownloadNeeded;

    /** Starts a download for the device, or emits noDownloadNeeded at once. */
    void requestFirmware (const std::optional<FirmwareDeviceInfo>& info, bool forceBuiltIn);

    /** The image an update of this device installs: the verified archive (once; checked
        again, and only for the product it was downloaded for), or the built-in image when
        the manifest does not apply. Null when there is none. */
    std::unique_ptr<juce::InputStream> takeFirmwareStream (const std::optional<FirmwareDeviceInfo>& info);

    /** The verified archive for this device's product, handed out once; empty when none
        is waiting or the waiting one was downloaded for another product. */
    std::optional<VerifiedArchive> takeVerifiedArchive (const std::optional<FirmwareDeviceInfo>& info);

    /** The version an update of this product would install. */
    FirmwareVersion getVersionForDevice (int productId);

    juce::File getChecksumFile() const;
    juce::File getArchiveFile() const;

    bool isOtaEnabled() const noexcept { return otaEnabled; }

    enum Phase
    {
        Idle = 0,
        FetchChecksum,
        WaitChecksum,
        FetchArchive,
        WaitArchive,
        Verify,
        Failed,
        Done
    };

    int getPhase() const noexcept { return phase.load(); }

private:
    int useTimeSlice() override;

    bool manifestApplies (int productId) const;
    void resolveFirmwareUrls (int productId);
    void finishRun();
    void postToMessageThread (std::function<void (FirmwareDataOTA&)> call);
    juce::uint32 now() const { return juce::Time::getMillisecondCounter(); }

    const bool otaEnabled;
    const juce::String devicesManifestText, mainConsoleManifestText, compactConsoleManifestText;
    const bool betaChannel, testingChannel;
    const Options options;

    std::atomic<int> phase { Idle };
    std::atomic<juce::uint32> lastActivity { 0 };

    // What requestFirmware asked for; the worker copies it when a run starts.
    struct Request
    {
        int productId = -1;
        juce::String checksumUrl, archiveUrl;
    };

    juce::CriticalSection requestLock;
    Request pending;   // guarded by requestLock
    Request current;   // the worker's own copy
    juce::String expectedMd5;

    std::unique_ptr<HttpsDownload> downloadTask;

    juce::CriticalSection archiveLock;
    std::optional<VerifiedArchive> verified;   // guarded by archiveLock

    std::map<int, bool> builtInIsNewer;   // message thread only

    std::unique_ptr<juce::TimeSliceThread> thread;
    juce::WeakReference<FirmwareDataOTA> self;

    JUCE_DECLARE_WEAK_REFERENCEABLE (FirmwareDataOTA)
    JUCE_DECLARE_NON_COPYABLE (FirmwareDataOTA)
};
