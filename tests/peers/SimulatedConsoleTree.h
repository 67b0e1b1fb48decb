#pragma once

#include "model/ConsoleIds.h"
#include "model/SyncTree.h"
#include "model/sync/Sync.h"
#include "support/MessageLoop.h"

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

namespace peers
{
    /** A console's own tree, linked to an application-side SyncTree as the transport would
        link them, but directly and synchronously: the console's changes reach the mirror
        through applyIncomingMessage, the mirror's messages are applied to the console's tree.
        The console never echoes what it is applying. */
    class SimulatedConsoleTree : public SyncTree
    {
    public:
        explicit SimulatedConsoleTree (juce::ValueTree initialDeviceTree = juce::ValueTree (ConsoleIds::Velmaro))
            : deviceTree (initialDeviceTree), device (*this)
        {
        }

        ~SimulatedConsoleTree() override
        {
            // Properties are gone by now; nothing more may reach the device.
            linked = false;
        }

        bool isClient() const override { return true; }

        void sendMessage (const void* data, size_t numBytes) override
        {
            sent.emplace_back (data, numBytes);

            if (! linked)
                return;

            // The console answers a request for its state, as a real one does.
            if (juce::MemoryBlock (data, numBytes) == fullSyncRequest())
            {
                sendFullState();
                return;
            }

            const juce::ScopedValueSetter<bool> svs (device.applying, true);
            juce::ValueTreeSynchroniser::applyChange (deviceTree, data, numBytes, nullptr);
        }

        /** The console sends its whole tree, as it does when asked for a full synchronisation. */
        void sendFullState() { device.sendFullSyncCallback(); }

        /** The console sends its whole tree and the mirror takes it in: every bound property
            has re-attached when this returns. */
        void receiveFullState()
        {
            sendFullState();
            dispatchPendingMessages();
        }

        /** Lets every pending write of the mirror happen, then forgets what it sent so far. */
        void settle()
        {
            testsupport::drainMessageLoop();
            sent.clear();
        }

        /** The console's own node of a type, at its position among the children of that type;
            invalid when there is none. */
        juce::ValueTree deviceNode (const juce::Identifier& type, int position = 0) const
        {
            return findChildWithIndex (deviceTree, type, position);
        }

        /** The tree the console itself holds. */
        juce::ValueTree deviceTree;

        /** Every message the mirror sent, in order. */
        std::vector<juce::MemoryBlock> sent;

        bool linked = true;

    private:
        struct Device : public juce::ValueTreeSynchroniser
        {
            explicit Device (SimulatedConsoleTree& o) : juce::ValueTreeSynchroniser (o.deviceTree), owner (o) {}

            void stateChanged (const void* data, size_t numBytes) override
            {
                if (! applying && owner.linked)
                    owner.applyIncomingMessage (data, numBytes);
            }

            SimulatedConsoleTree& owner;
            bool applying = false;
        };

        Device device;
    };
}
