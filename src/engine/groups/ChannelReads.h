#pragma once

#include "model/ConsoleTypes.h"
#include "model/SyncProperty.h"

#include <memory>

// Single values of a channel or an input source, for code that needs one of them rather than
// a whole record: building a record binds each of its dozens of members to the tree, and
// stepping through the channels in the dialog did that many times over. Message thread only.

namespace VlSyncTypes
{
    /** The channel's "channelInputSource", bound to the tree as the Channel record binds it. */
    std::unique_ptr<SyncProperty<InputSourceType>> makeChannelInputSource (SyncTree* source, int channelIndex);

    /** The input source's "inputSipCallSlot", bound to the tree as the InputSource record binds it. */
    std::unique_ptr<SyncProperty<int>> makeInputSipCallSlot (SyncTree* source, int sourceIndex);

    /** Moves one of the values above to another channel or source, as the records move theirs:
        a value written and not yet sent goes to the node it was written for first. */
    template <typename T>
    void moveToIndex (SyncProperty<T>& property, int index)
    {
        property.handleUpdateNowIfNeeded();
        property.rebind (index, property.getPath(), property.getName());
    }
}
