#pragma once

#include "core/sigslot/signal.hpp"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <memory>
#include <vector>

/** Plain USB devices of interest arriving and leaving, whether or not they offer a HID
    interface, found by polling the kernel's list of USB devices once a second. */
namespace Usb
{
    /** One present USB device, or one interface of a device (each interface is an entry of
        its own, with its device's ids). Two entries are the same when their ids are. */
    struct Device
    {
        /** A hash of the description, the parent id and the three ids as hexadecimal text. */
        int id = 0;
        /** The product's name for a device, the interface's name for an interface; an
            interface bound to the USB network (NCM) driver reads "UsbNcm Host Device". */
        juce::String description;
        /** For an interface: its own device's serial number. For a device: the serial number
            of the USB device (a hub) it is plugged into. The kernel's name of that device
            ("1-4") when it has no serial number; empty above the root hubs. */
        juce::String parentId;
        std::uint16_t vendorId = 0;
        std::uint16_t productId = 0;
        /** The device's release number (bcdDevice); 0 when it tells none. */
        std::uint16_t revision = 0;

        bool operator== (const Device& other) const noexcept { return id == other.id; }
    };

    /** Which devices a filtered detector passes. An empty list does not restrict. */
    struct DeviceFilter
    {
        std::vector<std::uint16_t> vendorIds;
        std::vector<std::uint16_t> productIds;
        juce::StringArray parentIds;

        bool passes (const Device& device) const;
    };

    /** The hash that gives a device its id: for each Unicode code point c of the text,
        hash = hash * 31 + c, in 32-bit arithmetic, from 0. */
    int hashDeviceText (const juce::String& text) noexcept;

    /** The system's sysfs ("/sys"). */
    juce::File defaultSysfsRoot();

    namespace Platform
    {
        /** Reads the present USB devices and interfaces from sysfs (under <root>/bus/usb/
            devices), in the order of their kernel names.

            A device's attributes never change while it stays plugged, and a replugged device
            is a new sysfs entry (a new inode), so what was read of an entry is kept until the
            entry goes or is replaced; only an interface's driver, which may bind later, is
            read at every poll. */
        class DetectorImpl
        {
        public:
            explicit DetectorImpl (juce::File sysfsRoot);
            virtual ~DetectorImpl();

            /** The device list of the last poll. */
            virtual std::vector<Device> getDevices() const = 0;

            const juce::File& getSysfsRoot() const noexcept { return root; }

        protected:
            /** Reads the list now. One thread at a time. */
            std::vector<Device> pollDevices();

        private:
            struct Cache;

            juce::File root;
            std::unique_ptr<Cache> cache;
        };
    }

    /** Polls once a second on the message thread and signals each device that arrives or
        leaves. Devices present at construction are not signalled. */
    class Detector : public Platform::DetectorImpl,
                     private juce::Timer
    {
    public:
        static constexpr int pollIntervalMs = 1000;

        explicit Detector (juce::File sysfsRoot = defaultSysfsRoot());
        ~Detector() override;

        sigslot::signal_st<const Device&> deviceArrived;
        sigslot::signal_st<const Device&> deviceRemoved;

        /** Safe from any thread. */
        std::vector<Device> getDevices() const override;

        /** One poll with its signals: removals first, then arrivals, each in list order.
            Nothing is signalled when the ids are the same, position by position. */
        void checkForChanges();

    private:
        void timerCallback() override { checkForChanges(); }

        std::vector<Device> devices;
        mutable juce::SpinLock devicesLock;

        JUCE_DECLARE_NON_COPYABLE (Detector)
    };

    /** One user's filtered view of the one process-wide detector, which lives from the first
        filtered detector's construction to the last one's destruction. Its signals may be
        connected and disconnected from any thread; they fire on the message thread.

        Construct and destroy on the message thread (the shared detector polls on its timer). */
    class FilteredDetector
    {
    public:
        /** The sysfs root is the shared detector's when this one creates it. */
        explicit FilteredDetector (DeviceFilter filter, juce::File sysfsRoot = defaultSysfsRoot());
        ~FilteredDetector();

        sigslot::signal<const Device&> deviceArrived;
        sigslot::signal<const Device&> deviceRemoved;

        /** The present devices that pass the filter, in the detector's order. */
        std::vector<Device> getDevices() const;

        const DeviceFilter& getFilter() const noexcept { return filter; }

        /** The shared detector (the same object for every filtered detector alive). */
        Detector& getDetector() const noexcept { return *detector; }

    private:
        Detector* detector = nullptr;
        std::vector<sigslot::scoped_connection> connections;
        DeviceFilter filter;

        JUCE_DECLARE_NON_COPYABLE (FilteredDetector)
    };
}
