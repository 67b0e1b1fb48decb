#include "ui/toolkit/fonts/FontFactory.h"

#include <gtest/gtest.h>

namespace
{
    struct FontLanguageScope : public ::testing::Test
    {
        ~FontLanguageScope() override { setFontLanguage ({}); }
    };

    using FontFactory = FontLanguageScope;
}

TEST_F (FontFactory, FamilyFollowsWeightAndLanguage)
{
    struct Case
    {
        const char* language;
        bool bold;
        const char* family;
    };

    // clang-format off
    const Case cases[]
    {
        { "",      false, "ZORV Noto Sans CJK SC R" },
        { "",      true,  "ZORV Noto Sans CJK SC B" },
        { "en",    false, "ZORV Noto Sans CJK SC R" },
        { "zh",    true,  "ZORV Noto Sans CJK SC B" },
        { "hi",    false, "ZORV Noto Sans Hindi R" },
        { "hi",    true,  "ZORV Noto Sans Hindi B" },
        { "HI",    true,  "ZORV Noto Sans CJK SC B" },
        { "hi-IN", true,  "ZORV Noto Sans CJK SC B" },
        { " hi",   false, "ZORV Noto Sans CJK SC R" },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        setFontLanguage (c.language);
        auto font = getFont (14.0f, c.bold);

        EXPECT_EQ (font.getTypefaceName(), juce::String (c.family)) << "language '" << c.language << "'";
        EXPECT_EQ (font.getTypefaceStyle(), juce::String ("Regular"));
        EXPECT_FLOAT_EQ (font.getHeight(), 14.0f);
        EXPECT_FALSE (font.isBold());
    }
}

TEST_F (FontFactory, TypefaceNamesPerWeight)
{
    EXPECT_EQ (getTypefaceName (0, {}), juce::String ("ZORV Noto Sans CJK SC R"));
    EXPECT_EQ (getTypefaceName (1, "en"), juce::String ("ZORV Noto Sans CJK SC B"));
    EXPECT_EQ (getTypefaceName (1, "hi"), juce::String ("ZORV Noto Sans Hindi B"));
    EXPECT_EQ (getTypefaceName (2, {}), juce::String ("ZORV Noto Sans CJK SC "));
    EXPECT_EQ (getTypefaceName (-1, "hi"), juce::String ("ZORV Noto Sans Hindi "));
}

TEST_F (FontFactory, FontsAlreadyMadeKeepTheirFamily)
{
    auto before = getFont (12.0f, false);
    setFontLanguage ("hi");

    EXPECT_EQ (before.getTypefaceName(), juce::String ("ZORV Noto Sans CJK SC R"));
    EXPECT_EQ (getFont (12.0f, false).getTypefaceName(), juce::String ("ZORV Noto Sans Hindi R"));
}

TEST_F (FontFactory, PointHeightIsTheUnitFontConvertedToPoints)
{
    for (auto bold : { false, true })
    {
        auto expected = getFont (1.0f, bold).withPointHeight (18.0f);
        auto font = getFontWithPointHeight (18.0f, bold);

        EXPECT_EQ (font, expected);
        EXPECT_EQ (font.getTypefaceName(), getTypefaceName (bold ? 1 : 0, {}));
        EXPECT_FLOAT_EQ (font.getHeightInPoints(), 18.0f);
    }
}

TEST_F (FontFactory, RequiredFamiliesInStartUpOrder)
{
    const std::vector<juce::String> expected { "ZORV Noto Sans Hindi R", "ZORV Noto Sans Hindi B",
                                               "ZORV Noto Sans CJK SC R", "ZORV Noto Sans CJK SC B" };
    EXPECT_EQ (getRequiredFontFamilies(), expected);
}

TEST_F (FontFactory, StartUpCheckFailsWhenAnyFamilyIsMissing)
{
    const juce::StringArray all { "DejaVu Sans", "ZORV Noto Sans Hindi R", "ZORV Noto Sans Hindi B",
                                  "ZORV Noto Sans CJK SC R", "ZORV Noto Sans CJK SC B" };
    EXPECT_TRUE (areRequiredFontsInstalled (all));

    for (const auto& missing : getRequiredFontFamilies())
    {
        auto others = all;
        others.removeString (missing);
        EXPECT_FALSE (areRequiredFontsInstalled (others)) << missing;
    }

    auto wrongCase = all;
    wrongCase.set (4, "ZORV Noto Sans CJK SC b");
    EXPECT_FALSE (areRequiredFontsInstalled (wrongCase));
    EXPECT_FALSE (areRequiredFontsInstalled (juce::StringArray()));
}

namespace
{
    // A character the typeface lacks comes out as its default character (a blank), so a
    // typeface has all of a text when the glyphs are exactly the text's characters.
    bool typefaceHasEveryCharacter (const juce::Font& font, const juce::String& text)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        font.getGlyphPositions (text, glyphs, offsets);

        juce::Array<int> characters;

        for (auto c : text)
            characters.add ((int) c);

        return glyphs == characters;
    }
}

// The families are made by scripts/make-fonts during setup; JUCE must find and use them.
TEST_F (FontFactory, InstalledFamiliesAreFoundAndCarryLatinAndTheirScript)
{
    ASSERT_TRUE (areRequiredFontsInstalled()) << "run scripts/setup (scripts/make-fonts) first";

    const juce::String hindi (juce::CharPointer_UTF8 ("\xe0\xa4\xb9\xe0\xa4\xbf\xe0\xa4\x82\xe0\xa4\xa6\xe0\xa5\x80"));
    const juce::String chinese (juce::CharPointer_UTF8 ("\xe8\xae\xbe\xe7\xbd\xae"));

    for (const auto& family : getRequiredFontFamilies())
    {
        juce::Font font (family, "Regular", 20.0f);
        auto typeface = font.getTypefacePtr();

        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), family);
        EXPECT_TRUE (typefaceHasEveryCharacter (font, "Velmaro App 2.0")) << family;
        EXPECT_TRUE (typefaceHasEveryCharacter (font, family.contains ("Hindi") ? hindi : chinese)) << family;
    }

    setFontLanguage ("hi");
    EXPECT_EQ (getFont (20.0f, true).getTypefacePtr()->getName(), juce::String ("ZORV Noto Sans Hindi B"));
}
