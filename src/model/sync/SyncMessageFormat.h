#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstddef>
#include <cstdint>

/** Checks on the messages of the value-tree synchroniser before anything is applied.

    The encoding carries counts and sizes that JUCE's reader trusts: a garbled count makes it
    reserve gigabytes, loop billions of times or recurse without end, and a truncated tree
    decodes silently as a smaller one. A message from a device is therefore first walked here,
    field by field, allocating nothing but the set of names it counts, and only a message
    that decodes completely, ends exactly at its last byte and stays within the bounds below
    is handed to JUCE. */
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

    /** A console's whole tree is about a thousand nodes, none with more than a few hundred
        properties, named from a vocabulary of some five hundred names. The bounds leave room
        many times over, and keep what JUCE builds from one message in proportion to it: a
        node's properties are searched one by one as each is added, and every new name is
        inserted in the process-wide name pool, so either count without a bound costs its
        square. */
    constexpr int maxPropertiesPerNode = 1024;
    constexpr int maxNamesPerMessage = 4096;
    /** Nodes of one message, the root and the children of a full state included. */
    constexpr int maxNodesPerMessage = 65536;
    /** Elements of the array values of one message, all arrays together. */
    constexpr int maxArrayElementsPerMessage = 65536;
    /** Nodes of a whole mirrored tree: no more than one full state can carry, however many
        small additions a device sends after it. */
    constexpr int maxNodesPerTree = maxNodesPerMessage;

    /** True when the bytes are exactly one synchroniser message: a known change type whose
        every field decodes, ending at the last byte. An empty block is not a message. */
    bool isWellFormed (const void* data, size_t numBytes);

    /** What one decoding of a message tells: whether it is well formed (as isWellFormed), and
        the nodes it adds to a tree (those of a child-added message's tree, 0 for any other). */
    struct Shape
    {
        bool wellFormed = false;
        int nodesAdded = 0;
    };

    Shape shapeOf (const void* data, size_t numBytes);

    /** The size of the one value at the start of the bytes, in JUCE's var stream format, when
        it decodes completely within the bounds above; 0 when it does not. What follows it is
        not looked at. A signal's memory block carries its values this way, and JUCE's reader
        would trust the counts inside it as it trusts a message's. */
    size_t wellFormedValueSize (const void* data, size_t numBytes);

    /** True when the first byte announces a full state (whatever follows). */
    bool isFullState (const void* data, size_t numBytes);

    /** The tree carried by a full-state message, when the whole message is well formed and
        the tree's type is rootType; an invalid tree otherwise. */
    juce::ValueTree decodeFullState (const void* data, size_t numBytes, const juce::Identifier& rootType);
}
