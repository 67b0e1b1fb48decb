#include "model/SyncTree.h"

#include "model/ConsoleIds.h"
#include "model/sync/Sync.h"
#include "model/sync/SyncMessageFormat.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class SyncTree::FullStateRetry : public juce::Timer
{
public:
    explicit FullStateRetry (SyncTree& o) : owner (o) {}

    void timerCallback() override { owner.retryFullState(); }

private:
    SyncTree& owner;
};

/** The tree's change listeners in the order they were added, each found by its address.
    A listener removed leaves an empty place, so that a walk in progress never misses or
    repeats one; the places are closed up when no walk is running. The broadcaster itself has
    this as its one listener and hands every change on. */
class SyncTree::Listeners : public juce::ChangeListener
{
public:
    void add (juce::ChangeListener* listener)
    {
        if (listener == nullptr || places.count (listener) != 0)
            return;

        places.emplace (listener, order.size());
        order.push_back (listener);
    }

    void remove (juce::ChangeListener* listener)
    {
        const auto found = places.find (listener);

        if (found == places.end())
            return;

        order[found->second] = nullptr;
        places.erase (found);

        if (walks == 0 && order.size() > 2 * places.size() + 16)
            closeUp();
    }

    void clear()
    {
        places.clear();
        std::fill (order.begin(), order.end(), nullptr);

        if (walks == 0)
            order.clear();
    }

    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        // The latest first, as juce::ListenerList calls them; one added meanwhile waits for
        // the next change.
        ++walks;

        for (auto i = order.size(); i > 0; --i)
            if (auto* listener = order[i - 1])
                listener->changeListenerCallback (source);

        if (--walks == 0 && order.size() > places.size())
            closeUp();
    }

private:
    void closeUp()
    {
        order.erase (std::remove (order.begin(), order.end(), nullptr), order.end());

        for (size_t i = 0; i < order.size(); ++i)
            places[order[i]] = i;
    }

    std::vector<juce::ChangeListener*> order;
    std::unordered_map<juce::ChangeListener*, size_t> places;
    int walks = 0;
};

/** How many nodes the root holds, counted once when it is first asked of a root and then
    kept by following every child added and removed anywhere under it, so that a change that
    adds nodes is weighed against the whole tree without walking it. */
class SyncTree::NodeCount : private juce::ValueTree::Listener
{
public:
    ~NodeCount() override { counted.removeListener (this); }

    std::int64_t of (const juce::ValueTree& root)
    {
        if (counted != root)
        {
            counted.removeListener (this);
            counted = root;
            nodes = countNodes (root);
            counted.addListener (this);
        }

        return nodes;
    }

private:
    static std::int64_t countNodes (const juce::ValueTree& tree)
    {
        // A tree grown by additions may be deeper than any one message: no recursion.
        std::int64_t n = 0;
        std::vector<juce::ValueTree> toVisit;

        if (tree.isValid())
            toVisit.push_back (tree);

        while (! toVisit.empty())
        {
            const auto node = std::move (toVisit.back());
            toVisit.pop_back();
            ++n;

            for (const auto& child : node)
                toVisit.push_back (child);
        }

        return n;
    }

    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree& child) override { nodes += countNodes (child); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree& child, int) override { nodes -= countNodes (child); }

    juce::ValueTree counted;
    std::int64_t nodes = 0;
};

SyncTree::SyncTree()
    : fullStateRetry (std::make_unique<FullStateRetry> (*this)),
      listeners (std::make_unique<Listeners>()),
      nodeCount (std::make_unique<NodeCount>())
{
    juce::ChangeBroadcaster::addChangeListener (listeners.get());
}

SyncTree::~SyncTree()
{
    juce::ChangeBroadcaster::removeChangeListener (listeners.get());
    fullStateRetry->stopTimer();

    // The synchroniser goes first: it listens to the root.
    synchroniser.reset();
    root = {};
}

void SyncTree::addChangeListener (juce::ChangeListener* listener)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    listeners->add (listener);
}

void SyncTree::removeChangeListener (juce::ChangeListener* listener)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    listeners->remove (listener);
}

void SyncTree::removeAllChangeListeners()
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    listeners->clear();
}

SyncTree::ElementScope::ElementScope (SyncTree& t, SyncElementKey e, juce::ValueTree n)
    : tree (t), outer (t.elementInBuilding), element (std::move (e)), node (std::move (n))
{
    tree.elementInBuilding = this;
}

SyncTree::ElementScope::~ElementScope()
{
    tree.elementInBuilding = outer;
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

    // An empty message changes nothing.
    if (numBytes == 0)
        return;

    if (SyncMessageFormat::isFullState (data, numBytes))
    {
        // Only a state that decodes completely to a console tree may replace the mirror: a
        // truncated one would read as a smaller tree, and re-attaching the properties would
        // then recreate the missing nodes with defaults and send them to the console over its
        // real settings.
        auto newRoot = SyncMessageFormat::decodeFullState (data, numBytes, ConsoleIds::Velmaro);

        if (! newRoot.isValid())
        {
            askForFullState();
            return;
        }

        synchroniser.reset();
        root = newRoot;
        synchroniser = std::make_unique<Sync> (*this);
        synchronised = true;
        stopAskingForFullState();
        sendChangeMessage();
        return;
    }

    // A change that does not decode is never applied: its counts could ask for anything.
    const auto shape = SyncMessageFormat::shapeOf (data, numBytes);

    if (! shape.wellFormed || ! root.isValid())
    {
        lostStep();
        return;
    }

    // Many small additions could otherwise grow the mirror without end, past anything a full
    // state may carry: such a change is refused as one the mirror cannot follow.
    const auto adding = shape.nodesAdded;

    if (adding > 0 && nodeCount->of (root) + adding > SyncMessageFormat::maxNodesPerTree)
    {
        if (synchronised)
            juce::Logger::writeToLog ("Console tree: a change adding " + juce::String (adding) + " nodes was refused, as the tree would hold more than "
                                      + juce::String (SyncMessageFormat::maxNodesPerTree));

        lostStep();
        return;
    }

    if (synchroniser != nullptr)
        synchroniser->lastReceived.replaceAll (data, numBytes);

    juce::ValueTree handle (root);
    const bool applied = juce::ValueTreeSynchroniser::applyChange (handle, data, numBytes, nullptr);

    if (synchroniser != nullptr)
        synchroniser->lastReceived.reset();

    if (! applied)
        lostStep();
}

void SyncTree::lostStep()
{
    // The peer changed something the mirror could not follow, so the two trees may differ.
    // Ask for the whole state; until it arrives local changes are held back, as they are
    // before the first one. Before that (or while already asking) there is nothing more to
    // do: the request is out, and is repeated until answered.
    if (! isClient() || ! synchronised)
        return;

    synchronised = false;
    askForFullState();
    synchronisationLost();
}

void SyncTree::askForFullState()
{
    if (! isClient())
        return;

    sendMessage (fullSyncRequest().getData(), fullSyncRequest().getSize());
    fullStateRetry->startTimer (firstFullStateRetryMs);
}

void SyncTree::retryFullState()
{
    if (synchronised || ! isClient())
    {
        stopAskingForFullState();
        return;
    }

    // A lost request (or a lost answer) would otherwise leave the mirror out of step for
    // good; asking less and less often keeps a console that is slow to answer from being
    // flooded with requests.
    sendMessage (fullSyncRequest().getData(), fullSyncRequest().getSize());
    fullStateRetry->startTimer (juce::jmin (2 * fullStateRetry->getTimerInterval(), longestFullStateRetryMs));
}

void SyncTree::stopAskingForFullState()
{
    fullStateRetry->stopTimer();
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

    // Every bound property finds its node here, among the hundreds of children of a console's
    // root. The search for the first node of the type makes no handle per child; handles are
    // made only from there on (nodes of one type are usually together).
    const auto first = parent.getChildWithName (type);

    if (! first.isValid())
        return {};

    int count = 0;

    for (int i = parent.indexOf (first), n = parent.getNumChildren(); i < n; ++i)
        if (auto child = parent.getChild (i); child.hasType (type) && count++ == index)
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

juce::ValueTree findElementByKey (const SyncTreePath& path, const juce::ValueTree& root, const SyncElementKey& element)
{
    if (path.empty())
        return {};

    const auto container = findParentByPath (path, root);

    // The keys seen so far: an element past the array's places is none, as the array has it.
    std::unordered_set<int> keysBefore;

    for (const auto& child : container)
    {
        if (! child.hasType (path.back()))
            continue;

        const auto* key = child.getPropertyPointer (element.property);

        if (key == nullptr || ! key->isInt())
            continue;

        if ((int) *key == element.key)
            return child;

        if (keysBefore.insert ((int) *key).second && (int) keysBefore.size() >= element.places)
            break;
    }

    return {};
}

void visitChildrenByPath (const juce::ValueTree& node, const juce::Identifier& type,
                          const std::function<void (juce::ValueTree)>& fn)
{
    if (! node.isValid())
        return;

    for (const auto& child : node)
        if (child.hasType (type))
            fn (child);
}
