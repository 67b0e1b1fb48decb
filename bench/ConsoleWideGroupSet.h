#pragma once

#include "engine/groups/ConsoleWideGroups.h"
#include "engine/groups/CurrentShowState.h"
#include "engine/groups/StorageVolume.h"
#include "model/ConsoleArrays.h"
#include "model/ConsoleIds.h"
#include "model/SoundPads.h"
#include "model/SystemAndOutputProperties.h"

#include <memory>

/** The console-wide groups and arrays the engine keeps on the session's one client, built in
    the engine's order on any tree: what the console pages read of a console. */
struct ConsoleWideGroupSet
{
    explicit ConsoleWideGroupSet (SyncTree* t)
        : soundPads (std::make_unique<VlSyncTypes::SoundPads> (t)),
          brightness (std::make_unique<BrightnessProperties> (t)),
          shows (std::make_unique<VlSyncTypes::Shows> (t)),
          currentShow (std::make_unique<CurrentShowState> (t)),
          padRecorder (std::make_unique<PadRecorderProperties> (t)),
          systemState (std::make_unique<SystemSettingsProperties> (t)),
          storageVolumes (std::make_unique<VlSyncTypes::StorageVolumes> (t)),
          systemUpdate (std::make_unique<SystemUpdateProperties> (t)),
          network (std::make_unique<SIPHostProperties> (t)),
          deviceState (std::make_unique<DeviceStateProperties> (t)),
          dateTime (std::make_unique<DateTimeProperties> (t)),
          masterChannel (std::make_unique<MasterChannelProperties> (t)),
          recorder (std::make_unique<RecorderProperties> (t)),
          selectedBank (std::make_unique<SyncProperty<int>> (t, SyncTreePath { ConsoleIds::GUI }, ConsoleIds::selectedBank, 0)),
          radio (std::make_unique<RadioProperties> (t)),
          fxPresets (VlSyncTypes::makeFxPresets (t)),
          streamMixLevels (std::make_unique<FloatPropertyArray> (t))
    {
    }

    std::unique_ptr<VlSyncTypes::SoundPads> soundPads;
    std::unique_ptr<BrightnessProperties> brightness;
    std::unique_ptr<VlSyncTypes::Shows> shows;
    std::unique_ptr<CurrentShowState> currentShow;
    std::unique_ptr<PadRecorderProperties> padRecorder;
    std::unique_ptr<SystemSettingsProperties> systemState;
    std::unique_ptr<VlSyncTypes::StorageVolumes> storageVolumes;
    std::unique_ptr<SystemUpdateProperties> systemUpdate;
    std::unique_ptr<SIPHostProperties> network;
    std::unique_ptr<DeviceStateProperties> deviceState;
    std::unique_ptr<DateTimeProperties> dateTime;
    std::unique_ptr<MasterChannelProperties> masterChannel;
    std::unique_ptr<RecorderProperties> recorder;
    std::unique_ptr<SyncProperty<int>> selectedBank;
    std::unique_ptr<RadioProperties> radio;
    std::unique_ptr<VlSyncTypes::FxPresets> fxPresets;
    std::unique_ptr<FloatPropertyArray> streamMixLevels;
};
