#include "app/Translations.h"

#include <gtest/gtest.h>

namespace
{
    struct InstalledMapping : public ::testing::Test
    {
        ~InstalledMapping() override { juce::LocalisedStrings::setCurrentMappings (nullptr); }
    };
}

TEST_F (InstalledMapping, TranslatesKeysToTheirEnglishTexts)
{
    loadTranslations ("en");

    struct Case
    {
        const char* key;
        juce::String expected;
    };

    const Case cases[] = {
        { "NO_DEVICE_CONNECTED", "Please connect a device to get started" },
        { "fw_update_complete", "Update complete" },   // keys match in any letter case
        { "Off", "Off" },
        { "Auto Record", "Record" },
        { "OK", "OK" },   // no entry: the text itself
        { "DONT_USE", "Don't Use" },
        { "IM_SURE", "I'm Sure" },
        { "DELETE_RECORDINGS_MESSAGE", "All recordings will be deleted immediately.\n You can't undo this action." },
        { "MUTE_BUTTON", "Mute\n  Button" },
        { "MOUNTING_MASS_STORAGE_ERROR", "There was an error mounting Mass Storage.  Try reconnecting your USB device." },
        { "DEVICE_UP_TO_DATE", "Your ZORV <WHAT> is up-to-date." },
        { "-6_DB_PAD", "Pad" },
        { "HOURS REMAINING", "hours remaining" },
        { "BUTTON_MODE", "Z Button" },
        { "Loading Recordings...", "Loading recordings..." },
        { "Delete \xe2\x80\x9c<recording name>\xe2\x80\x9d?", juce::String::fromUTF8 ("Delete \xe2\x80\x9c<recording name>\xe2\x80\x9d?") },
    };

    for (const auto& c : cases)
        EXPECT_EQ (juce::translate (juce::String::fromUTF8 (c.key)), c.expected) << c.key;
}

TEST_F (InstalledMapping, HoldsTheWholeEnglishMappingWhateverTheLanguage)
{
    for (const auto* language : { "", "hi", "de", "en" })
    {
        loadTranslations (language);
        auto* mapping = juce::LocalisedStrings::getCurrentMappings();
        ASSERT_NE (mapping, nullptr);
        EXPECT_EQ (mapping->getLanguageName(), "American") << language;
        EXPECT_EQ (mapping->getCountryCodes(), juce::StringArray ("AM"));
        EXPECT_EQ (mapping->getMappings().size(), 153) << language;
        EXPECT_EQ (juce::translate ("FW"), "Firmware") << language;
    }
}

TEST_F (InstalledMapping, EveryLineOfTheEmbeddedTextIsAnEntryOrAHeader)
{
    // A malformed line would be dropped silently by JUCE's reader: check the text itself.
    auto lines = juce::StringArray::fromLines (getTranslationMappingText());
    lines.removeEmptyStrings();
    ASSERT_EQ (lines.size(), 2 + 153);
    EXPECT_EQ (lines[0], "language:  American");
    EXPECT_EQ (lines[1], "countries: AM");

    for (int i = 2; i < lines.size(); ++i)
        EXPECT_TRUE (lines[i].startsWithChar ('"') && lines[i].endsWith ("\";")) << lines[i];
}
