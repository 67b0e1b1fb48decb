#include "engine/session/DeviceKinds.h"
#include "support/DeviceKeyPrinting.h"
#include "transport/hid/HidDeviceInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST (DeviceKey, ProductCodesGiveTheirKindsAndEveryOtherCodeKindZero)
{
    struct Case
    {
        std::uint32_t code;
        juce::int32 kind;
    };

    for (const auto& c : { Case { 0x30, 1 }, Case { 0x37, 1 }, Case { 0x72, 1 }, Case { 0x78, 1 },
                           Case { 0x4F, 2 }, Case { 0x79, 2 }, Case { 0x38, 3 }, Case { 0x55, 3 },
                           Case { 0x1F, 5 }, Case { 0x2E, 5 }, Case { 0x1E, 6 }, Case { 0x2D, 6 },
                           Case { 0x46, 7 }, Case { 0x44, 8 }, Case { 0x5A, 9 }, Case { 0x7B, 9 },
                           Case { 0x58, 10 }, Case { 0x56, 11 }, Case { 0x5F, 12 }, Case { 0x61, 13 },
                           Case { 0x63, 14 }, Case { 0x6A, 15 }, Case { 0x69, 16 }, Case { 0x7D, 17 },
                           Case { 0x81, 18 }, Case { 0x70, 19 }, Case { 0x6E, 20 }, Case { 0x3D, 21 },
                           Case { 0x23, 24 }, Case { 0x1C, 25 }, Case { 0x1D, 25 }, Case { 0x33, 26 },
                           Case { 0x36, 27 }, Case { 0x3A, 28 }, Case { 0x3F, 29 }, Case { 0x4B, 30 },
                           Case { 0x4C, 31 }, Case { 0x4D, 31 }, Case { 0x54, 31 }, Case { 0x65, 33 },
                           Case { 0x67, 33 },
                           // Not in the table: gaps, the codes above the last one, zero.
                           Case { 0x08, 0 }, Case { 0x00, 0 }, Case { 0x31, 0 }, Case { 0x66, 0 },
                           Case { 0x82, 0 }, Case { 0xFF, 0 }, Case { 0xFFFF, 0 },
                           // Only the low 16 bits count.
                           Case { 0x10030, 1 }, Case { 0xFFFF0054, 31 } })
    {
        EXPECT_EQ (deviceKindForProductCode (c.code), c.kind) << std::hex << c.code;
        EXPECT_EQ (makeDeviceUID (c.code, 7), DeviceUID (7, c.kind)) << std::hex << c.code;
    }

    HidDeviceInfo info;
    info.productId = 0x55;
    EXPECT_EQ (makeDeviceUID (info, -5), DeviceUID (-5, 3));
}

TEST (DeviceKey, KeysSortByKindThenIdAsSignedNumbers)
{
    EXPECT_LT (DeviceUID (3, 2), DeviceUID (1, 3));
    EXPECT_LT (DeviceUID (1, 3), DeviceUID (2, 3));
    // The packed value would put id -1 last; the key puts it first.
    EXPECT_LT (DeviceUID (-1, 1), DeviceUID (0, 1));
    EXPECT_LT (DeviceUID (-7, 1), DeviceUID (5, 1));
    EXPECT_LT (DeviceUID (0x7fffffff, 0), DeviceUID (-1, 1));
    EXPECT_FALSE (DeviceUID (4, 4) < DeviceUID (4, 4));

    std::vector<DeviceUID> keys { { 5, 2 }, { 3, 1 }, { -2, 2 }, { 1, 2 }, { -1, 0 } };
    std::sort (keys.begin(), keys.end());
    EXPECT_EQ (keys, (std::vector<DeviceUID> { { -1, 0 }, { 3, 1 }, { -2, 2 }, { 1, 2 }, { 5, 2 } }));
}

TEST (DeviceKey, EqualityTakesBothFieldsAndOnlyMinusOneKindZeroIsNoDevice)
{
    EXPECT_EQ (DeviceUID (7, 1), DeviceUID (7, 1));
    EXPECT_NE (DeviceUID (7, 1), DeviceUID (7, 2));
    EXPECT_NE (DeviceUID (7, 1), DeviceUID (8, 1));

    EXPECT_FALSE (noDeviceUID.isDevice());
    EXPECT_TRUE (DeviceUID (-1, 5).isDevice());
    EXPECT_TRUE (DeviceUID (0, 0).isDevice());

    for (const auto key : { DeviceUID (-1, 0), DeviceUID (7, 31), DeviceUID (-1, 5), DeviceUID (0x7fffffff, -3) })
        EXPECT_EQ (DeviceUID::fromPacked (key.toPacked()), key);

    EXPECT_EQ (DeviceUID (-1, 1).toPacked(), 0x00000001ffffffffull);
    EXPECT_EQ (DeviceUID (7, 32).toPacked(), 0x0000002000000007ull);
}

TEST (DeviceKey, KindSetsMatchTheirMasks)
{
    auto kindsOf = [] (bool (*predicate) (juce::int32) noexcept) {
        std::vector<int> kinds;

        for (int k = -1; k <= 64; ++k)
            if (predicate (k))
                kinds.push_back (k);

        return kinds;
    };

    EXPECT_EQ (kindsOf (isConsoleKind), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ (kindsOf (isReceiverKind), (std::vector<int> { 5, 7, 10, 13, 15, 17, 18, 19 }));
    EXPECT_EQ (kindsOf (isUsbTransmitterKind), (std::vector<int> { 6, 8, 11, 12, 14, 16, 20, 21 }));
    EXPECT_EQ (kindsOf (isTransmitterThroughReceiverKind), (std::vector<int> { 22, 23 }));
    EXPECT_EQ (kindsOf (isUsbMicrophoneKind), (std::vector<int> { 24, 25, 26, 27, 28, 29, 30, 31 }));
    EXPECT_EQ (kindsOf (isWirelessKind), (std::vector<int> { 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23 }));
}
