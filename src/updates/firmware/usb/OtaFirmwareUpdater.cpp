#include "updates/firmware/usb/OtaFirmwareUpdater.h"

#include "updates/manifests/BuiltInFirmware.h"
#include "updates/manifests/FirmwareDataOTA.h"

#include <vector>

OtaFirmwareUpdater::OtaFirmwareUpdater (FirmwareDevices* d, juce::TimeSliceThread* t, FirmwareDataOTA* data, juce::uint16 makerVendor,
                                        Timing tm)
    : UsbFirmwareUpdaterBase (d, t, data, makerVendor, tm, Failed, Succeeded)
{
    deviceId.changed.connect ([this] (int id) { followDevice (id); });
    followDevice (deviceId.get());
}

OtaFirmwareUpdater::~OtaFirmwareUpdater()
{
    stopWorker();
}

FirmwareUpdater::State OtaFirmwareUpdater::stepToState (int s)
{
    switch (s)
    {
        case Downloading: return State::Starting;
        case WaitDevice:
        case OpenDevice:
        case Transfer:
        case WaitBack: return State::Updating;
        case Failed: return State::Failed;
        case Succeeded: return State::Succeeded;
        default: return State::Idle;
    }
}

void OtaFirmwareUpdater::prepareFirmware (int id)
{
    const auto info = devices->getDeviceInfo (id);

    if (! info.has_value() || step.load() > Downloading)
        return;

    firmwareImage = chosenImage (*info);

    if (firmwareImage != nullptr)
    {
        firmwareReady();
        return;
    }

    auto reason = firmwareData != nullptr ? firmwareData->getFailureReason() : juce::String();
    postFailureBeforeStart (reason.isNotEmpty() ? reason : juce::translate ("no firmware to install"));
}

void OtaFirmwareUpdater::startUpdate()
{
    attempts = 0;
    beginRun (WaitDevice, nullptr);
}

bool OtaFirmwareUpdater::isDeviceBack()
{
    const auto info = devices->getDeviceInfo (workerDeviceId.load());
    return info.has_value() && info->serialNumber == getSerialNumber() && info->vendorId == makerVendorId
        && info->productId == productId;
}

//==============================================================================
bool OtaFirmwareUpdater::waitForAck (juce::uint32 sent)
{
    const int id = workerDeviceId.load();
    const auto start = juce::Time::getMillisecondCounter();
    const auto passed = [start] { return (int) (juce::Time::getMillisecondCounter() - start); };

    while (passed() < timing.ackMs && ! isGoingAway())
    {
        const auto roundStart = juce::Time::getMillisecondCounter();

        // One round: reports until an acknowledgement comes, the device leaves or the round ends.
        while ((int) (juce::Time::getMillisecondCounter() - roundStart) < timing.ackRoundMs && passed() < timing.ackMs)
        {
            ackReport[0] = 0;

            if (devices->readReport (id, ackReport.data(), ackBytes, 2) && ackReport[0] == ackCode)
            {
                const auto count = (juce::uint32) ackReport[6] | ((juce::uint32) ackReport[7] << 8) | ((juce::uint32) ackReport[8] << 16)
                                 | ((juce::uint32) ackReport[9] << 24);

                if (count == sent)
                    return true;

                break;   // a count of its own: another round
            }

            if (! devices->getDeviceInfo (id).has_value())
                return false;

            juce::Thread::sleep (1);
        }
    }

    return false;
}

bool OtaFirmwareUpdater::transferImage()
{
    const int id = workerDeviceId.load();
    const auto total = firmwareImage->getTotalLength();
    firmwareImage->setPosition (0);
    juce::uint32 sent = 0;
    std::vector<juce::uint8> chunk ((size_t) chunkReportBytes);

    while (! firmwareImage->isExhausted())
    {
        if (isGoingAway())
            return false;

        const auto n = (int) juce::jmin ((juce::int64) chunkBytes, total - firmwareImage->getPosition());
        std::fill (chunk.begin(), chunk.end(), (juce::uint8) 0);
        chunk[0] = (juce::uint8) (n & 0xFF);
        chunk[1] = (juce::uint8) (n >> 8);
        firmwareImage->read (chunk.data() + 2, n);
        sent += (juce::uint32) n;

        devices->writeReport (id, chunkReport, chunk.data(), (juce::uint16) chunk.size());

        // The last chunk is confirmed, not acknowledged.
        if ((juce::int64) sent == total)
            break;

        if (! waitForAck (sent))
            return false;

        postProgress ((double) firmwareImage->getPosition() / (double) total);
    }

    reply.fill (0);
    return waitForDeviceResponse (lengthCommand, reply.data(), commandBytes, id, *devices, timing.confirmationMs) && reply[1] == accepted;
}

bool OtaFirmwareUpdater::runAttempt()
{
    if (firmwareImage == nullptr)
        return false;

    std::array<juce::uint8, commandBytes> command {};
    command[0] = lengthCommand;
    const auto length = (juce::uint32) firmwareImage->getTotalLength();

    for (int i = 0; i < 4; ++i)
        command[(size_t) (1 + i)] = (juce::uint8) (length >> (8 * i));

    if (sendDeviceRequest (*devices, workerDeviceId.load(), commandReport, command.data(), commandBytes, lengthCommand, reply.data(),
                           commandBytes, true, timing.commandReplyMs)
            != 0
        || reply[1] != accepted)
        return false;

    return transferImage();
}

void OtaFirmwareUpdater::restartDevice()
{
    std::array<juce::uint8, commandBytes> command {};
    command[0] = restartCommand;
    const int id = workerDeviceId.load();

    sendDeviceRequest (*devices, id, commandReport, command.data(), commandBytes, restartCommand, reply.data(), commandBytes, false, 0);

    // The registry forgets the device, so that its return is announced as an arrival.
    removalDone = false;
    post ([id] (UsbFirmwareUpdaterBase& u) {
        auto& ota = static_cast<OtaFirmwareUpdater&> (u);
        ota.devices->removeDevice (id);
        ota.removalDone = true;
    });

    const auto start = juce::Time::getMillisecondCounter();

    while (! removalDone.load() && (int) (juce::Time::getMillisecondCounter() - start) < timing.removalWaitMs && ! isGoingAway())
        juce::Thread::sleep (5);
}

int OtaFirmwareUpdater::runStep()
{
    int next = timing.sliceIntervalMs;

    switch (step.load())
    {
        case WaitDevice:
            if (isDeviceBack())
                step = OpenDevice;
            break;

        case OpenDevice:
            if (firmwareImage == nullptr)
                fail (Failed, "no firmware to install");
            else
            {
                reopenDevice();
                step = Transfer;
                next = timing.openPauseMs;
            }
            break;

        case Transfer:
            if (runAttempt())
            {
                restartDevice();
                step = WaitBack;
            }
            else if (attempts++ < maxAttempts - 1)
                restartPeriod();   // tried again at the next call
            else
                fail (Failed, "the device did not take the firmware");
            break;

        case WaitBack:
            if (isDeviceBack())
                step = Succeeded;
            break;

        default: break;
    }

    return next;
}
