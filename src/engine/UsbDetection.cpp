#include "engine/UsbDetection.h"

#include "core/Utf8Text.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

namespace Usb
{
    namespace
    {
        /** A sysfs attribute's text without its trailing newline; false when it cannot be read. */
        bool readAttribute (const std::string& path, std::string& text)
        {
            const int fd = ::open (path.c_str(), O_RDONLY | O_CLOEXEC);

            if (fd < 0)
                return false;

            char buffer[512];
            const auto n = ::read (fd, buffer, sizeof (buffer));
            ::close (fd);

            if (n < 0)
                return false;

            text.assign (buffer, (size_t) n);

            while (! text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
                text.pop_back();

            return true;
        }

        std::string upperHex (std::string text)
        {
            for (auto& c : text)
                c = (char) std::toupper ((unsigned char) c);

            return text;
        }

        std::uint16_t hexValue (const std::string& text)
        {
            return (std::uint16_t) (juce::String (text).getHexValue32() & 0xffff);
        }

        /** What the poll reads of one USB device (not of an interface). */
        struct DeviceAttributes
        {
            bool isUsbDevice = false;                // it has the two ids a hardware id needs
            std::string vendor, product, revision;   // upper-case hexadecimal
            std::string productName, serial;
        };

        /** One entry of the devices folder as last read: a device's attributes, or an
            interface's name. */
        struct CachedEntry
        {
            ino_t inode = 0;
            bool seen = false;   // listed by the current poll
            DeviceAttributes device;
            std::string interfaceName;
        };
    }

    struct Platform::DetectorImpl::Cache
    {
        std::map<std::string, CachedEntry> entries;
    };

    namespace
    {
        class SysfsReader
        {
        public:
            SysfsReader (const juce::File& root, std::map<std::string, CachedEntry>& cachedEntries)
                : devicesFolder (root.getChildFile ("bus/usb/devices").getFullPathName().toStdString() + "/"),
                  entries (cachedEntries)
            {
            }

            /** The entries' names in order; what was read of a replaced entry is dropped. */
            std::vector<std::string> listEntries()
            {
                std::vector<std::string> names;
                std::unique_ptr<DIR, int (*) (DIR*)> dir (::opendir (devicesFolder.c_str()), &::closedir);

                for (auto& [name, entry] : entries)
                    entry.seen = false;

                if (dir != nullptr)
                {
                    while (auto* e = ::readdir (dir.get()))
                    {
                        if (e->d_name[0] == '.')
                            continue;

                        auto [it, inserted] = entries.try_emplace (e->d_name);

                        if (inserted || it->second.inode != e->d_ino)
                        {
                            it->second = CachedEntry {};
                            it->second.inode = e->d_ino;
                            read (it->first, it->second);
                        }

                        it->second.seen = true;
                        names.push_back (it->first);
                    }
                }

                std::erase_if (entries, [] (const auto& e) { return ! e.second.seen; });
                std::sort (names.begin(), names.end());
                return names;
            }

            /** A listed USB device's attributes; nullptr for a name that is not listed or
                not a device. */
            const DeviceAttributes* device (const std::string& name) const
            {
                const auto it = entries.find (name);
                return it != entries.end() && it->second.device.isUsbDevice ? &it->second.device : nullptr;
            }

            const std::string& interfaceName (const std::string& name) const { return entries.at (name).interfaceName; }

            std::string interfaceDriver (const std::string& name) const
            {
                char target[512];
                const auto n = ::readlink ((devicesFolder + name + "/driver").c_str(), target, sizeof (target) - 1);

                if (n <= 0)
                    return {};

                std::string path (target, (size_t) n);
                const auto slash = path.find_last_of ('/');
                return slash == std::string::npos ? path : path.substr (slash + 1);
            }

            /** "usb2" for "2-1", "2-1.4" for "2-1.4.3"; empty for a root hub ("usb2"). */
            static std::string parentOf (const std::string& deviceName)
            {
                if (deviceName.rfind ("usb", 0) == 0)
                    return {};

                if (const auto dot = deviceName.find_last_of ('.'); dot != std::string::npos)
                    return deviceName.substr (0, dot);

                if (const auto dash = deviceName.find ('-'); dash != std::string::npos)
                    return "usb" + deviceName.substr (0, dash);

                return {};
            }

            /** A USB device's serial number, or its kernel name when it has none. */
            static juce::String identity (const std::string& deviceName, const DeviceAttributes& d)
            {
                return d.serial.empty() ? stringFromUtf8 (deviceName.data(), deviceName.size()) : stringFromUtf8 (d.serial.data(), d.serial.size());
            }

        private:
            void read (const std::string& name, CachedEntry& entry) const
            {
                const auto base = devicesFolder + name + "/";

                if (name.find (':') != std::string::npos)
                {
                    readAttribute (base + "interface", entry.interfaceName);
                    return;
                }

                auto& d = entry.device;
                d.isUsbDevice = readAttribute (base + "idVendor", d.vendor) && readAttribute (base + "idProduct", d.product)
                             && ! d.vendor.empty() && ! d.product.empty();
                d.vendor = upperHex (d.vendor);
                d.product = upperHex (d.product);

                if (readAttribute (base + "bcdDevice", d.revision))
                    d.revision = upperHex (d.revision);

                readAttribute (base + "product", d.productName);
                readAttribute (base + "serial", d.serial);
            }

            const std::string devicesFolder;
            std::map<std::string, CachedEntry>& entries;
        };

        Device makeDevice (juce::String description, juce::String parentId, const DeviceAttributes& d)
        {
            Device device;
            device.description = std::move (description);
            device.parentId = std::move (parentId);
            device.vendorId = hexValue (d.vendor);
            device.productId = hexValue (d.product);
            device.revision = d.revision.empty() ? 0 : hexValue (d.revision);
            device.id = hashDeviceText (device.description + device.parentId + juce::String (d.vendor) + juce::String (d.product)
                                        + juce::String (d.revision));
            return device;
        }
    }

    //==============================================================================
    bool DeviceFilter::passes (const Device& device) const
    {
        auto listed = [] (const auto& list, const auto& value) {
            return list.empty() || std::find (list.begin(), list.end(), value) != list.end();
        };

        return listed (vendorIds, device.vendorId) && listed (productIds, device.productId)
            && (parentIds.isEmpty() || parentIds.contains (device.parentId));
    }

    int hashDeviceText (const juce::String& text) noexcept
    {
        std::uint32_t hash = 0;

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            hash = hash * 31u + (std::uint32_t) p.getAndAdvance();

        return (int) hash;
    }

    juce::File defaultSysfsRoot()
    {
        return juce::File ("/sys");
    }

    //==============================================================================
    namespace Platform
    {
        DetectorImpl::DetectorImpl (juce::File sysfsRoot) : root (std::move (sysfsRoot)), cache (std::make_unique<Cache>())
        {
        }

        DetectorImpl::~DetectorImpl() = default;

        std::vector<Device> DetectorImpl::pollDevices()
        {
            SysfsReader sysfs (root, cache->entries);
            std::vector<Device> list;

            for (const auto& name : sysfs.listEntries())
            {
                if (const auto colon = name.find (':'); colon != std::string::npos)
                {
                    // An interface ("1-4:1.0") carries its device's ids; its parent is its own
                    // device, named by that device's serial number.
                    const auto deviceName = name.substr (0, colon);
                    const auto* d = sysfs.device (deviceName);

                    if (d == nullptr)
                        continue;

                    juce::String description;

                    if (sysfs.interfaceDriver (name) == "cdc_ncm")
                        description = "UsbNcm Host Device";
                    else if (const auto& interfaceName = sysfs.interfaceName (name); ! interfaceName.empty())
                        description = stringFromUtf8 (interfaceName.data(), interfaceName.size());
                    else
                        description = "USB Interface";

                    list.push_back (makeDevice (description, SysfsReader::identity (deviceName, *d), *d));
                }
                else
                {
                    const auto* d = sysfs.device (name);

                    if (d == nullptr)
                        continue;

                    juce::String parentId;

                    if (const auto parent = SysfsReader::parentOf (name); ! parent.empty())
                        if (const auto* p = sysfs.device (parent))
                            parentId = SysfsReader::identity (parent, *p);

                    const auto description = d->productName.empty() ? juce::String ("USB Device")
                                                                    : stringFromUtf8 (d->productName.data(), d->productName.size());
                    list.push_back (makeDevice (description, parentId, *d));
                }
            }

            return list;
        }
    }

    //==============================================================================
    Detector::Detector (juce::File sysfsRoot) : Platform::DetectorImpl (std::move (sysfsRoot))
    {
        devices = pollDevices();
        startTimer (pollIntervalMs);
    }

    Detector::~Detector()
    {
        stopTimer();
    }

    std::vector<Device> Detector::getDevices() const
    {
        const juce::SpinLock::ScopedLockType sl (devicesLock);
        return devices;
    }

    void Detector::checkForChanges()
    {
        auto polled = pollDevices();

        // Only this (the message) thread writes the list, so it reads it without the lock.
        const bool unchanged = polled.size() == devices.size() && std::equal (polled.begin(), polled.end(), devices.begin());

        {
            // Swapped, so that nothing is allocated under the lock: `polled` now holds the
            // previous list.
            const juce::SpinLock::ScopedLockType sl (devicesLock);
            devices.swap (polled);
        }

        if (unchanged)
            return;

        const auto& previous = polled;
        const auto& latest = devices;

        auto contains = [] (const std::vector<Device>& list, int id) {
            return std::any_of (list.begin(), list.end(), [id] (const Device& d) { return d.id == id; });
        };

        for (const auto& d : previous)
            if (! contains (latest, d.id))
                deviceRemoved (d);

        for (const auto& d : latest)
            if (! contains (previous, d.id))
                deviceArrived (d);
    }

    //==============================================================================
    namespace
    {
        juce::SpinLock sharedLock;
        std::unique_ptr<Detector> sharedDetector;
        int sharedUseCount = 0;
    }

    FilteredDetector::FilteredDetector (DeviceFilter f, juce::File sysfsRoot) : filter (std::move (f))
    {
        {
            const juce::SpinLock::ScopedLockType sl (sharedLock);

            if (sharedUseCount++ == 0)
            {
                sharedDetector.reset();
                sharedDetector = std::make_unique<Detector> (std::move (sysfsRoot));
            }

            detector = sharedDetector.get();
        }

        connections.emplace_back (detector->deviceArrived.connect ([this] (const Device& d) {
            if (filter.passes (d))
                deviceArrived (d);
        }));

        connections.emplace_back (detector->deviceRemoved.connect ([this] (const Device& d) {
            if (filter.passes (d))
                deviceRemoved (d);
        }));
    }

    FilteredDetector::~FilteredDetector()
    {
        connections.clear();

        const juce::SpinLock::ScopedLockType sl (sharedLock);

        if (--sharedUseCount == 0)
            sharedDetector.reset();
    }

    std::vector<Device> FilteredDetector::getDevices() const
    {
        std::vector<Device> passing;

        for (const auto& d : detector->getDevices())
            if (filter.passes (d))
                passing.push_back (d);

        return passing;
    }
}
