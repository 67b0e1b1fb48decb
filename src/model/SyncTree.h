#pragma once

#include "core/sigslot/signal.hpp"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

class Sync;

/** A path of node types from a tree's root down to one node. */
using SyncTreePath = std::vector<juce::Identifier>;

/** The element of a keyed array that a record stands for: among the children of the element
    type under the container, the one whose key property holds this integer. An array keeps
    no more elements than its family has places: the first `places` distinct keys in child
    order; a child past them is no element, whatever its key. */
struct SyncElementKey
{
    juce::Identifier property;
    int key = 0;
    int places = std::numeric_limits<int>::max();
};

/** The holder of one mirrored device tree.

    It owns the root node, knows whether the device's full state has arrived, carries the
    synchroniser attached to the root, and broadcasts a change (asynchronously, on the message
    thread) whenever a full state replaces the root: every bound property then re-attaches to
    the new tree. It must outlive every property bound to it.

    Everything here runs on the message thread. */
class SyncTree : public juce::ChangeBroadcaster
{
public:
    SyncTree();
    ~SyncTree() override;

    /** As juce::ChangeBroadcaster's (each listener once, the latest added called first, one
        removed while the others are called is not called), but a listener is added and
        removed in constant time: every property bound to the tree is one, a console's tree
        has thousands, and the broadcaster's own list searches itself on every change. */
    void addChangeListener (juce::ChangeListener* listener);
    void removeChangeListener (juce::ChangeListener* listener);
    void removeAllChangeListeners();

    /** Hands an encoded synchroniser message to the transport. */
    virtual void sendMessage (const void* data, size_t numBytes) = 0;

    /** A client sends its tree changes only once `synchronised` is true; a holder that
        returns false sends them always. */
    virtual bool isClient() const = 0;

    /** Applies a message received from the peer: answers a full-synchronisation request,
        applies an ordinary change to the tree in place, or replaces the root with a full state
        (then rebuilds the synchroniser, sets `synchronised` and broadcasts a change).

        A full state replaces the root only when it decodes completely to a tree of the root
        type "Velmaro"; any other leaves the mirror as it was, and a client asks the peer for
        its whole state again. A change that does not decode, that does not fit the mirror, or
        that would grow it past the nodes one full state can carry, is not applied; a synchronised client then counts as out of step (not synchronised),
        emits synchronisationLost and asks for the whole state. */
    void applyIncomingMessage (const void* data, size_t numBytes);

    /** True once a full state has been received into `root`. */
    bool synchronised = false;

    /** Emitted when a synchronised client stops being synchronised because its mirror no
        longer follows the peer; it is asking for the whole state again. Message thread. */
    sigslot::signal_st<> synchronisationLost;

    /** A client that has asked for the whole state asks again after these intervals, each
        twice the one before, up to the longest, for as long as the state has not arrived
        (the request or the answer may be lost on the way). A whole console state is hundreds
        of reports: the first wait leaves it time to arrive over a slow link. */
    static constexpr int firstFullStateRetryMs = 2000;
    static constexpr int longestFullStateRetryMs = 16000;

    /** The root of the mirrored device state; invalid until the first full state. */
    juce::ValueTree root;

    /** The synchroniser attached to `root`; rebuilt each time `root` is replaced. */
    std::unique_ptr<Sync> synchroniser;

    /** While one lives, every property built on this tree belongs to the keyed element it
        names (the properties of one array record). Such a property binds by its position
        while it is built, as any other, so that a record added locally creates its element;
        once a full state has replaced the root it finds its element by the key instead, and
        binds to nothing when the new tree has none. Scopes nest (the innermost counts). */
    class ElementScope
    {
    public:
        /** `node`, when valid, is the element's node itself: the record's properties bind to
            it at once instead of each searching the container for its position (a search as
            long as the container, for every property of every record). */
        ElementScope (SyncTree& tree, SyncElementKey element, juce::ValueTree node = {});
        ~ElementScope();

    private:
        friend class SyncTree;

        SyncTree& tree;
        const ElementScope* const outer;
        const SyncElementKey element;
        const juce::ValueTree node;

        JUCE_DECLARE_NON_COPYABLE (ElementScope)
    };

    /** The element whose record is being built now; null outside an ElementScope. */
    const SyncElementKey* getElementInBuilding() const noexcept { return elementInBuilding != nullptr ? &elementInBuilding->element : nullptr; }

    /** The node of the element being built, when the builder named it; invalid otherwise. */
    juce::ValueTree getElementNodeInBuilding() const { return elementInBuilding != nullptr ? elementInBuilding->node : juce::ValueTree(); }

protected:
    /** A client sends the full-synchronisation request now and again later (see
        firstFullStateRetryMs) until the whole state has arrived; a holder does nothing. */
    void askForFullState();

    /** Stops asking again, as when there is no peer to ask. */
    void stopAskingForFullState();

private:
    class FullStateRetry;
    class Listeners;
    class NodeCount;

    void lostStep();
    void retryFullState();

    std::unique_ptr<FullStateRetry> fullStateRetry;
    std::unique_ptr<Listeners> listeners;
    std::unique_ptr<NodeCount> nodeCount;
    const ElementScope* elementInBuilding = nullptr;

    JUCE_DECLARE_NON_COPYABLE (SyncTree)
};

//==============================================================================
// Node functions. Missing nodes are created with JUCE's get-or-create-child-with-name:
// creations are ordinary tree changes and reach the device like any other.

/** From the root, takes for each type in turn the first child of that type, creating and
    appending one when there is none; returns the last node reached. */
juce::ValueTree getOrCreateChildByPath (const SyncTreePath& path, juce::ValueTree root, juce::UndoManager* undoManager);

/** The same walk over every type but the last. */
juce::ValueTree getOrCreateParentByPath (const SyncTreePath& path, juce::ValueTree root, juce::UndoManager* undoManager);

/** Appends a new node of the path's last type at the end of its parent's children (the
    parent found or created as above) and returns it. */
juce::ValueTree createChildByPath (const SyncTreePath& path, juce::ValueTree root, juce::UndoManager* undoManager);

/** The child of the given type whose position among the parent's children of that type is
    `index` (counting from 0); invalid when there is none. */
juce::ValueTree findChildWithIndex (const juce::ValueTree& parent, const juce::Identifier& type, int index);

/** Calls fn with every direct child of the node whose type is `type`, in child order; nothing
    for an invalid node, and no deeper children. */
void visitChildrenByPath (const juce::ValueTree& node, const juce::Identifier& type,
                          const std::function<void (juce::ValueTree)>& fn);

/** The walk of getOrCreateParentByPath without creating anything: invalid as soon as a node
    on the way is missing. */
juce::ValueTree findParentByPath (const SyncTreePath& path, const juce::ValueTree& root);

/** The first child of the path's last type, under the node that findParentByPath reaches,
    whose key property holds the key as an integer, when it is among the element's places
    (SyncElementKey); invalid when there is none. Creates nothing. */
juce::ValueTree findElementByKey (const SyncTreePath& path, const juce::ValueTree& root, const SyncElementKey& element);
