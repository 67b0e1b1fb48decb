#include "transport/hid/HidrawBackend.h"

#include "transport/hid/HidModels.h"

#include <hidapi/hidapi.h>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <set>
#include <unistd.h>

namespace
{
    class HidrawDevice : public HidBackendDevice
    {
    public:
        HidrawDevice (int fileDescriptor, HidDeviceAttributes a)
            : fd (fileDescriptor), attributes (std::move (a)) {}

        ~HidrawDevice() override
        {
            ::close (fd);
        }

        HidDeviceAttributes getAttributes() override { return attributes; }

        int read (std::uint8_t* buffer, int capacity, int timeoutMs) override
        {
            // Without report ids hidraw gives the bare report; the registry expects an id first.
            const int offset = attributes.reportLengths.usesReportIds ? 0 : 1;

            if (capacity <= offset)
                return -1;

            pollfd p { fd, POLLIN, 0 };
            const auto ready = ::poll (&p, 1, timeoutMs);

            if (ready == 0 || (ready < 0 && errno == EINTR))
                return 0;

            if (ready < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
                return -1;

            const auto count = ::read (fd, buffer + offset, (size_t) (capacity - offset));

            if (count < 0)
                return (errno == EAGAIN || errno == EINTR) ? 0 : -1;

            if (count == 0)
                return 0;

            if (offset == 1)
                buffer[0] = 0;

            return (int) count + offset;
        }

        bool write (const std::uint8_t* report, int length) override
        {
            // hidraw drops a leading 0 itself for devices without report ids.
            for (;;)
            {
                const auto written = ::write (fd, report, (size_t) length);

                if (written >= 0)
                    return written == length;

                if (errno != EINTR)
                    return false;
            }
        }

    private:
        int fd;
        HidDeviceAttributes attributes;
    };

    juce::String fromWide (const wchar_t* text)
    {
        return text != nullptr ? juce::String (text) : juce::String();
    }
}

HidrawBackend::HidrawBackend (HidSysfs s) : sysfs (std::move (s))
{
    hid_init();
}

HidrawBackend::~HidrawBackend() = default;

std::vector<HidInterfaceDescription> HidrawBackend::enumerate()
{
    std::vector<HidInterfaceDescription> result;
    auto* list = hid_enumerate (0, 0);

    // hidapi may list a node once per top-level collection; the registry wants it once.
    std::set<juce::String> seen;

    for (auto* entry = list; entry != nullptr; entry = entry->next)
    {
        if (entry->path == nullptr)
            continue;

        HidInterfaceDescription description;
        description.path = juce::String (entry->path);

        if (! seen.insert (description.path).second)
            continue;

        description.vendorId = entry->vendor_id;
        description.productId = entry->product_id;

        const auto node = HidSysfs::nodeNameFromPath (description.path);

        if (auto summary = sysfs.readReportDescriptor (node))
            description.usagePages = summary->topLevelUsagePages;

        description.companionInterfaceId = sysfs.findCompanionInterface (node, companionInterfaceName (description.productId));
        result.push_back (std::move (description));
    }

    hid_free_enumeration (list);
    return result;
}

std::unique_ptr<HidBackendDevice> HidrawBackend::open (const juce::String& path)
{
    const auto node = HidSysfs::nodeNameFromPath (path);

    if (node.isEmpty())
        return nullptr;

    HidDeviceAttributes attributes;

    if (auto summary = sysfs.readReportDescriptor (node))
        attributes.reportLengths = summary->reportLengths;

    // Serial and release number come through hidapi; its handle is not kept.
    if (auto* handle = hid_open_path (path.toRawUTF8()))
    {
        wchar_t serial[128] = {};

        if (hid_get_serial_number_string (handle, serial, std::size (serial)) == 0)
            attributes.serialNumber = fromWide (serial);

        if (auto* info = hid_get_device_info (handle))
            attributes.versionNumber = info->release_number;

        hid_close (handle);
    }
    else
    {
        return nullptr;
    }

    const auto fd = ::open (path.toRawUTF8(), O_RDWR | O_CLOEXEC);

    if (fd < 0)
        return nullptr;

    return std::make_unique<HidrawDevice> (fd, std::move (attributes));
}

std::unique_ptr<HidBackend> createPlatformHidBackend()
{
    return std::make_unique<HidrawBackend>();
}
