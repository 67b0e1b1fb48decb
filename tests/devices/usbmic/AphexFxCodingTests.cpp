#include "devices/usbmic/AphexFxCoding.h"
#include "transport/hid/HidDeviceInfo.h"
#include "transport/hid/HidModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace aphexFxCodingTests
{
    using namespace AphexFxCoding;

    namespace
    {
        HidDeviceInfo deviceInfo (std::uint16_t productId, int major, int minor, int patch, std::uint16_t vendorId = HidVendorIds::defaultMakerVendorId)
        {
            HidDeviceInfo info;
            info.vendorId = vendorId;
            info.productId = productId;
            info.versionMajor = (std::uint8_t) major;
            info.versionMinor = (std::uint8_t) minor;
            info.versionPatch = (std::uint8_t) patch;
            return info;
        }
    }

    TEST (AphexFxCoding, FirmwareClassChoosesTheProtocolByProductAndVersion)
    {
        setHidVendorIds (HidVendorIds {});

        struct Case
        {
            HidDeviceInfo info;
            bool attach, single, oneByte;
            int layout;
        };

        // clang-format off
    const Case cases[] = {
        { deviceInfo (21, 1, 1, 8), false, false, true,  1 },
        { deviceInfo (21, 1, 1, 9), true,  false, true,  1 },
        { deviceInfo (21, 2, 1, 2), true,  false, true,  1 },
        { deviceInfo (21, 2, 1, 3), true,  true,  false, 2 },
        { deviceInfo (28, 1, 0, 3), true,  false, true,  1 },
        { deviceInfo (28, 1, 0, 4), true,  true,  true,  2 },
        { deviceInfo (28, 1, 0, 5), true,  true,  false, 2 },
        { deviceInfo (26, 2, 0, 3), false, false, true,  1 },
        { deviceInfo (35, 0, 0, 1), true,  false, true,  1 },
        { deviceInfo (53, 0, 0, 1), true,  true,  false, 2 },
        { deviceInfo (84, 9, 9, 9), true,  true,  false, 2 },
        { deviceInfo (99, 1, 0, 0), false, false, false, 0 },
        { deviceInfo (21, 2, 1, 3, 0x4321), false, false, false, 0 },
    };
        // clang-format on

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "product " << c.info.productId << " at " << (int) c.info.versionMajor << "."
                                             << (int) c.info.versionMinor << "." << (int) c.info.versionPatch << " vendor " << c.info.vendorId);
            const auto fc = getFirmwareClass (c.info);
            EXPECT_EQ (fc.attachAccepted, c.attach);
            EXPECT_EQ (fc.parameterRequests, c.single);
            EXPECT_EQ (fc.oneByteCoding, c.oneByte);
            EXPECT_EQ (fc.compressorLayout, c.layout);
        }
    }

    TEST (AphexFxCoding, FixedPointFormsTruncateAndSaturate)
    {
        struct Case
        {
            float value;
            std::int32_t q16, q31;
        };

        constexpr auto minWord = std::numeric_limits<std::int32_t>::min();
        constexpr auto maxWord = std::numeric_limits<std::int32_t>::max();

        // clang-format off
    const Case cases[] = {
        { 0.0f,       0,            0 },
        { 0.5f,       32768,        0x40000000 },
        { -0.25f,     -16384,       -0x20000000 },
        { 1.0f,       65536,        maxWord },
        { -1.0f,      -65536,       minWord },
        { 1.5f,       98304,        maxWord },
        { 40000.0f,   minWord,      maxWord },
        { -40000.0f,  minWord,      minWord },
        { std::numeric_limits<float>::quiet_NaN(), minWord, minWord },
    };
        // clang-format on

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.value);
            EXPECT_EQ (toQ16 (c.value), c.q16);
            EXPECT_EQ (toQ31 (c.value), c.q31);
        }

        EXPECT_FLOAT_EQ (fromQ16 (98304), 1.5f);
        EXPECT_FLOAT_EQ (fromQ31 (0x40000000), 0.5f);
    }

    TEST (AphexFxCoding, SmoothingCoefficientFollowsTheTimeAndStaysFiniteAtZero)
    {
        EXPECT_NEAR (timeToCoefficient (1000.0f), 1.0417e-4f, 0.0005e-4f);
        EXPECT_TRUE (std::isfinite (timeToCoefficient (0.0f)));
        // Below the fastest time the devices carry, 0.1 ms, times count as 0.1 ms; above it
        // each time keeps its own coefficient.
        EXPECT_EQ (timeToCoefficient (0.0f), timeToCoefficient (0.1f));
        EXPECT_EQ (timeToCoefficient (std::numeric_limits<float>::quiet_NaN()), timeToCoefficient (0.1f));
        EXPECT_GT (timeToCoefficient (0.5f), timeToCoefficient (1.0f));
        EXPECT_GT (timeToCoefficient (10.0f), timeToCoefficient (100.0f));

        for (float ms : { 0.1f, 0.5f, 1.0f, 6.0f, 30.0f, 250.0f, 1000.0f })
            EXPECT_NEAR (coefficientToTime (timeToCoefficient (ms)), ms, ms * 0.01f) << ms;

        // Coefficients outside the devices' range read back as its ends.
        EXPECT_NEAR (coefficientToTime (0.0f), 1000.0f, 10.0f);
        EXPECT_NEAR (coefficientToTime (1.0f), 0.1f, 0.01f);
    }

    TEST (AphexFxCoding, GainConversionsKeepTheirFloorAndClamps)
    {
        struct Case
        {
            float gain, decibels, position;
        };

        // clang-format off
    const Case cases[] = {
        { 1.0f,       0.0f,   0.0f },
        { 0.1f,     -20.0f,   1.0f },
        { 0.0f,    -100.0f,   1.0f },
        { 1.0e-6f, -100.0f,   1.0f },
        { std::pow (10.0f, -4.5f / 20.0f), -4.5f, 0.5f },
    };
        // clang-format on

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.gain);
            EXPECT_NEAR (gainToDecibels (c.gain), c.decibels, 1.0e-4f);
            EXPECT_NEAR (gainToReductionPosition (c.gain), c.position, 1.0e-5f);
        }

        EXPECT_NEAR (gainToHysteresis (hysteresisToGain (0.2f)), 0.2f, 1.0e-5f);
        EXPECT_NEAR (rateToSeconds (secondsToRate (0.4f)), 0.4f, 1.0e-6f);
        EXPECT_EQ (rateToSeconds (0.0f), 0.0f);
        EXPECT_EQ (toByte (255.9), 255);
        EXPECT_EQ (toByte (256.0), 0);
        EXPECT_EQ (toByte (-1.5), 255);
    }

    TEST (AphexFxCoding, AByteOfAnyNumberIsItsLowByte)
    {
        struct Case
        {
            double value;
            int byte;
        };

        const Case cases[] = {
            { 1.0e30, 0 },
            { -1.0e30, 0 },
            { 1.0e300, 0 },
            { std::numeric_limits<double>::infinity(), 0 },
            { -std::numeric_limits<double>::infinity(), 0 },
            { std::numeric_limits<double>::quiet_NaN(), 0 },
            { 0x1p60, 0 },
            { 0x1p52 + 261.0, 5 },
            { -0x1p52 - 1.0, 255 },
            { 9.3e18, 0 },
        };

        for (const auto& c : cases)
            EXPECT_EQ (toByte (c.value), c.byte) << c.value;
    }

    TEST (AphexFxCoding, CoefficientTablesRunThroughTheirEndEntries)
    {
        struct Case
        {
            const char* name;
            const Table& table;
            std::int32_t e0, e1, e254, e255;
            bool rising;
        };

        // clang-format off
    const Case cases[] = {
        { "threshold", thresholdTable(), 0x00000000, 0x00190000, 0x7CA60000, 0x7FFD0000, true },
        { "attack",    attackTable(),    0x0D724000, 0x061C6E14, 0x000130A3, 0x00011EB8, false },
        { "release",   releaseTable(),   0x001E0000, 0x001D0000, 0x00005014, 0x00004EE3, false },
        { "gain",      gainTable(),      0x00000000, 0x0038377E, 0x742B302F, 0x74E2B063, true },
        { "amount",    amountTable(),    0x00000000, 0x00000000, 0x7B9D1000, 0x7FFFFFFF, true },
        { "tune A",    tuneTableA(),     0x0B000000, 0x0B1B6DB6, 0x5D08D3DC, 0x54000000, true },
        { "tune B",    tuneTableB(),     0x24000000, 0x24000000, 0x7ED3DCAF, 0x7FFFFFFF, true },
    };
        // clang-format on

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            EXPECT_EQ (c.table[0], c.e0);
            EXPECT_EQ (c.table[1], c.e1);
            EXPECT_EQ (c.table[254], c.e254);
            EXPECT_EQ (c.table[255], c.e255);

            for (size_t i = 2; i < 254; ++i)
                ASSERT_TRUE (c.rising ? c.table[i] > c.table[i - 1] : c.table[i] < c.table[i - 1]) << i;
        }

        for (std::int32_t word : thresholdTable())
            EXPECT_EQ (word % 65536, 0);

        // Every index of the searched tables reads back as itself.
        for (int i = 0; i < 255; ++i)
        {
            EXPECT_EQ (lowerBoundRising (thresholdTable(), thresholdTable()[(size_t) i]), i);
            EXPECT_EQ (lowerBoundFalling (attackTable(), attackTable()[(size_t) i]), i);
            EXPECT_EQ (lowerBoundFalling (releaseTable(), releaseTable()[(size_t) i]), i);
            EXPECT_EQ (lowerBoundRising (gainTable(), gainTable()[(size_t) i]), i);
        }

        EXPECT_EQ (lowerBoundRising (thresholdTable(), std::numeric_limits<std::int32_t>::max()), 255);
    }
}
