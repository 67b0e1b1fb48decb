#include "updates/firmware/wireless/WDravikFirmwareUpdater.h"

#include "core/FifoMutex.h"
#include "devices/wireless/WirelessProtocol.h"
#include "updates/manifests/BuiltInFirmware.h"
#include "updates/manifests/FirmwareDataOTA.h"

#include <algorithm>

namespace dravikUpdate
{
    juce::uint32 readLittleEndian (const juce::uint8* from)
    {
        return (juce::uint32) from[0] | ((juce::uint32) from[1] << 8) | ((juce::uint32) from[2] << 16) | ((juce::uint32) from[3] << 24);
    }

    juce::uint32 now() { return juce::Time::getMillisecondCounter(); }

    const FirmwareVersion oldestSupportedReceiver { 0, 3, 0 };
    // Receivers before this take transmitter images in small blocks, at a slower pace.
    const FirmwareVersion fastTransferReceiver { 0, 2, 1 };
}

WDravikFirmwareUpdater::WDravikFirmwareUpdater (FirmwareDevices* d, juce::TimeSliceThread* t, FirmwareDataOTA* data, Timing tm)
    : WirelessUpdaterBase (d, t, data),
      timing (tm)
{
    deviceId.changed.connect ([this] (int id) { onDeviceIdChanged (id); });

    if (firmwareData != nullptr)
    {
        downloadStartedConnection = firmwareData->downloadStarted.connect ([this] {
            step = Downloading;
            stateChanged (toPublicState (step.load()));
        });

        noDownloadConnection = firmwareData->noDownloadNeeded.connect ([this] { stateChanged (toPublicState (step.load())); });
    }

    onDeviceIdChanged (deviceId.get());
}

WDravikFirmwareUpdater::~WDravikFirmwareUpdater()
{
    // Every wait of the worker ends early from here, so removing it waits only briefly; only
    // then do the archive and the handle go.
    stopWorker();
    releaseDeviceHandle();
}

bool WDravikFirmwareUpdater::isSupportedProduct (int productId)
{
    return productId == 105 || productId == 106 || productId == 125 || productId == 129;
}

FirmwareUpdater::State WDravikFirmwareUpdater::toPublicState (int s)
{
    switch (s)
    {
        case Downloading: return State::Starting;
        case WaitDevice:
        case EnterUpdateMode:
        case Flash:
        case Reboot:
        case Verify: return State::Updating;
        case Failed: return State::Failed;
        case Succeeded: return State::Succeeded;
        default: return State::Idle;
    }
}

juce::String WDravikFirmwareUpdater::getPartName (int p)
{
    return p == firstTransmitter ? "TX1" : p == secondTransmitter ? "TX2"
                                                                  : "RX";
}

juce::String WDravikFirmwareUpdater::getImageName (int p, int receiverProductId)
{
    if (p != receiver)
        return "wd_tx";

    return receiverProductId == 125 ? "wd_crx" : receiverProductId == 129 ? "wd_camrx"
                                                                          : "wd_rx";
}

//==============================================================================
void WDravikFirmwareUpdater::onDeviceIdChanged (int id)
{
    const auto info = hidDevices->getDeviceInfo (id);

    {
        const juce::ScopedLock sl (serialLock);
        serialNumber = info.has_value() ? info->serialNumber : juce::String();
    }

    // The serial number is known before the request, which may start the update at once
    // when nothing is downloaded.
    if (info.has_value() && step.load() == Idle && firmwareData != nullptr)
        firmwareData->requestFirmware (info, flashMode.get() == FlashMode::Alternate);
}

void WDravikFirmwareUpdater::prepareFirmware (int id)
{
    // The worker reads the archive while an update runs.
    if (step.load() > Downloading)
        return;

    const auto info = hidDevices->getDeviceInfo (id);
    std::unique_ptr<juce::InputStream> stream;

    if (info.has_value() && firmwareData != nullptr && firmwareData->isOtaEnabled())
        stream = firmwareData->takeFirmwareStream (info);

    if (info.has_value() && stream == nullptr)
        stream = getBuiltInArchive (builtInArchiveName);

    archive = stream != nullptr ? std::make_unique<juce::ZipFile> (stream.release(), true) : nullptr;

    if (archive == nullptr)
    {
        // Nothing reaches the receiver: the update ends here.
        step = Idle;
        failureReason.set (juce::translate (info.has_value() ? "no firmware to install" : "device not connected"));
        finished (State::Failed);
        return;
    }

    firmwareReady();
}

void WDravikFirmwareUpdater::forceFullUpdate()
{
    if (step.load() > Downloading)
        return;

    parts = { firstTransmitter, secondTransmitter, receiver };
    forceAll = true;
    part = firstTransmitter;
}

void WDravikFirmwareUpdater::startUpdate()
{
    // One update at a time: a second start while one runs changes nothing.
    if (step.load() > Downloading)
        return;

    const auto info = hidDevices->getDeviceInfo (deviceId.get());
    const bool compatible = info.has_value() && info->firmwareVersion >= dravikUpdate::oldestSupportedReceiver
                         && isSupportedProduct (info->productId);

    refreshActivity();
    progress.set (0.0);
    workerProgress = 0.0;
    workerDeviceId = deviceId.get();
    manifestVersion = info.has_value() && firmwareData != nullptr ? firmwareData->getVersionForDevice (info->productId) : FirmwareVersion();
    failureCount = 0;
    partRetryCount = 0;
    queryRetryCount = 0;
    unitTouched = false;

    const char* reason = ! compatible ? "device not supported" : archive == nullptr ? "no firmware to install"
                                                                                    : nullptr;
    failedBecause = reason;

    // The transmitters are asked on the worker, once the receiver is found.
    partsToChoose = ! forceAll;
    forceAll = false;

    if (! partsToChoose && ! parts.empty())
        part = parts.front();

    step = reason == nullptr ? WaitDevice : Failed;
    updaterThread->addTimeSliceClient (this);
}

//==============================================================================
int WDravikFirmwareUpdater::useTimeSlice()
{
    if (isPaused.load())
        return timing.sliceIntervalMs;

    if (const auto s = step.load(); s == WaitDevice || s == Reboot || s == Verify)
        if ((juce::int32) (dravikUpdate::now() - lastActivity->load()) >= (juce::int32) timing.dravikWatchdogMs)
            fail ("device did not come back");

    switch (step.load())
    {
        case WaitDevice:
        {
            queryRetryCount = 0;

            if (! isSameDevice())
                break;

            if (partsToChoose)
            {
                partsToChoose = false;
                chooseParts();
            }

            // Found out before any part is put into update mode.
            const auto receiverId = hidDevices->getDeviceInfo (workerDeviceId);
            const auto pid = receiverId.has_value() ? (int) receiverId->productId : 0;

            for (const auto p : parts)
                if (! hasImage (getImageName (p, pid)))
                {
                    fail ("firmware image missing");
                    return timing.sliceIntervalMs;
                }

            step = EnterUpdateMode;
            break;
        }

        case EnterUpdateMode:
        {
            if (archive == nullptr)
            {
                fail ("no firmware to install");
                break;
            }

            openDeviceHandle();

            if (isTransmitterPart())
            {
                const auto answer = queryTransmitter (part + 1);

                if ((! answer.has_value() || *answer == 0) && queryRetryCount < queryRetries)
                {
                    ++queryRetryCount;
                    pause (timing.queryRetryMs);
                    break;
                }
            }

            if (enterUpdateMode())
            {
                step = Flash;
                postProgress (0.0);
            }
            else if (++failureCount > retriedFailures)
            {
                postProgress (0.0);
                fail ("device did not enter update mode");
            }
            else
            {
                retryAfterFailure();
            }

            break;
        }

        case Flash:
            if (flashPart())
            {
                restartUnit();
                step = Reboot;
            }
            else if (++failureCount > retriedFailures)
            {
                restartUnit();
                fail ("firmware image not accepted");
            }
            else
            {
                retryAfterFailure();
            }

            break;

        case Reboot:
            postProgress (-1.0);
            pause (part == receiver ? timing.receiverRebootMs : timing.transmitterRebootMs);

            if (isSameDevice())
                step = Verify;

            break;

        case Verify:
            if (! isSameDevice())
                break;

            if (isTransmitterPart())
            {
                moveToPartAfter (part);
                // The next transmitter has attempts of its own.
                partRetryCount = 0;
                refreshActivity();
                deviceHandle.reset();
                step = WaitDevice;
            }
            else
            {
                step = Succeeded;
            }

            break;

        case Failed:
        case Succeeded:
            finish (step.load());
            break;

        default:
            break;
    }

    return timing.sliceIntervalMs;
}

void WDravikFirmwareUpdater::chooseParts()
{
    openDeviceHandle();
    parts.clear();

    if (transmitterNeedsUpdate (1))
        parts.push_back (firstTransmitter);

    if (transmitterNeedsUpdate (2))
        parts.push_back (secondTransmitter);

    parts.push_back (receiver);
    part = parts.front();
}

bool WDravikFirmwareUpdater::transmitterNeedsUpdate (int number)
{
    const auto word = queryTransmitter (number);

    // One that does not answer may still be there: it is flashed.
    if (! word.has_value())
        return true;

    if (*word == 0 || ! hidDevices->getDeviceInfo (workerDeviceId).has_value())
        return false;

    return WirelessProtocol::decodeFirmwareWord (*word) < manifestVersion;
}

std::optional<juce::uint32> WDravikFirmwareUpdater::queryTransmitter (int number)
{
    if (! sendCommand ('U', (juce::uint8) number, timing.queryReplyMs))
        return {};

    return dravikUpdate::readLittleEndian (reply.data() + 2);
}

bool WDravikFirmwareUpdater::hasImage (const juce::String& name) const
{
    return archive != nullptr && findEntry (name) >= 0;
}

int WDravikFirmwareUpdater::findEntry (const juce::String& name) const
{
    for (int i = 0; i < archive->getNumEntries(); ++i)
        if (const auto* entry = archive->getEntry (i); entry != nullptr && entry->filename.contains (name))
            return i;

    return -1;
}

bool WDravikFirmwareUpdater::enterUpdateMode()
{
    postTarget (getPartName (part));
    unitTouched = true;

    if (! isTransmitterPart())
        return sendCommand ('O', 0, timing.dravikCommandReplyMs);

    if (! sendCommand ('T', (juce::uint8) (part + 1), timing.dravikCommandReplyMs))
        return false;

    for (int poll = 0; poll < readyPolls; ++poll)
    {
        if (! pause (timing.readyPollMs))
            return false;

        if (sendCommand ('5', 0, timing.dravikCommandReplyMs) && (reply[2] == 1 || reply[2] == 2))
            return true;
    }

    return false;
}

bool WDravikFirmwareUpdater::restartUnit()
{
    if (deviceHandle == nullptr)
        openDeviceHandle();

    if (! sendRestartCommand (*hidDevices, workerDeviceId, commandReport, commandBytes))
        return false;

    postProgress (-1.0);
    deviceHandle.reset();
    pause (timing.afterRestartMs);
    refreshActivity();
    return true;
}

bool WDravikFirmwareUpdater::flashPart()
{
    const auto info = hidDevices->getDeviceInfo (workerDeviceId);

    if (! info.has_value() || archive == nullptr)
        return false;

    const auto entry = findEntry (getImageName (part, info->productId));

    if (entry < 0)
        return false;

    std::unique_ptr<juce::InputStream> stream (archive->createStreamForEntry (entry));

    if (stream == nullptr)
        return false;

    const bool toReceiver = part == receiver;
    const bool oldReceiver = info->firmwareVersion < dravikUpdate::fastTransferReceiver;
    const int blockLength = toReceiver ? receiverBlockBytes : oldReceiver ? oldTransmitterBlockBytes
                                                                          : transmitterBlockBytes;
    const int pauseMs = ! oldReceiver ? 1 : toReceiver ? 5
                                                       : 15;
    const auto length = stream->getTotalLength();

    if (length <= 0)
        return false;

    const auto blockCount = (length + blockLength - 1) / blockLength;
    std::vector<juce::uint8> block ((size_t) blockLength);
    juce::int64 sent = 0;
    flashOffset = 0;

    // The last piece, shorter than a block, goes out padded with erased bytes, and a part
    // counts as flashed only once all of its image has gone. The receiver chooses its own
    // offsets, also backwards: one that keeps asking again is given up after twice the
    // blocks the image has.
    while ((juce::int64) flashOffset < length)
    {
        if (shouldStop() || sent >= 2 * blockCount)
            return false;

        std::fill (block.begin(), block.end(), (juce::uint8) 0xFF);
        const auto wanted = (int) juce::jmin ((juce::int64) blockLength, length - (juce::int64) flashOffset);

        if (! stream->setPosition (flashOffset) || stream->read (block.data(), wanted) != wanted)
            return false;

        bool stopped = false;
        char status = 0;

        if (! sendBlock (block.data(), blockLength, stopped, status))
            return false;

        ++sent;
        workerProgress = juce::jlimit (0.0, 1.0, workerProgress + 1.0 / (double) blockCount);
        postProgress (workerProgress);

        if (stopped)
            return status == 'D' || status == 'R';

        pause (pauseMs);
    }

    postProgress (1.0);
    return true;
}

bool WDravikFirmwareUpdater::sendBlock (const juce::uint8* block, int length, bool& stopped, char& status)
{
    const bool toReceiver = part == receiver;
    const std::scoped_lock sl (hidDevices->getRequestMutex());

    if (! hidDevices->writeReport (workerDeviceId, toReceiver ? receiverImageReport : transmitterImageReport, block, (juce::uint16) length))
        return false;

    const auto answer = readImageBlockAnswer (*hidDevices, workerDeviceId, timing.blockReplyMs, [this] { return shouldStop(); });

    if (answer.kind == ImageBlockAnswer::Kind::stopped)
    {
        stopped = true;
        status = answer.status;
    }
    else if (answer.kind == ImageBlockAnswer::Kind::taken)
    {
        // A transmitter's image goes on block by block; the receiver names its next offset.
        flashOffset = toReceiver ? answer.nextOffset : flashOffset + (juce::uint32) length;
    }

    return answer.kind == ImageBlockAnswer::Kind::stopped || answer.kind == ImageBlockAnswer::Kind::taken;
}

void WDravikFirmwareUpdater::retryAfterFailure()
{
    if (isTransmitterPart() && ++partRetryCount >= transmitterAttempts)
    {
        partRetryCount = 0;
        moveToPartAfter (part);
    }

    restartUnit();
    deviceHandle.reset();
    step = WaitDevice;
}

void WDravikFirmwareUpdater::moveToPartAfter (int done)
{
    const bool secondChosen = std::find (parts.begin(), parts.end(), (int) secondTransmitter) != parts.end();
    part = done == firstTransmitter && secondChosen ? secondTransmitter : receiver;
}

void WDravikFirmwareUpdater::finish (int endingStep)
{
    // A receiver that was put into update mode leaves it whatever the outcome.
    if (unitTouched)
        restartUnit();

    deviceHandle.reset();
    refreshActivity();

    if (endingStep == Succeeded)
        pause (timing.afterSuccessMs);

    const char* reason = failedBecause.exchange (nullptr);
    updaterThread->removeTimeSliceClient (this);
    // From here a new start may come: nothing below touches what it sets.
    step = Idle;

    postEnd (toPublicState (endingStep), reason);
}

//==============================================================================
bool WDravikFirmwareUpdater::sendCommand (char letter, juce::uint8 argument, int replyMs)
{
    std::array<juce::uint8, commandBytes> request {};
    request[0] = (juce::uint8) letter;
    request[1] = argument;

    const std::scoped_lock sl (hidDevices->getRequestMutex());

    if (! hidDevices->writeReport (workerDeviceId, commandReport, request.data(), (juce::uint16) request.size()))
        return false;

    reply.fill (0);
    return waitForReply ((juce::uint8) letter, reply.data(), (int) reply.size(), replyMs) && reply[1] == accepted;
}
