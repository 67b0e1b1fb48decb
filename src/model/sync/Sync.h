#pragma once

#include <juce_data_structures/juce_data_structures.h>

class SyncTree;

/** The four bytes of the full-synchronisation request: asks the peer for its whole tree. */
const juce::MemoryBlock& fullSyncRequest();

/** The value-tree synchroniser attached to a SyncTree's root.

    It turns every change of that tree into a message for the peer, drops changes while a
    client is not yet synchronised, and drops the echo of the message being applied. */
class Sync : public juce::ValueTreeSynchroniser
{
public:
    explicit Sync (SyncTree& owner);

    void stateChanged (const void* encodedChange, size_t numBytes) override;

    /** The received message being applied (never a full state); empty otherwise. */
    juce::MemoryBlock lastReceived;

private:
    SyncTree& owner;

    JUCE_DECLARE_NON_COPYABLE (Sync)
};
