#include "engine/jobs/WirelessJobs.h"

#include "audio/formats/RecordingFiles.h"
#include "devices/wireless/WirelessProtocol.h"
#include "devices/wireless/WirelessTxDevice.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidModels.h"
#include "transport/hid/HidRequests.h"

#include <array>

//==============================================================================
/** Copies a folder tree a bounded step at a time. Symbolic links are skipped, so nothing
    outside the tree is reached through one; hidden entries are copied too (a device's
    storage may hold some). A file whose copy fails is removed again and ends the copy. */
class WLumo2BackUp::TreeCopy
{
public:
    TreeCopy (const juce::File& source, const juce::File& destination) { pending.push_back ({ source, destination }); }

    enum class Progress
    {
        more,
        done,
        failed
    };

    Progress step()
    {
        const auto sliceStart = juce::Time::getMillisecondCounter();

        for (int unit = 0; unit < copyUnitsPerSlice; ++unit)
        {
            if (! doUnit())
                return Progress::failed;

            if (in == nullptr && pending.empty())
                return Progress::done;

            if (juce::Time::getMillisecondCounter() - sliceStart >= (juce::uint32) copySliceMs)
                break;
        }

        return Progress::more;
    }

private:
    struct Entry
    {
        juce::File source, destination;
    };

    /** One entry made, or one chunk of the open file copied; false on a failure. */
    bool doUnit()
    {
        if (in != nullptr)
            return copyChunk();

        const auto entry = pending.back();
        pending.pop_back();

        if (entry.source.isDirectory())
        {
            if (! entry.destination.isDirectory() && ! entry.destination.createDirectory())
                return false;

            const auto children = entry.source.findChildFiles (juce::File::findFilesAndDirectories, false);

            // Taken from the back: the children go in reverse, so they are copied in order.
            for (int i = children.size(); --i >= 0;)
                if (! children.getReference (i).isSymbolicLink())
                    pending.push_back ({ children.getReference (i), entry.destination.getChildFile (children.getReference (i).getFileName()) });

            return true;
        }

        if (! entry.destination.deleteFile())
            return false;

        target = entry.destination;
        in = entry.source.createInputStream();
        out = target.createOutputStream();

        if (in == nullptr || out == nullptr)
            return abandonFile();

        expectedSize = entry.source.getSize();
        return true;
    }

    bool copyChunk()
    {
        const auto copied = out->writeFromInputStream (*in, copyChunkBytes);

        if (copied < 0 || out->getStatus().failed())
            return abandonFile();

        if (! in->isExhausted() && copied > 0)
            return true;

        out->flush();
        const auto whole = out->getStatus().wasOk() && out->getPosition() == expectedSize;
        in.reset();
        out.reset();
        return whole || abandonFile();
    }

    bool abandonFile()
    {
        in.reset();
        out.reset();
        target.deleteFile();
        return false;
    }

    std::vector<Entry> pending;
    std::unique_ptr<juce::FileInputStream> in;
    std::unique_ptr<juce::FileOutputStream> out;
    juce::File target;
    juce::int64 expectedSize = 0;
};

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
    workingId = -1;
    state = 0;

    juce::MessageManager::callAsync ([self = juce::WeakReference<WirelessJob> (this), finalState] {
        auto* job = self.get();

        if (job == nullptr)
            return;

        // A run started meanwhile keeps its place on the thread.
        if (job->state.load() == 0)
        {
            job->thread.removeTimeSliceClient (job);
            job->runEnded();
        }

        job->deviceId.set (-1);
        job->finished (finalState);
    });
}

void WirelessJob::postProgress (Property<double>& target, double value)
{
    juce::MessageManager::callAsync ([self = juce::WeakReference<WirelessJob> (this), &target, value] {
        if (self.get() != nullptr)
            target.set (value);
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

    // A run restarted while it copied begins again from its first state.
    if (state.load() != Copying)
        copy.reset();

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
        {
            if (copy == nullptr)
                copy = std::make_unique<TreeCopy> (juce::File (drivePath), juce::File (destinationPath));

            const auto progress = copy->step();

            if (progress == TreeCopy::Progress::more)
                return 0;   // the next slice as soon as the other jobs have had theirs

            copy.reset();
            state = progress == TreeCopy::Progress::done ? Done : Failed;
            break;
        }

        default:
            break;
    }

    const int s = state;

    if (s == Done || s == Failed)
    {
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
    const auto step = [this] (int id) { return runStep (id); };
    return stepRun (Done, Failed, timeLimitMs, stepIntervalMs, step, [] {});
}

int WLumo2DiskFormatter::runStep (int id)
{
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

    return stepIntervalMs;
}
