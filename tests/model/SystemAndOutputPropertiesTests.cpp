#include "model/ConsoleIds.h"
#include "model/SystemAndOutputProperties.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace ids = ConsoleIds;

namespace
{
    struct SystemAndOutputPropertiesTest : public ::testing::Test
    {
        peers::SimulatedConsoleTree console;
    };
}

TEST_F (SystemAndOutputPropertiesTest, WithoutATreeEveryMemberHoldsItsDefault)
{
    SystemSettingsProperties system (&console);
    DeviceStateProperties state (&console);

    EXPECT_EQ (system.transferMode.getValue(), transferModeNone);
    EXPECT_FALSE (system.disableAllPhysicalButtons.getValue());
    EXPECT_EQ ((int) system.boardType.getValue(), 0);
    EXPECT_FALSE (system.usbHostUnsupportedFirmware.getValue());

    for (auto& h : state.headphones)
    {
        ASSERT_TRUE (h.has_value());
        EXPECT_EQ (h->type.getValue(), headphonesZorv);
        EXPECT_EQ (h->colour.getValue(), juce::Colour());
        EXPECT_EQ (h->colour.getValue().getARGB(), 0u);
    }

    for (auto& m : state.mixMinus)
    {
        ASSERT_TRUE (m.has_value());
        EXPECT_EQ (m->getValue(), mixMinusMainMix);
    }

    EXPECT_EQ (state.monitorLevel.getValue(), 0.0f);
    EXPECT_EQ (state.multiMode.getValue(), outputMultiOff);
    EXPECT_EQ ((int) state.compressionQuality.getValue(), 0);
    EXPECT_EQ (console.deviceTree.getNumChildren(), 0);
}

TEST_F (SystemAndOutputPropertiesTest, MembersReadTheirOwnNodesOfTheConsolesTree)
{
    // The console's [SYSTEM] and [OUTPUT] values, four headphones and thirteen mix-minuses.
    console.deviceTree.appendChild (juce::ValueTree (ids::SYSTEM, { { ids::transferModeType, 2 },
                                                                    { ids::usbHostUnspportedFirmware, true },
                                                                    { ids::presenterSoftware, 3 } }),
                                    nullptr);

    for (int i = 0; i < DeviceStateProperties::numHeadphones; ++i)
        console.deviceTree.appendChild (juce::ValueTree (ids::HEADPHONE, { { ids::headphoneType, i % 3 },
                                                                           { ids::headphoneColour, juce::String::toHexString (0xff102030 + i) } }),
                                        nullptr);

    for (int i = 0; i < DeviceStateProperties::numMixMinuses; ++i)
        console.deviceTree.appendChild (juce::ValueTree (ids::MIXMINUSES, { { ids::outputMixMinus, i % 4 } }), nullptr);

    console.deviceTree.appendChild (juce::ValueTree (ids::OUTPUT, { { ids::outputMultiMode, 2 },
                                                                    { ids::recordingMultitrackMode, 1 },
                                                                    { ids::outputBTLevel, 0.5 } }),
                                    nullptr);

    SystemSettingsProperties system (&console);
    DeviceStateProperties state (&console);
    console.receiveFullState();

    EXPECT_EQ (system.transferMode.getValue(), transferModePadFolderFound);
    EXPECT_TRUE (system.usbHostUnsupportedFirmware.getValue());
    EXPECT_EQ ((int) system.presenterSoftware.getValue(), 3);

    for (int i = 0; i < DeviceStateProperties::numHeadphones; ++i)
    {
        EXPECT_EQ ((int) state.headphones[(size_t) i]->type.getValue(), i % 3);
        EXPECT_EQ (state.headphones[(size_t) i]->colour.getValue().getARGB(), 0xff102030u + (juce::uint32) i);
    }

    for (int i = 0; i < DeviceStateProperties::numMixMinuses; ++i)
        EXPECT_EQ ((int) state.mixMinus[(size_t) i]->getValue(), i % 4) << i;

    EXPECT_EQ (state.multiMode.getValue(), outputMultiPostFader);
    EXPECT_EQ (state.multitrackMode.getValue(), outputMultiPreFader);
    EXPECT_EQ (state.bluetoothLevel.getValue(), 0.5f);

    // Nothing was created beside what the console already had.
    EXPECT_EQ (console.deviceTree.getNumChildren(), 1 + DeviceStateProperties::numHeadphones + DeviceStateProperties::numMixMinuses + 1);
}

TEST_F (SystemAndOutputPropertiesTest, MultiModeAndMultitrackModeAreIndependentOnTheWire)
{
    DeviceStateProperties state (&console);
    console.receiveFullState();

    state.multiMode.setValue (outputMultiPreFader);
    testsupport::runMessageLoopUntil ([&] { return console.deviceNode (ids::OUTPUT)[ids::outputMultiMode].toString() == "1"; });

    EXPECT_EQ ((int) console.deviceNode (ids::OUTPUT)[ids::outputMultiMode], 1);
    EXPECT_EQ ((int) console.deviceNode (ids::OUTPUT)[ids::recordingMultitrackMode], 0);
    EXPECT_EQ (state.multitrackMode.getValue(), outputMultiOff);

    // And a console change of one reaches only its own member.
    console.deviceNode (ids::OUTPUT).setProperty (ids::recordingMultitrackMode, 2, nullptr);
    EXPECT_EQ (state.multitrackMode.getValue(), outputMultiPostFader);
    EXPECT_EQ (state.multiMode.getValue(), outputMultiPreFader);
}

TEST_F (SystemAndOutputPropertiesTest, HeadphoneColourWrittenByTheAppReachesTheConsoleAsHexText)
{
    for (int i = 0; i < DeviceStateProperties::numHeadphones; ++i)
        console.deviceTree.appendChild (juce::ValueTree (ids::HEADPHONE, { { ids::headphoneColour, "0" } }), nullptr);

    DeviceStateProperties state (&console);
    console.receiveFullState();

    state.headphones[2]->colour.setValue (juce::Colour (0xff00ff80));
    testsupport::runMessageLoopUntil ([&] { return console.deviceNode (ids::HEADPHONE, 2)[ids::headphoneColour].toString() == "ff00ff80"; });

    EXPECT_EQ (console.deviceNode (ids::HEADPHONE, 2)[ids::headphoneColour].toString(), "ff00ff80");
    EXPECT_EQ (console.deviceNode (ids::HEADPHONE, 1)[ids::headphoneColour].toString(), "0");
}
