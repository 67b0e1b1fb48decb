#pragma once

#include "model/SyncArray.h"
#include "model/SyncProperty.h"

// The console's keyed lists whose records are plain groups of synchronised properties.

namespace VlSyncTypes
{
    /** One show of the console: a "SHOW" node under "SHOWS", keyed by "showUID". */
    struct Show
    {
        Show (SyncTree* tree, const SyncTreePath& path, int childPosition, int index);

        static const juce::Identifier& indexProperty();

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

    /** One phone book entry: a "SIPPHONEBOOK" node under "SIPPHONEBOOKARRAY", keyed by "phoneBookIdx". */
    struct SIPPhoneBookEntry
    {
        SIPPhoneBookEntry (SyncTree* tree, const SyncTreePath& path, int childPosition, int index);

        static const juce::Identifier& indexProperty();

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
