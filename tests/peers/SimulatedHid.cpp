#include "peers/SimulatedHid.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace peers
{
    using Clock = std::chrono::steady_clock;

    struct SimulatedHidDevice::Handle
    {
        struct Pending
        {
            Clock::time_point due;
            std::vector<std::uint8_t> bytes;
        };

        std::deque<Pending> queue;
    };

    //==============================================================================
    class SimulatedHidBus::OpenDevice : public HidBackendDevice
    {
    public:
        OpenDevice (std::shared_ptr<SimulatedHidBus> b, std::shared_ptr<SimulatedHidDevice> d)
            : bus (std::move (b)), device (std::move (d))
        {
            std::scoped_lock sl (bus->lock);
            device->handles.push_back (&handle);
            ++device->totalOpens;
        }

        ~OpenDevice() override
        {
            std::scoped_lock sl (bus->lock);
            auto& h = device->handles;
            h.erase (std::remove (h.begin(), h.end(), &handle), h.end());
        }

        HidDeviceAttributes getAttributes() override
        {
            const auto& spec = device->spec;
            HidDeviceAttributes a;
            a.serialNumber = spec.serialNumber;
            a.versionNumber = spec.versionNumber;
            a.reportLengths.inputPayloadLengths = spec.inputReports;
            a.reportLengths.outputPayloadLengths = spec.outputReports;
            a.reportLengths.usesReportIds = true;
            return a;
        }

        int read (std::uint8_t* buffer, int capacity, int timeoutMs) override
        {
            const auto deadline = Clock::now() + std::chrono::milliseconds (timeoutMs);
            std::unique_lock lk (bus->lock);
            ++device->readCalls;

            for (;;)
            {
                if (! device->plugged || device->readsFail)
                    return -1;

                const auto now = Clock::now();

                // The earliest due report first; late ones wait for their time.
                auto next = std::min_element (handle.queue.begin(), handle.queue.end(),
                                              [] (auto& a, auto& b) { return a.due < b.due; });

                if (next != handle.queue.end() && next->due <= now)
                {
                    const auto count = std::min ((int) next->bytes.size(), capacity);
                    std::memcpy (buffer, next->bytes.data(), (size_t) count);
                    handle.queue.erase (next);
                    return count;
                }

                if (now >= deadline)
                    return 0;

                auto wakeAt = deadline;

                if (next != handle.queue.end())
                    wakeAt = std::min (wakeAt, next->due);

                bus->changed.wait_until (lk, wakeAt);
            }
        }

        bool write (const std::uint8_t* report, int length) override
        {
            SimulatedHidDevice::OutputHandler handler;
            SimulatedHidDevice::Report written;

            {
                std::unique_lock lk (bus->lock);

                if (device->writeDelayMs > 0)
                {
                    const auto due = Clock::now() + std::chrono::milliseconds (device->writeDelayMs);
                    bus->changed.wait_until (lk, due, [this] { return ! device->plugged; });
                }

                if (! device->plugged || device->writesFail || length < 1)
                    return false;

                written.reportId = report[0];
                written.payload.assign (report + 1, report + length);
                device->written.push_back (written);

                if (device->silent)
                    return true;
            }

            // Held until the handler has returned, so that replacing the handler waits for a
            // call of the old one still running (its owner may be about to go).
            const std::scoped_lock calling (device->handlerCall);

            {
                const std::scoped_lock lk (bus->lock);
                handler = device->handler;
            }

            if (handler)
                handler (*device, written);

            return true;
        }

    private:
        std::shared_ptr<SimulatedHidBus> bus;
        std::shared_ptr<SimulatedHidDevice> device;
        SimulatedHidDevice::Handle handle;
    };

    //==============================================================================
    class SimulatedHidBus::Backend : public HidBackend
    {
    public:
        explicit Backend (std::shared_ptr<SimulatedHidBus> b) : bus (std::move (b)) {}

        std::vector<HidInterfaceDescription> enumerate() override { return bus->enumerate(); }
        std::unique_ptr<HidBackendDevice> open (const juce::String& path) override { return bus->open (path); }

    private:
        std::shared_ptr<SimulatedHidBus> bus;
    };

    //==============================================================================
    SimulatedHidDevice::SimulatedHidDevice (SimulatedHidBus& b, SimulatedHidDeviceSpec s)
        : bus (b), spec (std::move (s)) {}

    void SimulatedHidDevice::setOutputHandler (OutputHandler h)
    {
        OutputHandler old;

        {
            const std::scoped_lock sl (bus.lock);
            old = std::exchange (handler, std::move (h));
        }

        // A call of the old handler may still be running: wait for it. The first handler has
        // none to wait for, so a caller may set it while holding locks the handler takes.
        if (old)
        {
            const std::scoped_lock waitForCall (handlerCall);
        }
    }

    std::vector<std::uint8_t> SimulatedHidDevice::shape (std::uint8_t reportId, std::vector<std::uint8_t> payload) const
    {
        if (auto it = spec.inputReports.find (reportId); it != spec.inputReports.end())
            payload.resize ((size_t) it->second, 0);

        payload.insert (payload.begin(), reportId);
        return payload;
    }

    void SimulatedHidDevice::deliver (std::vector<std::uint8_t> bytes, Clock::time_point due)
    {
        {
            std::scoped_lock sl (bus.lock);

            if (! plugged)
                return;

            for (auto* h : handles)
                h->queue.push_back ({ due, bytes });
        }

        bus.changed.notify_all();
    }

    void SimulatedHidDevice::pushInputReport (std::uint8_t reportId, std::vector<std::uint8_t> payload)
    {
        deliver (shape (reportId, std::move (payload)), Clock::now());
    }

    void SimulatedHidDevice::pushInputReportAfter (int delayMs, std::uint8_t reportId, std::vector<std::uint8_t> payload)
    {
        deliver (shape (reportId, std::move (payload)), Clock::now() + std::chrono::milliseconds (delayMs));
    }

    void SimulatedHidDevice::pushRawInputReport (std::vector<std::uint8_t> bytes)
    {
        deliver (std::move (bytes), Clock::now());
    }

    void SimulatedHidDevice::setSilent (bool s)
    {
        std::scoped_lock sl (bus.lock);
        silent = s;
    }

    void SimulatedHidDevice::setWriteDelay (int ms)
    {
        std::scoped_lock sl (bus.lock);
        writeDelayMs = ms;
    }

    void SimulatedHidDevice::setWritesFail (bool f)
    {
        std::scoped_lock sl (bus.lock);
        writesFail = f;
    }

    void SimulatedHidDevice::failReads()
    {
        {
            std::scoped_lock sl (bus.lock);
            readsFail = true;
        }

        bus.changed.notify_all();
    }

    std::vector<SimulatedHidDevice::Report> SimulatedHidDevice::getWrittenReports() const
    {
        std::scoped_lock sl (bus.lock);
        return written;
    }

    void SimulatedHidDevice::clearWrittenReports()
    {
        std::scoped_lock sl (bus.lock);
        written.clear();
    }

    int SimulatedHidDevice::getOpenHandleCount() const
    {
        std::scoped_lock sl (bus.lock);
        return (int) handles.size();
    }

    int SimulatedHidDevice::getPendingInputCount() const
    {
        std::scoped_lock sl (bus.lock);
        size_t pending = 0;

        for (auto* h : handles)
            pending += h->queue.size();

        return (int) pending;
    }

    int SimulatedHidDevice::getReadCalls() const
    {
        std::scoped_lock sl (bus.lock);
        return readCalls;
    }

    int SimulatedHidDevice::getTotalOpens() const
    {
        std::scoped_lock sl (bus.lock);
        return totalOpens;
    }

    bool SimulatedHidDevice::isPlugged() const
    {
        std::scoped_lock sl (bus.lock);
        return plugged;
    }

    //==============================================================================
    std::unique_ptr<HidBackend> SimulatedHidBus::createBackend()
    {
        return std::make_unique<Backend> (shared_from_this());
    }

    std::shared_ptr<SimulatedHidDevice> SimulatedHidBus::plug (SimulatedHidDeviceSpec spec)
    {
        std::scoped_lock sl (lock);

        if (spec.path.isEmpty())
            spec.path = "/dev/hidraw-sim" + juce::String (nextPathNumber++);

        auto device = std::shared_ptr<SimulatedHidDevice> (new SimulatedHidDevice (*this, std::move (spec)));
        devices.push_back (device);
        return device;
    }

    void SimulatedHidBus::unplug (const std::shared_ptr<SimulatedHidDevice>& device)
    {
        {
            std::scoped_lock sl (lock);
            device->plugged = false;

            for (auto* h : device->handles)
                h->queue.clear();

            devices.erase (std::remove (devices.begin(), devices.end(), device), devices.end());
        }

        changed.notify_all();
    }

    void SimulatedHidBus::setEnumerationFails (bool f)
    {
        std::scoped_lock sl (lock);
        enumerationFails = f;
    }

    std::vector<HidInterfaceDescription> SimulatedHidBus::enumerate()
    {
        std::scoped_lock sl (lock);
        std::vector<HidInterfaceDescription> result;

        if (enumerationFails)
            return result;

        for (auto& d : devices)
            result.push_back ({ d->spec.path, d->spec.vendorId, d->spec.productId, d->spec.usagePages, d->spec.companionInterfaceId });

        return result;
    }

    std::unique_ptr<HidBackendDevice> SimulatedHidBus::open (const juce::String& path)
    {
        std::shared_ptr<SimulatedHidDevice> device;

        {
            std::scoped_lock sl (lock);

            for (auto& d : devices)
                if (d->spec.path == path && d->spec.openable)
                    device = d;
        }

        if (device == nullptr)
            return nullptr;

        return std::make_unique<OpenDevice> (shared_from_this(), device);
    }
}
