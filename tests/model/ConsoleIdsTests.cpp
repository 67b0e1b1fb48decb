#include "model/ConsoleIds.h"

#include <gtest/gtest.h>

#include <set>

TEST (ConsoleIds, TableHoldsEveryNodeTypeAndPropertyOnceWithItsExactText)
{
    ASSERT_EQ (ConsoleIds::all.size(), 523u);

    std::set<juce::String> texts;
    int nodeTypes = 0, properties = 0;

    for (auto* id : ConsoleIds::all)
    {
        const auto text = id->toString();
        EXPECT_TRUE (texts.insert (text).second) << "duplicate " << text;

        const bool allCapitals = text.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZ_");
        const bool lowerCamel = juce::CharacterFunctions::isLowerCase (text[0])
                             && text.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");

        if (allCapitals || text == "Velmaro")
            ++nodeTypes;
        else if (lowerCamel)
            ++properties;
        else
            ADD_FAILURE() << "neither a node type nor a property: " << text;
    }

    EXPECT_EQ (nodeTypes, 54);
    EXPECT_EQ (properties, 469);
}

TEST (ConsoleIds, ConstantsAreNamedByTheirTextsIncludingTheOddSpellings)
{
    struct Case
    {
        const juce::Identifier& id;
        const char* text;
    };

    const Case cases[] = {
        { ConsoleIds::Velmaro, "Velmaro" },
        { ConsoleIds::EFFECTS_PARAMETERS, "EFFECTS_PARAMETERS" },
        { ConsoleIds::PHYSICALINTERFACE, "PHYSICALINTERFACE" },
        { ConsoleIds::SIPPHONEBOOKARRAY, "SIPPHONEBOOKARRAY" },
        { ConsoleIds::faderLevel, "faderLevel" },
        { ConsoleIds::usbHostUnspportedFirmware, "usbHostUnspportedFirmware" },
        { ConsoleIds::audioOuputLatency, "audioOuputLatency" },
        { ConsoleIds::streammixmixLevel, "streammixmixLevel" },
        { ConsoleIds::omniqMode, "omniqMode" },
        { ConsoleIds::sipZorvCode, "sipZorvCode" },
        { ConsoleIds::zorvCallQuality, "zorvCallQuality" },
        { ConsoleIds::enableRFCDuplication, "enableRFCDuplication" },
        { ConsoleIds::nonHTTPSInterface, "nonHTTPSInterface" },
        { ConsoleIds::padMixerBackChannelUsb1Comms, "padMixerBackChannelUsb1Comms" },
        { ConsoleIds::padSIPPhoneBookEntry, "padSIPPhoneBookEntry" },
        { ConsoleIds::outputBTAutoMuteActive, "outputBTAutoMuteActive" },
        { ConsoleIds::aphexAETune, "aphexAETune" },
        { ConsoleIds::masterZazorudazThreshold, "masterZazorudazThreshold" },
        { ConsoleIds::systemDateTime24h, "systemDateTime24h" },
        { ConsoleIds::wifiScan10, "wifiScan10" },
        { ConsoleIds::btScan10, "btScan10" },
        { ConsoleIds::hwScreenBrightness, "hwScreenBrightness" },
        { ConsoleIds::txTrelvo, "txTrelvo" },
        { ConsoleIds::cellUSBFound, "cellUSBFound" },
        { ConsoleIds::activePlektraMixPreset, "activePlektraMixPreset" },
        { ConsoleIds::sipNATTraversalUsername, "sipNATTraversalUsername" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.id.toString(), juce::String (c.text));
}

TEST (ConsoleIds, ComparisonIsCaseSensitiveAndByText)
{
    EXPECT_NE (ConsoleIds::wifiScan, ConsoleIds::WIFISCANRESULT);
    EXPECT_NE (ConsoleIds::systemHapticSetting, juce::Identifier ("systemhapticsetting"));
    EXPECT_EQ (ConsoleIds::systemHapticSetting, juce::Identifier ("systemHapticSetting"));
    EXPECT_NE (ConsoleIds::Velmaro, juce::Identifier ("VELMARO"));
}
