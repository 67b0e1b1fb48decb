#include "app/Translations.h"

#include "resources/VelmaroResources.h"

juce::String getTranslationMappingText()
{
    return VelmaroResources::getText ("translations/english.txt");
}

void loadTranslations (const juce::String&)
{
    // JUCE takes ownership of the mapping.
    juce::LocalisedStrings::setCurrentMappings (std::make_unique<juce::LocalisedStrings> (getTranslationMappingText(), true).release());
}
