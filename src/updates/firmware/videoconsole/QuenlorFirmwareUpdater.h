#pragma once

#include "core/Property_Base.h"
#include "core/sigslot/signal.hpp"
#include "devices/videoconsole/device/QuenlorDeviceSettings.h"
#include "devices/videoconsole/shows/QuenlorSFTPClient.h"
#include "transport/osc/OscTcpConnection.h"
#include "updates/firmware/FirmwareUpdater.h"
#include "updates/firmware/videoconsole/QuenlorFirmwareUpdaterOptions.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>

class HttpsDownload;
class QuenlorDevices;

/** Brings a video console on the local network to the firmware its release channel offers.

    The two manifests (the standard console and its board variant) are read once, in the
    constructor. An update downloads the channel's image over HTTPS into the private download
    folder, checks its MD5 digest against the manifest's, uploads it over SFTP into the
    console's "tmp" folder, asks the console over OSC to install it, and follows the install
    through the console's "/device/upgradeProgress" reports, or, for a console at 1.0.0 or
    older, through a timed estimate. The console's restart is seen through discovery.

    The window drives it like the USB updaters: set deviceId to the console's discovery key
    (which connects the OSC link and points the SFTP client at the console), call startUpdate
    with the console's channel key, follow progress, wait for finished; deviceId returns to -1
    by itself, and progress ends at 1.0 whatever the outcome.

    An image is never uploaded unverified: a channel without an MD5 digest, a download that is
    not a whole HTTPS 200 answer, or an image whose digest differs fails the update, and a
    failed image is deleted. A cached image is checked again right before its upload.

    The worker thread ("QuenlorFirmwareUpdater") only polls, every 100 ms; everything the
    window sees is set on the message thread, where the worker posts it through a weak
    reference, so nothing posted runs once the updater is gone. Build and destroy it on the
    message thread; destruction stops the thread cooperatively. */
class QuenlorFirmwareUpdater final : private juce::TimeSliceClient,
                                     private juce::Timer
{
public:
    using Options = QuenlorFirmwareUpdaterOptions;
    using State = FirmwareUpdater::State;

    enum WorkerState : int
    {
        Idle = 0,
        Preparing = 1,
        Downloading = 2,
        Uploading = 3,
        Installing = 4,
        Failed = 5,
        Succeeded = 6
    };

    static constexpr int sliceIntervalMs = 100;
    static constexpr const char* imageFileName = "quenlor.fwupd";
    static constexpr const char* uploadFolderName = "tmp";
    static constexpr const char* installRequestAddress = "/device/fwUpdateReady";
    static constexpr const char* progressAddress = "/device/upgradeProgress";
    static constexpr const char* downloadingStatus = "Downloading";
    static constexpr const char* installingStatus = "Installing";
    static constexpr const char* installedStatus = "Install OK";

    /** Reads both manifests (blocking the caller while they are fetched) and starts the
        worker thread. The discovery list outlives the updater. */
    QuenlorFirmwareUpdater (QuenlorDevices* devices, const QuenlorDeviceSettings& console, Options options = {});
    ~QuenlorFirmwareUpdater() override;

    //==============================================================================
    /** The discovery key of the console to update; -1 while idle. */
    Property<int> deviceId { -1 };
    /** Once when an update starts: Starting, or Failed when the console is not listed. */
    sigslot::signal_st<State> stateChanged;
    /** Once when an update ends: Failed or Succeeded. */
    sigslot::signal_st<State> finished;
    /** Kept for the updaters' common shape; never emitted. */
    sigslot::signal_st<State> downloadStateChanged;
    /** Fraction of the current phase (download, upload, install); -1 while a download's
        length is unknown; 1.0 at the end. */
    Property<double> progress { 0.0 };
    /** Why the last update failed, in words for its user; empty after a success. Set before
        finished is emitted. */
    Property<juce::String> failureReason;

    //==============================================================================
    /** Starts an update of the console deviceId names on the channel with that key (an
        unknown key is channel 0). Ignored while an update runs. Message thread. */
    void startUpdate (const juce::String& channelKey);

    /** Whether the manifest offers, on that channel, a newer version than the console's. */
    bool isUpdateAvailable (const juce::String& consoleVersion, const juce::String& channelKey, bool variant) const;

    static State toPublicState (int workerState) noexcept;

    /** Why the last update failed (the console is gone, the download or the upload failed,
        the image's digest is wrong, the console could not install it, nothing happened for
        too long, ...); empty after a success. Any thread. */
    juce::String getFailureReason() const;

    /** A console version that is 1.0.0 or older (or does not read as a version): such a
        console takes a bare install request and reports no progress. */
    static bool isLegacyVersion (const juce::String& version);

    /** The release channel index of a key; 0 for a key that is not in the table. */
    static int channelIndexOf (const juce::String& channelKey);

    /** What one "/device/upgradeProgress" report says. */
    struct ProgressReport
    {
        int percent = 0;
        juce::String status;
        bool done = false;
        bool failed = false;
    };

    static ProgressReport readProgressReport (const juce::OSCMessage& message);

    //==============================================================================
    int getWorkerState() const noexcept { return workerState.load(); }

    /** The local image: the download folder's "quenlor.fwupd". */
    juce::File getImageFile() const { return options.downloadFolder.getChildFile (imageFileName); }

    /** The folder of the console the image is uploaded into. */
    juce::String getUploadFolder() const { return uploadFolder; }

    /** Whether the updater's own SFTP client runs (from a started update to its end). */
    bool isClientActive() const { return sftpClient.connected.get(); }

    bool isOscLinkUp() const { return oscConnection.isConnected(); }

    /** What a manifest offers on one channel (empty texts when it offers nothing). */
    struct ChannelOffer
    {
        juce::String version, url, md5;
    };

    ChannelOffer getOffer (int channelIndex, bool variant) const;

private:
    int useTimeSlice() override;
    void timerCallback() override;

    void readManifests();
    void readManifest (const juce::String& path, bool variant);

    void onDeviceIdChanged (int key);
    void onOscMessage (const juce::OSCMessage& message);
    void onUploadSucceeded (const QuenlorSFTPClient::Task& task);
    void onUploadFailed (const QuenlorSFTPClient::Task& task);
    void onUploadProgress (float value);
    void sendInstallRequest();
    void finishUpdate (State code);

    int prepare();
    int followDownload();
    int followUpload();
    int followInstall();

    /** Moves the worker state only if it still is `from`. */
    bool moveState (int from, int to) noexcept;
    /** Moves it from `from` to Failed, keeping the reason, when it still is `from`. */
    void fail (int from, const juce::String& reason);
    void noteActivity() noexcept;
    bool watchdogExpired() const noexcept;
    bool shouldStopHashing() const;
    juce::String expectedMd5() const;

    /** Runs on the message thread unless the updater is gone by then. */
    void post (std::function<void (QuenlorFirmwareUpdater&)> step);
    void postProgress (double value);

    const Options options;
    const QuenlorDeviceSettings consoleSettings;

    QuenlorDevices* const devices;
    std::unique_ptr<juce::TimeSliceThread> thread;
    Osc::TcpConnection oscConnection;
    QuenlorSFTPClient sftpClient;
    juce::String manifestUrl, variantManifestUrl;
    juce::String uploadFolder;

    // Written in the constructor only, so both threads read them freely.
    std::unordered_map<int, juce::String> versions, urls, md5s;
    std::unordered_map<int, juce::String> variantVersions, variantUrls, variantMd5s;

    std::atomic<int> workerState { Idle };
    std::atomic<bool> uploadFailed { false }, uploadDone { false }, uploadStarted { false };
    juce::String uploadedPath;   // message thread
    std::atomic<int> installPercent { 0 };
    std::atomic<bool> installFailed { false }, installDone { false };
    std::unique_ptr<HttpsDownload> downloadTask;   // worker
    juce::File firmwareFile;                       // worker
    std::atomic<int> channel { 0 };
    std::atomic<bool> isVariant { false };

    std::atomic<bool> loginRefused { false }, legacyInstall { false };
    std::atomic<juce::int64> lastActivityMs { 0 }, lastDownloadedBytes { -1 };

    // Set by the step that fails an update (on either thread), read by anyone.
    mutable std::mutex reasonLock;
    juce::String failureText;
    juce::String refusal;         // the SFTP client's words for a refused login
    juce::String installStatus;   // the console's status in a failed progress report

    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_WEAK_REFERENCEABLE (QuenlorFirmwareUpdater)
    juce::WeakReference<QuenlorFirmwareUpdater> self;

    JUCE_DECLARE_NON_COPYABLE (QuenlorFirmwareUpdater)
};
