#include "devices/wireless/WLumo2.h"
#include "devices/wireless/WirelessProtocol.h"
#include "peers/SimulatedWireless.h"

#include <gtest/gtest.h>

namespace wirelessProtocolTests
{
    using namespace WirelessProtocol;

    namespace
    {
        /** A receiver's status block written byte by byte from its layout, every field a value
            of its own so that a field read from its neighbour's offset shows; the bytes the
            receiver model does not use are not zero. */
        const std::array<std::uint8_t, 34> statusFixture {
            0x15,
            0xCD,
            0x5B,
            0x07,   //  0: serial 123456789
            0xE0,
            0xE1,
            0xE2,
            0xE3,   //  4: not used
            0x53,
            0x02,   //  8: firmware word, 2.5.3
            0xE4,
            0xE5,
            0xE6,
            0xE7,   // 10, 12: not used
            0x11,   // 14: mute lock
            0x12,   // 15: recording enabled
            0x13,   // 16: recording format
            0x14,   // 17: always recording
            0xFE,   // 18: LED brightness (mid)
            0xE8,   // 19: not used
            0x16,   // 20: marker mode
            0x17,   // 21: lavalier gain
            0x4D,   // 22: battery 77 %
            0x2D,
            0x01,   // 23: product id 0x012D
            0x19,   // 25: gain-assist mode
            0x1A,   // 26: recording on the button
            0x1B,   // 27: gain-assist level
            0x05,   // 28: timeout on, high-pass 2
            0xE9,
            0xEA,
            0xEB,
            0xEC,
            0xED,
        };

        /** The fields of the fixture. */
        TransmitterStatus fixtureFields()
        {
            TransmitterStatus s;
            s.serial = 123456789;
            s.firmwareWord = 0x0253;
            s.muteLock = 0x11;
            s.recordingEnabled = 0x12;
            s.recordingFormat = 0x13;
            s.alwaysRecording = 0x14;
            s.ledBrightness = 0xFE;
            s.markerMode = 0x16;
            s.lavalierGain = 0x17;
            s.batteryLevel = 77;
            s.productId = 0x012D;
            s.gainAssistMode = 0x19;
            s.manualRecording = 0x1A;
            s.gainAssistLevel = 0x1B;
            s.flags = 0x05;
            return s;
        }

        void expectUsedFieldsEqual (const TransmitterStatus& a, const TransmitterStatus& b)
        {
            EXPECT_EQ (a.serial, b.serial);
            EXPECT_EQ (a.firmwareWord, b.firmwareWord);
            EXPECT_EQ (a.muteLock, b.muteLock);
            EXPECT_EQ (a.recordingEnabled, b.recordingEnabled);
            EXPECT_EQ (a.recordingFormat, b.recordingFormat);
            EXPECT_EQ (a.alwaysRecording, b.alwaysRecording);
            EXPECT_EQ (a.ledBrightness, b.ledBrightness);
            EXPECT_EQ (a.markerMode, b.markerMode);
            EXPECT_EQ (a.lavalierGain, b.lavalierGain);
            EXPECT_EQ (a.batteryLevel, b.batteryLevel);
            EXPECT_EQ (a.productId, b.productId);
            EXPECT_EQ (a.gainAssistMode, b.gainAssistMode);
            EXPECT_EQ (a.manualRecording, b.manualRecording);
            EXPECT_EQ (a.gainAssistLevel, b.gainAssistLevel);
            EXPECT_EQ (a.flags, b.flags);
        }
    }

    TEST (WirelessProtocol, StatusBlockFieldsAreReadAtTheirOffsetsAndAShortBlockEndsWithTheProductId)
    {
        // A 36-byte packet carries 34 value bytes: every field arrives.
        expectUsedFieldsEqual (parseTransmitterStatus (statusFixture.data(), 34), fixtureFields());

        // A 27-byte packet carries 25: the product id still, nothing after it.
        auto shortBlock = fixtureFields();
        shortBlock.gainAssistMode = shortBlock.manualRecording = shortBlock.gainAssistLevel = shortBlock.flags = 0;
        expectUsedFieldsEqual (parseTransmitterStatus (statusFixture.data(), 25), shortBlock);

        // A block cut inside the product id keeps its low byte only.
        EXPECT_EQ (parseTransmitterStatus (statusFixture.data(), 24).productId, 0x2D);

        // The simulated receiver lays its blocks out the same way, so tests on it check the
        // offsets too; what the model does not use it leaves zero.
        auto used = std::vector<std::uint8_t> (statusFixture.begin(), statusFixture.end());
        for (size_t unused : { 4u, 5u, 6u, 7u, 10u, 11u, 12u, 13u, 19u, 29u, 30u, 31u, 32u, 33u })
            used[unused] = 0;

        EXPECT_EQ (peers::SimulatedWireless::statusBlock (fixtureFields()), used);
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
