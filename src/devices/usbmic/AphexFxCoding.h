#pragma once

#include <array>
#include <cstdint>
#include <optional>

class HidDevices;
struct HidDeviceInfo;

// How the USB microphones' processors take their settings on the wire: the firmware classes
// that choose between one request per parameter and one block per module, the fixed-point
// forms, the unit conversions and the coefficient tables.

namespace AphexFxCoding
{
    /** What a device's product id and firmware version allow. A device of another vendor, or
        one the registry does not know, allows nothing. */
    struct FirmwareClass
    {
        bool attachAccepted = false;
        /** One request per parameter (else one block per module). */
        bool parameterRequests = false;
        /** Levels and frequencies travel as one byte (else as coefficient words and the byte). */
        bool oneByteCoding = false;
        /** The compressor layout: 0 none, 1 the first, 2 the second. */
        int compressorLayout = 0;
    };

    FirmwareClass getFirmwareClass (const HidDeviceInfo& info);
    /** The class of the registry's device; the empty class when it is not there. */
    FirmwareClass getFirmwareClass (HidDevices& devices, int deviceId);

    /** The output report the processor's requests travel in: 4, or 6 for the two-channel
        interface; none for any other product, another vendor or a device that is gone. */
    std::optional<std::uint8_t> getRequestReportId (HidDevices& devices, int deviceId);

    bool usesSingleParameterRequests (HidDevices& devices, int deviceId);
    /** Received fixed-point words scale by 2^-31 (else 2^-16). */
    bool usesFixedPoint31 (HidDevices& devices, int deviceId);
    bool usesParameterBlock (HidDevices& devices, int deviceId);

    //==============================================================================
    /** The value times 65536, truncated; outside the integer range 0x80000000. */
    std::int32_t toQ16 (float value);
    float fromQ16 (std::int32_t word);
    /** The value times 2^31, truncated and saturating. */
    std::int32_t toQ31 (float value);
    float fromQ31 (std::int32_t word);

    float decibelsToGain (float decibels);
    /** -100 for a gain of 0 or below the gain floor (and for NaN), else 20 log10 (gain). */
    float gainToDecibels (float gain);
    constexpr float gainFloor = 1.0e-5f;

    /** The one-pole smoothing factor at 48 kHz of a time in ms. Times below 0.1 ms, the
        fastest the devices carry, count as 0.1 ms: at 0 the formula divides by zero. */
    float timeToCoefficient (float milliseconds);
    /** The inverse, the coefficient clamped between those of 1000 ms and 0.1 ms. */
    float coefficientToTime (float coefficient);

    /** 1 / (seconds x 48000), and back (0 for a rate of 0). */
    float secondsToRate (float seconds);
    float rateToSeconds (float rate);

    /** Hysteresis 0..1 (1 dB to 8 dB) as a gain, and back. */
    float hysteresisToGain (float hysteresis);
    float gainToHysteresis (float gain);

    /** A gain reduction as a position 0..1: -1 dB gives 0, -8 dB gives 1, clamped. */
    float gainToReductionPosition (float gain);

    //==============================================================================
    /** The integer part, truncated toward zero, taken modulo 256. */
    std::uint8_t toByte (double value);

    using Table = std::array<std::int32_t, 256>;

    const Table& thresholdTable();
    const Table& attackTable();
    const Table& releaseTable();
    const Table& gainTable();
    const Table& amountTable();
    const Table& tuneTableA();
    const Table& tuneTableB();

    /** The first of the first 255 entries not below the word (rising tables) or not above it
        (falling tables); 255 when there is none. */
    int lowerBoundRising (const Table& table, std::int32_t word);
    int lowerBoundFalling (const Table& table, std::int32_t word);
}
