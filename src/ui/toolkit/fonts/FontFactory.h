#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The application's UI fonts.

    Text is set in the application's own families, "ZORV Noto Sans CJK SC R/B" (which also
    carries Latin) or, when the interface language is Hindi, "ZORV Noto Sans Hindi R/B".
    Boldness comes from the family, never from a style flag. Message thread only. */

/** A font of the application's family at that height (pixels), regular or bold. */
juce::Font getFont (float height, bool bold);

/** getFont converted to a size in points (juce::Font::withPointHeight). */
juce::Font getFontWithPointHeight (float pointSize, bool bold);

/** The family name for a weight (0 regular, 1 bold; anything else adds no weight letter)
    and a language code (only exactly "hi" selects the Hindi family). */
juce::String getTypefaceName (int weight, juce::String language);

/** The families that start-up requires, Hindi regular and bold, then CJK regular and bold. */
std::vector<juce::String> getRequiredFontFamilies();

/** True when every required family is among the installed ones (exact, case-sensitive). */
bool areRequiredFontsInstalled();

/** The same check against a given list of installed family names. */
bool areRequiredFontsInstalled (const juce::StringArray& installedFamilies);

/** Sets the interface language that picks the family; fonts made before keep theirs. */
void setFontLanguage (juce::String language);

/** The interface language last set (empty at start). */
juce::String getFontLanguage();
