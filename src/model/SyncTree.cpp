#include "model/SyncTree.h"

#include "transport/Sync.h"

SyncTree::SyncTree() = default;

SyncTree::~SyncTree()
{
    // The synchroniser goes first: it listens to the root.
    synchroniser.reset();
    root = {};
}

void SyncTree::applyIncomingMessage (const void* data, size_t numBytes)
{
    const auto& request = fullSyncRequest();

    if (numBytes == request.getSize() && request.matches (data, numBytes))
    {
        if (synchroniser != nullptr)
            synchroniser->sendFullSyncCallback();

        return;
    }

    constexpr char fullStateChange = 2;
    const bool isFullState = numBytes > 0 && static_cast<const char*> (data)[0] == fullStateChange;

    if (synchroniser != nullptr && ! isFullState)
        synchroniser->lastReceived.replaceAll (data, numBytes);

    juce::ValueTree handle (root);
    juce::ValueTreeSynchroniser::applyChange (handle, data, numBytes, nullptr);

    // A full state that does not decode to a tree would leave us with no mirror at all; keep
    // the one we have and wait for the next.
    if (handle != root && handle.isValid())
    {
        synchroniser.reset();
        root = handle;
        synchroniser = std::make_unique<Sync> (*this);
        synchronised = true;
        sendChangeMessage();
    }

    if (synchroniser != nullptr)
        synchroniser->lastReceived.reset();
}

//==============================================================================
juce::ValueTree getOrCreateChildByPath (const SyncTreePath& path, juce::ValueTree root, juce::UndoManager* undoManager)
{
    if (! root.isValid())
        return {};

    for (const auto& type : path)
        root = root.getOrCreateChildWithName (type, undoManager);

    return root;
}

juce::ValueTree getOrCreateParentByPath (const SyncTreePath& path, juce::ValueTree root, juce::UndoManager* undoManager)
{
    if (! root.isValid())
        return {};

    for (size_t i = 0; i + 1 < path.size(); ++i)
        root = root.getOrCreateChildWithName (path[i], undoManager);

    return root;
}

juce::ValueTree createChildByPath (const SyncTreePath& path, juce::ValueTree root, juce::UndoManager* undoManager)
{
    if (! root.isValid() || path.empty())
        return {};

    auto parent = getOrCreateParentByPath (path, root, undoManager);
    juce::ValueTree child (path.back());
    parent.appendChild (child, undoManager);
    return child;
}

juce::ValueTree findChildWithIndex (const juce::ValueTree& parent, const juce::Identifier& type, int index)
{
    if (index < 0)
        return {};

    int count = 0;

    for (const auto& child : parent)
        if (child.hasType (type) && count++ == index)
            return child;

    return {};
}

juce::ValueTree findParentByPath (const SyncTreePath& path, const juce::ValueTree& root)
{
    juce::ValueTree node (root);

    for (size_t i = 0; node.isValid() && i + 1 < path.size(); ++i)
        node = node.getChildWithName (path[i]);

    return node;
}
