#include "model/ConsoleArrays.h"

#include "model/ConsoleIds.h"

namespace VlSyncTypes
{
    Show::Show (SyncTree* tree, const SyncTreePath& path, int childPosition, int index)
        : showName (tree, childPosition, path, ConsoleIds::showName, {}),
          showUUID (tree, childPosition, path, ConsoleIds::showUUID, {}),
          showIcon (tree, childPosition, path, ConsoleIds::showIcon, 0),
          showSnapshotIndex (tree, childPosition, path, ConsoleIds::showSnapshotIndex, 0),
          showStorageType (tree, childPosition, path, ConsoleIds::showStorageType, 0),
          showLastModification (tree, childPosition, path, ConsoleIds::showLastModification, 0),
          showUID (tree, childPosition, path, ConsoleIds::showUID, index)
    {
    }

    const juce::Identifier& Show::indexProperty() { return ConsoleIds::showUID; }

    Shows::Shows (SyncTree* tree)
        : SyncArray::Indexed<Show> (tree, { ConsoleIds::SHOWS, ConsoleIds::SHOW })
    {
    }

    FxPreset::FxPreset (SyncTree* tree, const SyncTreePath& path, int childPosition, int index)
        : fxPresetContents (tree, childPosition, path, ConsoleIds::fxPresetContents, {}),
          fxPresetIdx (tree, childPosition, path, ConsoleIds::fxPresetIdx, index)
    {
    }

    const juce::Identifier& FxPreset::indexProperty() { return ConsoleIds::fxPresetIdx; }

    FxPresets::FxPresets (SyncTree* tree)
        : SyncArray::Indexed<FxPreset> (tree, { ConsoleIds::FXPRESETS, ConsoleIds::FXPRESET })
    {
    }

    std::unique_ptr<FxPresets> makeFxPresets (SyncTree* tree)
    {
        return std::make_unique<FxPresets> (tree);
    }

    SIPPhoneBookEntry::SIPPhoneBookEntry (SyncTree* tree, const SyncTreePath& path, int childPosition, int index)
        : phoneBookCallAddress (tree, childPosition, path, ConsoleIds::phoneBookCallAddress, {}),
          phoneBookIdx (tree, childPosition, path, ConsoleIds::phoneBookIdx, index),
          phoneBookCallType (tree, childPosition, path, ConsoleIds::phoneBookCallType, 0),
          entryName (tree, childPosition, path, ConsoleIds::entryName, {}),
          transportType (tree, childPosition, path, ConsoleIds::transportType, {}),
          codecType (tree, childPosition, path, ConsoleIds::codecType, {}),
          bitRate (tree, childPosition, path, ConsoleIds::bitRate, 0)
    {
    }

    const juce::Identifier& SIPPhoneBookEntry::indexProperty() { return ConsoleIds::phoneBookIdx; }

    SIPPhoneBookEntries::SIPPhoneBookEntries (SyncTree* tree)
        : SyncArray::Indexed<SIPPhoneBookEntry> (tree, { ConsoleIds::SIPPHONEBOOKARRAY, ConsoleIds::SIPPHONEBOOK })
    {
    }
}
