#include "ui/toolkit/theme/ColourTheme.h"

#include <gtest/gtest.h>

namespace
{
    struct IdColour
    {
        int id;
        juce::uint32 argb;
    };

    // The dark theme as users see it, every id; ids without a colour read 0.
    // clang-format off
    const IdColour themeTable[]
    {
        {   0, 0xff000000u }, {   1, 0xffffffffu }, {   2, 0x00000000u }, {   3, 0x00ffffffu }, {   4, 0xff4b4b4bu },
        {   5, 0xffffffffu }, {   6, 0xffffffffu }, {   7, 0xffa5a5a5u }, {   8, 0xffffffffu }, {   9, 0xff4a4a4au },
        {  10, 0xffffffffu }, {  11, 0xff545554u }, {  12, 0xff353535u }, {  13, 0xffdadadau }, {  14, 0xff444548u },
        {  15, 0xff2a65d9u }, {  16, 0xffaf9862u }, {  17, 0xffe4e4e4u }, {  18, 0xff8c8c8cu }, {  19, 0xff9f9f9fu },
        {  20, 0xfff3f3f3u }, {  21, 0x37ffffffu }, {  22, 0xff656565u }, {  23, 0xff3f3f3fu }, {  24, 0xff4681cdu },
        {  25, 0xff65c979u }, {  26, 0xffcd5e46u }, {  27, 0xffcececeu }, {  28, 0xff2d2d2du }, {  29, 0xff000000u },
        {  30, 0xff1e1e1eu }, {  31, 0xff424242u }, {  32, 0xff212121u }, {  33, 0xff232323u }, {  34, 0xffab9975u },
        {  35, 0xffe8e0ceu }, {  36, 0xff161616u }, {  37, 0xff666666u }, {  38, 0xff787c7cu }, {  39, 0xff3e77eau },
        {  40, 0xffd45947u }, {  41, 0xffffffffu }, {  42, 0xffff0000u }, {  43, 0xff3d8ae4u }, {  44, 0xff008937u },
        {  45, 0xff424242u }, {  46, 0xff1e1e1eu }, {  47, 0xff5296dbu }, {  48, 0xffaf9763u }, {  49, 0xff545454u },
        {  50, 0xff505050u }, {  51, 0xff151515u }, {  52, 0xff414141u }, {  53, 0xff24fd02u }, {  54, 0xffffe600u },
        {  55, 0xffff1111u }, {  56, 0xff151515u }, {  57, 0xff24ff00u }, {  58, 0xffffe600u }, {  59, 0xffff0000u },
        {  60, 0xff1a1a1au }, {  61, 0xff424242u }, {  62, 0xff000000u }, {  63, 0xff414141u }, {  64, 0xffffffffu },
        {  65, 0xff131313u }, {  66, 0xff42accdu }, {  67, 0xfff4c10du }, {  68, 0xffd88100u }, {  69, 0xff24ff00u },
        {  70, 0xff5f5f5fu }, {  71, 0xffff0000u }, {  72, 0xff1e1e1eu }, {  73, 0xffa50059u }, {  74, 0xff1a8200u },
        {  75, 0xff0068bcu }, {  76, 0xffc88400u }, {  77, 0xff1000cbu }, {  78, 0xffad0000u }, {  79, 0xff202020u },
        {  80, 0xff24ff00u }, {  81, 0xffff0000u }, {  82, 0xffffc700u }, {  83, 0xff8c8c8cu }, {  84, 0xff0e0e0eu },
        {  85, 0xffb60000u }, {  86, 0x0fff0000u }, {  87, 0xff2d2d2du }, {  88, 0xffffffffu }, {  89, 0xff001b24u },
        {  90, 0xff494949u }, {  91, 0xff000000u }, {  92, 0xff3d3d3du }, {  93, 0xff828282u }, {  94, 0xff0066ffu },
        {  95, 0xffe3e3e3u }, {  96, 0xffffffffu }, {  97, 0xff0645bfu }, {  98, 0xffd12a2au }, {  99, 0xff2ad159u },
        { 100, 0xffa49060u }, { 101, 0xffffb800u }, { 102, 0xff2d2d2du }, { 103, 0xff414141u }, { 104, 0xffffffffu },
        { 105, 0xff24ff00u }, { 106, 0xff414141u }, { 107, 0xff000000u }, { 108, 0xff414141u }, { 109, 0xff2d2d2du },
        { 110, 0xffb49d71u }, { 111, 0xff343434u }, { 112, 0xff2d2d2du }, { 113, 0xffddddddu }, { 114, 0xff127e00u },
        { 115, 0xff0645bfu }, { 116, 0xff851111u }, { 117, 0xffc16623u }, { 118, 0xffc69b02u }, { 119, 0xff2d2d2du },
        { 120, 0xff000000u }, { 121, 0xff414141u }, { 122, 0xff0a0a0au }, { 123, 0xff323232u }, { 124, 0xff6a6a6au },
        { 125, 0xff1d1d1du }, { 126, 0xffffffffu }, { 127, 0xff383838u }, { 128, 0xff292929u }, { 129, 0xff000000u },
        { 130, 0xff252525u }, { 131, 0xff3a3a3au }, { 132, 0xff212121u }, { 133, 0xff747474u }, { 134, 0xff868686u },
        { 135, 0xff4b4b4bu }, { 136, 0xffc4c4c4u }, { 137, 0xff424242u }, { 138, 0xff2d2d2du }, { 139, 0xff2b2b2bu },
        { 140, 0xff505050u }, { 141, 0x00000000u }, { 142, 0xffaa5200u }, { 143, 0xff0be101u }, { 144, 0xff3a3a3au },
        { 145, 0xffcd2323u }, { 146, 0xffe41111u }, { 147, 0xffbdbdbdu }, { 148, 0xff323232u }, { 149, 0xff414141u },
        { 150, 0x004e4e4eu }, { 151, 0xff2b2b2bu }, { 152, 0xffd29700u }, { 153, 0xff303030u }, { 154, 0xff0f0f0fu },
        { 155, 0xff2d2d2du }, { 156, 0xff010101u }, { 157, 0xffffc700u }, { 158, 0xff42ba24u }, { 159, 0x1900ffd1u },
        { 160, 0xff151515u }, { 161, 0xff424242u }, { 162, 0xff2d2d2du }, { 163, 0xff494949u }, { 164, 0xffffffffu },
        { 165, 0xff909090u }, { 166, 0xff202020u }, { 167, 0xff2d2d2du }, { 168, 0xff424242u }, { 169, 0xffc1c1c1u },
        { 170, 0xff414141u }, { 171, 0xff656565u }, { 172, 0xff3d3d3du }, { 173, 0xff171717u }, { 174, 0xff141414u },
        { 175, 0x00000000u }, { 176, 0x00000000u }, { 177, 0x00000000u }, { 178, 0x00000000u }, { 179, 0x00000000u },
        { 180, 0x00000000u }, { 181, 0xff505050u }, { 182, 0xff3d3d3du }, { 183, 0xff101010u }, { 184, 0xff595959u },
        { 185, 0xff202020u }, { 186, 0xff4e4e4eu }, { 187, 0xff26b1ffu }, { 188, 0xff6b6b6bu }, { 189, 0xff4d4d4du },
        { 190, 0xff979797u }, { 191, 0xff4f4f4fu }, { 192, 0xff646464u }, { 193, 0xff3f3f3fu }, { 194, 0xff0067a0u },
        { 195, 0xff6bcaffu }, { 196, 0xff00456bu }, { 197, 0xffb4b4b4u }, { 198, 0xff929292u }, { 199, 0xff1b3f53u },
        { 200, 0xfff0faffu }, { 201, 0xff0085ffu }, { 202, 0x00000000u }, { 203, 0xffaeaeaeu }, { 204, 0x00000000u },
        { 205, 0x00000000u }, { 206, 0x00000000u }, { 207, 0xffc4c4c4u }, { 208, 0x00000000u }, { 209, 0xff394558u },
        { 210, 0xff161d2fu }, { 211, 0xffedededu }, { 212, 0x00000000u }, { 213, 0xff312c21u }, { 214, 0xff676051u },
        { 215, 0x00000000u }, { 216, 0xff575148u }, { 217, 0xff28251du }, { 218, 0xff343028u }, { 219, 0xff000000u },
        { 220, 0xff1b1b1bu }, { 221, 0xff333333u }, { 222, 0xff3d3d3du }, { 223, 0xffcc0a0au }, { 224, 0xffcc0a0au },
        { 225, 0xffc4c4c4u }, { 226, 0xffffa800u }, { 227, 0xffe0e0e0u }, { 228, 0xffb57f22u }, { 229, 0xff626262u },
        { 230, 0xff430a0au }, { 231, 0xfffff0f0u }, { 232, 0x00000000u }, { 233, 0x00000000u }, { 234, 0x00000000u },
        { 235, 0x00000000u }, { 236, 0x00000000u }, { 237, 0x00000000u }, { 238, 0x00000000u }, { 239, 0x00000000u },
        { 240, 0x00000000u }, { 241, 0x00000000u }, { 242, 0x00000000u }, { 243, 0x00000000u }, { 244, 0x00000000u },
        { 245, 0xff131313u }, { 246, 0xff3d3d3du }, { 247, 0xff171717u }, { 248, 0xffffda1bu }, { 249, 0xff6d6f6eu },
        { 250, 0xffd4d7d6u }, { 251, 0xffbdff00u }, { 252, 0xff262626u }, { 253, 0xff333333u }, { 254, 0xff9146ffu },
        { 255, 0xffebab07u }, { 256, 0xff2d8cffu }, { 257, 0xffe40000u }, { 258, 0xff34c700u }, { 259, 0xff818181u },
        { 260, 0xff003fc6u }, { 261, 0xff006fedu }, { 262, 0xff29ba24u }, { 263, 0xff11852cu }, { 264, 0xffba2424u },
        { 265, 0xffb51111u }, { 266, 0xff6d6d6du }, { 267, 0xfffc0000u }, { 268, 0xfffff200u }, { 269, 0xff00ff04u },
    };
    // clang-format on

    const int idsWithoutColour[] { 141, 175, 176, 177, 178, 179, 180, 202, 204, 205, 206, 208, 212, 215,
                                   232, 233, 234, 235, 236, 237, 238, 239, 240, 241, 242, 243, 244 };
}

TEST (ColourTheme, EveryColourIdGivesItsThemeColour)
{
    ASSERT_EQ (std::size (themeTable), (size_t) ThemePalette::numColours);

    for (const auto& entry : themeTable)
        EXPECT_EQ (getColour (entry.id).getARGB(), entry.argb) << "colour id " << entry.id;
}

TEST (ColourTheme, IdsWithoutColourAndOutOfRangeIdsAreTransparentBlack)
{
    for (auto id : idsWithoutColour)
        EXPECT_EQ (getColour (id).getARGB(), 0u) << "colour id " << id;

    for (auto id : { -1, -270, 270, 271, 1000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
        EXPECT_EQ (getColour (id).getARGB(), 0u) << "colour id " << id;

    // 243 ids carry a colour; the transparent ones that are real colours are 2 and 3.
    int withColour = 0;

    for (int id = 0; id < ThemePalette::numColours; ++id)
        if (getColour (id).getARGB() != 0 || id == 2)
            ++withColour;

    EXPECT_EQ (withColour, 243);
}

TEST (ColourTheme, BrightenedAccentIsStoredAsItsResult)
{
    EXPECT_EQ (juce::Colour (0xff3081d4u).brighter (0.2f).getARGB(), getColour (47).getARGB());
}

TEST (ColourTheme, ChannelColoursAndTheirFallback)
{
    const juce::uint32 expected[] { 0xffdd1919u, 0xffff7a00u, 0xffffb800u, 0xffffe600u, 0xff7ecc00u, 0xff00b800u,
                                    0xff00daa6u, 0xff00cbf8u, 0xff0047ffu, 0xff7000ffu, 0xffad00ffu, 0xffff00e5u };

    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ (getChannelColour (i).getARGB(), expected[i]) << "channel colour " << i;
        EXPECT_EQ (getChannelColourTable()[i].getARGB(), expected[i]);
    }

    for (auto index : { 12, 13, -1, -12, 1000 })
        EXPECT_EQ (getChannelColour (index).getARGB(), 0u) << "channel colour " << index;

    const juce::uint32 accents[] { 0xffd43580u, 0xff59dd20u, 0xff00c0e0u, 0xfffdba0eu };

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (getFourColourTable()[i].getARGB(), accents[i]);
}

TEST (ColourTheme, ResetRestoresTablesThatACallerChanged)
{
    getChannelColourTable()[3] = juce::Colours::white;
    getFourColourTable()[0] = juce::Colours::white;
    EXPECT_EQ (getChannelColour (3).getARGB(), 0xffffffffu);

    resetColourTables();

    EXPECT_EQ (getChannelColour (3).getARGB(), 0xffffe600u);
    EXPECT_EQ (getFourColourTable()[0].getARGB(), 0xffd43580u);
    EXPECT_EQ (getColour (269).getARGB(), 0xff00ff04u);
}

TEST (ColourTheme, GradientListsAreSharedAndUnknownIdsAreEmpty)
{
    EXPECT_TRUE (getGradientColours (26).empty());
    EXPECT_TRUE (getGradientColours (-1).empty());
    EXPECT_EQ (&getGradientColours (26), &getGradientColours (-1));
    EXPECT_EQ (&getGradientColours (7), &getGradientColours (7));

    for (int id = 0; id <= 25; ++id)
        EXPECT_FALSE (getGradientColours (id).empty()) << "gradient " << id;

    ASSERT_EQ (getGradientColours (25).size(), 5u);
    EXPECT_EQ (getGradientColours (25)[2].colour.getARGB(), 0xffffe600u);
    EXPECT_FLOAT_EQ (getGradientColours (25)[1].position, 0.69f);
    EXPECT_EQ (getGradientColours (9)[1].colour.getARGB(), 0xff002ed2u);
}

TEST (ColourTheme, SingleStopGradientIsASolidFillAcrossTheArea)
{
    auto g = makeColourGradient (getGradientColours (0), { 10.0f, 20.0f, 40.0f, 30.0f }, false);

    EXPECT_EQ (g.point1, juce::Point<float> (10.0f, 20.0f));
    EXPECT_EQ (g.point2, juce::Point<float> (50.0f, 50.0f));
    EXPECT_EQ (g.getColourAtPosition (0.0).getARGB(), 0xff000000u);
    EXPECT_EQ (g.getColourAtPosition (1.0).getARGB(), 0xff000000u);
}

TEST (ColourTheme, TwoStopGradientRunsTopToBottomOrReversed)
{
    auto reversed = makeColourGradient (getGradientColours (3), { 0.0f, 0.0f, 100.0f, 40.0f }, true);
    EXPECT_EQ (reversed.point1, juce::Point<float> (50.0f, 0.0f));
    EXPECT_EQ (reversed.point2, juce::Point<float> (50.0f, 40.0f));
    EXPECT_FALSE (reversed.isRadial);
    EXPECT_EQ (reversed.getColourAtPosition (0.0).getARGB(), 0xff4b4b4bu);
    EXPECT_EQ (reversed.getColourAtPosition (1.0).getARGB(), 0xff1f1f1fu);

    auto forward = makeColourGradient (getGradientColours (3), { 0.0f, 0.0f, 100.0f, 40.0f }, false);
    EXPECT_EQ (forward.getColourAtPosition (0.0).getARGB(), 0xff1f1f1fu);
    EXPECT_EQ (forward.getColourAtPosition (1.0).getARGB(), 0xff4b4b4bu);
}

TEST (ColourTheme, InnerStopsKeepOrMirrorTheirPositions)
{
    auto forward = makeColourGradient (getGradientColours (25), { 0.0f, 0.0f, 10.0f, 100.0f }, false);
    EXPECT_EQ (forward.point1, juce::Point<float> (5.0f, 0.0f));
    EXPECT_EQ (forward.point2, juce::Point<float> (5.0f, 100.0f));
    ASSERT_EQ (forward.getNumColours(), 5);
    EXPECT_DOUBLE_EQ (forward.getColourPosition (1), (double) 0.69f);
    EXPECT_DOUBLE_EQ (forward.getColourPosition (2), (double) 0.77f);
    EXPECT_DOUBLE_EQ (forward.getColourPosition (3), (double) 0.91f);
    EXPECT_EQ (forward.getColour (0).getARGB(), 0xff24ff00u);
    EXPECT_EQ (forward.getColour (4).getARGB(), 0xffff0000u);

    auto reversed = makeColourGradient (getGradientColours (25), { 0.0f, 0.0f, 10.0f, 100.0f }, true);
    ASSERT_EQ (reversed.getNumColours(), 5);
    EXPECT_EQ (reversed.getColour (0).getARGB(), 0xffff0000u);
    EXPECT_EQ (reversed.getColour (4).getARGB(), 0xff24ff00u);

    // JUCE keeps the stops sorted, so the mirrored ones come out in the opposite order.
    EXPECT_DOUBLE_EQ (reversed.getColourPosition (1), (double) (1.0f - 0.91f));
    EXPECT_DOUBLE_EQ (reversed.getColourPosition (2), (double) (1.0f - 0.77f));
    EXPECT_DOUBLE_EQ (reversed.getColourPosition (3), (double) (1.0f - 0.69f));
    EXPECT_EQ (reversed.getColour (1).getARGB(), 0xffffe600u);
    EXPECT_EQ (reversed.getColour (3).getARGB(), 0xff24ff00u);
}

TEST (ColourTheme, EmptyStopListGivesATransparentFill)
{
    auto g = makeColourGradient ({}, { 0.0f, 0.0f, 10.0f, 10.0f }, false);
    EXPECT_EQ (g.getColourAtPosition (0.5).getARGB(), 0u);
}
