#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

/** The byte lengths of a device's reports, as its report descriptor declares them.

    Payload lengths exclude the report id byte. A device that uses no report ids has a
    single report, keyed 0, and its reports still travel with a leading 0 byte in the
    registry (the backend adds it on reads and the platform strips it on writes), so every
    report in the registry starts with its id. */
struct HidReportLengths
{
    std::map<std::uint8_t, int> inputPayloadLengths;
    std::map<std::uint8_t, int> outputPayloadLengths;
    bool usesReportIds = false;

    /** The longest input report including its id byte; 0 when there is none. */
    int getInputReportByteLength() const { return longestWithId (inputPayloadLengths); }
    /** The longest output report including its id byte; 0 when there is none. */
    int getOutputReportByteLength() const { return longestWithId (outputPayloadLengths); }

    /** The payload length of one output report as the descriptor declares it; 0 for a
        report id the device does not have, which therefore cannot be written. */
    int getOutputPayloadLength (std::uint8_t reportId) const
    {
        if (auto it = outputPayloadLengths.find (reportId); it != outputPayloadLengths.end())
            return it->second;

        return 0;
    }

private:
    static int longestWithId (const std::map<std::uint8_t, int>& lengths)
    {
        int longest = 0;

        for (auto& [id, length] : lengths)
            longest = juce::jmax (longest, length);

        return lengths.empty() ? 0 : longest + 1;
    }
};

/** One HID interface as an enumeration finds it, before any admission rule. */
struct HidInterfaceDescription
{
    juce::String path;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    /** Every top-level collection's usage page, in descriptor order; empty when the
        descriptor could not be read. */
    std::vector<std::uint16_t> usagePages;
    juce::String companionInterfaceId;
};

/** What an open device tells about itself. */
struct HidDeviceAttributes
{
    juce::String serialNumber;
    /** The device release number (BCD as USB gives it): major in the high byte, minor in
        bits 4 to 7, patch in bits 0 to 3. */
    std::uint16_t versionNumber = 0xFFFF;
    HidReportLengths reportLengths;
};

/** One open HID interface of a backend.

    read and write may be called from two different threads at once (the registry's reader
    thread and its writer thread); nothing else is called concurrently. */
class HidBackendDevice
{
public:
    virtual ~HidBackendDevice() = default;

    virtual HidDeviceAttributes getAttributes() = 0;

    /** Reads one input report, its report id first, waiting at most timeoutMs.
        Returns its byte count, 0 when nothing arrived in time, or -1 when the device failed
        (it is gone or can no longer be read). Must return within about timeoutMs. */
    virtual int read (std::uint8_t* buffer, int capacity, int timeoutMs) = 0;

    /** Writes one whole output report, its report id first. May block for as long as the
        platform's own write time-out; the registry enforces its shorter one around it. */
    virtual bool write (const std::uint8_t* report, int length) = 0;
};

/** The platform seam under HidDevices: enumerates HID interfaces and opens them. */
class HidBackend
{
public:
    virtual ~HidBackend() = default;

    /** Every HID interface present. A failed enumeration gives an empty list. */
    virtual std::vector<HidInterfaceDescription> enumerate() = 0;

    /** Opens an interface for reading and writing; nullptr when it cannot be opened. */
    virtual std::unique_ptr<HidBackendDevice> open (const juce::String& path) = 0;
};

/** The backend for this platform: hidraw through hidapi, descriptors from sysfs. */
std::unique_ptr<HidBackend> createPlatformHidBackend();
