#pragma once

#include "core/Property_Base.h"
#include "devices/usbmic/AphexFxCoding.h"
#include "model/ProcessingParams.h"

#include <array>
#include <cstdint>
#include <memory>
#include <tuple>

class HidDevices;
class HidDeviceHandle;

/** Keeps one processing chain of a USB microphone's signal processor in step with its four
    parameter properties: attached to a device it reads the compressor, noise gate, exciter
    and low-frequency enhancer, and from then on writes every change, parameter by parameter
    where the firmware allows it and as a whole block where it does not. Only parameters that
    differ from what the device last confirmed travel.

    The owner binds its own property group to the four properties and hands over a device by
    setting `deviceId` with forceSet (so every hand-over re-attaches, even to the same id).
    Everything runs on the thread that sets the properties (the message thread). */
class AphexFx
{
public:
    static constexpr int requestLength = 28;
    static constexpr int exchangeTimeoutMs = 500;

    enum Module
    {
        compressorModule = 0,
        noiseGateModule = 1,
        auralExciterModule = 2,
        bigBottomModule = 3
    };

    /** Chain 0 or 1 of the device. Nothing runs until `active` turns true. */
    AphexFx (HidDevices& devices, int channel);
    ~AphexFx();

    Property<bool> active { false };
    Property<int> deviceId { -1 };

    Property<CompressorParams> compressor;
    Property<NoiseGateParams> noiseGate;
    Property<AuralExciterParams> auralExciter;
    Property<BigBottomParams> bigBottom;

    /** The four parameters, in the order of AphexFxProperties' list, which an owner binds
        its group to. */
    template <typename Self>
    static auto parametersOf (Self& s) { return std::tie (s.compressor, s.noiseGate, s.auralExciter, s.bigBottom); }

    /** Reads the four modules in order into the properties; stops at the first failure. */
    bool readAll();

    bool readCompressor (CompressorParams& result);
    bool readNoiseGate (NoiseGateParams& result);
    bool readAuralExciter (AuralExciterParams& result);
    bool readBigBottom (BigBottomParams& result);

    /** Send what differs from the confirmed state; on success the record becomes it. */
    bool writeCompressor (const CompressorParams& params);
    bool writeNoiseGate (const NoiseGateParams& params);
    bool writeAuralExciter (const AuralExciterParams& params);
    bool writeBigBottom (const BigBottomParams& params);

    bool isAttached() const noexcept { return handle != nullptr; }

    AphexFx (const AphexFx&) = delete;
    AphexFx& operator= (const AphexFx&) = delete;

private:
    using Buffer = std::array<std::uint8_t, requestLength>;

    template <typename Record>
    struct Confirmed
    {
        Record record {};
        bool valid = false;
    };

    void onActiveChanged (bool isActive);
    void attach (int id);
    void connectWriters();

    std::uint8_t addressOf (Module module) const noexcept { return (std::uint8_t) (channel * 4 + module); }
    bool exchange (const Buffer& request, Buffer& reply);
    bool readOne (Module module, int index, Buffer& reply);
    bool readBlock (Module module, Buffer& reply);
    bool send (const Buffer& request);
    Buffer writeAllRequest (Module module, bool enabled) const noexcept;

    template <typename Params, typename Encode, typename Differs>
    bool writeEnhancer (const Params& params, Confirmed<Params>& confirmed, Module module, Encode&& encode, Differs&& changed,
                        std::uint8_t levelByte, std::uint8_t tuneByte);

    HidDevices& devices;
    const int channel;
    std::unique_ptr<HidDeviceHandle> handle;
    int attachedId = -1;

    Confirmed<CompressorParams> confirmedCompressor;
    Confirmed<NoiseGateParams> confirmedNoiseGate;
    Confirmed<AuralExciterParams> confirmedAuralExciter;
    Confirmed<BigBottomParams> confirmedBigBottom;

    sigslot::scoped_connection activeConnection;
    sigslot::scoped_connection attachConnection;
    std::array<sigslot::scoped_connection, 4> writerConnections;
};
