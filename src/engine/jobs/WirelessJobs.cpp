#include "engine/jobs/WirelessJobs.h"

#include "audio/formats/RecordingFiles.h"
#include "devices/wireless/WirelessProtocol.h"
#include "devices/wireless/WirelessTxDevice.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidModels.h"
#include "transport/hid/HidRequests.h"

#include <array>

namespace
{
    /** Copies a folder tree; symbolic links are skipped, so nothing outside the tree is
        reached through one. */
    bool copyTreeWithoutLinks (const juce::File& source, const juce::File& destination)
    {
        if (! destination.isDirectory() && ! destination.createDirectory())
            return false;

        // Hidden entries too: a device's storage may hold some.
        for (const auto& child : source.findChildFiles (juce::File::findFilesAndDirectories, false))
        {
            if (child.isSymbolicLink())
                continue;

            const auto target = destination.getChildFile (child.getFileName());

            if (child.isDirectory() ? ! copyTreeWithoutLinks (child, target) : ! child.copyFileTo (target))
                return false;
        }

        return true;
    }
}

//==============================================================================
WirelessJob::WirelessJob (HidDevices& d, juce::TimeSliceThread& t) : devices (d), thread (t)
{
    restartStep();
}

WirelessJob::~WirelessJob()
{
    thread.removeTimeSliceClient (this);
}

void WirelessJob::beginRun (int firstState)
{
    restartStep();
    state = firstState;
    thread.addTimeSliceClient (this);
}

void WirelessJob::endRun (int finalState)
{
    state = 0;

    juce::MessageManager::callAsync ([self = juce::WeakReference<WirelessJob> (this), finalState] {
        auto* job = self.get();

        if (job == nullptr)
            return;

        // A run started meanwhile keeps its place on the thread.
        if (job->state.load() == 0)
            job->thread.removeTimeSliceClient (job);

        job->deviceId.set (-1);
        job->finished (finalState);
    });
}

//==============================================================================
WLumo2BackUp::WLumo2BackUp (HidDevices& d, juce::TimeSliceThread& t)
    : WirelessJob (d, t), desktopFolder (juce::File::getSpecialLocation (juce::File::userDesktopDirectory)),
      findDrive ([] (const juce::String& serial) { return WirelessTxDevice::findStorageDrive (serial); })
{
}

WLumo2BackUp::~WLumo2BackUp()
{
    thread.removeTimeSliceClient (this);
}

void WLumo2BackUp::start()
{
    state = WaitingForDevice;
    workingId = deviceId.get();
    restartStep();
    started();
    thread.addTimeSliceClient (this);
}

juce::String WLumo2BackUp::folderNameFor (juce::Time time)
{
    return "BackUp " + formatRecordingDateTime (time, true, false).replaceCharacters ("/:", "--");
}

int WLumo2BackUp::useTimeSlice()
{
    constexpr int interval = 10;
    const int id = workingId;

    switch (state.load())
    {
        case Idle:
            return 100;

        case WaitingForDevice:
        {
            if (msSinceStep() >= (juce::uint32) deviceWaitMs)
            {
                state = Failed;
                break;
            }

            const auto info = devices.getDeviceInfo (id);

            if (info.has_value() && isWirelessProductIdB (info->productId) && info->productId != 68)
            {
                serialText = info->serialNumber;
                state = SwitchingToStorage;
            }

            break;
        }

        case SwitchingToStorage:
        {
            bool ok = false;
            {
                WirelessTxDevice transmitter (devices, 0);
                transmitter.active.set (false);
                transmitter.deviceId.set (id);
                ok = transmitter.enterStorageMode (true);
            }

            if (ok)
            {
                restartStep();
                state = WaitingForStorage;
            }
            else
            {
                state = Failed;
            }

            break;
        }

        case WaitingForStorage:
            if (msSinceStep() >= (juce::uint32) storagePause)
            {
                restartStep();
                state = PreparingFolder;
            }

            break;

        case PreparingFolder:
        {
            if (msSinceStep() > (juce::uint32) driveWait)
            {
                state = Failed;
                break;
            }

            const auto drive = findDrive != nullptr ? findDrive (serialText) : juce::String();

            // Never the system root, whatever a lookup says.
            if (drive.isEmpty() || drive == "/")
                break;

            drivePath = drive;
            const auto destination = desktopFolder.getNonexistentChildFile (folderNameFor (juce::Time::getCurrentTime()), {}, true);
            destinationPath = destination.getFullPathName();
            state = destination.createDirectory() ? Copying : Failed;
            break;
        }

        case Copying:
            state = copyTreeWithoutLinks (juce::File (drivePath), juce::File (destinationPath)) ? Done : Failed;
            break;

        default:
            break;
    }

    const int s = state;

    if (s == Done || s == Failed)
    {
        workingId = -1;
        drivePath.clear();
        destinationPath.clear();
        endRun (s);
    }

    return interval;
}

//==============================================================================
WLumo2DiskFormatter::WLumo2DiskFormatter (HidDevices& d, juce::TimeSliceThread& t) : WirelessJob (d, t)
{
}

WLumo2DiskFormatter::~WLumo2DiskFormatter()
{
    thread.removeTimeSliceClient (this);
}

void WLumo2DiskFormatter::start()
{
    // The id is taken once: the background thread never reads the property.
    workingId = deviceId.get();
    beginRun (Checking);
    started (Checking);
}

bool WLumo2DiskFormatter::isFormattable (int id) const
{
    const auto info = devices.getDeviceInfo (id);

    if (! info.has_value())
        return false;

    for (auto pid : { 30, 41, 45, 86, 95, 99 })
        if (info->productId == pid)
            return true;

    return false;
}

int WLumo2DiskFormatter::useTimeSlice()
{
    constexpr int interval = 500;
    const int id = workingId;

    // A run that ended while the message thread was busy must not run again.
    if (state.load() == Idle)
        return interval;

    if (msSinceStep() > (juce::uint32) timeLimitMs)
        state = Failed;

    switch (state.load())
    {
        case Checking:
            state = isFormattable (id) ? Formatting : Failed;
            break;

        case Formatting:
        {
            const HidDeviceHandle handle (&devices, id);
            const std::array<std::uint8_t, 8> request { WirelessProtocol::Letter::format, 1, 0, 0, 0, 0, 0, 0 };
            std::array<std::uint8_t, WirelessProtocol::letterLength> reply {};
            bool ok = false;

            {
                std::scoped_lock sl (devices.getRequestLock());
                ok = devices.writeReport (id, WirelessProtocol::letterReport, request.data(), (std::uint16_t) request.size())
                  && waitForHidResponse (WirelessProtocol::Letter::format, reply.data(), (std::uint8_t) reply.size(), id, devices,
                                         (std::uint32_t) answerWaitMs)
                  && reply[1] == WirelessProtocol::accepted;
            }

            state = ok ? WaitingForDevice : Failed;
            break;
        }

        case WaitingForDevice:
            if (isFormattable (id))
                state = Done;

            break;

        default:
            break;
    }

    const int s = state;

    if (s == Done || s == Failed)
    {
        restartStep();
        workingId = -1;
        endRun (s);
    }

    return interval;
}
