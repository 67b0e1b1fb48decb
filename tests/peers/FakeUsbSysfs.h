#pragma once

#include <juce_core/juce_core.h>

#include <unistd.h>

namespace peers
{
    /** A sysfs tree holding only what the USB detection reads: under <root>/bus/usb/devices,
        one folder per device ("usb1", "1-4", "1-4.2") with idVendor, idProduct, bcdDevice,
        product and serial, and one per interface ("1-4.2:1.0") with its name and a link to
        its driver. */
    class FakeUsbSysfs
    {
    public:
        explicit FakeUsbSysfs (juce::File rootFolder) : root (std::move (rootFolder)) { devices().createDirectory(); }

        struct DeviceSpec
        {
            juce::String vendor = "1234";   // hexadecimal, as the kernel writes it
            juce::String product = "006d";
            juce::String revision = "0102";   // empty: no bcdDevice file
            juce::String name = "Test Device";
            juce::String serial;   // empty: no serial file
        };

        /** A root hub "usbN" with the kernel's vendor and its controller's address as serial. */
        void addRootHub (int bus)
        {
            addDevice ("usb" + juce::String (bus),
                       { "1d6b", "0002", "0601", "xHCI Host Controller", "0000:00:14." + juce::String (bus) });
        }

        void addDevice (const juce::String& kernelName, const DeviceSpec& spec)
        {
            auto folder = devices().getChildFile (kernelName);
            folder.createDirectory();
            write (folder, "idVendor", spec.vendor);
            write (folder, "idProduct", spec.product);

            if (spec.revision.isNotEmpty())
                write (folder, "bcdDevice", spec.revision);

            write (folder, "product", spec.name);

            if (spec.serial.isNotEmpty())
                write (folder, "serial", spec.serial);
        }

        /** An interface "<device>:1.<number>"; an empty driver leaves it unbound. */
        void addInterface (const juce::String& deviceName, int number, const juce::String& interfaceName,
                           const juce::String& driver = {})
        {
            auto folder = devices().getChildFile (deviceName + ":1." + juce::String (number));
            folder.createDirectory();

            if (interfaceName.isNotEmpty())
                write (folder, "interface", interfaceName);

            if (driver.isNotEmpty())
                bindDriver (folder.getFileName(), driver);
        }

        /** Binds an interface ("1-4.2:1.1") to a driver, as the kernel does once the driver
            has probed it. */
        void bindDriver (const juce::String& interfaceKernelName, const juce::String& driver)
        {
            auto driverFolder = root.getChildFile ("bus/usb/drivers").getChildFile (driver);
            driverFolder.createDirectory();
            ::symlink (driverFolder.getFullPathName().toRawUTF8(),
                       devices().getChildFile (interfaceKernelName).getChildFile ("driver").getFullPathName().toRawUTF8());
        }

        /** Unplugs a device with its interfaces. */
        void remove (const juce::String& deviceName)
        {
            for (const auto& f : devices().findChildFiles (juce::File::findDirectories, false))
                if (f.getFileName() == deviceName || f.getFileName().startsWith (deviceName + ":"))
                    f.deleteRecursively();
        }

        juce::File devices() const { return root.getChildFile ("bus/usb/devices"); }

        const juce::File root;

    private:
        static void write (const juce::File& folder, const char* attribute, const juce::String& value)
        {
            // The kernel ends every attribute with a newline.
            folder.getChildFile (attribute).replaceWithText (value + "\n");
        }
    };
}
