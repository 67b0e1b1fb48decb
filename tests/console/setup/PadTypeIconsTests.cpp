// The pad type icons: which types have one, and that each is drawn in the pad's colour alone.

#include "console/setup/PadTypeIcons.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <gtest/gtest.h>

namespace
{
    /** How many pixels of the icon, drawn on transparent, are of each colour (alpha ignored
        below full opacity). */
    std::map<juce::uint32, int> countOpaqueColours (juce::Drawable& icon)
    {
        juce::Image image (juce::Image::ARGB, 120, 120, true);
        {
            juce::Graphics g (image);
            icon.drawWithin (g, { 0.0f, 0.0f, 120.0f, 120.0f }, juce::RectanglePlacement::centred, 1.0f);
        }

        std::map<juce::uint32, int> counts;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (const auto p = image.getPixelAt (x, y); p.getAlpha() == 255)
                    ++counts[p.getARGB()];

        return counts;
    }
}

TEST (PadTypeIcons, EveryPadTypeIsDrawnInThePadsColourOnly)
{
    using Pad = VlSyncTypes::Pad;
    const auto padColour = getChannelColour (7);

    for (auto type : { Pad::padTypeSound, Pad::padTypeEffect, Pad::padTypeMixer, Pad::padTypeTrigger, Pad::padTypeRinglo })
    {
        auto icon = makePadTypeIcon (type, padColour);
        ASSERT_NE (icon, nullptr) << (int) type;
        const auto counts = countOpaqueColours (*icon);
        EXPECT_GT (counts.count (padColour.getARGB()) > 0 ? counts.at (padColour.getARGB()) : 0, 50) << (int) type;
        EXPECT_EQ (counts.count (0xff000000u), 0u) << (int) type;
        EXPECT_EQ (counts.count (0xffffffffu), 0u) << (int) type;
    }

    EXPECT_EQ (makePadTypeIcon (Pad::padTypeNone, padColour), nullptr);
    EXPECT_EQ (makePadTypeIcon ((Pad::PadTypeIds) 9, padColour, true), nullptr);

    auto plus = makePadTypeIcon (Pad::padTypeNone, padColour, true);
    ASSERT_NE (plus, nullptr);
    EXPECT_GT (countOpaqueColours (*plus).count (padColour.getARGB()), 0u);

    // A colour index outside the table gives transparent black: nothing opaque is left.
    auto unseen = makePadTypeIcon (Pad::padTypeSound, getChannelColour (12));
    ASSERT_NE (unseen, nullptr);
    EXPECT_TRUE (countOpaqueColours (*unseen).empty());
}
