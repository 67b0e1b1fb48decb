#include "model/sync/Sync.h"

#include "model/SyncTree.h"

const juce::MemoryBlock& fullSyncRequest()
{
    static const juce::MemoryBlock request ("\xAD\x10\xA7\xB0", 4);
    return request;
}

Sync::Sync (SyncTree& o)
    : juce::ValueTreeSynchroniser (o.root), owner (o)
{
}

void Sync::stateChanged (const void* encodedChange, size_t numBytes)
{
    if (owner.isClient() && ! owner.synchronised)
        return;

    if (lastReceived.getSize() == numBytes && lastReceived.matches (encodedChange, numBytes))
        return;

    owner.sendMessage (encodedChange, numBytes);
}
