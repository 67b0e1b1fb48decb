#include "resources/VelmaroResources.h"
#include "ui/toolkit/pictures/DevicePictures.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
    struct Picture
    {
        std::vector<int> productIds;
        int width, height;
    };

    // Which products share a picture, and each picture's own size.
    const std::vector<Picture>& pictureTable()
    {
        // clang-format off
        static const std::vector<Picture> table {
            { { 8, 9 }, 377, 1581 },            { { 10, 11 }, 1206, 375 },         { { 21, 22 }, 92, 92 },
            { { 26, 27 }, 49, 364 },            { { 28 }, 47, 251 },               { { 30, 41, 45 }, 82, 85 },
            { { 31, 42, 46 }, 82, 85 },         { { 35 }, 557, 554 },              { { 48, 55, 114, 120 }, 55, 49 },
            { { 51, 52 }, 300, 300 },           { { 53, 54 }, 1000, 1000 },        { { 56, 85 }, 49, 40 },
            { { 58, 59 }, 20, 32 },             { { 62, 63 }, 300, 300 },          { { 68 }, 592, 610 },
            { { 70 }, 591, 610 },               { { 74, 75 }, 356, 535 },          { { 76, 77, 84 }, 169, 627 },
            { { 79, 80, 115, 121 }, 610, 634 }, { { 86 }, 591, 613 },              { { 88 }, 591, 609 },
            { { 90, 122 }, 68, 51 },            { { 95 }, 311, 317 },              { { 97 }, 311, 317 },
            { { 99 }, 500, 520 },               { { 101, 103 }, 1682, 1682 },      { { 105 }, 388, 740 },
            { { 106 }, 116, 528 },              { { 110 }, 280, 341 },             { { 112 }, 306, 323 },
            { { 125, 129 }, 250, 250 },
        };
        // clang-format on
        return table;
    }

    juce::Point<int> nominalSize (const juce::String& resourceName)
    {
        auto xml = juce::parseXML (VelmaroResources::getText (resourceName));

        if (xml == nullptr)
            return {};

        return { xml->getIntAttribute ("width"), xml->getIntAttribute ("height") };
    }

    const juce::String fallbackName = "pictures/devices/unknown.svg";
}

TEST (DevicePictureLookup, FamiliesShareOnePictureAndEachHasItsOwnSize)
{
    std::map<juce::String, int> seen;

    for (const auto& picture : pictureTable())
    {
        const auto name = getDevicePictureName (picture.productIds.front());
        EXPECT_NE (name, fallbackName) << picture.productIds.front();
        EXPECT_EQ (++seen[name], 1) << name << " is shared by two rows";
        EXPECT_EQ (nominalSize (name), juce::Point<int> (picture.width, picture.height)) << name;

        for (auto id : picture.productIds)
        {
            EXPECT_EQ (getDevicePictureName (id), name) << id;
            EXPECT_NE (createDeviceDrawable (id), nullptr) << id;
        }
    }

    // Only the low 16 bits count.
    EXPECT_EQ (getDevicePictureName (0x10000 + 48), getDevicePictureName (48));
}

TEST (DevicePictureLookup, UnknownProductsGetTheFallbackPicture)
{
    for (auto id : { 0, 60, 1, 47, 100, 0xffff })
    {
        EXPECT_EQ (getDevicePictureName (id), fallbackName) << id;
        EXPECT_NE (createDeviceDrawable (id), nullptr) << id;
    }

    EXPECT_EQ (nominalSize (fallbackName), juce::Point<int> (202, 201));

    // Dravik: receiver 106, transmitter 105.
    EXPECT_EQ (nominalSize (getDevicePictureName (106)), juce::Point<int> (116, 528));
    EXPECT_NE (createDravikDrawable (true), nullptr);
    EXPECT_NE (createDravikDrawable (false), nullptr);

    // Every call gives a new picture.
    auto a = createDeviceDrawable (48), b = createDeviceDrawable (48);
    EXPECT_NE (a.get(), b.get());
}

TEST (DevicePictureLookup, BannersAndShowIcons)
{
    EXPECT_EQ (nominalSize ("pictures/zephan-front.svg"), juce::Point<int> (1997, 1004));
    EXPECT_EQ (nominalSize ("pictures/zephan-angled.svg"), juce::Point<int> (2343, 1005));
    EXPECT_NE (createProductBannerDrawable (true), nullptr);
    EXPECT_NE (createProductBannerDrawable (false), nullptr);

    EXPECT_EQ (createShowIconDrawable (-1), nullptr);
    EXPECT_EQ (createShowIconDrawable (36), nullptr);

    for (int i = 0; i < numShowIcons; ++i)
    {
        EXPECT_NE (createShowIconDrawable (i), nullptr) << i;
        EXPECT_EQ (nominalSize (getShowIconName (i)), juce::Point<int> (100, 100)) << i;
    }
}
