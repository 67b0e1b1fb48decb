#include "updates/firmware/wireless/WirelessFirmwareUpdater.h"

#include "core/FifoMutex.h"
#include "transport/hid/HidModels.h"
#include "updates/firmware/wireless/IntelHexFile.h"
#include "updates/manifests/BuiltInFirmware.h"
#include "updates/manifests/FirmwareDataOTA.h"

#include <zlib.h>

#include <sstream>

namespace
{
    constexpr int transmitterProductIds[] = { 30, 41, 45, 61, 68, 86, 95, 99, 110 };
    constexpr int receiverProductIds[] = { 31, 42, 46, 70, 88, 97, 112 };
    // Leaves the bus once in update mode and is looked for again before its memory is written.
    constexpr int reattachingProductId = 110;

    template <size_t n>
    bool isListedProduct (const int (&ids)[n], int productId)
    {
        return std::find (std::begin (ids), std::end (ids), productId) != std::end (ids);
    }

    void putLittleEndian32 (juce::uint8* to, juce::uint32 value)
    {
        for (int i = 0; i < 4; ++i)
            to[i] = (juce::uint8) (value >> (8 * i));
    }

    juce::uint32 readLittleEndian32 (const juce::uint8* from)
    {
        return (juce::uint32) from[0] | ((juce::uint32) from[1] << 8) | ((juce::uint32) from[2] << 16) | ((juce::uint32) from[3] << 24);
    }

    juce::uint32 readBigEndian32 (const juce::uint8* from)
    {
        return ((juce::uint32) from[0] << 24) | ((juce::uint32) from[1] << 16) | ((juce::uint32) from[2] << 8) | (juce::uint32) from[3];
    }

    juce::uint32 millisecondsNow() { return juce::Time::getMillisecondCounter(); }

    // The final status letters with which a unit stops the main upload once it has all of it.
    bool isSuccessfulStop (char status) { return status == 'D' || status == 'O' || status == 'R'; }
}

WirelessFirmwareUpdater::WirelessFirmwareUpdater (FirmwareDevices* d, juce::TimeSliceThread* t, FirmwareDataOTA* data,
                                                  juce::uint16 makerVendor, Timing tm)
    : WirelessUpdaterBase (d, t, data),
      makerVendorId (makerVendor),
      timing (tm)
{
    deviceId.changed.connect ([this] (int id) { onDeviceIdChanged (id); });

    if (firmwareData != nullptr)
    {
        downloadStartedConnection = firmwareData->downloadStarted.connect ([this] {
            step = Downloading;
            stateChanged (State::Starting);
        });

        noDownloadConnection = firmwareData->noDownloadNeeded.connect ([this] { stateChanged (stepToState (step.load())); });
    }

    onDeviceIdChanged (deviceId.get());
}

WirelessFirmwareUpdater::~WirelessFirmwareUpdater()
{
    stopWorker();
    releaseDeviceHandle();
}

FirmwareUpdater::State WirelessFirmwareUpdater::stepToState (int s)
{
    switch (s)
    {
        case Downloading: return State::Starting;
        case WaitForDevice:
        case EnterUpdateMode:
        case LoadFlashLoader:
        case WaitFlashLoader:
        case WriteFlash:
        case WriteNordic:
        case UploadMain:
        case Restart:
        case WaitRestart: return State::Updating;
        case Failed: return State::Failed;
        case Done: return State::Succeeded;
        default: return State::Idle;
    }
}

//==============================================================================
void WirelessFirmwareUpdater::onDeviceIdChanged (int id)
{
    workerDeviceId = id;

    {
        const juce::ScopedLock sl (serialLock);
        serialNumber = {};
    }

    const auto info = hidDevices->getDeviceInfo (id);

    if (! info.has_value())
        return;

    {
        const juce::ScopedLock sl (serialLock);
        serialNumber = info->serialNumber;
    }

    // Known before the request, which may start the pass at once when nothing is downloaded.
    if (step.load() == Idle && firmwareData != nullptr)
        firmwareData->requestFirmware (info, flashMode.get() == FlashMode::Alternate);
}

void WirelessFirmwareUpdater::prepareFirmware (int id)
{
    if (isRunning())
        return;

    if (const auto info = hidDevices->getDeviceInfo (id))
    {
        const int pid = info->productId;
        role = isListedProduct (transmitterProductIds, pid) ? 1 : isListedProduct (receiverProductIds, pid) ? 0
                                                                                                            : 2;
    }
}

void WirelessFirmwareUpdater::startUpdate()
{
    const bool ok = supportsDevice (deviceId.get());

    refreshActivity();
    progress.set (0.0);
    workerProgress = 0.0;
    workerDeviceId = deviceId.get();
    failedBecause = ok ? nullptr : "device not supported";
    failureCount = 0;
    step = ok ? WaitForDevice : Failed;
    updaterThread->addTimeSliceClient (this);
}

//==============================================================================
int WirelessFirmwareUpdater::useTimeSlice()
{
    if (isPaused.load())
        return timing.sliceIntervalMs;

    if (const auto s = step.load(); s == WaitForDevice || s == Reattach || s == WaitFlashLoader || s == Restart || s == WaitRestart)
        if ((juce::int32) (millisecondsNow() - lastActivity->load()) >= (juce::int32) timing.watchdogMs)
            fail ("device did not answer");

    switch (step.load())
    {
        case WaitForDevice:
            if (isSameDevice())
            {
                beforeUpdateMode();
                step = EnterUpdateMode;
            }

            break;

        case EnterUpdateMode:
        {
            if (getArchive() == nullptr || (needsFlashLoader() && ! hasFlashLoaderPrograms()))
            {
                // Found out before the unit is touched, so it is never left in update mode.
                fail ("no firmware to install");
                break;
            }

            // Read first: a unit that leaves the bus on entering update mode is no longer listed after it.
            const auto info = workerDeviceInfo();
            const bool reattaches = info.has_value() && info->productId == reattachingProductId;

            openDeviceHandle();
            const bool ok = enterUpdateMode();

            if (! ok && ++failureCount <= maxFailures)
            {
                resetDevice();
                releaseDeviceHandle();
                step = WaitForDevice;
                break;
            }

            if (! ok)
            {
                fail ("device did not enter update mode");
                break;
            }

            if (needsFlashLoader())
            {
                step = LoadFlashLoader;
            }
            else if (reattaches)
            {
                releaseDeviceHandle();
                step = Reattach;
                // Looked for only after the wait, so the watchdog counts from then.
                *lastActivity = millisecondsNow() + (juce::uint32) timing.reattachDelayMs;
                return timing.reattachDelayMs;
            }
            else
            {
                step = WriteNordic;
            }

            postProgress (0.0);
            break;
        }

        case Reattach:
            if (isSameDevice())
            {
                openDeviceHandle();
                step = WriteNordic;
            }

            break;

        case LoadFlashLoader:
        {
            const juce::uint8 loaderMode = 0x53;
            bool ok = sendLoaderCommand ('U', &loaderMode, 1);

            if (ok)
                if (auto first = getFlashLoaderProgram (FlashLoaderProgram::starter))
                    ok = uploadLoaderStream (*first);

            if (ok)
            {
                postProgress (0.125);
                auto second = getFlashLoaderProgram (FlashLoaderProgram::loader);
                ok = second != nullptr && uploadLoaderStream (*second);
            }

            if (ok)
            {
                postProgress (0.25);
                refreshActivity();
                step = WaitFlashLoader;
            }
            else if (++failureCount > maxFailures)
            {
                fail ("flash loader did not start");
            }

            break;
        }

        case WaitFlashLoader:
            if (sendLoaderCommand ('F', nullptr, 0) && loaderReply[2] == 1)
                step = WriteFlash;

            break;

        case WriteFlash:
        case WriteNordic:
            writeImage (step.load() == WriteNordic);
            break;

        case UploadMain:
        {
            if (uploadMainImage() && switchToApplication())
            {
                step = Restart;
                break;
            }

            if (failureCount++ < maxFailures)
            {
                resetDevice();
                releaseDeviceHandle();
                step = WaitForDevice;
            }
            else
            {
                fail ("main image not accepted");
            }

            break;
        }

        case Restart:
        {
            if (! isSameDevice())
                break;

            if (waitsAfterSwitch())
            {
                postProgress (-1.0);
                pause (timing.beforeRestartMs);
            }

            openDeviceHandle();

            const auto info = workerDeviceInfo();
            const bool answersStart = ! (info.has_value() && (info->productId == 110 || info->productId == 112));
            bool ok = ! answersStart || sendByteCommand ('7', timing.commandReplyMs);

            if (ok)
            {
                ok = sendByteCommand ('Y', 0);

                if (ok)
                {
                    releaseDeviceHandle();
                    pause (timing.afterStartMs);
                    refreshActivity();
                }
            }

            if (ok)
                step = WaitRestart;
            else
                fail ("new firmware did not start");

            break;
        }

        case WaitRestart:
            if (isSameDevice())
                step = Done;

            break;

        case Failed:
        case Done:
            endPass (step.load());
            break;

        default:
            break;
    }

    return timing.sliceIntervalMs;
}

void WirelessFirmwareUpdater::writeImage (bool nordic)
{
    const int r = role.load();
    selectPass (r);

    std::vector<Segment> segments;

    if (auto stream = createImageStream (nordic ? (r == 1 ? Image::NordicTx : Image::NordicRx) : (r == 1 ? Image::FlashTx : Image::FlashRx)))
    {
        if (! readImageSegments (*stream, segments))
        {
            // A damaged record would leave a hole that is written as erased memory.
            fail ("firmware image damaged");
            return;
        }
    }

    if (nordic && needsNordicPrepare())
    {
        std::array<juce::uint8, commandReportBytes> request {};
        request[0] = 'h';
        const int id = workerDeviceId.load();
        const std::scoped_lock sl (hidDevices->getRequestMutex());

        // Its answer says nothing the writes need.
        if (hidDevices->writeReport (id, commandReport, request.data(), (juce::uint16) request.size()))
            waitForReply ('h', reply.data(), (int) reply.size(), timing.nordicPrepareReplyMs);
    }

    // Only the segments that differ are written.
    std::vector<Segment*> differing;

    for (auto& segment : segments)
    {
        bool matches = false;

        if (! verifySegment (segment.start, segment.data, nordic, matches))
        {
            failedWrite (nordic);
            return;
        }

        if (! matches)
            differing.push_back (&segment);
    }

    const double doneFigure = nordic ? 0.75 : 0.5;
    const auto nextStep = nordic ? UploadMain : WriteNordic;

    if (differing.empty())
    {
        postProgress (doneFigure);
        step = nextStep;
        return;
    }

    if (nordic)
    {
        const juce::uint8 noData[11] = { 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x01, 0x00 };

        if (! sendLoaderCommand ('N', noData, (int) sizeof (noData)) || ! waitForAck ('N', 0u))
        {
            failedWrite (nordic);
            return;
        }
    }

    for (auto* segment : differing)
    {
        bool matches = false;

        if (! writeSegment (*segment, nordic) || ! verifySegment (segment->start, segment->data, nordic, matches))
        {
            failedWrite (nordic);
            return;
        }

        // Memory that reads back otherwise after its write counts as a failed write.
        if (! matches)
        {
            postProgress (doneFigure);
            failedWrite (nordic);
            return;
        }

        addProgress (0.25 / (double) segments.size());
    }

    postProgress (doneFigure);
    step = nextStep;
}

void WirelessFirmwareUpdater::failedWrite (bool nordic)
{
    if (++failureCount <= maxFailures)
        step = nordic ? EnterUpdateMode : WriteFlash;
    else
        fail (nordic ? "radio memory not written" : "flash memory not written");
}

void WirelessFirmwareUpdater::endPass (int endingStep)
{
    // The unit leaves its loader whatever the outcome.
    resetDevice();
    releaseDeviceHandle();
    refreshActivity();

    step = Idle;
    pause (timing.passEndMs);

    if (endingStep == Done && needsAnotherPass() && ! shouldStop())
    {
        openDeviceHandle();
        prepareNextPass();
        step = WaitForDevice;
        failureCount = 0;
        passFinished (true);
        return;
    }

    passFinished (false);
    failureCount = 0;
    updaterThread->removeTimeSliceClient (this);

    const char* reason = failedBecause.exchange (nullptr);

    postEnd (endingStep == Failed ? State::Failed : State::Succeeded, reason);
}

//==============================================================================
bool WirelessFirmwareUpdater::sendByteCommand (char letter, int timeoutMs, juce::uint8 parameter)
{
    std::array<juce::uint8, commandReportBytes> request {};
    request[0] = (juce::uint8) letter;
    request[1] = parameter;

    const int id = workerDeviceId.load();
    const std::scoped_lock sl (hidDevices->getRequestMutex());

    if (! hidDevices->writeReport (id, commandReport, request.data(), (juce::uint16) request.size()))
        return false;

    // "R", "Y" and "Z" are never answered: written is done.
    if (timeoutMs <= 0)
        return true;

    reply.fill (0);
    return waitForReply ((juce::uint8) letter, reply.data(), (int) reply.size(), timeoutMs) && reply[1] == accepted;
}

bool WirelessFirmwareUpdater::sendLoaderCommand (char letter, const void* payload, int length)
{
    std::array<juce::uint8, commandReportBytes> request {};
    request[0] = (juce::uint8) letter;

    if (payload != nullptr && length > 0)
        std::memcpy (request.data() + 1, payload, (size_t) juce::jmin (length, commandReportBytes - 1));

    const int id = workerDeviceId.load();
    const std::scoped_lock sl (hidDevices->getRequestMutex());

    if (! hidDevices->writeReport (id, loaderReport, request.data(), (juce::uint16) request.size()))
        return false;

    loaderReply.fill (0);
    return waitForReply ((juce::uint8) letter, loaderReply.data(), (int) loaderReply.size(), timing.loaderReplyMs)
        && loaderReply[1] == accepted;
}

bool WirelessFirmwareUpdater::enterUpdateMode()
{
    const int r = role.load();
    postTarget (r == 1 ? "TX" : r == 0 ? "RX"
                                       : "Device");

    if (needsStartCommand() && ! sendByteCommand ('S', timing.commandReplyMs))
        return false;

    if (! sendByteCommand ('O', timing.updateModeReplyMs, getOpenFlag() ? 1 : 0))
        return false;

    resumeOffset = readBigEndian32 (reply.data() + 2);
    return true;
}

bool WirelessFirmwareUpdater::resetDevice()
{
    if (deviceHandle == nullptr)
        openDeviceHandle();

    if (! sendRestartCommand (*hidDevices, workerDeviceId.load(), commandReport, commandReportBytes))
        return false;

    postProgress (-1.0);
    releaseDeviceHandle();
    pause (timing.afterResetMs);
    refreshActivity();
    return true;
}

bool WirelessFirmwareUpdater::switchToApplication()
{
    if (deviceHandle == nullptr)
        openDeviceHandle();

    const auto info = workerDeviceInfo();

    if (! info.has_value() || ! sendByteCommand ('Z', 0))
        return false;

    // These two come back under another product id, with the same serial number.
    if (info->productId == 30 || info->productId == 31)
    {
        const auto newId = hashDeviceIdentity (makerVendorId, info->productId == 30 ? 45 : 46, getSerialNumber());
        workerDeviceId = newId;
        postTo<WirelessFirmwareUpdater> ([newId] (WirelessFirmwareUpdater& u) { u.deviceId.value = newId; });
    }

    releaseDeviceHandle();
    pause (timing.afterSwitchMs);
    refreshActivity();
    return true;
}

bool WirelessFirmwareUpdater::prepareNextPass()
{
    if (! sendByteCommand ('a', timing.commandReplyMs))
        return false;

    if (sendByteCommand ('b', timing.commandReplyMs))
        return true;

    pause (timing.secondPrepareDelayMs);
    return sendByteCommand ('b', timing.commandReplyMs);
}

bool WirelessFirmwareUpdater::sendBulkData (const juce::uint8* data, int length, bool withLength)
{
    const int chunk = withLength ? bulkReportBytes - 2 : bulkReportBytes;
    const int id = workerDeviceId.load();
    std::array<juce::uint8, bulkReportBytes> report {};
    bool written = true;

    for (int offset = 0; offset < length && written; offset += chunk)
    {
        report.fill (0);
        const int n = juce::jmin (chunk, length - offset);

        if (withLength)
        {
            report[0] = (juce::uint8) n;
            report[1] = (juce::uint8) (n >> 8);
        }

        std::memcpy (report.data() + (withLength ? 2 : 0), data + offset, (size_t) n);

        const std::scoped_lock sl (hidDevices->getRequestMutex());
        written = hidDevices->writeReport (id, bulkReport, report.data(), (juce::uint16) report.size());
    }

    return written;
}

bool WirelessFirmwareUpdater::uploadLoaderStream (juce::InputStream& program)
{
    const auto length = (juce::uint16) program.getTotalLength();
    std::vector<juce::uint8> frame ((size_t) length + 3, 0);

    frame[0] = (juce::uint8) length;
    frame[1] = (juce::uint8) (length >> 8);
    program.setPosition (0);

    if (program.read (frame.data() + 2, length) != (int) length)
        return false;

    program.setPosition (0);

    juce::uint8 check = 0;

    for (size_t i = 0; i < length; ++i)
        check ^= frame[2 + i];

    frame[(size_t) length + 2] = check;

    return sendBulkData (frame.data(), (int) frame.size(), false) && waitForAck ({}, {});
}

bool WirelessFirmwareUpdater::waitForAck (std::optional<char> command, std::optional<juce::uint32> value)
{
    const int id = workerDeviceId.load();
    const auto start = millisecondsNow();
    std::array<juce::uint8, deviceReportBytes> report {};

    // A unit that has left the bus may come back within the wait: only the time ends it.
    while (millisecondsNow() - start < (juce::uint32) timing.ackMs && ! shouldStop())
    {
        report[0] = 0;

        if (! hidDevices->readReport (id, report.data(), (int) report.size(), 2))
        {
            juce::Thread::sleep (1);
            continue;
        }

        if ((! command.has_value() || report[0] == (juce::uint8) *command) && report[1] == accepted
            && (! value.has_value() || readLittleEndian32 (report.data() + 2) == *value))
            return true;
    }

    return false;
}

bool WirelessFirmwareUpdater::waitForCredit (juce::uint32 sentSoFar, juce::uint32 startAddress, juce::uint32& credit)
{
    const int id = workerDeviceId.load();
    const auto start = millisecondsNow();
    std::array<juce::uint8, deviceReportBytes> report {};

    while (millisecondsNow() - start < (juce::uint32) timing.creditMs && ! shouldStop())
    {
        report[0] = 0;

        if (! hidDevices->readReport (id, report.data(), (int) report.size(), 2))
        {
            juce::Thread::sleep (1);
            continue;
        }

        if (report[0] != 'C')
            continue;

        const auto received = (juce::int32) readLittleEndian32 (report.data() + 2);
        const auto written = (juce::int32) readLittleEndian32 (report.data() + 6);
        const auto address = readLittleEndian32 (report.data() + 10);

        // Another segment's credit, or counters that make no sense, give nothing.
        if (address != startAddress && address != 0)
            continue;

        const auto buffered = (juce::int64) received - written;
        const auto window = (juce::int64) written - (juce::int64) sentSoFar + deviceBufferBytes;

        if (buffered < 0 || buffered >= deviceBufferBytes || window < 0 || window > deviceBufferBytes || window - creditReserveBytes <= 0)
            continue;

        credit = (juce::uint32) (window - creditReserveBytes);
        return true;
    }

    return false;
}

bool WirelessFirmwareUpdater::writeSegment (Segment& segment, bool nordic)
{
    // Whole pages: the padding is erased memory, and stays in the segment's data.
    if (const auto before = segment.start % pageBytes; before != 0)
    {
        segment.data.insert (segment.data.begin(), before, 0xFF);
        segment.start -= before;
    }

    segment.end = segment.start + (juce::uint32) segment.data.size();

    if (const auto after = segment.end % pageBytes; after != 0)
        segment.data.insert (segment.data.end(), pageBytes - after, 0xFF);

    segment.end = segment.start + (juce::uint32) segment.data.size();
    segment.startPage = segment.start / pageBytes;
    segment.endPage = segment.end / pageBytes;

    const auto length = (juce::uint32) segment.data.size();
    juce::uint8 payload[11] {};
    putLittleEndian32 (payload, segment.start);
    putLittleEndian32 (payload + 4, length);
    payload[8] = nordic ? 1 : 0;
    payload[9] = 0;
    payload[10] = nordic ? 0 : 1;

    const char letter = nordic ? 'N' : 'P';

    if (! sendLoaderCommand (letter, payload, (int) sizeof (payload)))
        return false;

    juce::uint32 sent = 0;

    while (sent < length)
    {
        juce::uint32 credit = 0;

        if (! waitForCredit (sent, segment.start, credit))
            return false;

        const auto n = juce::jmin (credit, length - sent);

        if (n > 0)
        {
            if (! sendBulkData (segment.data.data() + sent, (int) n, true))
                return false;

            sent += n;
        }
    }

    return waitForAck (letter, segment.start);
}

bool WirelessFirmwareUpdater::verifySegment (juce::uint32 address, std::vector<juce::uint8>& data, bool nordic, bool& matches)
{
    // Flash is read back in 16-bit words.
    const bool padded = ! nordic && data.size() % 2 != 0;

    if (padded)
        data.push_back (0xFF);

    juce::uint8 payload[8] {};
    putLittleEndian32 (payload, address);
    putLittleEndian32 (payload + 4, (juce::uint32) data.size());

    const bool ok = sendLoaderCommand (nordic ? 'A' : 'V', payload, (int) sizeof (payload));

    if (ok)
    {
        const auto crc = (juce::uint32) crc32 (0L, data.data(), (uInt) data.size());
        matches = crc == readLittleEndian32 (loaderReply.data() + 2);
    }

    if (padded)
        data.pop_back();

    return ok;
}

bool WirelessFirmwareUpdater::uploadMainImage()
{
    if (! workerDeviceInfo().has_value())
        return false;

    auto stream = createImageStream (role.load() == 0 ? Image::MainRx : Image::MainTx);

    if (stream == nullptr)
        return false;

    const auto length = stream->getTotalLength();

    // Checked before the first block: an image the unit cannot hold, or a unit that asks to
    // resume past the image's end (it holds another one), is not written at all.
    if (length <= 0 || length > (juce::int64) maxImageBytes || (juce::int64) resumeOffset > length)
        return false;

    const auto blocks = std::ceil ((float) length / (float) mainBlockBytes);
    const auto blockCount = (length + mainBlockBytes - 1) / mainBlockBytes;
    std::array<juce::uint8, mainBlockBytes> block {};
    juce::int64 sent = 0;
    auto furthest = resumeOffset;

    // The watchdog counts from this step's start: the writes before it may have taken long.
    refreshActivity();

    // The device asks for each block by its offset; the last one, shorter than a block, goes
    // out padded with erased bytes, and only a unit that has it all counts as updated. It may
    // ask again for blocks it had, also backwards: one that keeps asking is given up after
    // twice the blocks the image has, and one that asks for nothing further for as long as
    // the watchdog waits.
    while (! shouldStop())
    {
        if ((juce::int64) resumeOffset >= length)
        {
            postProgress (1.0);
            return true;
        }

        if (sent >= 2 * blockCount || (juce::int32) (millisecondsNow() - lastActivity->load()) >= (juce::int32) timing.watchdogMs)
            return false;

        block.fill (0xFF);

        if (! stream->setPosition (resumeOffset))
            return false;

        const auto wanted = (int) juce::jmin ((juce::int64) mainBlockBytes, length - (juce::int64) resumeOffset);

        if (stream->read (block.data(), wanted) != wanted)
            return false;

        char status = 0;
        bool stopped = false;

        if (! sendImageBlock (block.data(), status, stopped))
            return false;

        ++sent;

        if (resumeOffset > furthest)
        {
            furthest = resumeOffset;
            refreshActivity();
        }

        addProgress (0.25 / (double) blocks);

        if (stopped)
            return isSuccessfulStop (status);
    }

    return false;
}

bool WirelessFirmwareUpdater::sendImageBlock (const juce::uint8* block, char& status, bool& stopped)
{
    const int id = workerDeviceId.load();
    const std::scoped_lock sl (hidDevices->getRequestMutex());

    if (! hidDevices->writeReport (id, blockReport, block, (juce::uint16) mainBlockBytes))
        return false;

    const auto answer = readImageBlockAnswer (*hidDevices, id, timing.blockReplyMs, [this] { return shouldStop(); });

    if (answer.kind == ImageBlockAnswer::Kind::stopped)
    {
        stopped = true;
        status = answer.status;
    }
    else if (answer.kind == ImageBlockAnswer::Kind::taken)
    {
        resumeOffset = answer.nextOffset;
    }

    return answer.kind == ImageBlockAnswer::Kind::stopped || answer.kind == ImageBlockAnswer::Kind::taken;
}

//==============================================================================
std::unique_ptr<juce::InputStream> WirelessFirmwareUpdater::createImageStream (Image image)
{
    auto* archive = getArchive();

    if (archive == nullptr)
        return nullptr;

    juce::StringArray names;

    switch (image)
    {
        case Image::NordicRx: names = getNordicRxImageNames(); break;
        case Image::NordicTx: names = getNordicTxImageNames(); break;
        case Image::MainRx: names = getMainRxImageNames(); break;
        case Image::MainTx: names = getMainTxImageNames(); break;
        case Image::FlashRx: names = getFlashRxImageNames(); break;
        case Image::FlashTx: names = getFlashTxImageNames(); break;
    }

    for (int i = 0; i < archive->getNumEntries(); ++i)
    {
        const auto* entry = archive->getEntry (i);

        if (entry == nullptr)
            continue;

        bool all = true;

        for (const auto& part : names)
            all = all && entry->filename.contains (part);

        if (all)
            return std::unique_ptr<juce::InputStream> (archive->createStreamForEntry (i));
    }

    return nullptr;
}

bool WirelessFirmwareUpdater::readImageSegments (juce::InputStream& stream, std::vector<Segment>& segments)
{
    segments.clear();

    // An archive entry may unpack to anything: no more text is read than an image can need.
    juce::MemoryBlock text;

    if (stream.readIntoMemoryBlock (text, maxHexTextBytes + 1) > (size_t) maxHexTextBytes)
        return false;

    std::istringstream in (std::string (static_cast<const char*> (text.getData()), text.getSize()));
    IntelHexFile image;
    image.decode (in);

    // A text cut short before its end record is not the whole image.
    if (image.errorCount > 0 || ! image.foundEndOfFile)
        return false;

    // The image must fit the unit: its whole pages within the 32-bit address space (a write
    // ends on a page boundary), its span within what a unit holds.
    if (! image.data.empty()
        && (image.data.rbegin()->first >= 0x100000000ull - pageBytes || image.data.rbegin()->first - image.data.begin()->first >= maxImageBytes))
        return false;

    for (auto it = image.data.begin(); it != image.data.end();)
    {
        const auto first = it->first;
        auto last = first;
        auto runEnd = std::next (it);

        // A run goes on through gaps that stay inside its last page: writes cover whole
        // pages, so a second segment on that page would erase the first one's bytes there.
        while (runEnd != image.data.end() && (runEnd->first == last + 1 || runEnd->first / pageBytes == last / pageBytes))
            last = (runEnd++)->first;

        Segment segment;
        segment.startPage = first / pageBytes;
        segment.endPage = (last + 1) / pageBytes;
        segment.start = segment.startPage * pageBytes;
        segment.end = last + 1;
        segment.data.assign ((size_t) (segment.end - segment.start), 0xFF);

        for (; it != runEnd; ++it)
            segment.data[(size_t) (it->first - segment.start)] = it->second;

        segments.push_back (std::move (segment));
    }

    return true;
}

//==============================================================================
std::optional<FirmwareDeviceInfo> WirelessFirmwareUpdater::workerDeviceInfo()
{
    return hidDevices->getDeviceInfo (workerDeviceId.load());
}

//==============================================================================
void WirelessFirmwareUpdater::addProgress (double amount)
{
    postProgress (juce::jlimit (0.0, 1.0, workerProgress + amount));
}
