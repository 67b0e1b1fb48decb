#include "updates/firmware/usb/DefaultFirmwareUpdater.h"

#include "updates/manifests/BuiltInFirmware.h"
#include "updates/manifests/FirmwareDataOTA.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <vector>

namespace
{
    bool isOneOfProducts (int productId, std::initializer_list<int> ids)
    {
        return std::find (ids.begin(), ids.end(), productId) != ids.end();
    }

    bool isInRange (int productId, int first, int last) { return productId >= first && productId <= last; }

    // These take their restart without answering it.
    bool restartsWithoutReply (int pid)
    {
        return isInRange (pid, 8, 11) || isInRange (pid, 51, 54) || isInRange (pid, 60, 63) || isInRange (pid, 74, 77)
            || isOneOfProducts (pid, { 21, 22, 28, 29, 84, 90, 91, 101, 103, 122, 123 });
    }

    // Their loader is old enough to need the extra image, and the only ones that carry it.
    constexpr int extraImageLoaderIds[] = { 26, 27 };
    constexpr int extraImageLoaderProduct = 27;
    constexpr int inPlaceLastBlockProduct = 34;
    constexpr int versionGatedProduct = 28;
}

DefaultFirmwareUpdater::DefaultFirmwareUpdater (FirmwareDevices* d, juce::TimeSliceThread* t, FirmwareDataOTA* data,
                                                juce::uint16 makerVendor, Timing tm)
    : UsbFirmwareUpdaterBase (d, t, data, makerVendor, tm, Failed, Succeeded)
{
    deviceAddedConnection = devices->connectDeviceAdded ([this] (int id) { onDeviceAdded (id); });
    deviceId.changed.connect ([this] (int id) { onDeviceIdChanged (id); });
    paused.changed.connect ([this] (bool p) { onPausedChanged (p); });
}

DefaultFirmwareUpdater::~DefaultFirmwareUpdater()
{
    deviceAddedConnection.disconnect();
    stopWorker();
}

FirmwareUpdater::State DefaultFirmwareUpdater::stepToState (int s)
{
    switch (s)
    {
        case Downloading: return State::Starting;
        case WaitApplication:
        case ResetToLoader:
        case WaitLoader:
        case QueryLoader:
        case FlashImage:
        case WaitBack: return State::Updating;
        case Failed: return State::Failed;
        case Succeeded: return State::Succeeded;
        default: return State::Idle;
    }
}

//==============================================================================
void DefaultFirmwareUpdater::onDeviceIdChanged (int id)
{
    if (! followDevice (id).has_value())
        return;

    // The device is back after the extra image's restarts.
    int expected = WaitExtraRestart;

    if (! step.compare_exchange_strong (expected, FlashExtra))
    {
        expected = WaitExtraReset;
        step.compare_exchange_strong (expected, RestartWait);
    }
}

void DefaultFirmwareUpdater::onDeviceAdded (int id)
{
    const int stepNow = step.load();

    if (stepNow == Idle)
        return;

    const auto info = devices->getDeviceInfo (id);

    if (! info.has_value() || info->serialNumber != getSerialNumber())
        return;

    if (id != deviceId.get())
        deviceId.set (id);

    // Back under the same id, the change above announced nothing.
    if (stepNow == WaitExtraRestart || stepNow == WaitExtraReset)
        post ([] (UsbFirmwareUpdaterBase& u) { static_cast<DefaultFirmwareUpdater&> (u).announceDeviceAgain(); });
}

void DefaultFirmwareUpdater::announceDeviceAgain()
{
    deviceId.forceSet (deviceId.get());
}

void DefaultFirmwareUpdater::onPausedChanged (bool value)
{
    if (! value)
        restartPeriod();

    workerPaused = value;
}

//==============================================================================
void DefaultFirmwareUpdater::prepareFirmware (int id)
{
    const auto info = devices->getDeviceInfo (id);

    if (! info.has_value() || step.load() > Downloading)
        return;

    firmwareImage = chosenImage (*info);
    extraImage.reset();

    const auto loaderId = devices->findLoaderProductId (info->vendorId, info->productId).value_or (0);
    inPlaceUpdate = loaderId == 0xFFFF;

    if (std::find (std::begin (extraImageLoaderIds), std::end (extraImageLoaderIds), (int) loaderId) != std::end (extraImageLoaderIds))
    {
        extraImage = getExtraLoaderImage();

        if (! loadImage (true))
        {
            extraImage.reset();
            firmwareImage.reset();
        }
    }

    if (firmwareImage != nullptr && ! loadImage (false))
    {
        extraImage.reset();
        firmwareImage.reset();
    }

    if (firmwareImage != nullptr)
    {
        firmwareReady();
        return;
    }

    // Nothing to flash: the update ends here, so the window and the session's intake pause
    // are not left waiting for a start that never comes.
    auto reason = firmwareData != nullptr ? firmwareData->getFailureReason() : juce::String();

    if (reason.isEmpty())
        reason = juce::translate ("no firmware to install");

    postFailureBeforeStart (reason);
}

bool DefaultFirmwareUpdater::loadImage (bool extra)
{
    auto* stream = extra ? extraImage.get() : firmwareImage.get();

    if (stream == nullptr)
        return false;

    const auto length = stream->getTotalLength();

    if (length < shortestImageBytes || length > (juce::int64) std::numeric_limits<juce::uint32>::max())
        return false;

    (extra ? extraImageSize : firmwareImageSize) = (juce::uint32) length;
    return true;
}

//==============================================================================
void DefaultFirmwareUpdater::startUpdate()
{
    const auto info = devices->getDeviceInfo (deviceId.get());
    const char* reason = info.has_value() ? nullptr : "device not found";

    if (info.has_value() && info->vendorId == makerVendorId && info->productId == versionGatedProduct)
    {
        // Its start does not ask for an image: without one it waits until the period ends.
        if (info->firmwareVersion < FirmwareVersion { 1, 0, 0 })
            reason = "the device's firmware is too old to be updated this way";
    }
    else if (info.has_value() && firmwareImage == nullptr)
        reason = "no firmware to install";

    const bool inLoader = devices->isListedDevice (deviceId.get());
    beginRun (reason != nullptr ? Failed : (inLoader ? WaitLoader : WaitApplication), reason);
}

bool DefaultFirmwareUpdater::isInLoader()
{
    const int id = workerDeviceId.load();
    const auto info = devices->getDeviceInfo (id);
    return info.has_value() && devices->isListedDevice (id) && info->serialNumber == getSerialNumber();
}

bool DefaultFirmwareUpdater::isBackInApplication()
{
    const int id = workerDeviceId.load();
    const auto info = devices->getDeviceInfo (id);
    return firmwareImage != nullptr && info.has_value() && ! devices->isListedDevice (id) && info->serialNumber == getSerialNumber();
}

bool DefaultFirmwareUpdater::needsExtraImage()
{
    const auto info = devices->getDeviceInfo (workerDeviceId.load());

    if (! info.has_value() || info->vendorId != makerVendorId || info->productId != extraImageLoaderProduct)
        return false;

    const auto v = info->firmwareVersion;
    return v.major == 1 && v.minor == 0 && v.patch <= 2;
}

bool DefaultFirmwareUpdater::sendCommand (juce::uint8 code, juce::uint16 argument)
{
    std::array<juce::uint8, commandBytes> command {};
    command[0] = code;
    command[1] = (juce::uint8) (argument & 0xFF);
    command[2] = (juce::uint8) (argument >> 8);

    return sendDeviceRequest (*devices, workerDeviceId.load(), commandReport, command.data(), commandBytes, code, reply.data(),
                              commandBytes, true, timing.commandReplyMs)
        == 0;
}

bool DefaultFirmwareUpdater::sendReset()
{
    const int id = workerDeviceId.load();
    const auto info = devices->getDeviceInfo (id);

    if (! info.has_value())
        return false;

    std::array<juce::uint8, commandBytes> command {};
    command[0] = restartCommand;
    const auto reportId = devices->getResetReportId (id);

    if (restartsWithoutReply (info->productId))
    {
        sendDeviceRequest (*devices, id, reportId, command.data(), commandBytes, restartCommand, reply.data(), commandBytes, false, 0);
        return true;
    }

    switch (sendDeviceRequest (*devices, id, reportId, command.data(), commandBytes, restartCommand, reply.data(), commandBytes, true,
                               timing.commandReplyMs))
    {
        case 0: return replyStatus() == accepted;
        case 2: return true;   // a device that restarts at once cannot answer
        default: return false;
    }
}

bool DefaultFirmwareUpdater::flashImage()
{
    const bool extra = step.load() == FlashExtra;
    auto* image = extra ? extraImage.get() : firmwareImage.get();
    const auto length = extra ? extraImageSize : firmwareImageSize;

    if (image == nullptr || blockSize == 0)
        return false;

    const auto blocks = length / blockSize + (length % blockSize != 0 ? 1u : 0u);

    // Checked before anything was sent; a wrapped index would overwrite the start of the image.
    if (blocks > largestBlockCount)
        return false;

    const int id = workerDeviceId.load();
    const bool lastBlockAlwaysCounts = [&] {
        const auto info = devices->getDeviceInfo (id);
        return info.has_value() && info->productId == inPlaceLastBlockProduct;
    }();

    std::vector<juce::uint8> buffer (blockSize);
    image->setPosition (0);
    bool result = true;

    for (juce::uint32 i = 0; i < blocks && result; ++i)
    {
        if (isGoingAway())
            return false;

        auto n = image->getTotalLength() - image->getPosition();

        if (n < blockSize)
            std::fill (buffer.begin(), buffer.end(), (juce::uint8) 0xFF);
        else
            n = blockSize;

        image->read (buffer.data(), (int) n);

        if (! inPlaceUpdate.load())
            result = sendCommand (blockCommand, (juce::uint16) i) && replyStatus() == accepted;

        if (result)
            result = sendDeviceRequest (*devices, id, blockReport, buffer.data(), (int) blockSize, blockReply, reply.data(),
                                        commandBytes, true, timing.blockReplyMs)
                      == 0
                  && replyStatus() == accepted;

        if (lastBlockAlwaysCounts && i + 1 == blocks)
            result = true;

        postProgress ((double) (i + 1) / (double) blocks);
    }

    return result;
}

//==============================================================================
juce::uint32 DefaultFirmwareUpdater::blocksOf (juce::uint32 length) const
{
    return length / blockSize + (length % blockSize != 0 ? 1u : 0u);
}

void DefaultFirmwareUpdater::queryLoader()
{
    reopenDevice();

    if (! sendCommand (infoCommand) || replyStatus() != accepted)
        return fail ("the device's loader did not answer");

    blockSize = (juce::uint16) (reply[4] | (reply[5] << 8));
    const bool extra = needsExtraImage();

    // Everything below is found out before anything is written to the loader.
    if (extra && extraImage == nullptr)
        return fail ("the extra loader image is not available");

    if (blockSize == 0)
        return fail ("the device's loader reported no block size");

    // The block index on the wire would wrap: the start of the image overwritten, the update
    // reported whole.
    if (blocksOf (firmwareImageSize) > largestBlockCount || (extra && blocksOf (extraImageSize) > largestBlockCount))
        return fail ("the firmware image is too large for the device's loader");

    if (inPlaceUpdate.load())
    {
        const auto length = extra ? extraImageSize : firmwareImageSize;

        if (! sendCommand (lengthCommand, (juce::uint16) (length & 0xFFFF)) || replyStatus() != accepted)
            return fail ("the device refused the image length");
    }

    step = extra ? PrepareExtra : FlashImage;
}

int DefaultFirmwareUpdater::runStep()
{
    int next = timing.sliceIntervalMs;

    switch (step.load())
    {
        case WaitApplication:
            if (isBackInApplication())
                step = inPlaceUpdate.load() ? QueryLoader : ResetToLoader;
            break;

        case ResetToLoader:
            if (firmwareImage == nullptr)
                fail ("no firmware to install");
            else
            {
                reopenDevice();

                if (sendReset())
                    step = WaitLoader;
                else
                    fail ("the device refused to restart into its loader");
            }
            break;

        case WaitLoader:
            if (firmwareImage != nullptr && isInLoader())
                step = QueryLoader;
            break;

        case QueryLoader: queryLoader(); break;

        case PrepareExtra:
            // Waiting before the command goes: the device may be back before its answer is read.
            step = WaitExtraRestart;

            if (! sendCommand (extraCommand))
                fail ("the device's loader did not answer");
            else if (replyStatus() == declined)
                // It stays where it is: move on as if it had come back.
                post ([] (UsbFirmwareUpdaterBase& u) { static_cast<DefaultFirmwareUpdater&> (u).announceDeviceAgain(); });
            else if (replyStatus() != accepted)
                fail ("the device's loader refused the extra image");
            break;

        case FlashExtra:
            if (extraImage == nullptr)
                fail ("the extra loader image is not available");
            else
            {
                reopenDevice();

                // A loader left with a partly written extra image is not taken any further.
                if (! flashImage())
                    fail ("the extra loader image could not be written");
                else
                {
                    restartPeriod();
                    step = WaitExtraReset;

                    if (! sendReset())
                        fail ("the device refused to restart");
                }
            }
            break;

        case RestartWait:
            restartPeriod();
            step = WaitLoader;
            next = timing.extraRestartPauseMs;
            break;

        case FlashImage:
            if (! flashImage())
                fail ("the device refused a block of the firmware");
            else if (! inPlaceUpdate.load() && ! sendReset())
                fail ("the device refused to restart");
            else
            {
                // The wait for the device's return has a period of its own: a long transfer
                // would otherwise end a flashed device's update as failed.
                restartPeriod();
                step = WaitBack;
            }
            break;

        case WaitBack:
            closeDevice();

            if (isBackInApplication())
                step = Succeeded;
            break;

        default: break;
    }

    return next;
}
