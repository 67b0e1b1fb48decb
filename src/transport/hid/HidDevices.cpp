#include "transport/hid/HidDevices.h"

#include "transport/hid/HidDeviceReader.h"

#include <algorithm>
#include <set>

HidDevices::HidDevices (std::unique_ptr<HidBackend> b)
    : backend (std::move (b))
{
    scanDevices();
    startTimer (scanIntervalMs);
}

HidDevices::~HidDevices()
{
    stopTimer();

    std::unordered_map<int, OpenEntry> closing;

    {
        std::scoped_lock sl (registryLock);
        closing.swap (openDevices);
        devices.clear();
        knownPaths.clear();
    }

    closing.clear();
}

void HidDevices::timerCallback()
{
    scanDevices();
}

std::vector<int> HidDevices::getDeviceIds() const
{
    std::vector<int> ids;

    {
        std::scoped_lock sl (registryLock);
        ids.reserve (devices.size());

        for (auto& [id, info] : devices)
            ids.push_back (id);
    }

    std::sort (ids.begin(), ids.end());
    return ids;
}

std::optional<HidDeviceInfo> HidDevices::getDeviceInfo (int deviceId) const
{
    std::scoped_lock sl (registryLock);

    if (auto it = devices.find (deviceId); it != devices.end())
        return it->second;

    return std::nullopt;
}

void HidDevices::removeDevice (int deviceId)
{
    std::unique_ptr<HidDeviceReader> closing;

    {
        std::scoped_lock sl (registryLock);
        devices.erase (deviceId);

        if (auto it = openDevices.find (deviceId); it != openDevices.end())
        {
            closing = std::move (it->second.reader);
            openDevices.erase (it);
        }

        // Its paths become new again, so the next scan announces the device if it is still there.
        std::erase_if (knownPaths, [deviceId] (const auto& entry) { return entry.second == deviceId; });
    }

    closing.reset();
    deviceRemoved (deviceId);
}

void HidDevices::rebuildAdmittedModels (const std::vector<std::uint16_t>& productIds)
{
    rebuildAdmittedModelList (productIds);
}

void HidDevices::scanDevices()
{
    std::vector<HidDeviceInfo> admitted;
    std::set<juce::String> presentPaths;

    for (auto& found : backend->enumerate())
    {
        if (! isAdmittedModel (found.vendorId, found.productId))
            continue;

        // hidraw shows one interface with all its top-level collections; the interface is
        // admitted on the first collection whose usage page the rule accepts.
        auto page = std::find_if (found.usagePages.begin(), found.usagePages.end(), [&] (std::uint16_t p) { return isAdmittedInterface (found.vendorId, found.productId, p); });

        if (page == found.usagePages.end())
            continue;

        HidDeviceInfo info;
        info.vendorId = found.vendorId;
        info.productId = found.productId;
        info.usagePage = *page;
        info.path = found.path;
        info.companionInterfaceId = found.companionInterfaceId;

        presentPaths.insert (info.path);
        admitted.push_back (std::move (info));
    }

    // Removals, each announced in turn.
    std::vector<int> removed;

    {
        std::scoped_lock sl (registryLock);

        for (auto& [id, info] : devices)
            if (presentPaths.count (info.path) == 0)
                removed.push_back (id);

        std::erase_if (knownPaths, [&] (const auto& entry) { return presentPaths.count (entry.first) == 0; });
    }

    std::sort (removed.begin(), removed.end());

    for (auto id : removed)
    {
        std::unique_ptr<HidDeviceReader> closing;

        {
            std::scoped_lock sl (registryLock);
            devices.erase (id);

            if (auto it = openDevices.find (id); it != openDevices.end())
            {
                closing = std::move (it->second.reader);
                openDevices.erase (it);
            }

            // A sibling interface of the same id that is still there arrives again below.
            std::erase_if (knownPaths, [id] (const auto& entry) { return entry.second == id; });
        }

        closing.reset();
        deviceRemoved (id);
    }

    // Additions, in enumeration order.
    for (auto& info : admitted)
    {
        bool known = false;

        {
            std::scoped_lock sl (registryLock);
            known = knownPaths.count (info.path) != 0;
        }

        if (! known)
            addDevice (info);
    }
}

int HidDevices::addDevice (HidDeviceInfo info)
{
    int id = 0;

    {
        std::scoped_lock sl (registryLock);

        info.name = getModelName (info.vendorId, info.productId);

        if (auto device = backend->open (info.path))
        {
            const auto attributes = device->getAttributes();
            info.serialNumber = attributes.serialNumber;
            info.versionMajor = (std::uint8_t) (attributes.versionNumber >> 8);
            info.versionMinor = (std::uint8_t) ((attributes.versionNumber >> 4) & 0x0F);
            info.versionPatch = (std::uint8_t) (attributes.versionNumber & 0x0F);
        }

        id = hashDeviceIdentity (info.vendorId, info.productId, info.serialNumber);
        knownPaths[info.path] = id;
        devices[id] = std::move (info);
    }

    deviceAdded (id);
    return id;
}

//==============================================================================
void HidDevices::openDevice (int deviceId)
{
    std::scoped_lock sl (registryLock);

    if (auto it = openDevices.find (deviceId); it != openDevices.end())
    {
        ++it->second.openCount;
        return;
    }

    auto present = devices.find (deviceId);

    if (present == devices.end())
        return;

    if (auto device = backend->open (present->second.path))
        openDevices[deviceId] = OpenEntry { std::make_unique<HidDeviceReader> (std::move (device)), 1 };
}

void HidDevices::closeDevice (int deviceId)
{
    std::unique_ptr<HidDeviceReader> closing;

    {
        std::scoped_lock sl (registryLock);
        auto it = openDevices.find (deviceId);

        if (it == openDevices.end())
            return;

        if (--it->second.openCount > 0)
            return;

        closing = std::move (it->second.reader);
        openDevices.erase (it);
    }
}

int HidDevices::getOpenCount (int deviceId) const
{
    std::scoped_lock sl (registryLock);

    if (auto it = openDevices.find (deviceId); it != openDevices.end())
        return it->second.openCount;

    return 0;
}

void HidDevices::invalidateDevice (int deviceId)
{
    std::scoped_lock sl (registryLock);

    if (auto it = openDevices.find (deviceId); it != openDevices.end())
        it->second.reader->invalidate();
}

namespace
{
    enum class HidReadOutcome
    {
        read,
        nothing,
        notOpen
    };

    /** Looks for a report until one is there or the time is up. Each look takes the registry
        lock only to look: while a reader has nothing yet, the lock is free for the scan on
        the message thread and for the other devices' requests. */
    template <typename LookOnce>
    HidReadOutcome readWithoutHoldingTheRegistry (int timeoutMs, LookOnce&& lookOnce)
    {
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + juce::jmax (0, timeoutMs);

        for (;;)
        {
            if (const auto outcome = lookOnce(); outcome != HidReadOutcome::nothing)
                return outcome;

            if (juce::Time::getMillisecondCounterHiRes() >= deadline)
                return HidReadOutcome::nothing;

            juce::Thread::sleep (1);
        }
    }
}

bool HidDevices::readReport (int deviceId, std::uint8_t* destination, std::uint8_t length, int timeoutMs)
{
    return readWithoutHoldingTheRegistry (timeoutMs, [&] {
               std::scoped_lock sl (registryLock);
               auto it = openDevices.find (deviceId);

               if (it == openDevices.end() || it->second.reader->isInvalid())
                   return HidReadOutcome::notOpen;

               return it->second.reader->read (destination, length, 0) ? HidReadOutcome::read : HidReadOutcome::nothing;
           })
        == HidReadOutcome::read;
}

std::uint8_t HidDevices::readReportWithId (int deviceId, std::uint8_t* destination255)
{
    std::uint8_t reportId = 0;

    const auto outcome = readWithoutHoldingTheRegistry (readWithIdWaitMs, [&] {
        std::scoped_lock sl (registryLock);
        auto it = openDevices.find (deviceId);

        if (it == openDevices.end() || it->second.reader->isInvalid())
            return HidReadOutcome::notOpen;

        return it->second.reader->read (destination255, 255, 0, &reportId) ? HidReadOutcome::read : HidReadOutcome::nothing;
    });

    if (outcome == HidReadOutcome::notOpen)
        return 0;

    return outcome == HidReadOutcome::read ? reportId : (std::uint8_t) 255;
}

int HidDevices::discardUnreadReports (int deviceId, std::uint8_t reportId)
{
    std::scoped_lock sl (registryLock);
    auto it = openDevices.find (deviceId);
    return it != openDevices.end() ? it->second.reader->discardUnread (reportId) : 0;
}

bool HidDevices::writeReport (int deviceId, std::uint8_t reportId, const std::uint8_t* data, std::uint16_t length)
{
    std::scoped_lock sl (registryLock);
    auto it = openDevices.find (deviceId);

    if (it == openDevices.end() || it->second.reader->isInvalid())
        return false;

    auto& reader = *it->second.reader;

    // Padded to the report's own length, so the device gets exactly the report it declares.
    const auto payloadLength = reader.getAttributes().reportLengths.getOutputPayloadLength (reportId);

    if (payloadLength <= 0 || (int) length > payloadLength)
        return false;

    std::vector<std::uint8_t> report ((size_t) payloadLength + 1, 0);
    report[0] = reportId;

    if (length > 0)
        std::copy (data, data + length, report.begin() + 1);

    return reader.write (report.data(), (int) report.size(), writeTimeoutMs);
}
