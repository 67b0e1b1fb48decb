#pragma once

#include "core/FirmwareVersion.h"
#include "model/WirelessTypes.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <vector>

/** The wire format of the wireless receivers and transmitters: three HID reports (the
    parameter channel, the letter channel and the identity channel), the command numbers of
    the parameter channel and the layouts of what they carry. Multi-byte numbers are
    little-endian; byte n counts from the first byte after the report id. */
namespace WirelessProtocol
{
    constexpr std::uint8_t parameterReport = 9;
    constexpr std::uint8_t letterReport = 1;
    constexpr std::uint8_t identityReport = 15;

    /** The status byte of an accepted request ('A'). */
    constexpr std::uint8_t accepted = 0x41;

    constexpr int packetLength = 36;
    /** Firmware the models call legacy talks in shorter packets. */
    constexpr int legacyPacketLength = 27;
    constexpr int letterLength = 16;
    constexpr int identityLength = 62;
    constexpr int textFieldLength = 22;

    constexpr int writeTimeoutMs = 250;
    constexpr int readTimeoutMs = 2000;
    constexpr int letterTimeoutMs = 2000;
    constexpr int shortLetterTimeoutMs = 250;

    /** Command numbers of the parameter channel. Pairs (first, second) address the first or
        second transmitter behind a receiver: add the transmitter's index. */
    namespace Command
    {
        enum : std::uint8_t
        {
            battery = 0,
            clock = 1,
            name = 3,
            backLight = 4,
            outputGain = 5,
            /** A receiver's output setting; a transmitter's recording format. */
            outputSetting = 6,
            recordingFormat = 6,
            /** A receiver's safety channel; a transmitter's write-only flag. */
            safetyChannel = 7,
            auxiliaryFlag = 7,
            firstStatus = 11,
            firstThrough = 13,
            firstName = 15,
            outputSwitch = 20,
            firstGainAssist = 22,
            firstPairing = 24,
            firstRefresh = 26,
            chargeCase = 32,
            dropout = 33,
            firstTimeout = 41,
            firstHighPass = 43,
            codedLeds = 61,
            noiseReduction = 81
        };
    }

    /** A transmitter's own parameter numbers, written through its receiver (byte 1 of
        commands 13 and 14). */
    namespace TransmitterParameter
    {
        enum : std::uint8_t
        {
            recordingEnabled = 4,
            /** 6 for the first transmitter, 7 for the second. */
            firstClock = 6,
            lavalierGain = 8,
            muteLock = 23,
            recordingFormat = 24,
            ledBrightness = 26,
            alwaysRecording = 27,
            markerMode = 29,
            halt = 30,
            manualRecording = 33
        };
    }

    namespace Letter
    {
        enum : std::uint8_t
        {
            massStorage = 0x51,            // 'Q'
            readModeFlag = 0x42,           // 'B'
            setModeFlag = 0x59,            // 'Y'
            clearModeFlag = 0x4E,          // 'N'
            format = 0x4A,                 // 'J'
            updateFlag = 0x38,             // '8'
            otaRunning = 0x36,             // '6'
            batteryProfile = 0x77,         // 'w'
            batteryProfileRepair = 0x76,   // 'v'
            transmitterStatus = 0x55,      // 'U'
            startPairing = 0x4D            // 'M'
        };
    }

    /** A write request of the given packet length: [command, address, value..., zeros].
        The value is cut to what the packet holds. */
    std::vector<std::uint8_t> makeWriteRequest (int length, std::uint8_t command, std::uint8_t address,
                                                const void* value, int valueLength);
    /** A read request: [command, 1, index, zeros]. */
    std::vector<std::uint8_t> makeReadRequest (int length, std::uint8_t command, std::uint8_t index);

    /** The 22-byte field of a text value; false (field untouched) for a text of 22 bytes or
        more, which no device takes. */
    bool encodeTextField (const juce::String& text, std::array<std::uint8_t, textFieldLength>& field);
    /** Byte 21 counts as zero; the text ends at the first zero byte. A field whose 21 text
        bytes are all 0x0F, or that holds a byte of 0x80 or above before its end, is empty. */
    juce::String decodeTextField (const std::uint8_t* field);

    /** A transmitter's firmware word: major in bits 8-15, minor in bits 4-7, patch in 0-3. */
    FirmwareVersion decodeFirmwareWord (std::uint32_t word) noexcept;
    std::uint16_t encodeFirmwareWord (FirmwareVersion version) noexcept;

    /** The product names some transmitters report for themselves, as the pages show them. */
    juce::String displayTransmitterName (const juce::String& text, std::uint16_t productId);

    /** The coded LED brightness (command 61 and the letter status): 0 bright (223), 1 mid
        (254), 2 and 3 the levels 1 and 2. */
    std::uint8_t ledCodeOf (WirelessDeviceTypes::LEDsBrightnessType brightness) noexcept;
    /** The brightness of a code; false for a code outside 0 to 3. */
    bool ledOfCode (std::uint8_t code, WirelessDeviceTypes::LEDsBrightnessType& brightness) noexcept;

    /** A transmitter's state as its receiver reports it (commands 11 and 12). */
    struct TransmitterStatus
    {
        std::uint32_t serial = 0;
        std::uint32_t unused0 = 0;
        std::uint16_t firmwareWord = 0;
        std::uint16_t unused1 = 0, unused2 = 0;
        std::uint8_t muteLock = 0;
        std::uint8_t recordingEnabled = 0;
        std::uint8_t recordingFormat = 0;
        std::uint8_t alwaysRecording = 0;
        std::uint8_t ledBrightness = 0;
        std::uint8_t unused3 = 0;
        std::uint8_t markerMode = 0;
        std::uint8_t lavalierGain = 0;
        std::uint8_t batteryLevel = 0;
        std::uint16_t productId = 0;
        std::uint8_t gainAssistMode = 0;
        std::uint8_t manualRecording = 0;
        std::uint8_t gainAssistLevel = 0;
        /** Bit 0 timeout, bits 1-2 the high-pass filter. */
        std::uint8_t flags = 0;
    };

    /** Parses a status block of `available` bytes; the fields it does not reach read 0
        (a 27-byte packet carries 25 bytes, which end with the product id). */
    TransmitterStatus parseTransmitterStatus (const std::uint8_t* bytes, int available) noexcept;

    /** The reply to the letter 'U' from its byte 2 (14 bytes). */
    struct LetterStatus
    {
        std::uint32_t versionWord = 0;
        std::uint16_t productId = 0;
        std::uint8_t batteryLevel = 0;
        std::uint8_t ledCode = 0;
        std::uint8_t noiseReduction = 0;
    };

    constexpr int letterStatusBytes = 14;

    LetterStatus parseLetterStatus (const std::uint8_t* bytes, std::uint16_t productId) noexcept;
}
