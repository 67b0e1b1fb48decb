#pragma once

#include "core/FirmwareVersion.h"
#include "core/Property_Base.h"
#include "devices/CommsTargeteable.h"
#include "devices/wireless/WirelessProtocol.h"
#include "model/WirelessTypes.h"
#include "transport/hid/HidRequestThread.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class HidDeviceHandle;

/** The echo rule of one value that is written from a request thread: an answer to a read
    that was sent before a write of the value went out must never overwrite the written
    value, however late it comes back.

    A reader takes a stamp on its own thread just before it sends the read; where the answer
    is applied (the message thread) the answer is out of date when a write of the value was
    queued that had not gone out by the time of the stamp. A poll also drops its first answer
    after each write once, whenever it was read. Any thread. */
class WirelessWriteEcho
{
public:
    using Stamp = std::uint64_t;

    /** A write of the value was queued (message thread). */
    void queued() noexcept
    {
        ++queuedWrites;
        dirty = true;
    }

    /** The write went out, or failed (request thread). */
    void done() noexcept
    {
        ++sentWrites;
        dirty = true;
    }

    /** A change that sends nothing: answers to reads sent before it are out of date too. */
    void mark() noexcept
    {
        ++queuedWrites;
        ++sentWrites;
        dirty = true;
    }

    /** Taken on the reading thread, just before the read is sent. */
    Stamp beforeRead() const noexcept { return sentWrites.load(); }

    /** The check of an answer from a settings read: true when it must not be stored. */
    bool isOutOfDate (Stamp readSentAfter) const noexcept { return queuedWrites.load() > readSentAfter; }

    /** The check of a polled answer: out of date, or the first answer since a write (that
        one-time mark is cleared). */
    bool takePolled (Stamp readSentAfter) noexcept
    {
        const bool firstSinceWrite = dirty.exchange (false);
        return firstSinceWrite || isOutOfDate (readSentAfter);
    }

    bool isWriting() const noexcept { return queuedWrites.load() > sentWrites.load(); }
    bool isDirty() const noexcept { return dirty.load(); }

private:
    std::atomic<Stamp> queuedWrites { 0 }, sentWrites { 0 };
    std::atomic<bool> dirty { false };
};

/** The base of every wireless receiver and transmitter model.

    A model is bound to one HID device id: it keeps that device open, reads its settings once,
    polls it every 500 ms on its own high-resolution timer thread while `active`, hands the
    polled values to its properties on the message thread and writes property changes back.

    Echo rule: values read from the device are stored with `suppressWrites` set, and every
    write slot does nothing while it is set, so a read value is never written back. Every value
    written from the request thread has a WirelessWriteEcho (a feature's own, or the model's
    for its own values): what a read brings is stored only when no write of that value was on
    its way as the read was sent, so an answer that comes late cannot undo a user's change.

    Threads: property changes and applies run on the message thread (so does `suppressWrites`);
    polls run on the timer thread and touch no property. Writes and the first read of the
    settings run on the model's request thread, so the message thread never waits for the
    device; what the first read finds is stored on the message thread, and the poll starts
    once it is done. Every exchange with the device holds the registry's request lock. A
    derived model stops both threads in its own destructor, before its feature bases go
    (`stopDeviceThreads`); the base's destructor stops them again as a backstop. */
class WirelessDevice : public CommsTargeteable,
                       public WirelessDeviceTypes,
                       private juce::HighResolutionTimer
{
public:
    static constexpr int pollPeriodMs = 500;

    WirelessDevice (HidDevices& devices, int skipInitialRead);
    ~WirelessDevice() override;

    Property<bool> active { false };
    Property<juce::String> name;
    /** Percent; only read from the device. */
    Property<juce::uint8> batteryLevel { 0 };
    /** The device clock: local wall-clock seconds since 1970. */
    Property<juce::uint32> deviceTime { 0 };
    /** The flag that 'B' reads and 'Y' / 'N' set and clear. */
    Property<bool> deviceModeFlag { false };

    /** Copied into every posted result. `model` is the model until its destructor begins, then
        nullptr; whoever runs a posted result holds `lock` while it does, so a model destroyed
        on another thread (a job's short-lived one) waits for that result to finish. */
    struct Liveness
    {
        std::recursive_mutex lock;
        WirelessDevice* model = nullptr;
    };

    const std::shared_ptr<Liveness> selfReference = std::make_shared<Liveness>();

    /** True while values read from the device are being stored. Message thread only. */
    bool suppressWrites = false;

    /** 0 receiver, 1 transmitter, 2 neither (not bound). */
    enum Category
    {
        receiver = 0,
        transmitter = 1,
        unbound = 2
    };

    //==============================================================================
    virtual bool poll (bool synchronous);
    virtual void readSettings();
    virtual void setLegacyProtocol (bool legacy);
    virtual bool isLegacyFirmware (const FirmwareVersion& version) const;
    /** The writes queue their exchanges on the request thread; a write that returns a result
        gives whether it was queued. */
    virtual void writeName (juce::String text);
    virtual void writeDeviceTime (juce::uint32 seconds);
    virtual bool writeDeviceModeFlag (bool on);

    /** The legacy test under the name the firmware pages use: true when the firmware is too
        old for this model. */
    bool isFirmwareOutdated (const FirmwareVersion& version) const { return isLegacyFirmware (version); }

    //==============================================================================
    /** One parameter write on the bound device; true when accepted. */
    bool writeParameter (std::uint8_t command, const void* value, std::uint8_t length, std::uint8_t addressByte);
    /** One parameter read; copies length value bytes (at most the packet's) into out. */
    bool readParameter (std::uint8_t command, void* out, std::uint8_t length, std::uint8_t index);
    bool writeTextParameter (const juce::String& text, std::uint8_t command);
    bool readTextParameter (juce::String& out, std::uint8_t command);
    /** A caller-built packet of the current length; true when answered in time. */
    bool sendRawParameterRequest (const std::uint8_t* packet, int timeoutMs);
    bool sendLetterRequest (const std::uint8_t* packet, std::uint8_t* reply);

    static int categoryOf (HidDevices& devices, int deviceId);
    /** False when the device did not answer; low untouched when it is unknown (true). */
    static bool isBatteryTooLowForUpdate (bool& low, HidDevices& devices, int deviceId);

    int getCategory() const noexcept { return category.load(); }
    int getPacketLength() const noexcept { return packetLength.load(); }
    juce::String getSerialNumber() const { return serialNumber; }
    HidDevices& getHidDevices() const noexcept { return *hidDevices; }
    /** The id the exchanges go to; safe from any thread. */
    int getBoundDeviceId() const noexcept { return boundId.load(); }
    bool isPolling() const noexcept { return isTimerRunning(); }

    /** Runs on the message thread: now when called there and synchronous, else posted; the
        call is dropped when the model is gone by then. */
    void applyOnMessageThread (bool synchronous, std::function<void()> apply);

    /** Queues an exchange on the model's request thread (runs in order with its other
        writes). Any thread; dropped once the model is being destroyed. */
    void queueExchange (std::function<void()> exchange);

    /** Waits until what is queued on the request thread so far has run (tests and
        benchmarks); false on time-out. */
    bool waitForRequests (int timeoutMs) const { return requests.waitUntilIdle (timeoutMs); }
    /** True until the first read of the settings after binding has been stored. */
    bool isReadingSettings() const noexcept { return firstReadRunning; }

    /** Stores a value read from the device: with writes suppressed, only when it differs. */
    template <typename T>
    void storeRead (Property<T>& property, const T& value)
    {
        const juce::ScopedValueSetter<bool> svs (suppressWrites, true);
        property.set (value);
    }

protected:
    /** Stops the poll and waits for a running one to end. */
    void stopPolling();
    /** Stops the poll and the request thread for good (queued writes are dropped, a running
        exchange is waited out); a result posted to the message thread is waited out too, and
        none runs after it. Derived destructors call it first. */
    void stopDeviceThreads();
    /** Queues a write of one of the device's own values (the property: name, clock, mode
        flag, ...) under that value's echo. Message thread. */
    void queueWrite (const void* value, std::function<void()> write);
    /** The echo of one of the device's own values (the property's address); any thread. */
    WirelessWriteEcho& echoOf (const void* value);
    /** Taken on the reading thread just before a read of the value is sent. */
    WirelessWriteEcho::Stamp stampOf (const void* value) { return echoOf (value).beforeRead(); }
    /** Message thread: whether what a read stamped so brought of the value may be stored. */
    bool isCurrent (const void* value, WirelessWriteEcho::Stamp stamp) { return ! echoOf (value).isOutOfDate (stamp); }
    /** Stores what a read of the value brought, on the message thread with writes
        suppressed, unless a write of it was on its way when the read was sent. */
    void storeDeviceRead (const void* value, WirelessWriteEcho::Stamp stamp, std::function<void()> store);
    /** The stamps of several of the device's own values, taken together before a read of
        them all (a settings read on the request thread, where no write of them runs
        meanwhile). */
    using ValueStamps = std::vector<std::pair<const void*, WirelessWriteEcho::Stamp>>;
    ValueStamps stampsOf (std::initializer_list<const void*> values);
    /** Message thread: whether what that read brought of the value may be stored (never for
        a value it took no stamp of). */
    bool isCurrent (const void* value, const ValueStamps& stamps);
    /** Starts the poll timer; a period of 0 or less stops it. */
    void startPolling (int periodMs);

    void onDeviceIdChanged (int newId);
    /** Binds the models that reach their devices through this one to the new id, before this
        model's first read of it can drive them. */
    virtual void followDeviceId (int) {}
    void setPolling (bool on);

    /** Whether the bound product reports battery, clock, name and mode flag. */
    struct Capabilities
    {
        bool battery = false, clock = false, nameAndFlag = false;
    };

    static Capabilities capabilitiesOf (std::uint16_t productId);

    std::atomic<std::uint8_t> packetLength { (std::uint8_t) WirelessProtocol::packetLength };
    std::atomic<int> category { unbound };
    std::atomic<int> boundId { -1 };
    std::atomic<std::uint16_t> boundProductId { 0 };
    bool initialReadDone = false;
    /** While true the poll waits; message thread. */
    bool firstReadRunning = false;
    /** Counts bindings, so that the end of a first read of an earlier one starts nothing. */
    int bindings = 0;
    juce::String serialNumber;
    std::unique_ptr<HidDeviceHandle> handle;
    const int skipInitialRead;

private:
    void hiResTimerCallback() override;

    /** The echoes of the device's own values, made on first use and kept for the model's
        life (their addresses stay valid). */
    std::mutex echoLock;
    std::map<const void*, WirelessWriteEcho> echoes;
    HidRequestThread requests { "Wireless requests" };
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE (WirelessDevice)
};
