#pragma once

#include "transport/hid/HidBackend.h"
#include "transport/hid/HidModels.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace peers
{
    /** What a simulated HID interface looks like to the registry. The defaults describe a
        console: admitted product 0x30 on usage page 0xFF00, output report 3 and input
        report 4 of 255 payload bytes each.

        A typical test:
            auto bus = peers::SimulatedHidBus::create();
            auto console = bus->plug ({});
            console->setOutputHandler ([] (auto& device, auto& report)
                                       { device.pushInputReport (4, report.payload); });
            HidDevices devices (bus->createBackend());
    */
    struct SimulatedHidDeviceSpec
    {
        std::uint16_t vendorId = getHidVendorIds().maker;
        std::uint16_t productId = 0x30;
        juce::String serialNumber = "A1";
        std::vector<std::uint16_t> usagePages { 0xFF00 };
        /** Payload lengths by report id (without the id byte). */
        std::map<std::uint8_t, int> inputReports { { 4, 255 } };
        std::map<std::uint8_t, int> outputReports { { 3, 255 } };
        std::uint16_t versionNumber = 0x0123;
        juce::String companionInterfaceId;
        /** Empty: the bus gives the interface a fresh path of its own. */
        juce::String path;
        /** False: enumerated, but every open fails (as without access rights). */
        bool openable = true;
    };

    class SimulatedHidBus;

    /** One simulated HID interface. Plug it into a SimulatedHidBus; everything here may be
        called from any thread. */
    class SimulatedHidDevice
    {
    public:
        struct Report
        {
            std::uint8_t reportId = 0;
            std::vector<std::uint8_t> payload;
        };

        /** Called for every output report the registry writes, on the registry's writer
            thread, after the write has been accepted. It may push input reports; it must not
            call back into HidDevices (the writing caller holds the registry lock). */
        using OutputHandler = std::function<void (SimulatedHidDevice&, const Report&)>;

        const SimulatedHidDeviceSpec& getSpec() const noexcept { return spec; }
        const juce::String& getPath() const noexcept { return spec.path; }

        void setOutputHandler (OutputHandler handler);

        /** Delivers an input report to every open handle now. The payload is padded with
            zeros (or cut) to the report's declared length when the report id is declared. */
        void pushInputReport (std::uint8_t reportId, std::vector<std::uint8_t> payload);
        /** The same, arriving delayMs from now (an answer that comes late). */
        void pushInputReportAfter (int delayMs, std::uint8_t reportId, std::vector<std::uint8_t> payload);
        /** Delivers bytes exactly as given, the report id being the first (or none at all). */
        void pushRawInputReport (std::vector<std::uint8_t> bytes);

        /** Writes still succeed but the handler no longer hears them. */
        void setSilent (bool shouldBeSilent);
        /** Writes complete only after this long (or fail at once when unplugged meanwhile). */
        void setWriteDelay (int delayMs);
        void setWritesFail (bool shouldFail);
        /** Reads fail from now on, as when the device stops answering at the bus level. */
        void failReads();

        std::vector<Report> getWrittenReports() const;
        void clearWrittenReports();
        int getOpenHandleCount() const;
        /** Input reports delivered to open handles and not yet read from them. */
        int getPendingInputCount() const;
        /** How many reads the registry has started on this device. */
        int getReadCalls() const;
        int getTotalOpens() const;
        bool isPlugged() const;

    private:
        friend class SimulatedHidBus;
        struct Handle;

        SimulatedHidDevice (SimulatedHidBus& bus, SimulatedHidDeviceSpec spec);
        std::vector<std::uint8_t> shape (std::uint8_t reportId, std::vector<std::uint8_t> payload) const;
        void deliver (std::vector<std::uint8_t> bytes, std::chrono::steady_clock::time_point due);

        SimulatedHidBus& bus;
        SimulatedHidDeviceSpec spec;

        // Guarded by the bus lock.
        bool plugged = true, silent = false, writesFail = false, readsFail = false;
        int writeDelayMs = 0;
        int totalOpens = 0;
        int readCalls = 0;
        OutputHandler handler;
        std::vector<Report> written;
        std::vector<Handle*> handles;

        // Taken before the bus lock: a write holds it while the handler runs, so replacing
        // the handler waits for a running call. A handler may replace itself.
        std::recursive_mutex handlerCall;
    };

    /** A bus of simulated HID interfaces, and the registry backends that see it.

        Devices can be plugged and unplugged at any time from any thread; the registry sees
        the change at its next scan. Enumeration lists plugged devices in plug order. */
    class SimulatedHidBus : public std::enable_shared_from_this<SimulatedHidBus>
    {
    public:
        static std::shared_ptr<SimulatedHidBus> create() { return std::shared_ptr<SimulatedHidBus> (new SimulatedHidBus()); }

        /** A backend for HidDevices; the bus outlives it through a shared reference. */
        std::unique_ptr<HidBackend> createBackend();

        std::shared_ptr<SimulatedHidDevice> plug (SimulatedHidDeviceSpec spec = {});
        void unplug (const std::shared_ptr<SimulatedHidDevice>& device);

        /** Makes every enumeration fail (an empty list) until cleared. */
        void setEnumerationFails (bool shouldFail);

    private:
        friend class SimulatedHidDevice;
        class Backend;
        class OpenDevice;

        SimulatedHidBus() = default;

        std::vector<HidInterfaceDescription> enumerate();
        std::unique_ptr<HidBackendDevice> open (const juce::String& path);

        mutable std::mutex lock;
        std::condition_variable changed;
        std::vector<std::shared_ptr<SimulatedHidDevice>> devices;
        bool enumerationFails = false;
        int nextPathNumber = 0;
    };
}
