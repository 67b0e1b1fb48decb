#include "engine/groups/ConsoleWideGroups.h"
#include "engine/groups/StorageVolume.h"
#include "model/ConsoleIds.h"
#include "peers/ConsoleTreeShape.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace ids = ConsoleIds;

TEST (ConsoleWideGroups, WithoutAConsoleEveryMemberReadsItsDefault)
{
    peers::SimulatedConsoleTree console;

    MasterChannelProperties master (&console);
    SIPHostProperties network (&console);
    VlSyncTypes::StorageVolumes volumes (&console);
    RadioProperties radio (&console);
    FloatPropertyArray levels (&console);

    EXPECT_EQ (volumes[2].storageVolumeFree.getValue(), 0);
    EXPECT_TRUE (network.ipAddress.getValue().isEmpty());
    EXPECT_EQ (radio.radioPair.getValue(), 0);
    EXPECT_FLOAT_EQ (levels[18].getValue(), 0.0f);

    // The master Zazorudaz's positions and what they read.
    EXPECT_EQ (juce::String (master.masterZazorudazRelease.getValue()), "0.375804");
    EXPECT_NEAR (master.masterZazorudazRelease.getDisplayValue(), 20.0f, 1.0e-4f);
    EXPECT_FLOAT_EQ (master.masterZazorudazAttack.getValue(), 0.5f);
    EXPECT_NEAR (master.masterZazorudazAttack.getDisplayValue(), 1.0f, 1.0e-5f);
    EXPECT_EQ (master.masterZazorudazThreshold.getDisplayText (false), "-19.8dB");
    EXPECT_EQ (master.masterZazorudazGain.getDisplayText (false), "2.0dB");
    EXPECT_FLOAT_EQ (master.masterDelaySeconds.interval, 0.0005f);
}

TEST (ConsoleWideGroups, EachGroupFollowsItsNodeAndWritesTheDefaultsItLacks)
{
    peers::SimulatedConsoleTree console (peers::buildConsoleTree (peers::ConsoleTreeShape::small()));
    console.deviceTree.getChildWithName (ids::MASTERCHANNEL).removeProperty (ids::masterZazorudazRelease, nullptr);
    console.receiveFullState();

    BrightnessProperties brightness (&console);
    RecorderProperties recorder (&console);
    MasterChannelProperties master (&console);
    RadioProperties radio (&console);
    FloatPropertyArray levels (&console);
    testsupport::drainMessageLoop();

    const auto deviceMaster = console.deviceTree.getChildWithName (ids::MASTERCHANNEL);
    EXPECT_EQ (juce::String ((double) deviceMaster[ids::masterZazorudazRelease]), "0.375804");

    EXPECT_EQ (brightness.screenBrightness.getValue(), (int) console.deviceTree.getChildWithName (ids::GUI)[ids::screenBrightness]);
    EXPECT_EQ (recorder.recordTimeMs.getValue(), (juce::int64) console.deviceTree.getChildWithName (ids::RECORDER)[ids::recordTimeMs]);
    EXPECT_GT (recorder.recordTimeMs.getValue(), juce::int64 (1) << 32);
    EXPECT_EQ (radio.transmitters[0].txDeviceSN.getValue(),
               console.deviceNode (ids::RADIO).getChildWithName (ids::RADIOTX)[ids::txDeviceSN].toString());

    const auto thirdMix = findChildWithIndex (console.deviceTree, ids::PLEKTRASTREAMMIX, 18);
    EXPECT_FLOAT_EQ (levels[18].getValue(), (float) (double) thirdMix[ids::streammixmixLevel]);

    console.deviceTree.getChildWithName (ids::GUI).setProperty (ids::screenBrightness, 77, nullptr);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return brightness.screenBrightness.getValue() == 77; }));
}

TEST (ConsoleWideGroups, WithTwoVolumeNodesTheThirdVolumeHoldsItsDefaults)
{
    auto shape = peers::ConsoleTreeShape::small();
    shape.storageVolumes = 2;
    peers::SimulatedConsoleTree console (peers::buildConsoleTree (shape));
    console.receiveFullState();

    VlSyncTypes::StorageVolumes volumes (&console);
    EXPECT_TRUE (volumes[1].storageVolumeName.getValue().isNotEmpty());
    EXPECT_TRUE (volumes[2].storageVolumeName.getValue().isEmpty());
    EXPECT_EQ (volumes[2].storageVolumeCapacity.getValue(), 0);
    EXPECT_EQ (volumes[2].storageVolumeState.getValue(), VlSyncTypes::StorageVolume::State_t {});
}

TEST (ConsoleWideGroups, ThePadRecordersClearRequestIsSentEveryTime)
{
    peers::SimulatedConsoleTree console (peers::buildConsoleTree (peers::ConsoleTreeShape::small()));
    console.receiveFullState();
    PadRecorderProperties padRecorder (&console);
    console.sent.clear();

    padRecorder.padRecordClear.setValueNow (3);
    padRecorder.padRecordClear.setValueNow (3);
    EXPECT_EQ (console.sent.size(), 2u);
}
