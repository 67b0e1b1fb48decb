#pragma once

#include "model/ChannelProcessingPreset.h"
#include "model/SyncArray.h"
#include "model/SyncProperty.h"
#include "model/tables/ConsolePlaces.h"

#include <memory>

// The console's keyed lists whose records are plain groups of synchronised properties.

namespace VlSyncTypes
{
    /** One show of the console: a "SHOW" node under "SHOWS", keyed by "showUID". */
    struct Show
    {
        Show (SyncTree* tree, const SyncTreePath& path, int childPosition, int index);

        static const juce::Identifier& indexProperty();
        static constexpr int places = ConsolePlaces::shows;

        SyncProperty<juce::String> showName;
        SyncProperty<juce::String> showUUID;
        SyncProperty<int> showIcon;
        SyncProperty<int> showSnapshotIndex;
        SyncProperty<int> showStorageType;
        SyncProperty<juce::int64> showLastModification;
        SyncProperty<int> showUID;

        JUCE_DECLARE_NON_COPYABLE (Show)
    };

    class Shows : public SyncArray::Indexed<Show>
    {
    public:
        explicit Shows (SyncTree* tree);
    };

    /** One FX preset of the console: a "FXPRESET" node under "FXPRESETS", keyed by
        "fxPresetIdx". Keys 0, 1 and 2 are the console's factory presets. */
    struct FxPreset
    {
        FxPreset (SyncTree* tree, const SyncTreePath& path, int childPosition, int index);

        static const juce::Identifier& indexProperty();
        static constexpr int places = ConsolePlaces::fxPresets;

        SyncProperty<VlSyncEffects::ChannelProcessingPreset> fxPresetContents;
        SyncProperty<int> fxPresetIdx;

        JUCE_DECLARE_NON_COPYABLE (FxPreset)
    };

    class FxPresets : public SyncArray::Indexed<FxPreset>
    {
    public:
        explicit FxPresets (SyncTree* tree);
    };

    /** The one way FX preset arrays are built (the engine's and the pages' own). */
    std::unique_ptr<FxPresets> makeFxPresets (SyncTree* tree);

    /** One phone book entry: a "SIPPHONEBOOK" node under "SIPPHONEBOOKARRAY", keyed by "phoneBookIdx". */
    struct SIPPhoneBookEntry
    {
        SIPPhoneBookEntry (SyncTree* tree, const SyncTreePath& path, int childPosition, int index);

        static const juce::Identifier& indexProperty();
        static constexpr int places = ConsolePlaces::phoneBookEntries;

        SyncProperty<juce::String> phoneBookCallAddress;
        SyncProperty<int> phoneBookIdx;
        SyncProperty<int> phoneBookCallType;
        SyncProperty<juce::String> entryName;
        SyncProperty<juce::String> transportType;
        SyncProperty<juce::String> codecType;
        SyncProperty<int> bitRate;

        JUCE_DECLARE_NON_COPYABLE (SIPPhoneBookEntry)
    };

    class SIPPhoneBookEntries : public SyncArray::Indexed<SIPPhoneBookEntry>
    {
    public:
        explicit SIPPhoneBookEntries (SyncTree* tree);
    };
}
