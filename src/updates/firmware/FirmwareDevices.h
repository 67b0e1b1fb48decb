#pragma once

#include "core/FirmwareVersion.h"
#include "core/sigslot/signal.hpp"
#include "updates/manifests/FirmwareDeviceInfo.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

class FifoMutex;

/** What the firmware updaters need of the HID device registry. The registry implements it
    (or a small adapter forwards to it); tests play it with a simulated device.

    Every call may come from the updaters' worker thread as well as the message thread. */
class FirmwareDevices
{
public:
    virtual ~FirmwareDevices() = default;

    /** A copy of the device's record; empty when the id is not (or no longer) present. */
    virtual std::optional<FirmwareDeviceInfo> getDeviceInfo (int deviceId) = 0;

    /** Opens the device, or counts one more open; false when it cannot be opened. */
    virtual bool openDevice (int deviceId) = 0;
    /** Drops one open; the device closes when the count reaches 0. */
    virtual void closeDevice (int deviceId) = 0;

    /** One output report: the report id, then the data, zero-padded to the device's length. */
    virtual bool writeReport (int deviceId, juce::uint8 reportId, const juce::uint8* data, juce::uint16 length) = 0;

    /** The oldest queued input report without its report id, waiting up to timeoutMs. */
    virtual bool readReport (int deviceId, juce::uint8* buffer, int length, int timeoutMs) = 0;

    /** Drops the open device's reader at once (after a command that makes the device
        enumerate anew), so that nothing stale is read from it; it is opened afresh later. */
    virtual void invalidateDevice (int deviceId) = 0;

    /** Serialises a request report with its reply among all the registry's users. */
    virtual FifoMutex& getRequestMutex() = 0;

    /** Calls back on the message thread with the id of each device that enters the registry. */
    virtual sigslot::connection connectDeviceAdded (std::function<void (int)> callback) = 0;

    /** Whether the device is present under the loader product id of an admitted model (it
        runs its loader, not its application). */
    virtual bool isListedDevice (int deviceId) = 0;

    /** The loader product id of the admitted model that has this product id in its
        application mode: 0xFFFF when the model has no loader (it is updated in place), empty
        when no admitted model has the id. */
    virtual std::optional<juce::uint16> findLoaderProductId (juce::uint16 vendorId, juce::uint16 productId) = 0;

    /** The report id on which the device takes its restart command: 0 or 2. */
    virtual juce::uint8 getResetReportId (int deviceId) = 0;

    /** Drops the device from the registry at once and announces its removal; a device still
        on the bus is found again by the next scan, under the same id. Message thread. */
    virtual void removeDevice (int deviceId) = 0;
};

/** Keeps one device open for as long as it lives. */
class FirmwareDeviceHandle
{
public:
    FirmwareDeviceHandle (FirmwareDevices& d, int id) : devices (d), deviceId (id)
    {
        opened = devices.openDevice (deviceId);
    }

    ~FirmwareDeviceHandle()
    {
        if (opened)
            devices.closeDevice (deviceId);
    }

    bool isOpen() const noexcept { return opened; }

private:
    FirmwareDevices& devices;
    const int deviceId;
    bool opened = false;

    JUCE_DECLARE_NON_COPYABLE (FirmwareDeviceHandle)
};

/** Reads reports until one comes (true), the device leaves the registry or the time-out
    passes (false). Byte 0 of the buffer is cleared before each read. */
bool waitForDeviceReport (juce::uint8* buffer, int length, int deviceId, FirmwareDevices& devices, int timeoutMs);

/** As waitForDeviceReport, but only a report whose first data byte is the code ends the wait
    with true; other reports are dropped. */
bool waitForDeviceResponse (juce::uint8 code, juce::uint8* buffer, int length, int deviceId, FirmwareDevices& devices,
                            int timeoutMs);

/** One request under the registry's request mutex: writes the data as one report and, when
    a reply is wanted, clears the reply buffer and waits for the reply with the code.
    0 when done, 1 when the write failed, 2 when no reply came in time. */
int sendDeviceRequest (FirmwareDevices& devices, int deviceId, juce::uint8 reportId, const juce::uint8* data, int length,
                       juce::uint8 replyCode, juce::uint8* reply, int replyLength, bool replyWanted, int timeoutMs);

/** Writes the restart command "R" (a report of the given length, the rest zero) under the
    request mutex through a handle of its own, and, once written, drops the device's reader:
    the device enumerates anew and nothing stale may be read from it. True when written. */
bool sendRestartCommand (FirmwareDevices& devices, int deviceId, juce::uint8 reportId, int length);

/** What a wireless unit answered to one block of its image. */
struct ImageBlockAnswer
{
    enum class Kind
    {
        /** Nothing came in time, or the wait was stopped. */
        none,
        /** "A" or "C": the block was taken; nextOffset is the offset the unit wants next. */
        taken,
        /** "S": the unit stops the transfer; status is its final letter. */
        stopped,
        /** Any other first byte. */
        refused
    };

    Kind kind = Kind::none;
    juce::uint32 nextOffset = 0;
    char status = 0;
};

/** Reads the 8-byte answer to an image block just written, for up to timeoutMs or until
    shouldStop says so. Call it under the request mutex, right after the write. */
ImageBlockAnswer readImageBlockAnswer (FirmwareDevices& devices, int deviceId, int timeoutMs, const std::function<bool()>& shouldStop);

/** Waits, in steps of at most 10 ms; false (early) once shouldStop says so. */
bool pauseUnlessStopped (int milliseconds, const std::function<bool()>& shouldStop);
