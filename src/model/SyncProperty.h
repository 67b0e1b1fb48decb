#pragma once

#include "model/SyncTree.h"
#include "model/SyncValueTraits.h"

#include <juce_events/juce_events.h>

#include <mutex>
#include <optional>
#include <shared_mutex>
#include <type_traits>

/** A typed value bound to one property of one node of a mirrored device tree.

    The node is found by a path of node types from the root and, for repeated nodes, a
    position among the siblings of the path's last type (-1 when the node occurs once).
    Missing nodes are created when the property attaches, and a missing property is created
    with the default when it is read. Whenever the tree's value changes the property re-reads
    it and tells its two listener lists, the priority list first; every listener runs on the
    message thread. A full state that replaces the tree's root re-attaches the property.

    This base holds the binding; SyncProperty and SyncSignal decide how a value is cached,
    read and written. */
template <typename T>
class SyncPropertyBase : public juce::Value::Listener,
                         public juce::ChangeListener
{
public:
    using ValueType = T;

    struct Listener
    {
        virtual ~Listener() = default;

        /** The new value is in the property. */
        virtual void syncPropertyChanged (SyncPropertyBase<T>*) {}

        /** The new value is about to be stored: getValue still returns the old one. */
        virtual void syncPropertyValueChanged (SyncPropertyBase<T>*, const T& /*newValue*/) {}
    };

    SyncPropertyBase (SyncTree* treeSource, int childIndex, SyncTreePath nodePath,
                      const juce::Identifier& propertyName, const T& defaultVal)
        : source (treeSource),
          index (childIndex),
          path (std::move (nodePath)),
          name (propertyName),
          defaultValue (defaultVal)
    {
        attachToTree();

        // Known only after the first attachment: a record built locally creates its element
        // by position, and has no key to find it by until its index property is written.
        if (const auto* element = source->getElementInBuilding())
            elementKey = *element;

        source->addChangeListener (this);
    }

    ~SyncPropertyBase() override
    {
        value.removeListener (this);
        source->removeChangeListener (this);
    }

    //==============================================================================
    virtual void treePropertyChanged (const juce::ValueTree& changedNode, const juce::Identifier& property) = 0;
    virtual void treeReattached() = 0;
    virtual T getValue() const = 0;
    virtual void setValue (T newValue) = 0;
    virtual void setValueNow (T newValue) = 0;
    virtual void increment (T amount) = 0;
    virtual void decrement (T amount) = 0;
    virtual void toggle() = 0;

    //==============================================================================
    void addListener (Listener* l)
    {
        if (l != nullptr && ! listeners.contains (l))
            listeners.add (l);
    }

    void addPriorityListener (Listener* l)
    {
        if (l != nullptr && ! priorityListeners.contains (l))
            priorityListeners.add (l);
    }

    void removeListener (Listener* l)
    {
        listeners.remove (l);
        priorityListeners.remove (l);
    }

    /** Binds again to the current tree, re-reads and notifies. A property of an array
        record whose element the tree no longer has binds to nothing: it keeps its last value,
        tells no one, and writes nowhere. Message thread. */
    void reattach()
    {
        value.removeListener (this);
        attachToTree();

        if (isElementGone())
            return;

        treePropertyChanged (node, name);
        treeReattached();
    }

    /** Moves the property to another element (a channel, a pad...). Message thread. */
    void rebind (int newIndex, SyncTreePath newPath, const juce::Identifier& newName)
    {
        value.removeListener (this);
        index = newIndex;
        path = std::move (newPath);
        name = newName;
        // Moved to a position: no longer the element of a key.
        elementKey.reset();

        // Re-attaching attaches: once is enough.
        if (source->root.isValid())
            reattach();
        else
            attachToTree();
    }

    SyncTree* getSource() const noexcept { return source; }
    int getIndex() const noexcept { return index; }
    const juce::ValueTree& getNode() const noexcept { return node; }
    const SyncTreePath& getPath() const noexcept { return path; }
    const juce::Identifier& getName() const noexcept { return name; }
    const T& getDefaultValue() const noexcept { return defaultValue; }

    /** The keyed element this property belongs to, when it was built as part of an array
        record (SyncTree::ElementScope). */
    const std::optional<SyncElementKey>& getElementKey() const noexcept { return elementKey; }

    /** A property of an array record whose element the current tree does not have. */
    bool isElementGone() const noexcept { return elementKey.has_value() && ! node.isValid(); }

    //==============================================================================
    void valueChanged (juce::Value&) override
    {
        treePropertyChanged (node, name);
    }

    /** The tree holder replaced its root. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        reattach();
    }

protected:
    void attachToTree()
    {
        juce::ValueTree treeRoot;

        if (source->root.isValid())
            treeRoot = source->root;
        else if (node.isValid())
            treeRoot = node.getRoot();

        // An array record whose tree was replaced (or whose element went) looks its element up
        // by key: by position it would land on another element of the new tree, or make one.
        if (elementKey.has_value() && ! (node.isValid() && node.getRoot() == treeRoot))
        {
            node = findElementByKey (path, treeRoot, *elementKey);
        }
        else if (auto element = elementNodeInBuilding (treeRoot); element.isValid())
        {
            node = element;
        }
        else
        {
            node = getOrCreateChildByPath (path, treeRoot, undoManager);

            if (index >= 0 && node.isValid() && ! path.empty())
            {
                const auto parent = node.getParent();
                auto found = findChildWithIndex (parent, path.back(), index);

                if (found.isValid())
                    node = found;
                else if (parent.getNumChildren() == index)
                    node = createChildByPath (path, treeRoot, undoManager);
            }
        }

        value.removeListener (this);
        value.referTo (node.isValid() ? node.getPropertyAsValue (name, undoManager, true) : juce::Value());
        value.addListener (this);
    }

    /** The node of the array element whose record is being built, when its builder named it
        and it is the node this property's path and position lead to (the first attachment of
        a record's member); invalid otherwise. */
    juce::ValueTree elementNodeInBuilding (const juce::ValueTree& treeRoot) const
    {
        if (elementKey.has_value() || index < 0 || path.empty())
            return {};

        auto element = source->getElementNodeInBuilding();

        if (! element.isValid() || ! element.hasType (path.back()) || element.getRoot() != treeRoot)
            return {};

        return element;
    }

    template <typename Callback>
    void callListeners (Callback&& callback)
    {
        priorityListeners.call (callback);
        listeners.call (callback);
    }

    SyncTree* const source;
    int index;
    juce::ValueTree node;
    SyncTreePath path;
    juce::Identifier name;
    const T defaultValue;
    juce::UndoManager* const undoManager = nullptr;
    juce::Value value;
    juce::ListenerList<Listener> listeners;
    juce::ListenerList<Listener> priorityListeners;
    std::optional<SyncElementKey> elementKey;

private:
    JUCE_DECLARE_NON_COPYABLE (SyncPropertyBase)
};

//==============================================================================
/** A bound value kept in a cache that any thread may read or write: a write lands in the
    cache at once and reaches the tree on the message thread, later (several writes before
    then coalesced into one) or at once. What reaching the tree means is the kind's own
    handleAsyncUpdate: SyncProperty writes the value, SyncSignal fires it.

    The reader/writer lock guards the cache alone; no listener and no tree operation ever runs
    under it. */
template <typename T>
class CachedTreeValue : public SyncPropertyBase<T>,
                        public juce::AsyncUpdater
{
public:
    CachedTreeValue (SyncTree* treeSource, int childIndex, SyncTreePath nodePath, const juce::Identifier& propertyName,
                     const T& defaultVal)
        : SyncPropertyBase<T> (treeSource, childIndex, std::move (nodePath), propertyName, defaultVal),
          cachedValue (defaultVal)
    {
    }

    T getValue() const override
    {
        std::shared_lock sl (lock);
        return cachedValue;
    }

    /** Reaches the tree later, on the message thread. */
    void setValue (T newValue) override
    {
        store (std::move (newValue));
        triggerAsyncUpdate();
    }

    /** Reaches the tree at once. Message thread. */
    void setValueNow (T newValue) override
    {
        store (std::move (newValue));
        handleAsyncUpdate();
    }

protected:
    void store (T newValue)
    {
        std::unique_lock sl (lock);
        cachedValue = std::move (newValue);
    }

    T cachedValue;
    mutable std::shared_mutex lock;
};

//==============================================================================
/** The synchronised property: a cached copy of the tree value that any thread may read or
    write. A write lands in the cache at once and reaches the tree later, on the message
    thread; several writes before then are coalesced into one. A change that arrives from the
    tree first cancels a local write still pending: the tree's value wins.

    The reader/writer lock guards the cache alone; no listener and no tree operation ever runs
    under it. Construct, re-attach and destroy on the message thread. */
template <typename T>
class SyncProperty : public CachedTreeValue<T>
{
    using Base = SyncPropertyBase<T>;
    using Cache = CachedTreeValue<T>;
    using Traits = SyncValueTraits<T>;
    using Cache::cachedValue;
    using Cache::lock;
    using Cache::store;

public:
    SyncProperty (SyncTree* treeSource, int childIndex, SyncTreePath nodePath,
                  const juce::Identifier& propertyName, const T& defaultVal)
        : Cache (treeSource, childIndex, std::move (nodePath), propertyName, defaultVal)
    {
        // The base has just attached to the current tree: read it, as re-attaching would.
        if (this->source->root.isValid())
        {
            treePropertyChanged (this->node, this->name);
            treeReattached();
        }
        else
        {
            refresh();
        }
    }

    SyncProperty (SyncTree* treeSource, SyncTreePath nodePath,
                  const juce::Identifier& propertyName, const T& defaultVal = T {})
        : SyncProperty (treeSource, -1, std::move (nodePath), propertyName, defaultVal)
    {
    }

    ~SyncProperty() override
    {
        // A value set just before destruction still reaches the tree.
        this->handleUpdateNowIfNeeded();
        this->value.removeListener (this);
        this->source->removeChangeListener (this);
    }

    //==============================================================================
    void increment (T amount) override
    {
        if constexpr (std::is_same_v<T, int>)
        {
            {
                std::unique_lock sl (lock);
                cachedValue += amount;
            }

            this->triggerAsyncUpdate();
        }
        else
        {
            juce::ignoreUnused (amount);
        }
    }

    void decrement (T amount) override
    {
        if constexpr (std::is_same_v<T, int>)
        {
            {
                std::unique_lock sl (lock);
                cachedValue -= amount;
            }

            this->triggerAsyncUpdate();
        }
        else
        {
            juce::ignoreUnused (amount);
        }
    }

    void toggle() override
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            {
                std::unique_lock sl (lock);
                cachedValue = ! cachedValue;
            }

            this->triggerAsyncUpdate();
        }
    }

    /** Exchanges the cached values of two properties under both their write locks; each then
        writes its new value into the tree later, on the message thread. */
    void swapValueWith (SyncProperty& other)
    {
        if (&other == this)
            return;

        {
            std::scoped_lock both (lock, other.lock);
            std::swap (cachedValue, other.cachedValue);
        }

        this->triggerAsyncUpdate();
        other.triggerAsyncUpdate();
    }

    /** Re-attaches when the tree has a root; otherwise caches what reading gives now. */
    void refresh()
    {
        if (this->source->root.isValid())
        {
            this->reattach();
        }
        else
        {
            store (readFromTree());
        }
    }

    void treeReattached() override {}

    void treePropertyChanged (const juce::ValueTree& changedNode, const juce::Identifier& property) override
    {
        // Writing a missing default from readFromTree comes back here; the outer call notifies.
        if (changedNode != this->node || property != this->name || readingFromTree)
            return;

        this->cancelPendingUpdate();

        const T newValue = readFromTree();

        this->callListeners ([this, &newValue] (typename Base::Listener& l) { l.syncPropertyValueChanged (this, newValue); });

        store (newValue);
        this->callListeners ([this] (typename Base::Listener& l) { l.syncPropertyChanged (this); });
    }

    /** The tree write, on the message thread. */
    void handleAsyncUpdate() override
    {
        if (! this->node.isValid())
            return;

        juce::var v;

        {
            std::shared_lock sl (lock);
            v = Traits::toVar (cachedValue);
        }

        // Take a handle: a listener called from inside setProperty may re-attach this property.
        auto target = this->node;
        target.setProperty (this->name, v, this->undoManager);
    }

private:
    /** The tree's value, or the default (then also written into the node) when it is missing. */
    T readFromTree()
    {
        juce::var v;

        if (this->node.isValid())
            if (auto* p = this->node.getPropertyPointer (this->name))
                v = *p;

        if (v.isVoid())
        {
            v = Traits::toVar (this->defaultValue);

            if (this->node.isValid())
            {
                const juce::ScopedValueSetter<bool> svs (readingFromTree, true);
                auto target = this->node;
                target.setProperty (this->name, v, this->undoManager);
            }
        }

        return Traits::fromVar (v);
    }

    bool readingFromTree = false;
};

//==============================================================================
/** Steps for the record walks (RecordMembers::walk and visit) over records of tree
    properties: each step goes through the property's own write, so the tree changes later,
    on the message thread. */
namespace SyncPropertySteps
{
    /** The first takes the second's value. */
    struct CopyValue
    {
        template <typename T>
        void operator() (SyncPropertyBase<T>& to, const SyncPropertyBase<T>& from) const
        {
            to.setValue (from.getValue());
        }
    };

    /** The two exchange their values, under both their locks (SyncProperty::swapValueWith). */
    struct SwapValue
    {
        template <typename T>
        void operator() (SyncProperty<T>& a, SyncProperty<T>& b) const
        {
            a.swapValueWith (b);
        }
    };

    /** The property takes the value it was built with. */
    struct ResetValue
    {
        template <typename T>
        void operator() (SyncPropertyBase<T>& p) const
        {
            p.setValue (p.getDefaultValue());
        }
    };
}
