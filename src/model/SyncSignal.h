#pragma once

#include "model/SyncProperty.h"
#include "model/sync/SyncMessageFormat.h"

/** What a signal stores in its tree property: the value fired and a toggle that alternates
    with every firing, so that firing the same value twice still changes the tree. */
struct SyncSignalRecord
{
    juce::var signalValue { 0 };
    juce::var toggle { false };

    /** Both values in JUCE's var stream format, one after the other. */
    juce::MemoryBlock serialise() const
    {
        juce::MemoryOutputStream out (256);
        signalValue.writeToStream (out);
        toggle.writeToStream (out);
        return out.getMemoryBlock();
    }

    /** A var that holds no memory block, or a block whose first value does not decode within
        the synchroniser's bounds, decodes as a void value and a false toggle; a second value
        that does not decode leaves the toggle false. The block comes from the device. */
    static SyncSignalRecord decode (const juce::var& stored)
    {
        SyncSignalRecord r { {}, false };

        if (auto* block = stored.getBinaryData())
        {
            const auto* bytes = static_cast<const char*> (block->getData());
            const auto firstSize = SyncMessageFormat::wellFormedValueSize (bytes, block->getSize());

            if (firstSize == 0)
                return r;

            juce::MemoryInputStream in (*block, false);
            r.signalValue = juce::var::readFromStream (in);

            // The second value starts where the first value's encoding ends.
            if (SyncMessageFormat::wellFormedValueSize (bytes + firstSize, block->getSize() - firstSize) != 0
                && in.setPosition ((juce::int64) firstSize))
                r.toggle = static_cast<bool> (juce::var::readFromStream (in));
        }

        return r;
    }
};

/** A synchronised property used as a one-shot event channel with the device.

    Every firing rewrites the tree property (the value and an alternating toggle), so the
    synchroniser always sends it; every change that arrives notifies the listeners with
    syncPropertyChanged, without comparing values. A signal writes nothing into the tree
    until it first fires. Values travel as int (integers and enumerations), double, bool or
    text. */
template <typename T>
class SyncSignal : public CachedTreeValue<T>
{
    using Base = SyncPropertyBase<T>;
    using Cache = CachedTreeValue<T>;
    using Cache::cachedValue;
    using Cache::lock;
    using Cache::store;

public:
    SyncSignal (SyncTree* treeSource, int childIndex, SyncTreePath nodePath,
                const juce::Identifier& propertyName, const T& defaultVal)
        : Cache (treeSource, childIndex, std::move (nodePath), propertyName, defaultVal)
    {
        if (this->source->root.isValid())
        {
            this->reattach();
        }
        else
        {
            store (readSignal());
        }
    }

    SyncSignal (SyncTree* treeSource, SyncTreePath nodePath,
                const juce::Identifier& propertyName, const T& defaultVal = T {})
        : SyncSignal (treeSource, -1, std::move (nodePath), propertyName, defaultVal)
    {
    }

    ~SyncSignal() override
    {
        this->cancelPendingUpdate();
        this->value.removeListener (this);
        this->source->removeChangeListener (this);
    }

    void increment (T) override {}
    void decrement (T) override {}
    void toggle() override {}
    void treeReattached() override {}

    void treePropertyChanged (const juce::ValueTree& changedNode, const juce::Identifier& property) override
    {
        if (changedNode != this->node || property != this->name)
            return;

        store (readSignal());

        this->callListeners ([this] (typename Base::Listener& l) { l.syncPropertyChanged (this); });
    }

    void handleAsyncUpdate() override
    {
        fire();
    }

private:
    static juce::var toSignalVar (const T& v)
    {
        if constexpr (std::is_enum_v<T>)
            return static_cast<int> (v);
        else
            return v;
    }

    /** The value as a property of the type reads it: a console's double for an integer
        signal is clamped, never cast as it is. */
    static T fromSignalVar (const juce::var& v)
    {
        return SyncValueTraits<T>::fromVar (v);
    }

    void fire()
    {
        if (! this->node.isValid())
            return;

        T v;

        {
            std::shared_lock sl (lock);
            v = cachedValue;
        }

        record.signalValue = toSignalVar (v);
        record.toggle = ! static_cast<bool> (record.toggle);

        auto target = this->node;
        target.setProperty (this->name, record.serialise(), this->undoManager);
    }

    /** The value in the tree, or the default when the property is absent; nothing is written. */
    T readSignal()
    {
        const auto fallback = SyncSignalRecord { toSignalVar (this->defaultValue), false }.serialise();
        const auto stored = this->node.isValid() ? this->node.getProperty (this->name, fallback)
                                                 : juce::var (fallback);
        auto decoded = SyncSignalRecord::decode (stored);

        if (! decoded.signalValue.isVoid())
            record = std::move (decoded);

        return fromSignalVar (record.signalValue);
    }

    SyncSignalRecord record;
};
