#include "devices/usbmic/AphexFx.h"

#include "transport/hid/HidDevices.h"
#include "transport/hid/HidRequests.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace
{
    enum Operation : std::uint8_t
    {
        writeAllOperation = 0,
        readAllOperation = 1,
        writeOneOperation = 2,
        readOneOperation = 3
    };

    constexpr std::uint8_t accepted = 0x41;

    using Bytes = std::vector<std::uint8_t>;

    void appendWord (Bytes& bytes, std::int32_t word)
    {
        const auto u = (std::uint32_t) word;

        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back ((std::uint8_t) (u >> shift));
    }

    std::int32_t wordAt (const std::uint8_t* data, size_t offset)
    {
        std::uint32_t u = 0;

        for (size_t i = 0; i < 4; ++i)
            u |= (std::uint32_t) data[offset + i] << (8 * i);

        return (std::int32_t) u;
    }

    bool differs (float a, float b) { return std::isnan (a) || std::isnan (b) || a != b; }

    //==============================================================================
    // Compressor, first layout: index 0 the switch, 1 to 6 the six values, 7 the option.
    std::int32_t firstLayoutWord (const CompressorParams& p, int index)
    {
        const auto& v = p.modeOneValues;

        switch (index)
        {
            case 1:
                return AphexFxCoding::toQ16 (v[0]);
            case 2:
            {
                const float s = std::sqrt ((v[1] - 1.0f) / 9.0f);
                return AphexFxCoding::toQ16 (1.0f - 1.0f / (9.0f * s * s + 1.0f));
            }
            case 3:
                return AphexFxCoding::toQ16 (std::min (1.0f, 8.0f / (v[2] / 1000.0f * 48000.0f)));
            case 4:
                return AphexFxCoding::toQ16 (v[3]);
            case 5:
                return AphexFxCoding::toQ16 (7.0f / (v[4] * 48000.0f));
            case 6:
                return AphexFxCoding::toQ16 (v[5]);
            default:
                return 0;
        }
    }

    Bytes encodeCompressor (const CompressorParams& p, int index)
    {
        if (index == 0)
            return { p.enabled != 0 ? (std::uint8_t) 1 : (std::uint8_t) 0 };

        Bytes bytes;

        if (p.mode == 1)
        {
            if (index == 7)
                return { p.modeOneOption };

            appendWord (bytes, firstLayoutWord (p, index));
            return bytes;
        }

        switch (index)
        {
            case 1:
                appendWord (bytes, AphexFxCoding::thresholdTable()[AphexFxCoding::toByte ((1.0 - (p.threshold + 60.0) / 60.0) * 255.0)]);
                break;
            case 2:
                bytes.push_back (AphexFxCoding::toByte ((p.ratio - 1.5) / 3.0 * 255.0));
                break;
            case 3:
                appendWord (bytes, AphexFxCoding::attackTable()[AphexFxCoding::toByte (std::log10 (p.attack / 0.1) / std::log10 (100.0) * 255.0)]);
                break;
            case 4:
                appendWord (bytes, AphexFxCoding::releaseTable()[AphexFxCoding::toByte (std::log10 (p.release / 5.0) / std::log10 (40.0) * 255.0)]);
                break;
            case 5:
                appendWord (bytes, AphexFxCoding::gainTable()[AphexFxCoding::toByte (p.makeUpGain / 9.0 * 255.0)]);
                break;
            default:
                break;
        }

        return bytes;
    }

    bool compressorDiffers (const CompressorParams& a, const CompressorParams& b, int index)
    {
        if (index == 0)
            return a.enabled != b.enabled || a.mode != b.mode;

        if (a.mode == 1)
            return index == 7 ? a.modeOneOption != b.modeOneOption : differs (a.modeOneValues[(size_t) index - 1], b.modeOneValues[(size_t) index - 1]);

        const float fa[] = { a.threshold, a.ratio, a.attack, a.release, a.makeUpGain };
        const float fb[] = { b.threshold, b.ratio, b.attack, b.release, b.makeUpGain };
        return differs (fa[index - 1], fb[index - 1]);
    }

    int compressorParameterCount (int mode) { return mode == 1 ? 8 : (mode == 2 ? 6 : 0); }

    //==============================================================================
    // Noise gate: index 0 the switch, 1 to 6 the six words.
    float noiseGateWordValue (const NoiseGateParams& p, int index)
    {
        switch (index)
        {
            case 1: return AphexFxCoding::decibelsToGain (p.threshold);
            case 2: return AphexFxCoding::timeToCoefficient (p.attack);
            case 3: return AphexFxCoding::secondsToRate (p.hold);
            case 4: return AphexFxCoding::secondsToRate (p.release);
            case 5: return AphexFxCoding::decibelsToGain (p.range);
            case 6: return AphexFxCoding::hysteresisToGain (p.hysteresis);
            default: return 0.0f;
        }
    }

    Bytes encodeNoiseGate (const NoiseGateParams& p, int index, bool q31)
    {
        if (index == 0)
            return { p.enabled != 0 ? (std::uint8_t) 1 : (std::uint8_t) 0 };

        Bytes bytes;
        const float v = noiseGateWordValue (p, index);
        appendWord (bytes, q31 ? AphexFxCoding::toQ31 (v) : AphexFxCoding::toQ16 (v));
        return bytes;
    }

    /** Sets one field from its received word; gives whether a time had to be limited. */
    bool decodeNoiseGateWord (NoiseGateParams& p, int index, float v, bool limitTimes)
    {
        const auto limited = [&] (float& field) {
            field = AphexFxCoding::rateToSeconds (v);

            if (! limitTimes)
                return false;

            if (field < 0.05f)
            {
                field = 0.05f;
                return true;
            }

            if (field > 2.1f)
            {
                field = 2.0f;
                return true;
            }

            return false;
        };

        switch (index)
        {
            case 1: p.threshold = AphexFxCoding::gainToDecibels (v); break;
            case 2: p.attack = AphexFxCoding::coefficientToTime (v); break;
            case 3: return limited (p.hold);
            case 4: return limited (p.release);
            case 5: p.range = AphexFxCoding::gainToDecibels (v); break;
            case 6: p.hysteresis = AphexFxCoding::gainToHysteresis (v); break;
            default: break;
        }

        return false;
    }

    bool noiseGateDiffers (const NoiseGateParams& a, const NoiseGateParams& b, int index)
    {
        switch (index)
        {
            case 0: return a.enabled != b.enabled;
            case 1: return differs (a.threshold, b.threshold);
            case 2: return differs (a.attack, b.attack);
            case 3: return differs (a.hold, b.hold);
            case 4: return differs (a.release, b.release);
            case 5: return differs (a.range, b.range);
            default: return differs (a.hysteresis, b.hysteresis);
        }
    }

    //==============================================================================
    std::uint8_t mixByte (float mix) { return AphexFxCoding::toByte (mix / 100.0 * 255.0); }
    std::uint8_t exciterTuneByte (float tune) { return AphexFxCoding::toByte ((tune - 600.0) / 4400.0 * 255.0); }
    std::uint8_t bigBottomTuneByte (float tune) { return AphexFxCoding::toByte ((tune - 60.0) / 252.0 * 255.0); }

    Bytes encodeAuralExciter (const AuralExciterParams& p, int index, bool oneByte)
    {
        Bytes bytes;

        if (index == 0)
            return { p.enabled != 0 ? (std::uint8_t) 1 : (std::uint8_t) 0 };

        if (index == 1)
        {
            const auto b = mixByte (p.mix);

            if (! oneByte)
                appendWord (bytes, AphexFxCoding::amountTable()[b]);

            bytes.push_back (b);
        }
        else
        {
            const auto b = exciterTuneByte (p.tune);

            if (! oneByte)
            {
                appendWord (bytes, AphexFxCoding::tuneTableA()[b]);
                appendWord (bytes, AphexFxCoding::tuneTableB()[b]);
            }

            bytes.push_back (b);
        }

        return bytes;
    }

    bool auralExciterDiffers (const AuralExciterParams& a, const AuralExciterParams& b, int index)
    {
        switch (index)
        {
            case 0: return a.enabled != b.enabled;
            case 1: return differs (a.mix, b.mix);
            default: return differs (a.tune, b.tune);
        }
    }

    Bytes encodeBigBottom (const BigBottomParams& p, int index, bool oneByte)
    {
        Bytes bytes;

        if (index == 0)
            return { p.enabled != 0 ? (std::uint8_t) 1 : (std::uint8_t) 0 };

        if (index == 1)
        {
            const auto b = mixByte (p.drive);

            if (! oneByte)
                appendWord (bytes, AphexFxCoding::amountTable()[b]);

            bytes.push_back (b);
            return bytes;
        }

        return { bigBottomTuneByte (p.tune) };
    }

    bool bigBottomDiffers (const BigBottomParams& a, const BigBottomParams& b, int index)
    {
        switch (index)
        {
            case 0: return a.enabled != b.enabled;
            case 1: return differs (a.drive, b.drive);
            default: return differs (a.tune, b.tune);
        }
    }
}

//==============================================================================
AphexFx::AphexFx (HidDevices& d, int chain)
    : devices (d), channel (chain)
{
    activeConnection = active.changed.connect ([this] (bool isActive) { onActiveChanged (isActive); });
}

AphexFx::~AphexFx()
{
    attachConnection.disconnect();

    for (auto& c : writerConnections)
        c.disconnect();

    activeConnection.disconnect();
    handle.reset();
}

void AphexFx::onActiveChanged (bool isActive)
{
    attachConnection.disconnect();

    for (auto& c : writerConnections)
        c.disconnect();

    if (! isActive)
        return;

    attachConnection = deviceId.changed.connect ([this] (int id) { attach (id); });
    attach (deviceId.get());
}

void AphexFx::attach (int id)
{
    handle.reset();
    attachedId = -1;

    for (auto& c : writerConnections)
        c.disconnect();

    confirmedCompressor.valid = false;
    confirmedNoiseGate.valid = false;
    confirmedAuralExciter.valid = false;
    confirmedBigBottom.valid = false;

    if (! AphexFxCoding::getFirmwareClass (devices, id).attachAccepted)
        return;

    handle = HidDeviceHandle::create (&devices, id);
    attachedId = id;

    readAll();
    connectWriters();
}

void AphexFx::connectWriters()
{
    writerConnections[0] = compressor.changed.connect ([this] (const CompressorParams& p) { writeCompressor (p); });
    writerConnections[1] = noiseGate.changed.connect ([this] (const NoiseGateParams& p) { writeNoiseGate (p); });
    writerConnections[2] = auralExciter.changed.connect ([this] (const AuralExciterParams& p) { writeAuralExciter (p); });
    writerConnections[3] = bigBottom.changed.connect ([this] (const BigBottomParams& p) { writeBigBottom (p); });
}

//==============================================================================
bool AphexFx::exchange (const Buffer& request, Buffer& reply)
{
    const auto reportId = AphexFxCoding::getRequestReportId (devices, attachedId);

    if (! reportId.has_value())
        return false;

    const auto result = sendHidRequest (*reportId, request[0], request.data(), (std::uint16_t) request.size(),
                                        reply.data(), (std::uint8_t) reply.size(), attachedId, devices, true, exchangeTimeoutMs);

    return result == hidRequestOk && reply[1] == accepted;
}

bool AphexFx::readOne (Module module, int index, Buffer& reply)
{
    Buffer request {};
    request[0] = addressOf (module);
    request[1] = readOneOperation;
    request[2] = (std::uint8_t) index;
    return exchange (request, reply);
}

bool AphexFx::readBlock (Module module, Buffer& reply)
{
    Buffer request {};
    request[0] = addressOf (module);
    request[1] = readAllOperation;
    return exchange (request, reply);
}

namespace
{
    /** One change's parameter requests: one buffer for all of them, as the devices expect. */
    template <typename Record, typename Encode, typename Differs>
    bool writeParameters (const Record& record, const Record& confirmed, bool confirmedValid, int count,
                          std::uint8_t address, Encode&& encode, Differs&& changed,
                          const std::function<bool (const std::array<std::uint8_t, AphexFx::requestLength>&)>& send)
    {
        std::array<std::uint8_t, AphexFx::requestLength> request {};
        request[0] = address;
        request[1] = writeOneOperation;

        for (int index = 0; index < count; ++index)
        {
            if (confirmedValid && ! changed (record, confirmed, index))
                continue;

            const auto bytes = encode (record, index);
            request[2] = (std::uint8_t) index;
            std::memcpy (request.data() + 3, bytes.data(), std::min (bytes.size(), request.size() - 3));

            if (! send (request))
                return false;
        }

        return true;
    }
}

//==============================================================================
bool AphexFx::readCompressor (CompressorParams& result)
{
    const auto fc = AphexFxCoding::getFirmwareClass (devices, attachedId);
    CompressorParams p;
    p.mode = fc.compressorLayout;
    Buffer reply {};

    if (fc.parameterRequests)
    {
        for (int index = 0; index < compressorParameterCount (p.mode); ++index)
        {
            if (! readOne (compressorModule, index, reply))
                return false;

            const auto word = wordAt (reply.data(), 2);

            if (index == 0)
            {
                p.enabled = reply[2] != 0 ? 1 : 0;
                continue;
            }

            if (p.mode == 1)
            {
                if (index == 7)
                    p.modeOneOption = reply[2] != 0 ? 1 : 0;
                else
                    p.modeOneValues[(size_t) index - 1] = AphexFxCoding::fromQ16 (word);

                continue;
            }

            switch (index)
            {
                case 1: p.threshold = (float) (-60.0 * AphexFxCoding::lowerBoundRising (AphexFxCoding::thresholdTable(), word) / 255.0); break;
                case 2: p.ratio = (float) (reply[2] / 255.0 * 3.0 + 1.5); break;
                case 3: p.attack = (float) (0.1 * std::pow (10.0, 2.0 * AphexFxCoding::lowerBoundFalling (AphexFxCoding::attackTable(), word) / 255.0)); break;
                case 4: p.release = (float) (5.0 * std::pow (40.0, AphexFxCoding::lowerBoundFalling (AphexFxCoding::releaseTable(), word) / 255.0)); break;
                default: p.makeUpGain = (float) (9.0 * AphexFxCoding::lowerBoundRising (AphexFxCoding::gainTable(), word) / 255.0); break;
            }
        }
    }
    else
    {
        if (! fc.oneByteCoding)
            return false;

        if (p.mode != 0)
        {
            if (! readBlock (compressorModule, reply))
                return false;

            p.enabled = reply[2] != 0 ? 1 : 0;

            if (p.mode == 1)
            {
                for (size_t i = 0; i < 6; ++i)
                    p.modeOneValues[i] = AphexFxCoding::fromQ16 (wordAt (reply.data(), 3 + 4 * i));

                p.modeOneOption = reply[27] != 0 ? 1 : 0;
            }
            else
            {
                float* fields[] = { &p.threshold, &p.ratio, &p.attack, &p.release, &p.makeUpGain };

                for (size_t i = 0; i < 5; ++i)
                    *fields[i] = AphexFxCoding::fromQ16 (wordAt (reply.data(), 3 + 4 * i));
            }
        }
    }

    result = p;
    return true;
}

bool AphexFx::readNoiseGate (NoiseGateParams& result)
{
    const auto fc = AphexFxCoding::getFirmwareClass (devices, attachedId);
    NoiseGateParams p;
    Buffer reply {};

    if (fc.parameterRequests)
    {
        bool timesLimited = false;

        for (int index = 0; index < 7; ++index)
        {
            if (! readOne (noiseGateModule, index, reply))
                return false;

            if (index == 0)
                p.enabled = reply[2] != 0 ? 1 : 0;
            else
                timesLimited = decodeNoiseGateWord (p, index, AphexFxCoding::fromQ31 (wordAt (reply.data(), 2)), true) || timesLimited;
        }

        if (timesLimited)
        {
            // The device holds times it should never have: put the product's own gate back.
            if (const auto info = devices.getDeviceInfo (attachedId))
            {
                Property<NoiseGateParams> defaults;
                applyDefaultNoiseGateParams (defaults, info->productId);
                writeNoiseGate (defaults.get());
                p = defaults.get();
            }
        }
    }
    else
    {
        if (! fc.oneByteCoding || ! readBlock (noiseGateModule, reply))
            return false;

        p.enabled = reply[2] != 0 ? 1 : 0;

        for (int index = 1; index <= 6; ++index)
            decodeNoiseGateWord (p, index, AphexFxCoding::fromQ16 (wordAt (reply.data(), 3 + 4 * ((size_t) index - 1))), false);
    }

    result = p;
    return true;
}

bool AphexFx::readAuralExciter (AuralExciterParams& result)
{
    const auto fc = AphexFxCoding::getFirmwareClass (devices, attachedId);
    AuralExciterParams p;
    Buffer reply {};

    if (fc.parameterRequests)
    {
        for (int index = 0; index < 4; ++index)
        {
            if (! readOne (auralExciterModule, index, reply))
                return false;

            switch (index)
            {
                case 0: p.enabled = reply[2] != 0 ? 1 : 0; break;
                case 1: p.mix = (float) (reply[fc.oneByteCoding ? 2 : 6] / 255.0 * 100.0); break;
                case 2: p.tune = (float) (reply[fc.oneByteCoding ? 2 : 10] / 255.0 * 4400.0 + 600.0); break;
                default: p.aux = (float) reply[2]; break;
            }
        }
    }
    else
    {
        if (! fc.oneByteCoding || ! readBlock (auralExciterModule, reply))
            return false;

        p.enabled = reply[2] != 0 ? 1 : 0;
        p.mix = (float) (reply[3] / 255.0 * 100.0);
        p.tune = (float) (reply[4] / 255.0 * 4400.0 + 600.0);
        p.aux = (float) reply[5];
    }

    result = p;
    return true;
}

bool AphexFx::readBigBottom (BigBottomParams& result)
{
    const auto fc = AphexFxCoding::getFirmwareClass (devices, attachedId);
    BigBottomParams p;
    Buffer reply {};

    if (fc.parameterRequests)
    {
        for (int index = 0; index < 3; ++index)
        {
            if (! readOne (bigBottomModule, index, reply))
                return false;

            switch (index)
            {
                case 0: p.enabled = reply[2] != 0 ? 1 : 0; break;
                case 1: p.drive = (float) (reply[fc.oneByteCoding ? 2 : 6] / 255.0 * 100.0); break;
                default: p.tune = (float) (reply[2] / 255.0 * 252.0 + 60.0); break;
            }
        }
    }
    else
    {
        if (! fc.oneByteCoding || ! readBlock (bigBottomModule, reply))
            return false;

        p.enabled = reply[2] != 0 ? 1 : 0;
        p.drive = (float) (reply[3] / 255.0 * 100.0);
        p.tune = (float) (reply[4] / 255.0 * 252.0 + 60.0);
    }

    result = p;
    return true;
}

bool AphexFx::readAll()
{
    CompressorParams c;

    if (! readCompressor (c))
        return false;

    compressor.set (c);
    confirmedCompressor = { c, true };

    NoiseGateParams g;

    if (! readNoiseGate (g))
        return false;

    noiseGate.set (g);
    confirmedNoiseGate = { g, true };

    AuralExciterParams e;

    if (! readAuralExciter (e))
        return false;

    auralExciter.set (e);
    confirmedAuralExciter = { e, true };

    BigBottomParams b;

    if (! readBigBottom (b))
        return false;

    bigBottom.set (b);
    confirmedBigBottom = { b, true };
    return true;
}

//==============================================================================
bool AphexFx::send (const Buffer& request)
{
    Buffer reply {};
    return exchange (request, reply);
}

AphexFx::Buffer AphexFx::writeAllRequest (Module module, bool enabled) const noexcept
{
    Buffer request {};
    request[0] = addressOf (module);
    request[1] = writeAllOperation;
    request[2] = enabled ? 1 : 0;
    return request;
}

bool AphexFx::writeCompressor (const CompressorParams& params)
{
    const auto fc = AphexFxCoding::getFirmwareClass (devices, attachedId);
    bool ok = true;

    if (fc.parameterRequests)
    {
        ok = writeParameters (params, confirmedCompressor.record, confirmedCompressor.valid, compressorParameterCount (params.mode),
                              addressOf (compressorModule), &encodeCompressor, &compressorDiffers,
                              [this] (const Buffer& request) { return send (request); });
    }
    else if (params.mode == 1)
    {
        if (! confirmedCompressor.valid || params != confirmedCompressor.record)
        {
            auto request = writeAllRequest (compressorModule, params.enabled != 0);

            for (int index = 1; index <= 6; ++index)
            {
                const auto word = (std::uint32_t) firstLayoutWord (params, index);

                for (size_t b = 0; b < 4; ++b)
                    request[3 + 4 * ((size_t) index - 1) + b] = (std::uint8_t) (word >> (8 * b));
            }

            request[27] = params.modeOneOption;
            ok = send (request);
        }
    }
    else
    {
        // Only the first layout has a block form; with no compressor there is nothing to send.
        ok = params.mode == 0;
    }

    if (ok)
        confirmedCompressor = { params, true };

    return ok;
}

bool AphexFx::writeNoiseGate (const NoiseGateParams& params)
{
    const auto fc = AphexFxCoding::getFirmwareClass (devices, attachedId);
    bool ok = false;

    if (fc.parameterRequests)
    {
        ok = writeParameters (
            params, confirmedNoiseGate.record, confirmedNoiseGate.valid, 7, addressOf (noiseGateModule),
            [] (const NoiseGateParams& p, int index) { return encodeNoiseGate (p, index, true); }, &noiseGateDiffers,
            [this] (const Buffer& request) { return send (request); });
    }
    else if (fc.oneByteCoding)
    {
        // A block carries the whole module: the same record again (a binding's echo) sends
        // nothing.
        if (confirmedNoiseGate.valid && params == confirmedNoiseGate.record)
            return true;

        auto request = writeAllRequest (noiseGateModule, params.enabled != 0);

        for (int index = 1; index <= 6; ++index)
        {
            const auto bytes = encodeNoiseGate (params, index, false);
            std::memcpy (request.data() + 3 + 4 * (index - 1), bytes.data(), 4);
        }

        ok = send (request);
    }

    if (ok)
        confirmedNoiseGate = { params, true };

    return ok;
}

/** The exciter and the low-frequency enhancer share one layout: the switch, a level, a tune and
    the aux byte, sent parameter by parameter or, on older firmware, as one block. */
template <typename Params, typename Encode, typename Differs>
bool AphexFx::writeEnhancer (const Params& params, Confirmed<Params>& confirmed, Module module, Encode&& encode,
                             Differs&& changed, std::uint8_t levelByte, std::uint8_t tuneByte)
{
    const auto fc = AphexFxCoding::getFirmwareClass (devices, attachedId);
    bool ok = false;

    if (fc.parameterRequests)
    {
        const bool oneByte = fc.oneByteCoding;
        ok = writeParameters (
            params, confirmed.record, confirmed.valid, 3, addressOf (module),
            [oneByte, &encode] (const Params& p, int index) { return encode (p, index, oneByte); }, changed,
            [this] (const Buffer& request) { return send (request); });
    }
    else if (fc.oneByteCoding)
    {
        if (confirmed.valid && params == confirmed.record)
            return true;

        auto request = writeAllRequest (module, params.enabled != 0);
        request[3] = levelByte;
        request[4] = tuneByte;
        request[5] = AphexFxCoding::toByte (params.aux);
        ok = send (request);
    }

    if (ok)
        confirmed = { params, true };

    return ok;
}

bool AphexFx::writeAuralExciter (const AuralExciterParams& params)
{
    return writeEnhancer (params, confirmedAuralExciter, auralExciterModule, &encodeAuralExciter, &auralExciterDiffers,
                          mixByte (params.mix), exciterTuneByte (params.tune));
}

bool AphexFx::writeBigBottom (const BigBottomParams& params)
{
    return writeEnhancer (params, confirmedBigBottom, bigBottomModule, &encodeBigBottom, &bigBottomDiffers,
                          mixByte (params.drive), bigBottomTuneByte (params.tune));
}
