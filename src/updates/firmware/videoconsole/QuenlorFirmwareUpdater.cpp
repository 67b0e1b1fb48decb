#include "updates/firmware/videoconsole/QuenlorFirmwareUpdater.h"

#include "core/FirmwareVersion.h"
#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "model/tables/SettingsDefaults.h"
#include "transport/osc/OscPacket.h"
#include "updates/manifests/UpdateManifestKeys.h"
#include "updates/net/Https.h"

#include <chrono>

namespace
{
    juce::int64 steadyMs() noexcept
    {
        using namespace std::chrono;
        return (juce::int64) duration_cast<milliseconds> (steady_clock::now().time_since_epoch()).count();
    }

    juce::String baseFolderOf (const QuenlorDeviceSettings& settings)
    {
        return SettingsDefaults::videoConsoleBaseFolderFor (settings.sftp.baseFolder, settings.sftpUser);
    }

    QuenlorSFTPClient::Options clientOptions (const QuenlorDeviceSettings& settings)
    {
        auto options = settings.sftp;
        options.baseFolder = baseFolderOf (settings);
        return options;
    }

    // The client joins a folder and a name with "/", so the folder is named without one.
    juce::String uploadFolderOf (const QuenlorDeviceSettings& settings)
    {
        auto base = baseFolderOf (settings);

        if (! base.endsWith ("/"))
            base << "/";

        return base + QuenlorFirmwareUpdater::uploadFolderName;
    }

    // A manifest's address may come without a scheme; any scheme but HTTPS is kept, so that the
    // download refuses it.
    juce::String imageAddress (const juce::String& url)
    {
        if (url.isEmpty() || url.contains ("://"))
            return url;

        return UpdateManifestKeys::httpsPrefix + url;
    }

    juce::String entryOf (const std::unordered_map<int, juce::String>& map, int index)
    {
        const auto it = map.find (index);
        return it != map.end() ? it->second : juce::String();
    }
}

//==============================================================================
QuenlorFirmwareUpdater::QuenlorFirmwareUpdater (QuenlorDevices* devicesToUse, const QuenlorDeviceSettings& console, Options optionsToUse)
    : options (std::move (optionsToUse)),
      consoleSettings (console),
      devices (devicesToUse),
      thread (std::make_unique<juce::TimeSliceThread> ("QuenlorFirmwareUpdater")),
      sftpClient (clientOptions (console)),
      uploadFolder (uploadFolderOf (console))
{
    self = this;

    connections.emplace_back (oscConnection.messageReceived.connect ([this] (const juce::OSCMessage& m) { onOscMessage (m); }));

    readManifests();

    thread->startThread (juce::Thread::Priority::normal);

    connections.emplace_back (deviceId.changed.connect ([this] (int key) { onDeviceIdChanged (key); }));
    connections.emplace_back (sftpClient.progress.changed.connect ([this] (float p) { onUploadProgress (p); }));
    connections.emplace_back (sftpClient.taskSucceeded.connect ([this] (QuenlorSFTPClient::Task t) { onUploadSucceeded (t); }));
    connections.emplace_back (sftpClient.taskFailed.connect ([this] (QuenlorSFTPClient::Task t) { onUploadFailed (t); }));

    // A refused login (changed host key, unusable key file) fails the update at once rather
    // than at the end of the upload's attempts.
    connections.emplace_back (sftpClient.connectionRefused.connect ([this] (const juce::String& why) {
        {
            const std::scoped_lock sl (reasonLock);
            refusal = why;
        }

        loginRefused = true;
    }));
}

QuenlorFirmwareUpdater::~QuenlorFirmwareUpdater()
{
    stopTimer();
    connections.clear();

    // A running slice sees the exit flag between its blocks and ends; the thread is never
    // killed. Nothing it posted runs afterwards: the weak reference dies with this object.
    thread->signalThreadShouldExit();
    thread->removeTimeSliceClient (this);
    thread->stopThread (-1);

    // A cancelled download deletes what it wrote.
    downloadTask.reset();
    sftpClient.connected = false;
    oscConnection.disconnect (-1, false);
}

//==============================================================================
void QuenlorFirmwareUpdater::readManifests()
{
    readManifest (UpdateManifestKeys::videoConsoleManifestPath, false);
    readManifest (UpdateManifestKeys::videoConsoleVariantManifestPath, true);
}

void QuenlorFirmwareUpdater::readManifest (const juce::String& path, bool variant)
{
    const auto server = UpdateManifestKeys::readUpdateServerSetting (options.server.updateServer);

    if (! server.isValid())
        return;

    auto& address = variant ? variantManifestUrl : manifestUrl;
    address = server.hostAndPort + "/" + path;

    const auto manifest = parseManifest (fetchManifestJson (address, options.server.https));

    if (! manifest.isObject())
        return;

    auto& versionMap = variant ? variantVersions : versions;
    auto& urlMap = variant ? variantUrls : urls;
    auto& md5Map = variant ? variantMd5s : md5s;

    for (const auto& [index, key] : UpdateManifestKeys::releaseChannelKeys())
    {
        versionMap[index] = readManifestText (manifest, { key, UpdateManifestKeys::fullVersionKey });
        urlMap[index] = readManifestText (manifest, { key, UpdateManifestKeys::fullUrlKey });
        md5Map[index] = readManifestText (manifest, { key, UpdateManifestKeys::fullMd5Key });
    }

    setReferenceVersionAlt (readManifestText (manifest, { UpdateManifestKeys::siblingMinimumVersionKey,
                                                          UpdateManifestKeys::fullVersionKey }),
                            variant);
}

QuenlorFirmwareUpdater::ChannelOffer QuenlorFirmwareUpdater::getOffer (int channelIndex, bool variant) const
{
    return { entryOf (variant ? variantVersions : versions, channelIndex), entryOf (variant ? variantUrls : urls, channelIndex),
             entryOf (variant ? variantMd5s : md5s, channelIndex) };
}

juce::String QuenlorFirmwareUpdater::expectedMd5() const
{
    return entryOf (isVariant.load() ? variantMd5s : md5s, channel.load());
}

//==============================================================================
FirmwareUpdater::State QuenlorFirmwareUpdater::toPublicState (int state) noexcept
{
    switch (state)
    {
        case Preparing:
        case Downloading:
            return State::Starting;
        case Uploading:
        case Installing:
            return State::Updating;
        case Failed:
            return State::Failed;
        case Succeeded:
            return State::Succeeded;
        default:
            return State::Idle;
    }
}

bool QuenlorFirmwareUpdater::isLegacyVersion (const juce::String& version)
{
    FirmwareVersion parsed;
    int build = 0;

    // A text that does not read as a version counts as 0.0.0.
    if (! parseVersionWithBuild (version, parsed, build))
        return true;

    return parsed.toNumber() <= 0x10000u;
}

int QuenlorFirmwareUpdater::channelIndexOf (const juce::String& channelKey)
{
    return UpdateManifestKeys::releaseChannelNumber (channelKey).value_or (0);
}

bool QuenlorFirmwareUpdater::isUpdateAvailable (const juce::String& consoleVersion, const juce::String& channelKey,
                                                bool variant) const
{
    FirmwareVersion console, offered;
    int consoleBuild = 0, offeredBuild = 0;

    if (! parseVersionWithBuild (consoleVersion, console, consoleBuild))
        return false;

    const auto& map = variant ? variantVersions : versions;
    const auto entry = map.find (channelIndexOf (channelKey));

    if (entry == map.end() || ! parseVersionWithBuild (entry->second, offered, offeredBuild))
        return false;

    if (console == offered)
        return consoleBuild != 0 && offeredBuild > consoleBuild;

    return console < offered;
}

QuenlorFirmwareUpdater::ProgressReport QuenlorFirmwareUpdater::readProgressReport (const juce::OSCMessage& message)
{
    ProgressReport report;

    if (message.size() >= 2 && message[1].isInt32())
        report.percent = message[1].getInt32();

    if (message.size() >= 3 && message[2].isString())
        report.status = message[2].getString();

    report.done = report.percent == 100 && report.status == installedStatus;
    report.failed = report.status != downloadingStatus && report.status != installingStatus && report.status != installedStatus;
    return report;
}

//==============================================================================
void QuenlorFirmwareUpdater::onDeviceIdChanged (int key)
{
    if (key == -1 || devices == nullptr)
        return;

    const auto found = devices->findDevice (key);

    if (! found.has_value())
        return;

    isVariant = found->deviceModel != 0;

    // A legacy console is sent no keep-alives.
    oscConnection.connect (found->ipAddress, isLegacyVersion (found->softwareVersion));

    sftpClient.address = found->ipAddress;
    sftpClient.serialNumber = found->serialNumber;
    sftpClient.userName = consoleSettings.sftpUser;
    sftpClient.folder = uploadFolder;
}

void QuenlorFirmwareUpdater::startUpdate (const juce::String& channelKey)
{
    if (workerState.load() != Idle)
        return;

    const auto found = devices != nullptr ? devices->findDevice (deviceId.get()) : std::nullopt;

    progress.set (0.0);
    channel = channelIndexOf (channelKey);
    uploadedPath = {};
    uploadStarted = false;
    uploadDone = false;
    uploadFailed = false;
    installDone = false;
    installFailed = false;
    installPercent = 0;
    loginRefused = false;
    legacyInstall = false;
    lastDownloadedBytes = -1;
    noteActivity();

    {
        const std::scoped_lock sl (reasonLock);
        failureText = found.has_value() ? juce::String() : juce::String ("The console is not on the network");
        refusal = {};
        installStatus = {};
    }

    if (found.has_value())
    {
        isVariant = found->deviceModel != 0;
        workerState = Preparing;
        sftpClient.connected = true;
    }
    else
    {
        workerState = Failed;
    }

    // Removing first waits for a slice that is still leaving the last update, which would
    // otherwise drop the client after this call added it again.
    thread->removeTimeSliceClient (this);
    thread->addTimeSliceClient (this);

    stateChanged (toPublicState (workerState.load()));
}

//==============================================================================
int QuenlorFirmwareUpdater::useTimeSlice()
{
    const auto state = workerState.load();

    if (state >= Preparing && state <= Installing)
    {
        const bool legacyEstimate = state == Installing && legacyInstall.load();

        if (state != Installing && loginRefused.load())
        {
            juce::String why;

            {
                const std::scoped_lock sl (reasonLock);
                why = refusal;
            }

            fail (state, "The console refused the file transfer" + (why.isNotEmpty() ? ": " + why : juce::String()));
            return 0;
        }

        if (! legacyEstimate && watchdogExpired())
        {
            static const char* const phases[] { "", "preparation", "download", "upload", "installation" };
            fail (state, "Nothing happened for " + juce::String (options.watchdogMs / 1000) + " s during the " + phases[state]);
            return 0;
        }
    }

    switch (state)
    {
        case Preparing:
            return prepare();
        case Downloading:
            return followDownload();
        case Uploading:
            return followUpload();
        case Installing:
            return followInstall();

        case Failed:
        case Succeeded:
        {
            downloadTask.reset();
            const auto code = toPublicState (workerState.exchange (Idle));
            post ([code] (QuenlorFirmwareUpdater& u) { u.finishUpdate (code); });
            return -1;
        }

        case Idle:
        default:
            return -1;
    }
}

int QuenlorFirmwareUpdater::prepare()
{
    firmwareFile = getImageFile();
    const auto expected = expectedMd5();

    // An image that cannot be verified is never uploaded, so it is not fetched either.
    if (expected.isEmpty())
    {
        fail (Preparing, "The release channel gives no MD5 digest to check the image with");
        return 0;
    }

    if (! preparePrivateFolder (options.downloadFolder))
    {
        fail (Preparing, "The download folder " + options.downloadFolder.getFullPathName() + " cannot be used");
        return 0;
    }

    if (firmwareFile.exists() && ! firmwareFile.isDirectory())
    {
        const auto cached = md5OfFileStoppable (firmwareFile, [this] { return shouldStopHashing(); });

        if (shouldStopHashing())
            return sliceIntervalMs;

        if (cached != expected)
            firmwareFile.deleteFile();
    }

    if (firmwareFile.existsAsFile())
    {
        moveState (Preparing, Uploading);
        return sliceIntervalMs;
    }

    lastDownloadedBytes = -1;
    downloadTask = std::make_unique<HttpsDownload> (imageAddress (getOffer (channel.load(), isVariant.load()).url),
                                                    firmwareFile, options.server.https, DownloadLimits::packageBytes);
    moveState (Preparing, Downloading);
    noteActivity();
    return sliceIntervalMs;
}

int QuenlorFirmwareUpdater::followDownload()
{
    if (downloadTask == nullptr)
    {
        fail (Downloading, "The download did not start");
        return 0;
    }

    if (! downloadTask->isFinished())
    {
        const auto total = downloadTask->getTotalLength();
        const auto done = downloadTask->getLengthDownloaded();

        if (lastDownloadedBytes.exchange (done) != done)
            noteActivity();

        // An unknown length shows as an indeterminate figure, never as a negative fraction.
        postProgress (total > 0 ? (double) done / (double) total : -1.0);
        return sliceIntervalMs;
    }

    // A failed download has deleted its file; a whole one is checked before its upload.
    const bool ok = ! downloadTask->hadError();
    const auto error = ok ? juce::String() : downloadTask->getError();
    downloadTask.reset();

    if (! ok)
    {
        fail (Downloading, "The image could not be downloaded" + (error.isNotEmpty() ? ": " + error : juce::String()));
        return 0;
    }

    moveState (Downloading, Uploading);
    return sliceIntervalMs;
}

int QuenlorFirmwareUpdater::followUpload()
{
    if (firmwareFile == juce::File())
    {
        fail (Uploading, "There is no image to upload");
        return 0;
    }

    if (! uploadStarted.load())
    {
        // Checked right before it goes, whether just downloaded or kept from an earlier update.
        const auto actual = md5OfFileStoppable (firmwareFile, [this] { return shouldStopHashing(); });

        if (shouldStopHashing())
            return sliceIntervalMs;

        if (actual.isEmpty() || actual != expectedMd5())
        {
            firmwareFile.deleteFile();
            fail (Uploading, "The image's MD5 digest is not the release channel's; it was deleted");
            return 0;
        }

        uploadDone = false;
        uploadFailed = false;
        uploadStarted = true;
        noteActivity();

        post ([path = firmwareFile.getFullPathName()] (QuenlorFirmwareUpdater& u) {
            if (u.workerState.load() == Uploading)
                u.sftpClient.queueUpload (path);
        });

        return sliceIntervalMs;
    }

    if (uploadDone.exchange (false))
        post ([] (QuenlorFirmwareUpdater& u) { u.sendInstallRequest(); });
    else if (uploadFailed.load())
        fail (Uploading, "The image could not be copied to the console");

    return sliceIntervalMs;
}

int QuenlorFirmwareUpdater::followInstall()
{
    if (installDone.load())
        moveState (Installing, Succeeded);
    else if (installFailed.load())
    {
        juce::String status;

        {
            const std::scoped_lock sl (reasonLock);
            status = installStatus;
        }

        fail (Installing, "The console could not install the image" + (status.isNotEmpty() ? " (" + status + ")" : juce::String()));
    }
    else
        postProgress (installPercent.load() / 100.0);

    return sliceIntervalMs;
}

//==============================================================================
void QuenlorFirmwareUpdater::sendInstallRequest()
{
    if (workerState.load() != Uploading)
        return;

    installDone = false;
    installFailed = false;
    installPercent = 0;

    const auto md5 = expectedMd5();

    if (md5.isEmpty())
    {
        fail (Uploading, "The release channel gives no MD5 digest to check the image with");
        return;
    }

    juce::OSCMessage message { juce::OSCAddressPattern (installRequestAddress) };
    message.addString (uploadedPath);
    message.addString (md5);

    const auto found = devices != nullptr ? devices->findDevice (deviceId.get()) : std::nullopt;

    if (! found.has_value())
    {
        fail (Uploading, "The console left the network before it was asked to install the image");
        return;
    }

    noteActivity();

    if (! isLegacyVersion (found->softwareVersion))
    {
        if (oscConnection.send (message))
            moveState (Uploading, Installing);
        else
            fail (Uploading, "The install request could not be sent to the console");

        return;
    }

    // A legacy console reads one bare packet, without the length in front.
    bool sent = false;

    if (oscConnection.isConnected())
    {
        oscConnection.log (Osc::Logger::describe (message, true));
        juce::MemoryOutputStream packet (256);

        if (Osc::PacketWriter::write (packet, message))
            sent = oscConnection.sendBytes (static_cast<const char*> (packet.getData()), (int) packet.getDataSize()) > 0;
    }

    if (! sent)
    {
        fail (Uploading, "The install request could not be sent to the console");
        return;
    }

    legacyInstall = true;

    if (moveState (Uploading, Installing))
        startTimer (options.legacyTickMs);
}

void QuenlorFirmwareUpdater::onOscMessage (const juce::OSCMessage& message)
{
    if (message.getAddressPattern().toString() != progressAddress)
        return;

    const auto report = readProgressReport (message);

    if (report.failed)
    {
        const std::scoped_lock sl (reasonLock);
        installStatus = report.status;
    }

    installPercent = report.percent;
    installDone = report.done;
    installFailed = report.failed;
    noteActivity();
}

void QuenlorFirmwareUpdater::timerCallback()
{
    const auto percent = ++installPercent;
    installDone = percent >= 100;

    if (installDone.load())
        stopTimer();
}

void QuenlorFirmwareUpdater::onUploadSucceeded (const QuenlorSFTPClient::Task& task)
{
    if (workerState.load() != Uploading || task.type != QuenlorSFTPClient::upload)
        return;

    uploadedPath = task.secondPath;
    uploadDone = true;
    noteActivity();
}

void QuenlorFirmwareUpdater::onUploadFailed (const QuenlorSFTPClient::Task&)
{
    if (workerState.load() == Uploading)
        uploadFailed = true;
}

void QuenlorFirmwareUpdater::onUploadProgress (float value)
{
    if (workerState.load() != Uploading)
        return;

    progress.set (value);
    noteActivity();
}

void QuenlorFirmwareUpdater::finishUpdate (State code)
{
    // A legacy estimate still counting ends with the update it belonged to.
    stopTimer();
    legacyInstall = false;

    deviceId.set (-1);
    progress.set (1.0);
    uploadedPath = {};
    uploadStarted = false;
    sftpClient.connected = false;

    const auto reason = getFailureReason();
    failureReason.set (code == State::Failed ? (reason.isNotEmpty() ? reason : juce::translate ("The update did not finish")) : juce::String());
    finished (code);
}

//==============================================================================
bool QuenlorFirmwareUpdater::moveState (int from, int to) noexcept
{
    return workerState.compare_exchange_strong (from, to);
}

void QuenlorFirmwareUpdater::fail (int from, const juce::String& reason)
{
    // Only the step that ends the update says why: a later one finds the state moved on. The
    // reason is in place before anyone who waits on the lock can read it.
    const std::scoped_lock sl (reasonLock);

    if (moveState (from, Failed))
        failureText = reason;
}

juce::String QuenlorFirmwareUpdater::getFailureReason() const
{
    const std::scoped_lock sl (reasonLock);
    return failureText;
}

void QuenlorFirmwareUpdater::noteActivity() noexcept
{
    lastActivityMs = steadyMs();
}

bool QuenlorFirmwareUpdater::watchdogExpired() const noexcept
{
    return steadyMs() - lastActivityMs.load() > (juce::int64) options.watchdogMs;
}

bool QuenlorFirmwareUpdater::shouldStopHashing() const
{
    return thread->threadShouldExit();
}

void QuenlorFirmwareUpdater::post (std::function<void (QuenlorFirmwareUpdater&)> step)
{
    juce::MessageManager::callAsync ([weak = self, step = std::move (step)] {
        if (auto* updater = weak.get())
            step (*updater);
    });
}

void QuenlorFirmwareUpdater::postProgress (double value)
{
    post ([value] (QuenlorFirmwareUpdater& u) {
        // A figure that arrives after the phase moved on is stale.
        if (u.workerState.load() != Idle)
            u.progress.set (value);
    });
}
