#include "devices/wireless/WLumo2.h"
#include "devices/wireless/WirelessProtocol.h"

#include <gtest/gtest.h>

namespace wirelessProtocolTests
{
    using namespace WirelessProtocol;

    TEST (WirelessProtocol, AShortStatusBlockEndsWithTheProductIdAndReadsLaterFieldsAsZero)
    {
        TransmitterStatus full;
        full.serial = 123456789;
        full.firmwareWord = 0x0253;
        full.muteLock = 1;
        full.ledBrightness = 254;
        full.batteryLevel = 77;
        full.productId = 45;
        full.gainAssistMode = 12;
        full.manualRecording = 1;
        full.gainAssistLevel = 10;
        full.flags = 0b101;

        const auto block = encodeTransmitterStatus (full);

        // A 36-byte packet carries 34 value bytes: every field arrives.
        const auto longRead = parseTransmitterStatus (block.data(), 29);
        EXPECT_EQ (longRead.serial, 123456789u);
        EXPECT_EQ (longRead.firmwareWord, 0x0253);
        EXPECT_EQ (longRead.productId, 45);
        EXPECT_EQ (longRead.gainAssistMode, 12);
        EXPECT_EQ (longRead.flags, 0b101);

        // A 27-byte packet carries 25: the product id still, nothing after it.
        const auto shortRead = parseTransmitterStatus (block.data(), 25);
        EXPECT_EQ (shortRead.productId, 45);
        EXPECT_EQ (shortRead.batteryLevel, 77);
        EXPECT_EQ (shortRead.ledBrightness, 254);
        EXPECT_EQ (shortRead.gainAssistMode, 0);
        EXPECT_EQ (shortRead.manualRecording, 0);
        EXPECT_EQ (shortRead.gainAssistLevel, 0);
        EXPECT_EQ (shortRead.flags, 0);
    }

    TEST (WirelessProtocol, TextFieldsRefuseLongNamesAndReadGarbageAsEmpty)
    {
        std::array<std::uint8_t, textFieldLength> field {};
        EXPECT_TRUE (encodeTextField ("Studio A", field));
        EXPECT_EQ (decodeTextField (field.data()), "Studio A");

        EXPECT_TRUE (encodeTextField (juce::String::repeatedString ("x", 21), field));
        EXPECT_FALSE (encodeTextField (juce::String::repeatedString ("x", 22), field));

        struct Case
        {
            std::vector<std::uint8_t> bytes;
            const char* expected;
        };

        const Case cases[] = {
            { std::vector<std::uint8_t> (21, 0x0F), "" },                       // a blank device
            { { 'A', 'b', 0x80, 'c' }, "" },                                    // a high byte before the end
            { { 'A', 'b', 0, 0x90 }, "Ab" },                                    // after the end it does not count
            { std::vector<std::uint8_t> (22, 'z'), "zzzzzzzzzzzzzzzzzzzzz" },   // byte 21 is always the end
        };

        for (auto& c : cases)
        {
            std::array<std::uint8_t, textFieldLength> f {};
            std::copy (c.bytes.begin(), c.bytes.end(), f.begin());
            EXPECT_EQ (decodeTextField (f.data()), juce::String (c.expected));
        }
    }

    TEST (WirelessProtocol, TransmitterNamesAreShownByProduct)
    {
        struct Case
        {
            const char* text;
            std::uint16_t productId;
            const char* shown;
        };

        const Case cases[] = {
            { "Wireless_LUMO", 95, "Wireless LUMO TX" },
            { "Wireless_LUMO", 45, "Wireless_LUMO" },
            { "Wireless_SARN", 86, "Wireless SARN TX" },
            { "Wireless_SARN", 95, "Wireless SARN TX" },
            { "Wireless_SARN", 99, "Wireless_SARN" },
            { "Desk", 95, "Desk" },
        };

        for (auto& c : cases)
            EXPECT_EQ (displayTransmitterName (c.text, c.productId), juce::String (c.shown)) << c.text << " " << c.productId;
    }

    TEST (WirelessProtocol, VersionsDecodeFromTheirWordAndLumo2BelowTwoThreeThreeIsLegacy)
    {
        EXPECT_EQ (decodeFirmwareWord (0x0213), (FirmwareVersion { 2, 1, 3 }));
        EXPECT_EQ (encodeFirmwareWord ({ 2, 1, 3 }), 0x0213);

        struct Case
        {
            FirmwareVersion version;
            bool legacy;
        };

        for (auto c : { Case { { 2, 3, 2 }, true }, Case { { 2, 3, 3 }, false }, Case { { 2, 10, 0 }, false }, Case { { 1, 9, 9 }, true } })
            EXPECT_EQ (isLumo2LegacyFirmware (c.version), c.legacy) << c.version.toString();
    }

    TEST (WirelessProtocol, LedCodesMapBothWays)
    {
        using L = WirelessDeviceTypes::LEDsBrightnessType;
        const std::pair<L, std::uint8_t> pairs[] { { L (223), 0 }, { L (254), 1 }, { L (1), 2 }, { L (2), 3 } };

        for (auto [brightness, code] : pairs)
        {
            EXPECT_EQ (ledCodeOf (brightness), code);
            L back {};
            EXPECT_TRUE (ledOfCode (code, back));
            EXPECT_EQ (back, brightness);
        }

        EXPECT_EQ (ledCodeOf (L (77)), 0);
        L untouched = L (1);
        EXPECT_FALSE (ledOfCode (4, untouched));
        EXPECT_EQ (untouched, L (1));
    }

    TEST (WirelessProtocol, RequestsArePaddedToThePacketLength)
    {
        const std::uint8_t value[] { 7, 8 };
        const auto write = makeWriteRequest (27, 5, 0, value, 2);
        ASSERT_EQ (write.size(), 27u);
        EXPECT_EQ ((std::vector<std::uint8_t> (write.begin(), write.begin() + 5)), (std::vector<std::uint8_t> { 5, 0, 7, 8, 0 }));

        const auto read = makeReadRequest (36, 11, 2);
        ASSERT_EQ (read.size(), 36u);
        EXPECT_EQ ((std::vector<std::uint8_t> (read.begin(), read.begin() + 4)), (std::vector<std::uint8_t> { 11, 1, 2, 0 }));
    }
}
