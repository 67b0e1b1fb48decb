#pragma once

#include "core/Property_Base.h"
#include "updates/manifests/FirmwareDeviceInfo.h"
#include "core/FirmwareVersion.h"
#include "updates/net/VerifiedDownload.h"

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

struct FirmwareDownloadOptions
{
    HttpsOptions https;
    /** Where the checksum file and the archive are kept; made private to this user. */
    juce::File downloadFolder = getDefaultDownloadFolder();
    /** A run that has not moved on for this long fails. */
    juce::uint32 watchdogMs = 180000;
    int sliceIntervalMs = 500;
    /** How an archive's digest is computed; replaceable so that a test can act while a
        verification runs. */
    std::function<juce::String (const juce::File&)> digestOf = md5OfFile;
};

/** Chooses, downloads and verifies the firmware archive for one USB device at a time, or
    decides that the image built into the application is the one to flash.

    Downloads run on the "Firmware File Downloader" thread; every signal and the progress
    value are delivered on the message thread, except noDownloadNeeded, which is emitted
    inside requestFirmware. */
class FirmwareDataOTA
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

    ~FirmwareDataOTA();

    Property<double> downloadProgress { 0.0 };
    sigslot::signal<> downloadStarted;
    sigslot::signal<> downloadFinished;
    sigslot::signal<> noDownloadNeeded;

    /** Starts a download for the device, or emits noDownloadNeeded at once. */
    void requestFirmware (const std::optional<FirmwareDeviceInfo>& info, bool forceBuiltIn);

    /** The largest downloaded image handed out as a stream. Streams are read whole into
        memory, so that the bytes handed out are the bytes that were verified; device images
        are a few megabytes (the largest built-in one under 3 MB), while a console's archive
        goes to its volume by file (takeVerifiedArchive). */
    static constexpr juce::int64 largestStreamedImageBytes = (juce::int64) 64 * 1024 * 1024;

    /** The image an update of this device installs: the verified archive (once; checked
        again, and only for the product it was downloaded for), or the built-in image when
        the manifest does not apply. Null when there is none; getFailureReason says why when
        a waiting archive could not be handed out. */
    std::unique_ptr<juce::InputStream> takeFirmwareStream (const std::optional<FirmwareDeviceInfo>& info);

    /** The verified archive for this device's product, handed out once; empty when none
        is waiting. One waiting for another product stays for that product. */
    std::optional<VerifiedArchive> takeVerifiedArchive (const std::optional<FirmwareDeviceInfo>& info);

    /** Why the last download or hand-out failed; empty after a success. Any thread. */
    juce::String getFailureReason() const;

    /** The version an update of this product would install. */
    FirmwareVersion getVersionForDevice (int productId);

    juce::File getChecksumFile() const;
    juce::File getArchiveFile() const;

    bool isOtaEnabled() const noexcept { return otaEnabled; }

    enum Phase
    {
        Idle = VerifiedDownload::Idle,
        FetchChecksum = VerifiedDownload::FetchChecksum,
        WaitChecksum = VerifiedDownload::WaitChecksum,
        FetchArchive = VerifiedDownload::FetchPayload,
        WaitArchive = VerifiedDownload::WaitPayload,
        Verify = VerifiedDownload::Verify,
        Failed = VerifiedDownload::Failed,
        Done = VerifiedDownload::Done
    };

    int getPhase() const noexcept { return worker.getPhase(); }

private:
    struct FirmwareUrls
    {
        juce::String checksum, archive;
    };

    bool manifestApplies (int productId) const;
    FirmwareUrls resolveFirmwareUrls (int productId) const;
    void runFinished (int productId, const VerifiedDownload::Outcome& outcome);
    void setFailureReason (const juce::String& reason);
    void postToMessageThread (std::function<void (FirmwareDataOTA&)> call);

    const bool otaEnabled;
    const juce::String devicesManifestText, mainConsoleManifestText, compactConsoleManifestText;
    const bool betaChannel, testingChannel;
    const Options options;

    mutable juce::CriticalSection archiveLock;
    std::optional<VerifiedArchive> verified;   // guarded by archiveLock
    juce::String failureReason;                // guarded by archiveLock

    std::map<int, bool> builtInIsNewer;   // message thread only

    juce::WeakReference<FirmwareDataOTA> self;

    // Last, so that it stops before anything its callbacks use goes.
    VerifiedDownload worker;

    JUCE_DECLARE_WEAK_REFERENCEABLE (FirmwareDataOTA)
    JUCE_DECLARE_NON_COPYABLE (FirmwareDataOTA)
};
