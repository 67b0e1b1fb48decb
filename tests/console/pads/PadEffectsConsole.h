#pragma once

// A console tree with effect pads and their effect sets, for the pad effect editors' suites.

#include "peers/SimulatedConsoleTree.h"
#include "peers/SyncChanges.h"
#include "support/MessageLoop.h"

#include "model/ConsoleIds.h"
#include "model/SoundPads.h"

#include <memory>
#include <vector>

namespace padeffects
{
    /** A console with pads 0 (effect), 1 (sound) and 2 (effect), each with its effects set. */
    struct PadsConsole
    {
        PadsConsole()
        {
            using Pad = VlSyncTypes::Pad;
            namespace ids = ConsoleIds;
            juce::ValueTree padList (ids::SOUNDPADS), effects (ids::PADEFFECTS);

            for (auto [index, type] : { std::pair { 0, Pad::padTypeEffect }, std::pair { 1, Pad::padTypeSound }, std::pair { 2, Pad::padTypeEffect } })
            {
                padList.appendChild (juce::ValueTree (ids::PAD, { { ids::padIdx, index }, { ids::padType, (int) type } }), nullptr);
                effects.appendChild (juce::ValueTree (ids::EFFECTS_PARAMETERS, { { ids::effectsIdx, index } }), nullptr);
            }

            tree.deviceTree.appendChild (padList, nullptr);
            tree.deviceTree.appendChild (effects, nullptr);
            tree.receiveFullState();
            pads = std::make_unique<VlSyncTypes::SoundPads> (&tree);
        }

        /** The console's own effects node of the pad. */
        juce::ValueTree effectsOf (int pad)
        {
            for (const auto& node : tree.deviceTree.getChildWithName (ConsoleIds::PADEFFECTS))
                if (node[ConsoleIds::effectsIdx] == juce::var (pad))
                    return node;

            return {};
        }

        std::vector<peers::PropertyChange> writes() { return peers::propertyChanges (tree.sent); }

        /** What reached the console's pads since the last call, as "property=value", in order. */
        std::vector<juce::String> padWrites()
        {
            testsupport::drainMessageLoop();
            std::vector<juce::String> all;

            for (auto& c : writes())
                if (c.property.startsWith ("pad"))
                    all.push_back (c.property + "=" + c.value.toString());

            tree.settle();
            return all;
        }

        peers::SimulatedConsoleTree tree;
        std::unique_ptr<VlSyncTypes::SoundPads> pads;
        Property<int> selectedPad { -1 };
    };
}
