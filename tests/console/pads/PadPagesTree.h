#pragma once

// A console's tree mirrored directly (no transport) with its pad array, for the pad pages that
// need nothing more: what the console reports, what the page wrote.

#include "core/Property_Base.h"
#include "model/ConsoleIds.h"
#include "model/SoundPads.h"
#include "peers/ConsoleTreeShape.h"
#include "peers/SimulatedConsoleTree.h"
#include "peers/SyncChanges.h"
#include "support/MessageLoop.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace padtests
{
    /** Eight pads; the phone book holds an entry at each of the indices given, named
        "Entry <index>" with the address "sip:<index>@calls.example". */
    struct PadPagesTree
    {
        static juce::ValueTree makeTree (std::initializer_list<int> phoneBookIndices)
        {
            namespace ids = ConsoleIds;
            auto shape = peers::ConsoleTreeShape::forProduct (0x30);
            shape.pads = 8;
            shape.phoneBookEntries = 0;
            auto tree = peers::buildConsoleTree (shape);
            auto book = tree.getChildWithName (ids::SIPPHONEBOOKARRAY);

            for (auto index : phoneBookIndices)
                book.appendChild (makeEntry (index), nullptr);

            return tree;
        }

        static juce::ValueTree makeEntry (int index)
        {
            namespace ids = ConsoleIds;
            auto entry = peers::consoletree::makeNode (ids::SIPPHONEBOOK, index);
            entry.setProperty (ids::phoneBookIdx, index, nullptr)
                .setProperty (ids::entryName, "Entry " + juce::String (index), nullptr)
                .setProperty (ids::phoneBookCallAddress, "sip:" + juce::String (index) + "@calls.example", nullptr);
            return entry;
        }

        explicit PadPagesTree (std::initializer_list<int> phoneBookIndices = {}) : console (makeTree (phoneBookIndices))
        {
            console.receiveFullState();
            pads = std::make_unique<VlSyncTypes::SoundPads> (&console);
            console.settle();
        }

        /** The console's "PAD" node of that index (they are in index order). */
        juce::ValueTree consolePad (int index) const
        {
            return console.deviceTree.getChildWithName (ConsoleIds::SOUNDPADS).getChild (index);
        }

        /** The console changes one of the pad's values and the mirror hears it. */
        void consoleSetsPad (int index, const juce::Identifier& property, const juce::var& value)
        {
            consolePad (index).setProperty (property, value, nullptr);
            testsupport::drainMessageLoop();
        }

        /** The values the application sent for the property since the last settle, in order. */
        std::vector<juce::var> writesOf (const juce::Identifier& property)
        {
            testsupport::drainMessageLoop();
            std::vector<juce::var> values;

            for (auto& change : peers::propertyChanges (console.sent, property))
                values.push_back (change.value);

            return values;
        }

        peers::SimulatedConsoleTree console;
        std::unique_ptr<VlSyncTypes::SoundPads> pads;
        Property<int> selectedPadIndex { -1 };
    };
}
