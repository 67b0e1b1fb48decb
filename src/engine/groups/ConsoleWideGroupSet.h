#pragma once

#include <memory>

class SyncTree;
struct BrightnessProperties;
struct CurrentShowState;
struct DateTimeProperties;
struct DeviceStateProperties;
class FloatPropertyArray;
struct MasterChannelProperties;
struct PadRecorderProperties;
struct RadioProperties;
struct RecorderProperties;
struct SIPHostProperties;
struct SystemSettingsProperties;
struct SystemUpdateProperties;
template <typename T>
class SyncProperty;

namespace VlSyncTypes
{
    class FxPresets;
    class Shows;
    class SoundPads;
    class StorageVolumes;
}

/** The console-wide groups and arrays kept on one synchronisation client: what the console
    pages read of a console. They are built in the order below and go in the reverse order.
    The engine keeps the session client's; a benchmark builds a set on a tree of its own. */
struct ConsoleWideGroupSet
{
    /** Holds nothing until buildGroups. */
    ConsoleWideGroupSet();

    /** Built at once on the tree. */
    explicit ConsoleWideGroupSet (SyncTree* tree);

    ~ConsoleWideGroupSet();

    /** Builds every group on the tree, in member order. */
    void buildGroups (SyncTree* tree);

    /** Lets every group go, in the reverse of their building order. */
    void releaseGroups();

    std::unique_ptr<VlSyncTypes::SoundPads> soundPads;
    std::unique_ptr<BrightnessProperties> brightness;
    std::unique_ptr<VlSyncTypes::Shows> shows;
    std::unique_ptr<CurrentShowState> currentShow;
    std::unique_ptr<PadRecorderProperties> padRecorder;
    /** Its first member is the console's transfer mode. */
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

    ConsoleWideGroupSet (const ConsoleWideGroupSet&) = delete;
    ConsoleWideGroupSet& operator= (const ConsoleWideGroupSet&) = delete;
};
