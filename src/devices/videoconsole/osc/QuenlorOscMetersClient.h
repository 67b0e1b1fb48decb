#pragma once

#include "core/Property_Base.h"
#include "devices/videoconsole/model/QuenlorValueTypes.h"
#include "transport/osc/OscConnection.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

/** The levels of one meter as the console sends them: linear amplitudes, first channel, then
    second. Each value is whole for a reader on any thread; the four are not updated together. */
struct MeterReading
{
    std::atomic<float> level1 { 0.0f };
    std::atomic<float> peak1 { 0.0f };
    std::atomic<float> level2 { 0.0f };
    std::atomic<float> peak2 { 0.0f };
};

/** The latest meter levels of one video console: the output meter, each source within each
    output mix, and each source's own input meter. A fixed block inside its owner, all zero
    at first. */
struct QuenlorMeters
{
    static constexpr int numMixes = 14;
    static constexpr int numSources = 33;

    MeterReading outputMeter;
    /** [mix number][source number]. */
    std::array<std::array<MeterReading, numSources>, numMixes> mixSourceMeters;
    std::array<MeterReading, numSources> sourceMeters;
};

/** The meters plus what the pages ask for: the output mix whose sources they show (noMix for
    none) and, as bit sets, the sources wanted within that mix and on their own. */
struct QuenlorMetersClient : public QuenlorMeters
{
    /** The link to the console may be used: its owner follows the console's connection. */
    Property<bool> metersEnabled { false };
    Property<QuenlorTypes::MixType> meterMix { QuenlorTypes::noMix };
    Property<std::uint64_t> mixSourceMask { 0 };
    Property<std::uint64_t> sourceMask { 0 };
};

/** The meter client on the console's OSC link. While enabled, every change of meterMix,
    mixSourceMask or sourceMask sends one "/meters/masks" request with all three, and every
    "/meters/values" message is read into the store. Enabling and disabling send nothing: the
    first request goes out with the next change. Message thread only. */
class QuenlorOscMetersClient : public QuenlorMetersClient
{
public:
    /** The connection is not owned and must outlive the client. Nothing is sent. */
    explicit QuenlorOscMetersClient (Osc::Connection* connectionToUse);
    ~QuenlorOscMetersClient();

    /** The slot on metersEnabled: drops the links, then (when enabled) listens to the
        connection and to the three request properties. */
    void setEnabled (bool enabled);

    /** Reads "/meters/values" into the store; any other message is ignored. */
    void handleOscMessage (const juce::OSCMessage& message);

    /** "/meters/masks" with one 17-byte blob: the mix number's low byte, then both masks,
        least significant byte first. */
    void sendMeterRequest();

    /** Reads one "/meters/values" blob into a store: the output meter, then the mix number
        and its source readings as mask A selects them, then the sources' own readings as
        mask B selects them (bits 33 to 63 ignored). Stops at the first read that finds too
        few bytes, and at a mix number of 14 or more; what was read stays. */
    static void readMeterValues (QuenlorMeters& store, const void* data, size_t size) noexcept;

    Osc::Connection* const connection;
    std::vector<sigslot::scoped_connection> linkConnections;

private:
    sigslot::scoped_connection enabledConnection;

    JUCE_DECLARE_NON_COPYABLE (QuenlorOscMetersClient)
};
