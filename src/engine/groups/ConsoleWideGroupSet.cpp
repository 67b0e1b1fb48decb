#include "engine/groups/ConsoleWideGroupSet.h"

#include "engine/groups/ConsoleWideGroups.h"
#include "engine/groups/CurrentShowState.h"
#include "engine/groups/StorageVolume.h"
#include "model/ConsoleArrays.h"
#include "model/ConsoleIds.h"
#include "model/SoundPads.h"
#include "model/SystemAndOutputProperties.h"

ConsoleWideGroupSet::ConsoleWideGroupSet() = default;

ConsoleWideGroupSet::ConsoleWideGroupSet (SyncTree* tree)
{
    buildGroups (tree);
}

ConsoleWideGroupSet::~ConsoleWideGroupSet()
{
    releaseGroups();
}

void ConsoleWideGroupSet::buildGroups (SyncTree* tree)
{
    soundPads = std::make_unique<VlSyncTypes::SoundPads> (tree);
    brightness = std::make_unique<BrightnessProperties> (tree);
    shows = std::make_unique<VlSyncTypes::Shows> (tree);
    currentShow = std::make_unique<CurrentShowState> (tree);
    padRecorder = std::make_unique<PadRecorderProperties> (tree);
    systemState = std::make_unique<SystemSettingsProperties> (tree);
    storageVolumes = std::make_unique<VlSyncTypes::StorageVolumes> (tree);
    systemUpdate = std::make_unique<SystemUpdateProperties> (tree);
    network = std::make_unique<SIPHostProperties> (tree);
    deviceState = std::make_unique<DeviceStateProperties> (tree);
    dateTime = std::make_unique<DateTimeProperties> (tree);
    masterChannel = std::make_unique<MasterChannelProperties> (tree);
    recorder = std::make_unique<RecorderProperties> (tree);
    selectedBank = std::make_unique<SyncProperty<int>> (tree, SyncTreePath { ConsoleIds::GUI }, ConsoleIds::selectedBank, 0);
    radio = std::make_unique<RadioProperties> (tree);
    fxPresets = VlSyncTypes::makeFxPresets (tree);
    streamMixLevels = std::make_unique<FloatPropertyArray> (tree);
}

void ConsoleWideGroupSet::releaseGroups()
{
    streamMixLevels.reset();
    fxPresets.reset();
    radio.reset();
    selectedBank.reset();
    recorder.reset();
    masterChannel.reset();
    dateTime.reset();
    deviceState.reset();
    network.reset();
    systemUpdate.reset();
    storageVolumes.reset();   // the third volume first
    systemState.reset();
    padRecorder.reset();
    currentShow.reset();
    shows.reset();
    brightness.reset();
    soundPads.reset();
}
