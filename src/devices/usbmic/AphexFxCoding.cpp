#include "devices/usbmic/AphexFxCoding.h"

#include "transport/hid/HidDeviceInfo.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidModels.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace AphexFxCoding
{
    namespace
    {
        constexpr double sampleRate = 48000.0;

        bool isOneOf (std::uint16_t pid, std::initializer_list<std::uint16_t> ids)
        {
            return std::find (ids.begin(), ids.end(), pid) != ids.end();
        }

        int versionOf (const HidDeviceInfo& info)
        {
            return (info.versionMajor << 16) | (info.versionMinor << 8) | info.versionPatch;
        }

        constexpr int version (int major, int minor, int patch) { return (major << 16) | (minor << 8) | patch; }

        std::int32_t saturate (double scaled)
        {
            if (std::isnan (scaled))
                return std::numeric_limits<std::int32_t>::min();

            if (scaled >= 2147483647.0)
                return std::numeric_limits<std::int32_t>::max();

            if (scaled <= -2147483648.0)
                return std::numeric_limits<std::int32_t>::min();

            return (std::int32_t) scaled;
        }

        enum class Shape
        {
            linear,
            linearWholeUnits,
            geometric
        };

        // Our own tables: the two end entries at each side are the device's, the rest run
        // monotonically between entry 1 and entry 254.
        Table makeTable (std::int32_t e0, std::int32_t e1, std::int32_t e254, std::int32_t e255, Shape shape)
        {
            Table t {};
            t[0] = e0;
            t[1] = e1;
            t[254] = e254;
            t[255] = e255;

            for (int i = 2; i < 254; ++i)
            {
                const double x = (i - 1) / 253.0;
                double v = 0.0;

                if (shape == Shape::geometric)
                    v = e1 * std::pow ((double) e254 / (double) e1, x);
                else
                    v = e1 + ((double) e254 - (double) e1) * x;

                if (shape == Shape::linearWholeUnits)
                    v = std::round (v / 65536.0) * 65536.0;

                t[(size_t) i] = (std::int32_t) std::llround (v);
            }

            return t;
        }
    }

    FirmwareClass getFirmwareClass (const HidDeviceInfo& info)
    {
        if (info.vendorId != getHidVendorIds().maker)
            return {};

        const auto v = versionOf (info);

        switch (info.productId)
        {
            case 21:
                return { v >= version (1, 1, 9), v >= version (2, 1, 3), v < version (2, 1, 3), v >= version (2, 1, 3) ? 2 : 1 };
            case 26:
                return { v >= version (2, 0, 4), false, true, 1 };
            case 28:
                return { true, v >= version (1, 0, 4), v < version (1, 0, 5), v >= version (1, 0, 4) ? 2 : 1 };
            case 35:
                return { true, false, true, 1 };
            default:
                break;
        }

        if (isOneOf (info.productId, { 51, 53, 58, 60, 62, 74, 76, 84 }))
            return { true, true, false, 2 };

        return {};
    }

    FirmwareClass getFirmwareClass (HidDevices& devices, int deviceId)
    {
        const auto info = devices.getDeviceInfo (deviceId);
        return info.has_value() ? getFirmwareClass (*info) : FirmwareClass {};
    }

    std::optional<std::uint8_t> getRequestReportId (HidDevices& devices, int deviceId)
    {
        const auto info = devices.getDeviceInfo (deviceId);

        if (! info.has_value() || info->vendorId != getHidVendorIds().maker)
            return std::nullopt;

        if (info->productId == 35)
            return std::uint8_t { 6 };

        if (isOneOf (info->productId, { 21, 26, 28, 51, 53, 58, 60, 62, 74, 76, 84 }))
            return std::uint8_t { 4 };

        return std::nullopt;
    }

    bool usesSingleParameterRequests (HidDevices& devices, int deviceId)
    {
        return getFirmwareClass (devices, deviceId).parameterRequests;
    }

    bool usesFixedPoint31 (HidDevices& devices, int deviceId)
    {
        return getFirmwareClass (devices, deviceId).parameterRequests;
    }

    bool usesParameterBlock (HidDevices& devices, int deviceId)
    {
        return getFirmwareClass (devices, deviceId).oneByteCoding;
    }

    //==============================================================================
    std::int32_t toQ16 (float value)
    {
        const double scaled = (double) value * 65536.0;

        if (std::isnan (scaled) || scaled >= 2147483648.0 || scaled < -2147483648.0)
            return std::numeric_limits<std::int32_t>::min();

        return (std::int32_t) scaled;
    }

    float fromQ16 (std::int32_t word) { return (float) (word / 65536.0); }

    std::int32_t toQ31 (float value) { return saturate ((double) value * 2147483648.0); }

    float fromQ31 (std::int32_t word) { return (float) (word / 2147483648.0); }

    float decibelsToGain (float decibels) { return std::pow (10.0f, decibels / 20.0f); }

    float gainToDecibels (float gain)
    {
        if (! (gain >= gainFloor))
            return -100.0f;

        return 20.0f * std::log10 (gain);
    }

    namespace
    {
        // The slowest and the fastest smoothing times the devices carry.
        constexpr double slowestTimeMs = 1000.0, fastestTimeMs = 0.1;

        double smoothingCoefficientOf (double ms)
        {
            const double c = std::cos (5.0 / (ms / 1000.0 * sampleRate));
            return std::sqrt (c * c - 4.0 * c + 3.0) + c - 1.0;
        }
    }

    float timeToCoefficient (float milliseconds)
    {
        // Nothing faster than the devices carry, so that 0 (or NaN) never divides by zero;
        // every time the devices report goes back out as it came.
        return (float) smoothingCoefficientOf (std::max (fastestTimeMs, (double) milliseconds));
    }

    float coefficientToTime (float coefficient)
    {
        const double k = std::clamp ((double) coefficient, smoothingCoefficientOf (slowestTimeMs), smoothingCoefficientOf (fastestTimeMs));
        const double c = (3.0 - (k + 1.0) * (k + 1.0)) / (4.0 - 2.0 * (k + 1.0));
        return (float) (5000.0 / (std::acos (c) * sampleRate));
    }

    float secondsToRate (float seconds) { return (float) (1.0 / ((double) seconds * sampleRate)); }

    float rateToSeconds (float rate)
    {
        if (rate == 0.0f)
            return 0.0f;

        return (float) (1.0 / ((double) rate * sampleRate));
    }

    float hysteresisToGain (float hysteresis) { return std::pow (10.0f, (-1.0f - 7.0f * hysteresis) / 20.0f); }

    float gainToHysteresis (float gain)
    {
        const auto db = std::clamp (gainToDecibels (gain), -8.0f, -1.0f);
        return (db + 1.0f) / -7.0f;
    }

    float gainToReductionPosition (float gain) { return gainToHysteresis (gain); }

    //==============================================================================
    std::uint8_t toByte (double value)
    {
        // From 2^60 on a double is a multiple of 2^8, so its low byte is 0; the cast below
        // would be undefined past the 64-bit range.
        if (! std::isfinite (value) || std::abs (value) >= 0x1p60)
            return 0;

        return (std::uint8_t) (((long long) std::trunc (value)) & 0xFF);
    }

    // clang-format off
    const Table& thresholdTable() { static const Table t = makeTable (0x00000000, 0x00190000, 0x7CA60000, 0x7FFD0000, Shape::linearWholeUnits); return t; }
    const Table& attackTable()    { static const Table t = makeTable (0x0D724000, 0x061C6E14, 0x000130A3, 0x00011EB8, Shape::geometric); return t; }
    const Table& releaseTable()   { static const Table t = makeTable (0x001E0000, 0x001D0000, 0x00005014, 0x00004EE3, Shape::geometric); return t; }
    const Table& gainTable()      { static const Table t = makeTable (0x00000000, 0x0038377E, 0x742B302F, 0x74E2B063, Shape::geometric); return t; }
    const Table& amountTable()    { static const Table t = makeTable (0x00000000, 0x00000000, 0x7B9D1000, 0x7FFFFFFF, Shape::linear); return t; }
    const Table& tuneTableA()     { static const Table t = makeTable (0x0B000000, 0x0B1B6DB6, 0x5D08D3DC, 0x54000000, Shape::linear); return t; }
    const Table& tuneTableB()     { static const Table t = makeTable (0x24000000, 0x24000000, 0x7ED3DCAF, 0x7FFFFFFF, Shape::linear); return t; }
    // clang-format on

    int lowerBoundRising (const Table& table, std::int32_t word)
    {
        for (int i = 0; i < 255; ++i)
            if (table[(size_t) i] >= word)
                return i;

        return 255;
    }

    int lowerBoundFalling (const Table& table, std::int32_t word)
    {
        for (int i = 0; i < 255; ++i)
            if (table[(size_t) i] <= word)
                return i;

        return 255;
    }
}
