#pragma once

#include "model/SyncTree.h"

#include <functional>
#include <memory>
#include <unordered_map>

namespace SyncArray
{
    /** Builds the record of the element keyed `index`, bound to the element node at
        `childPosition` (created there when the container holds exactly that many children).
        The record's properties belong to their element by its key from then on: a full state
        moves them to the element with the same key in the new tree, or binds them to nothing
        when it has none, wherever the record is held (SyncTree::ElementScope). */
    template <typename T>
    std::shared_ptr<T> makeElementRecord (SyncTree* tree, const SyncTreePath& path, int childPosition, int index,
                                          juce::ValueTree elementNode = {})
    {
        const SyncTree::ElementScope scope (*tree, SyncElementKey { T::indexProperty(), index, T::places }, std::move (elementNode));
        return std::make_shared<T> (tree, path, childPosition, index);
    }

    /** Mirrors the children of one node of a device tree as records keyed by an integer that
        each child holds in the record type's index property.

        The collection follows the tree: a child of the element type that appears with an
        integer index (or gets one later) adds a record, a child that goes removes its record.
        The application may add and remove records too, which adds or removes the child. A full
        state rebuilds the whole collection: the records are dropped without a word, each child
        then announced as added (a rebuild that leaves the collection empty announces one
        change). Records are shared: a page may keep one after the
        array dropped it; a full state then moves it to the element of its key in the new tree,
        or leaves it bound to nothing (makeElementRecord).

        The console sends the children: the collection holds no more records than the family
        has places (`T::places`), the first that many distinct keys in child order. A child
        past them gets no record (one log line says how many were left), so nothing is built
        or written back for it; it stays in the mirror as the console sent it. Building the
        collection takes one step per child. Records the application adds itself count
        among the places but are never refused.

        `T` is built from (SyncTree*, path, child position, index) and binds its properties to
        the element node at that position; `T::indexProperty()` names its index property and
        `T::places` the most elements its family has. Message thread only. */
    template <typename T>
    class Indexed : public juce::ValueTree::Listener,
                    public juce::ChangeListener
    {
    public:
        using Record = std::shared_ptr<T>;

        struct Listener
        {
            virtual ~Listener() = default;
            virtual void syncArrayElementAdded (Indexed<T>*, const Record&) {}
            virtual void syncArrayElementRemoved (Indexed<T>*, const Record&) {}
            virtual void syncArrayChanged (Indexed<T>*) {}
        };

        /** The path names the container from the root, then the element type. */
        Indexed (SyncTree* tree, SyncTreePath containerThenElementType)
            : elements (8),
              syncTree (tree),
              arrayTree (containerThenElementType.front()),
              path (std::move (containerThenElementType)),
              indexProperty (T::indexProperty())
        {
            jassert (path.size() >= 2);
            static_assert (T::places > 0);
            elements.max_load_factor (1.0f);
            arrayTree.addListener (this);
            syncTree->addChangeListener (this);
            rebuild();
        }

        ~Indexed() override
        {
            syncTree->removeChangeListener (this);
            arrayTree.removeListener (this);
        }

        Record get (int index) const
        {
            auto it = elements.find (index);
            return it != elements.end() ? it->second : Record();
        }

        bool contains (int index) const { return elements.find (index) != elements.end(); }

        /** Creates a record and its child node; the index must not be present yet. */
        Record add (int index)
        {
            jassert (! contains (index));
            const auto childPosition = arrayTree.getNumChildren();

            Record record;

            {
                const juce::ScopedValueSetter<bool> svs (ignoreTreeChanges, true);
                record = makeElementRecord<T> (syncTree, path, childPosition, index);
            }

            elements.emplace (index, record);
            notifyAdded (record);
            return elements[index];
        }

        Record getOrAdd (int index) { return contains (index) ? get (index) : add (index); }

        /** Removes the record and its child node; false when there was none. */
        bool remove (int index)
        {
            auto it = elements.find (index);

            if (it == elements.end())
                return false;

            const auto record = it->second;

            if (onElementRemoved)
                onElementRemoved (record);

            listeners.call ([this, &record] (Listener& l) { l.syncArrayElementRemoved (this, record); });
            elements.erase (index);

            for (const auto& child : arrayTree)
            {
                if (child.hasType (elementType()) && isIndex (child[indexProperty], index))
                {
                    const juce::ScopedValueSetter<bool> svs (ignoreTreeChanges, true);
                    arrayTree.removeChild (child, nullptr);
                    break;
                }
            }

            notifyChanged();
            return true;
        }

        void addListener (Listener* l)
        {
            if (! listeners.contains (l)) listeners.add (l);
        }
        void removeListener (Listener* l) { listeners.remove (l); }

        int size() const noexcept { return (int) elements.size(); }
        const juce::ValueTree& getArrayTree() const noexcept { return arrayTree; }

        std::function<void (const Record&)> onElementAdded;
        std::function<void (const Record&)> onElementRemoved;
        std::function<void()> onArrayChanged;

    private:
        const juce::Identifier& elementType() const { return path.back(); }

        static bool isIndex (const juce::var& v, int index) { return v.isInt() && (int) v == index; }

        /** A full state replaced the tree: every record is built afresh. */
        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            rebuild();
        }

        void rebuild()
        {
            if (! syncTree->root.isValid())
                return;

            const auto hadRecords = ! elements.empty();
            elements.clear();
            arrayTree = findParentByPath (path, syncTree->root);
            refusalLogged = false;

            int position = 0, refused = 0;

            for (const auto& child : arrayTree)
            {
                if (child.hasType (elementType()) && addFor (child, position) == Outcome::refused)
                    ++refused;

                ++position;
            }

            if (refused > 0)
                logRefused (refused);

            // The records go without a word; with none added back, the listeners would go on
            // showing them (another console's elements) until some later change.
            if (hadRecords && elements.empty())
                notifyChanged();
        }

        enum class Outcome
        {
            none,
            added,
            refused
        };

        /** `childPosition` is the child's position in the container when the caller knows it
            (-1 to look it up). */
        Outcome addFor (const juce::ValueTree& child, int childPosition = -1)
        {
            if (! child.isValid())
                return Outcome::none;

            const auto* indexValue = child.getPropertyPointer (indexProperty);

            if (indexValue == nullptr || ! indexValue->isInt())
                return Outcome::none;

            const int index = *indexValue;

            if (contains (index))
                return Outcome::none;

            // Past the family's places: no record, so nothing is built or written for it.
            if (size() >= T::places)
                return Outcome::refused;

            if (childPosition < 0)
                childPosition = arrayTree.indexOf (child);

            if (childPosition < 0)
                childPosition = arrayTree.getNumChildren();

            Record record;

            {
                // The record's own default writes are not news for the array; and a record
                // bound outside the container would otherwise append a node that, once given
                // its index, is taken for another element with the same index.
                const juce::ScopedValueSetter<bool> svs (ignoreTreeChanges, true);
                record = makeElementRecord<T> (syncTree, path, childPosition, index,
                                               child.getParent() == arrayTree ? child : juce::ValueTree());
            }

            elements.emplace (index, record);
            notifyAdded (record);
            return Outcome::added;
        }

        /** Once per full state, and once for the elements that come one by one after it. */
        void logRefused (int count)
        {
            if (refusalLogged)
                return;

            refusalLogged = true;
            juce::Logger::writeToLog ("Console array " + path.front().toString() + ": " + juce::String (count)
                                      + (count == 1 ? " element" : " elements") + " past its " + juce::String (T::places)
                                      + " places ignored");
        }

        void notifyAdded (const Record& record)
        {
            if (onElementAdded)
                onElementAdded (record);

            if (onArrayChanged)
                onArrayChanged();

            listeners.call ([this, &record] (Listener& l) {
                l.syncArrayElementAdded (this, record);
                l.syncArrayChanged (this);
            });
        }

        void notifyChanged()
        {
            if (onArrayChanged)
                onArrayChanged();

            listeners.call ([this] (Listener& l) { l.syncArrayChanged (this); });
        }

        void valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property) override
        {
            if (ignoreTreeChanges)
                return;

            if (node.isValid() && node.hasType (elementType()) && property == indexProperty)
                if (addFor (node) == Outcome::refused)
                    logRefused (1);
        }

        void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override
        {
            if (ignoreTreeChanges)
                return;

            if (parent == arrayTree && child.isValid() && child.hasType (elementType()) && child.hasProperty (indexProperty))
                if (addFor (child) == Outcome::refused)
                    logRefused (1);
        }

        void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int) override
        {
            if (ignoreTreeChanges)
                return;

            if (parent != arrayTree || ! child.isValid() || ! child.hasType (elementType()))
                return;

            const auto& indexValue = child[indexProperty];

            if (! indexValue.isInt() || ! contains ((int) indexValue))
                return;

            const int index = indexValue;
            const auto record = elements[index];

            if (onElementRemoved)
                onElementRemoved (record);

            listeners.call ([this, &record] (Listener& l) { l.syncArrayElementRemoved (this, record); });
            elements.erase (index);
            notifyChanged();
        }

        std::unordered_map<int, Record> elements;
        SyncTree* const syncTree;
        juce::ValueTree arrayTree;
        SyncTreePath path;
        juce::Identifier indexProperty;
        juce::ListenerList<Listener> listeners;
        bool ignoreTreeChanges = false;
        bool refusalLogged = false;

        JUCE_DECLARE_NON_COPYABLE (Indexed)
    };
}
