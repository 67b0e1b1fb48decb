#include "ui/toolkit/fonts/FontFactory.h"

namespace
{
    juce::String& fontLanguage()
    {
        static juce::String language;
        return language;
    }
}

juce::String getTypefaceName (int weight, juce::String language)
{
    juce::String name ("ZORV Noto Sans ");
    name << (language == "hi" ? "Hindi " : "CJK SC ");

    if (weight == 0)
        name << "R";
    else if (weight == 1)
        name << "B";

    return name;
}

juce::Font getFont (float height, bool bold)
{
    return juce::Font (getTypefaceName (bold ? 1 : 0, fontLanguage()), "Regular", height);
}

juce::Font getFontWithPointHeight (float pointSize, bool bold)
{
    return getFont (1.0f, bold).withPointHeight (pointSize);
}

std::vector<juce::String> getRequiredFontFamilies()
{
    return { getTypefaceName (0, "hi"), getTypefaceName (1, "hi"),
             getTypefaceName (0, {}), getTypefaceName (1, {}) };
}

bool areRequiredFontsInstalled (const juce::StringArray& installedFamilies)
{
    for (const auto& family : getRequiredFontFamilies())
        if (! installedFamilies.contains (family, false))
            return false;

    return true;
}

bool areRequiredFontsInstalled()
{
    return areRequiredFontsInstalled (juce::Font::findAllTypefaceNames());
}

void setFontLanguage (juce::String language)
{
    fontLanguage() = std::move (language);
}

juce::String getFontLanguage()
{
    return fontLanguage();
}
