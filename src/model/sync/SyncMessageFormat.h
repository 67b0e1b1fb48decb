#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>

/** Checks on the messages of the value-tree synchroniser before anything is applied.

    The encoding carries counts and sizes that JUCE's reader trusts: a garbled count makes it
    reserve gigabytes, loop billions of times or recurse without end, and a truncated tree
    decodes silently as a smaller one. A message from a device is therefore first walked here,
    field by field, without allocating anything, and only a message that decodes completely
    and ends exactly at its last byte is handed to JUCE. */
namespace SyncMessageFormat
{
    /** The first byte of every message. */
    enum ChangeType : std::uint8_t
    {
        propertyChanged = 1,
        fullSync = 2,
        childAdded = 3,
        childRemoved = 4,
        childMoved = 5,
        propertyRemoved = 6
    };

    /** Far deeper than any device tree; bounds the recursion through untrusted nesting. */
    constexpr int maxNestingDepth = 32;

    /** True when the bytes are exactly one synchroniser message: a known change type whose
        every field decodes, ending at the last byte. An empty block is not a message. */
    bool isWellFormed (const void* data, size_t numBytes);

    /** True when the first byte announces a full state (whatever follows). */
    bool isFullState (const void* data, size_t numBytes);

    /** The tree carried by a full-state message, when the whole message is well formed and
        the tree's type is rootType; an invalid tree otherwise. */
    juce::ValueTree decodeFullState (const void* data, size_t numBytes, const juce::Identifier& rootType);
}
