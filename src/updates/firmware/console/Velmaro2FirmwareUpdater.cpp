#include "updates/firmware/console/Velmaro2FirmwareUpdater.h"

#include "model/tables/ConsoleProductIds.h"
#include "updates/manifests/BuiltInFirmware.h"
#include "updates/manifests/UpdateManifests.h"

#include <openssl/evp.h>

namespace
{
    constexpr int copyBlockBytes = 4096;
    constexpr int copyBufferBytes = 16384;

    struct Md5Digest
    {
        Md5Digest() { EVP_DigestInit_ex (context, EVP_md5(), nullptr); }
        ~Md5Digest() { EVP_MD_CTX_free (context); }

        void update (const void* data, size_t size) { EVP_DigestUpdate (context, data, size); }

        juce::String finish()
        {
            unsigned char digest[EVP_MAX_MD_SIZE] {};
            unsigned int length = 0;
            EVP_DigestFinal_ex (context, digest, &length);
            return juce::String::toHexString (digest, (int) length, 0).toLowerCase();
        }

        EVP_MD_CTX* context = EVP_MD_CTX_new();

        JUCE_DECLARE_NON_COPYABLE (Md5Digest)
    };
}

Velmaro2FirmwareUpdater::Velmaro2FirmwareUpdater (FirmwareDevices* d, juce::TimeSliceThread* t,
                                                  FirmwareDataOTA* data, FirmwareVolumes* v, Timing tm)
    : FirmwareUpdater (data), devices (d), thread (t), volumes (v), timing (tm)
{
    self = this;
    startTime = now();

    deviceAddedConnection = devices->connectDeviceAdded ([this] (int id) { onDeviceAdded (id); });
    deviceId.changed.connect ([this] (int id) { onDeviceIdChanged (id); });
    paused.changed.connect ([this] (bool p) { onPausedChanged (p); });

    if (firmwareData != nullptr)
    {
        downloadStartedConnection = firmwareData->downloadStarted.connect ([this] {
            step = Downloading;
            stateChanged (stepToState (step.load()));
        });

        noDownloadConnection = firmwareData->noDownloadNeeded.connect ([this] {
            stateChanged (stepToState (step.load()));
        });
    }

    onDeviceIdChanged (deviceId.get());
}

Velmaro2FirmwareUpdater::~Velmaro2FirmwareUpdater()
{
    deviceAddedConnection.disconnect();
    downloadStartedConnection.disconnect();
    noDownloadConnection.disconnect();
    thread->removeTimeSliceClient (this);
    releaseDevice();
}

FirmwareUpdater::State Velmaro2FirmwareUpdater::stepToState (int s)
{
    switch (s)
    {
        case Downloading: return State::Starting;
        case CheckDevice:
        case WaitNoVolume:
        case RequestMassStorage:
        case WaitVolume:
        case ReopenDevice:
        case CopyAndInstall: return State::Updating;
        case WaitGone:
        case WaitBack: return State::Restarting;
        case Failed: return State::Failed;
        case Succeeded: return State::Succeeded;
        default: return State::Idle;
    }
}

//==============================================================================
void Velmaro2FirmwareUpdater::onDeviceIdChanged (int id)
{
    workerDeviceId = id;

    {
        const juce::ScopedLock sl (stringLock);
        serialNumber = {};
        volumePath = juce::File();
    }

    releaseDevice();

    const auto info = devices->getDeviceInfo (id);

    if (! info.has_value())
        return;

    // A console always asks for the downloaded package, whatever the flash mode.
    if (step.load() == Idle && firmwareData != nullptr)
        firmwareData->requestFirmware (info, false);

    {
        const juce::ScopedLock sl (stringLock);
        serialNumber = info->serialNumber;
    }

    const juce::ScopedLock sl (handleLock);
    deviceHandle = std::make_unique<FirmwareDeviceHandle> (*devices, id);
}

void Velmaro2FirmwareUpdater::onDeviceAdded (int id)
{
    if (step.load() == Idle || id == deviceId.get())
        return;

    const auto info = devices->getDeviceInfo (id);

    if (! info.has_value())
        return;

    juce::String serial;

    {
        const juce::ScopedLock sl (stringLock);
        serial = serialNumber;
    }

    // The console re-enumerated under a new id during the update: follow it.
    if (serial.isNotEmpty() && info->serialNumber == serial)
        deviceId.set (id);
}

void Velmaro2FirmwareUpdater::onPausedChanged (bool isPaused)
{
    if (! isPaused)
        startTime = now();

    workerPaused = isPaused;
}

void Velmaro2FirmwareUpdater::startUpdate()
{
    const auto info = devices->getDeviceInfo (deviceId.get());

    startTime = now();
    progress.set (0.0);
    failedBecause = nullptr;
    step = CheckDevice;

    if (! info.has_value())
        fail ("console not connected");

    thread->addTimeSliceClient (this);
    stateChanged (stepToState (step.load()));
}

void Velmaro2FirmwareUpdater::prepareFirmware (int id)
{
    // A late report for an update that is already running changes nothing.
    if (const auto s = step.load(); s != Idle && s != Downloading)
        return;

    const auto info = devices->getDeviceInfo (id);
    std::optional<VerifiedArchive> taken;

    if (info.has_value() && flashMode.get() == FlashMode::Normal && firmwareData != nullptr)
        taken = firmwareData->takeVerifiedArchive (info);

    // Consoles have no alternate built-in image, so any other mode finds nothing to install.
    if (taken.has_value())
    {
        {
            const juce::ScopedLock sl (archiveLock);
            archive = std::move (taken);
        }

        firmwareReady();
        return;
    }

    // Nothing to install: the update ends as failed instead of waiting for ever.
    fail (noFirmwareReason);
    stateChanged (State::Failed);
    thread->addTimeSliceClient (this);
}

void Velmaro2FirmwareUpdater::forceFullUpdate()
{
    fullUpdateRequested = true;
}

//==============================================================================
int Velmaro2FirmwareUpdater::useTimeSlice()
{
    if (workerPaused.load())
        return timing.sliceIntervalMs;

    const auto elapsed = now() - startTime.load();
    const auto s = step.load();

    if ((s == WaitVolume && elapsed >= timing.volumeLimitMs) || (s != Idle && elapsed >= timing.stepLimitMs))
        fail ("console did not answer");

    if (step.load() < CheckDevice || step.load() > Succeeded)
        return timing.sliceIntervalMs;

    switch (step.load())
    {
        case CheckDevice:
        {
            reopenDevice();
            bool ok = readVolumeId();

            if (! ok)
            {
                juce::Thread::sleep (timing.volumeIdRetryDelayMs);
                ok = readVolumeId();
            }

            if (ok)
                step = isVolumeMounted() ? WaitVolume : WaitNoVolume;
            else
                fail ("console drive unreadable");

            break;
        }

        case WaitNoVolume:
            postState();

            if (isBackWithoutVolume())
                step = RequestMassStorage;

            break;

        case RequestMassStorage:
            postState();
            reopenDevice();

            if (fullUpdateRequested.exchange (false))
                sendCommand (fullUpdateCommand);

            if (sendCommand (massStorageCommand))
            {
                startTime = now();
                step = WaitVolume;
                postProgress (-1.0);
            }
            else
            {
                fail ("console drive not opened");
            }

            break;

        case WaitVolume:
            postState();

            if (isVolumeMounted())
                step = ReopenDevice;

            break;

        case ReopenDevice:
            postState();
            reopenDevice();
            step = CopyAndInstall;
            break;

        case CopyAndInstall:
        {
            postState();

            if (! copyArchiveToVolume())
            {
                fail ("copy to console failed");
                break;
            }

            juce::Thread::sleep (timing.ejectDelayMs);

            juce::File root;

            {
                const juce::ScopedLock sl (stringLock);
                root = volumePath;
            }

            volumes->ejectVolume (root);

            if (! sendCommand (installCommand))
            {
                fail ("install not started");
                break;
            }

            postProgress (-1.0);
            installDelay = now() - startTime.load();
            idAtInstall = workerDeviceId.load();
            step = WaitGone;
            postProgress (0.5);
            break;
        }

        case WaitGone:
        case WaitBack:
        {
            const auto sinceInstall = (juce::uint32) (now() - installDelay - startTime.load());
            postStateAndProgress (0.5 + 0.5 * (double) sinceInstall / (double) timing.installDurationMs);

            if (step.load() == WaitGone)
            {
                // Gone, or already back under a new id between two looks.
                const auto id = workerDeviceId.load();

                if (id != idAtInstall || ! devices->getDeviceInfo (id).has_value())
                    step = WaitBack;
            }
            else if (isBackWithoutVolume())
            {
                step = Succeeded;
            }

            break;
        }

        default:
            break;
    }

    if (const auto s2 = step.load(); s2 == Failed || s2 == Succeeded)
    {
        thread->removeTimeSliceClient (this);
        startTime = now();
        releaseDevice();
        const auto finalStep = step.exchange (Idle);
        post ([finalStep] (Velmaro2FirmwareUpdater& u) { u.endUpdate (finalStep); });
    }

    return timing.sliceIntervalMs;
}

void Velmaro2FirmwareUpdater::fail (const char* reason)
{
    const char* none = nullptr;
    failedBecause.compare_exchange_strong (none, reason);
    step = Failed;
}

void Velmaro2FirmwareUpdater::endUpdate (int finalStep)
{
    if (deviceId.get() != -1)
        deviceId.set (-1);

    flashMode.set (FlashMode::Normal);
    progress.set (1.0);

    {
        const juce::ScopedLock sl (stringLock);
        serialNumber = {};
        volumeId = {};
        volumePath = juce::File();
    }

    {
        const juce::ScopedLock sl (archiveLock);
        archive.reset();
    }

    // The firmware data knows why a download or its check failed; that says more.
    const auto* reason = failedBecause.exchange (nullptr);
    auto text = juce::translate (reason != nullptr ? reason : "update did not finish");

    if (reason == noFirmwareReason && firmwareData != nullptr && firmwareData->getFailureReason().isNotEmpty())
        text = firmwareData->getFailureReason();

    failureReason.set (finalStep == Failed ? text : juce::String());
    finished (stepToState (finalStep));
}

//==============================================================================
bool Velmaro2FirmwareUpdater::exchange (juce::uint8 code, bool& answered)
{
    answered = false;
    const int id = workerDeviceId.load();

    if (! devices->getDeviceInfo (id).has_value())
        return false;

    std::array<juce::uint8, commandLength> data {};
    data[0] = code;

    const std::scoped_lock sl (devices->getRequestMutex());

    if (! devices->writeReport (id, commandReportId, data.data(), (juce::uint16) data.size()))
        return false;

    reply.fill (0);
    answered = waitForDeviceReport (reply.data(), (int) reply.size(), id, *devices, timing.commandReplyTimeoutMs);
    return true;
}

bool Velmaro2FirmwareUpdater::sendCommand (juce::uint8 code)
{
    bool answered = false;

    if (! exchange (code, answered))
        return false;

    // The console may be too busy switching modes to answer: silence counts as accepted.
    return ! answered || reply[0] == acceptedReply;
}

bool Velmaro2FirmwareUpdater::requestVolumeId()
{
    bool answered = false;

    if (! exchange (volumeIdCommand, answered) || ! answered)
        return false;

    auto isValid = [this] {
        if (reply[0] != acceptedReply)
            return false;

        for (int i = 3; i <= 10; ++i)
            if (reply[(size_t) i] != 0)
                return true;

        return false;
    };

    if (isValid())
        return true;

    // The first answer may be a stale report: read on a little without asking again.
    const int id = workerDeviceId.load();

    for (int attempt = 0; attempt < 4; ++attempt)
    {
        const auto attemptStart = now();

        while (now() - attemptStart < (juce::uint32) timing.volumeIdRereadMs)
        {
            reply[0] = 0;

            if (devices->readReport (id, reply.data(), (int) reply.size(), 2))
            {
                if (isValid())
                    return true;

                break;
            }

            if (! devices->getDeviceInfo (id).has_value())
                break;

            juce::Thread::sleep (1);
        }
    }

    return false;
}

bool Velmaro2FirmwareUpdater::readVolumeId()
{
    if (! requestVolumeId())
    {
        const juce::ScopedLock sl (stringLock);
        volumeId = {};
        return false;
    }

    // Nine characters at most, ended early by a zero byte.
    juce::String text;

    for (size_t i = 1; i <= 9 && reply[i] != 0; ++i)
        text << (juce::juce_wchar) reply[i];

    const juce::ScopedLock sl (stringLock);
    volumeId = text.removeCharacters ("-");
    return true;
}

juce::File Velmaro2FirmwareUpdater::findVolume()
{
    if (! devices->getDeviceInfo (workerDeviceId.load()).has_value())
        return {};

    juce::String wanted;

    {
        const juce::ScopedLock sl (stringLock);
        wanted = volumeId;
    }

    if (wanted.isEmpty())
        return {};

    // The whole serial number must match: a part of it could name someone else's drive.
    for (const auto& volume : volumes->listVolumes())
        if (volume.serial.equalsIgnoreCase (wanted))
            return volume.root;

    return {};
}

bool Velmaro2FirmwareUpdater::isVolumeMounted()
{
    const auto info = devices->getDeviceInfo (workerDeviceId.load());

    juce::String serial;

    {
        const juce::ScopedLock sl (stringLock);
        serial = serialNumber;
    }

    if (! info.has_value() || info->serialNumber != serial)
        return false;

    const auto root = findVolume();

    const juce::ScopedLock sl (stringLock);
    volumePath = root;
    return root != juce::File();
}

bool Velmaro2FirmwareUpdater::isBackWithoutVolume()
{
    const auto info = devices->getDeviceInfo (workerDeviceId.load());

    juce::String serial;

    {
        const juce::ScopedLock sl (stringLock);
        serial = serialNumber;
    }

    return info.has_value() && info->serialNumber == serial && findVolume() == juce::File();
}

bool Velmaro2FirmwareUpdater::copyArchiveToVolume()
{
    std::optional<VerifiedArchive> package;

    {
        const juce::ScopedLock sl (archiveLock);
        package = archive;
    }

    juce::File root;

    {
        const juce::ScopedLock sl (stringLock);
        root = volumePath;
    }

    const auto info = devices->getDeviceInfo (workerDeviceId.load());

    // Only a package verified for this very product goes onto the console.
    if (! package.has_value() || ! info.has_value() || package->productId != (int) info->productId
        || root == juce::File() || ! root.isDirectory())
        return false;

    const auto checksumCopy = root.getChildFile (package->checksum.getFileName());
    const auto archiveCopy = root.getChildFile (package->archive.getFileName());

    juce::String checksumDigest, archiveDigest;

    // The checksum file must still name the verified digest, and the archive's bytes are
    // checked as they are copied: what lands on the console is what was verified.
    const bool ok = readChecksumText (package->checksum) == package->md5
                 && copyFile (package->checksum, checksumCopy, checksumDigest)
                 && copyFile (package->archive, archiveCopy, archiveDigest)
                 && archiveDigest == package->md5;

    if (! ok)
    {
        checksumCopy.deleteFile();
        archiveCopy.deleteFile();
    }

    return ok;
}

bool Velmaro2FirmwareUpdater::copyFile (const juce::File& source, const juce::File& destination, juce::String& md5OfCopy)
{
    if (destination.existsAsFile())
        destination.deleteFile();

    juce::FileInputStream in (source);

    if (! in.openedOk())
        return false;

    bool ok = true;

    {
        juce::FileOutputStream out (destination, copyBufferBytes);

        if (! out.openedOk())
            return false;

        const auto size = in.getTotalLength();
        const auto blocks = size / copyBlockBytes + (size % copyBlockBytes != 0 ? 1 : 0);
        Md5Digest digest;
        juce::HeapBlock<char> buffer (copyBlockBytes);

        postProgress (0.0);

        for (juce::int64 i = 0; i < blocks && ok; ++i)
        {
            const auto wanted = (int) juce::jmin ((juce::int64) copyBlockBytes, size - i * copyBlockBytes);
            const auto got = in.read (buffer.get(), wanted);

            ok = got == wanted && out.write (buffer.get(), (size_t) got);
            digest.update (buffer.get(), (size_t) juce::jmax (0, got));
            postProgress ((double) (i + 1) / (double) blocks);
        }

        out.flush();
        ok = ok && out.getStatus().wasOk();
        md5OfCopy = digest.finish();
    }

    return ok;
}

void Velmaro2FirmwareUpdater::reopenDevice()
{
    const juce::ScopedLock sl (handleLock);
    deviceHandle.reset();
    deviceHandle = std::make_unique<FirmwareDeviceHandle> (*devices, workerDeviceId.load());
}

void Velmaro2FirmwareUpdater::releaseDevice()
{
    const juce::ScopedLock sl (handleLock);
    deviceHandle.reset();
}

//==============================================================================
void Velmaro2FirmwareUpdater::postState()
{
    post ([s = step.load()] (Velmaro2FirmwareUpdater& u) { u.downloadStateChanged (stepToState (s)); });
}

void Velmaro2FirmwareUpdater::postProgress (double value)
{
    post ([value] (Velmaro2FirmwareUpdater& u) { u.progress.set (value); });
}

void Velmaro2FirmwareUpdater::postStateAndProgress (double value)
{
    post ([s = step.load(), value] (Velmaro2FirmwareUpdater& u) {
        u.downloadStateChanged (stepToState (s));
        u.progress.set (value);
    });
}

void Velmaro2FirmwareUpdater::post (std::function<void (Velmaro2FirmwareUpdater&)> call)
{
    juce::MessageManager::callAsync ([weak = self, call = std::move (call)] {
        if (auto* u = weak.get())
            call (*u);
    });
}

//==============================================================================
FirmwareVersion Velmaro2FirmwareUpdater::readManifest (bool betaChannel, bool testingChannel, int productId,
                                                       const juce::String& manifestText)
{
    const auto manifest = parseManifest (manifestText);

    if (manifest.isVoid())
        return {};

    using namespace UpdateManifestKeys;

    // The streamer's entry sits below its own manifest name; the other consoles' at the top.
    const bool streamer = productId == ConsoleProductIds::streamerConsole[0];
    juce::String channel = streamer ? mainVersionKey : masterVersionKey;

    if (testingChannel)
        channel = betaChannel ? closedBetaVersionKey : testingVersionKey;
    else if (betaChannel)
        channel = betaVersionKey;

    const auto text = streamer ? readManifestText (manifest, { getManifestName (productId), channel, osVersionKey })
                               : readManifestText (manifest, { channel, osVersionKey });
    return FirmwareVersion::fromString (text);
}
