#pragma once

#include <juce_core/juce_core.h>

/** The application's one translation mapping: English texts for the upper-case keys the pages
    pass to juce::translate, embedded as a JUCE localised-strings text. */
juce::String getTranslationMappingText();

/** Installs the mapping as JUCE's current one, with case-insensitive keys; the mapping
    installed before is deleted. The language is not used: every language gets the English
    mapping. */
void loadTranslations (const juce::String& language);
