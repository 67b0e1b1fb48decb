#include "engine/UsbDetection.h"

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

        class SysfsReader
        {
        public:
            explicit SysfsReader (const juce::File& root)
                : devicesFolder (root.getChildFile ("bus/usb/devices").getFullPathName().toStdString() + "/")
            {
            }

            std::vector<std::string> listEntries() const
            {
                std::vector<std::string> names;
                std::unique_ptr<DIR, int (*) (DIR*)> dir (::opendir (devicesFolder.c_str()), &::closedir);

                if (dir == nullptr)
                    return names;

                while (auto* entry = ::readdir (dir.get()))
                    if (entry->d_name[0] != '.')
                        names.emplace_back (entry->d_name);

                std::sort (names.begin(), names.end());
                return names;
            }

            const DeviceAttributes& device (const std::string& name)
            {
                auto [it, inserted] = devices.try_emplace (name);

                if (inserted)
                {
                    auto& d = it->second;
                    const auto base = devicesFolder + name + "/";
                    d.isUsbDevice = readAttribute (base + "idVendor", d.vendor) && readAttribute (base + "idProduct", d.product)
                                 && ! d.vendor.empty() && ! d.product.empty();
                    d.vendor = upperHex (d.vendor);
                    d.product = upperHex (d.product);

                    if (readAttribute (base + "bcdDevice", d.revision))
                        d.revision = upperHex (d.revision);

                    readAttribute (base + "product", d.productName);
                    readAttribute (base + "serial", d.serial);
                }

                return it->second;
            }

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

            std::string interfaceName (const std::string& name) const
            {
                std::string text;
                readAttribute (devicesFolder + name + "/interface", text);
                return text;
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
            juce::String identity (const std::string& deviceName)
            {
                const auto& d = device (deviceName);
                return juce::String::fromUTF8 (d.serial.empty() ? deviceName.c_str() : d.serial.c_str());
            }

        private:
            const std::string devicesFolder;
            std::map<std::string, DeviceAttributes> devices;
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
        DetectorImpl::DetectorImpl (juce::File sysfsRoot) : root (std::move (sysfsRoot))
        {
        }

        std::vector<Device> DetectorImpl::pollDevices() const
        {
            SysfsReader sysfs (root);
            std::vector<Device> list;

            for (const auto& name : sysfs.listEntries())
            {
                if (const auto colon = name.find (':'); colon != std::string::npos)
                {
                    // An interface ("1-4:1.0") carries its device's ids; its parent is its own
                    // device, named by that device's serial number.
                    const auto deviceName = name.substr (0, colon);
                    const auto& d = sysfs.device (deviceName);

                    if (! d.isUsbDevice)
                        continue;

                    juce::String description;

                    if (sysfs.interfaceDriver (name) == "cdc_ncm")
                        description = "UsbNcm Host Device";
                    else if (const auto interfaceName = sysfs.interfaceName (name); ! interfaceName.empty())
                        description = juce::String::fromUTF8 (interfaceName.c_str());
                    else
                        description = "USB Interface";

                    list.push_back (makeDevice (description, sysfs.identity (deviceName), d));
                }
                else
                {
                    const auto& d = sysfs.device (name);

                    if (! d.isUsbDevice)
                        continue;

                    juce::String parentId;
                    const auto parent = SysfsReader::parentOf (name);

                    if (! parent.empty() && sysfs.device (parent).isUsbDevice)
                        parentId = sysfs.identity (parent);

                    const auto description = d.productName.empty() ? juce::String ("USB Device")
                                                                   : juce::String::fromUTF8 (d.productName.c_str());
                    list.push_back (makeDevice (description, parentId, d));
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
