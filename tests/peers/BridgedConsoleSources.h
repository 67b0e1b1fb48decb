#pragma once

#include "devices/ConsoleTreeBridges.h"
#include "model/ConsoleStateRecords.h"

#include <memory>
#include <vector>

namespace peers
{
    /** A main console's source records with the nineteen source bridges its console model keeps
        them in step with the console's tree by, active: a page built on them sees the tree's
        values there, and what it writes there reaches the tree as the model sends it. The
        records are `mixer`'s, or a slot's whose own model does not synchronise. */
    struct BridgedConsoleSources
    {
        explicit BridgedConsoleSources (SyncTree& tree) : BridgedConsoleSources (tree, mixer.channels) {}

        BridgedConsoleSources (SyncTree& tree, std::array<SourceState, 19>& sources)
        {
            for (int s = 0; s < (int) sources.size(); ++s)
            {
                bridges.push_back (std::make_unique<SourceSyncTreeBridge> (&tree, &sources[(size_t) s], s, false,
                                                                           SourceBridgeFields { .mixLink = false, .phaseFlip = true }));
                bridges.back()->active.set (true);
            }
        }

        MixerRecords<19, 9> mixer;
        std::vector<std::unique_ptr<SourceSyncTreeBridge>> bridges;
    };
}
