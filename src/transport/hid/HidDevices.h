#pragma once

#include "core/FifoMutex.h"
#include "core/sigslot/signal.hpp"
#include "transport/hid/HidBackend.h"
#include "transport/hid/HidDeviceInfo.h"
#include "transport/hid/HidModels.h"

#include <juce_events/juce_events.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

class HidDeviceReader;

/** The application's single view of the USB HID devices it may talk to.

    Re-enumerates every 250 ms on the message thread, admits the interfaces of listed models,
    gives each a device id that survives re-plugging, and announces arrivals and removals.
    Its second half opens admitted devices by id (reference counted, one reader per open
    device) and reads and writes single reports with time-outs.

    Locks: the request lock serialises whole request/response exchanges; the registry lock
    guards both maps and is held for the whole of every write, but a read holds it only to
    look for a report, never while it waits for one.
    Order: request lock, registry lock, then a reader's own locks. */
class HidDevices : private juce::Timer
{
public:
    static constexpr int scanIntervalMs = 250;
    static constexpr int writeTimeoutMs = 2000;
    static constexpr int readWithIdWaitMs = 2;

    /** Scans once (nobody listens yet: read getDeviceIds), then every 250 ms. */
    explicit HidDevices (std::unique_ptr<HidBackend> backend = createPlatformHidBackend());
    ~HidDevices() override;

    /** Emitted with a device id after the registry lock is released: on the message thread
        for scans, on the caller's thread for removeDevice. */
    sigslot::signal<int> deviceAdded;
    sigslot::signal<int> deviceRemoved;

    /** Held around every request/response exchange, across all devices; taken in the order
        asked for, so a device polled without pause never keeps another's exchange waiting. */
    FifoMutex& getRequestLock() noexcept { return requestLock; }

    std::vector<int> getDeviceIds() const;
    std::optional<HidDeviceInfo> getDeviceInfo (int deviceId) const;
    void removeDevice (int deviceId);

    /** One enumeration: removals first (each announced in turn), then additions in
        enumeration order. Message thread. */
    void scanDevices();

    /** Cuts the admitted list to the given product ids (see rebuildAdmittedModelList). */
    static void rebuildAdmittedModels (const std::vector<std::uint16_t>& productIds);

    //==============================================================================
    void openDevice (int deviceId);
    void closeDevice (int deviceId);

    bool readReport (int deviceId, std::uint8_t* destination, std::uint8_t length, int timeoutMs);
    /** As readReport with a 2 ms wait and up to 255 payload bytes; gives the report id, 255
        when nothing arrived, 0 when the device is not open or its reader is invalid. */
    std::uint8_t readReportWithId (int deviceId, std::uint8_t* destination255);
    bool writeReport (int deviceId, std::uint8_t reportId, const std::uint8_t* data, std::uint16_t length);
    /** Forgets the reports with this id that the open device has sent and nobody has read
        yet; returns how many (0 when the device is not open). */
    int discardUnreadReports (int deviceId, std::uint8_t reportId);
    void invalidateDevice (int deviceId);

    /** Whether the id is open, and how often; for diagnostics and tests. */
    int getOpenCount (int deviceId) const;

private:
    void timerCallback() override;
    int addDevice (HidDeviceInfo info);

    struct OpenEntry
    {
        std::unique_ptr<HidDeviceReader> reader;
        int openCount = 0;
    };

    std::unique_ptr<HidBackend> backend;

    FifoMutex requestLock;
    mutable std::mutex registryLock;
    std::unordered_map<int, HidDeviceInfo> devices;
    std::unordered_map<int, OpenEntry> openDevices;

    // Every admitted interface path already announced, with its id. Two interfaces that
    // share an id both stay known, so neither is announced again on the next scan.
    std::map<juce::String, int> knownPaths;

    // Delayed commands (a transmitter's mode flag cleared half a second later) check that the
    // registry is still there.
    JUCE_DECLARE_WEAK_REFERENCEABLE (HidDevices)
};
