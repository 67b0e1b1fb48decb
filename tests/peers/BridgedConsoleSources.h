#pragma once

#include "devices/ConsoleTreeBridges.h"
#include "model/ConsoleStateRecords.h"

#include <memory>
#include <vector>

namespace peers
{
    /** A main console's mixer records with the nineteen source bridges its console model keeps
        them in step with the console's tree by, active: a page built on `mixer.channels` sees
        the tree's values there, and what it writes there reaches the tree as the model sends it. */
    struct BridgedConsoleSources
    {
        explicit BridgedConsoleSources (SyncTree& tree)
        {
            for (int s = 0; s < (int) mixer.channels.size(); ++s)
            {
                bridges.push_back (std::make_unique<SourceSyncTreeBridge> (&tree, &mixer.channels[(size_t) s], s, false,
                                                                           SourceBridgeFields { .mixLink = false, .phaseFlip = true }));
                bridges.back()->active.set (true);
            }
        }

        MixerRecords<19, 9> mixer;
        std::vector<std::unique_ptr<SourceSyncTreeBridge>> bridges;
    };
}
