#include "engine/groups/ConsoleWideGroupSet.h"
#include "model/ConsoleArrays.h"
#include "model/EffectsParameters.h"
#include "model/SoundPads.h"
#include "peers/ConsoleTreeShape.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
    /** What the application keeps for as long as it runs, on the one mirror that follows the
        selected console: the console-wide groups, every keyed array (some of them more than
        once: the engine's, the pad assigner's, the calling pages'), and a record of each kind
        held by a page. */
    struct LongLivedHolders
    {
        explicit LongLivedHolders (SyncTree* t) : groups (t)
        {
            pads.push_back (std::make_unique<VlSyncTypes::SoundPads> (t));

            for (int i = 0; i < 3; ++i)
                phoneBooks.push_back (std::make_unique<VlSyncTypes::SIPPhoneBookEntries> (t));

            padEffects = std::make_unique<VlSyncTypes::PadEffects> (t);

            // The last element of each: the ones the next console lacks.
            heldPad = groups.soundPads->get (63);
            heldShow = groups.shows->get (7);
            heldPreset = groups.fxPresets->get (2);
            heldEntry = phoneBooks.front()->get (15);
            heldEffects = VlSyncTypes::PadEffects::find (t, 63);
        }

        ConsoleWideGroupSet groups;
        /** The pad assigner's own. */
        std::vector<std::unique_ptr<VlSyncTypes::SoundPads>> pads;
        /** The property engine's and the calling pages'. */
        std::vector<std::unique_ptr<VlSyncTypes::SIPPhoneBookEntries>> phoneBooks;
        std::unique_ptr<VlSyncTypes::PadEffects> padEffects;
        std::shared_ptr<VlSyncTypes::Pad> heldPad;
        std::shared_ptr<VlSyncTypes::Show> heldShow;
        std::shared_ptr<VlSyncTypes::FxPreset> heldPreset;
        std::shared_ptr<VlSyncTypes::SIPPhoneBookEntry> heldEntry;
        std::shared_ptr<VlSyncEffects::EffectsParameters<0>> heldEffects;
    };
}

namespace
{
    /** The compact console's own tree as it is once the application has mirrored it before:
        what the application binds and a fresh simulated tree lacks (a third storage volume,
        the receiver's radio id) was written into it then, as into any console the first time.
        So what the switch below sends is the switch's alone. */
    juce::ValueTree compactConsole()
    {
        auto fewer = peers::ConsoleTreeShape::forProduct (0x4F);
        fewer.shows = 4;
        fewer.fxPresets = 2;
        fewer.phoneBookEntries = 5;

        peers::SimulatedConsoleTree console (peers::buildConsoleTree (fewer));
        console.receiveFullState();
        {
            LongLivedHolders holders (&console);
            testsupport::drainMessageLoop();
        }
        testsupport::drainMessageLoop();
        return console.deviceTree.createCopy();
    }
}

/** A main console's whole state mirrored with every long-lived holder on it, then the whole
    state of a compact console with fewer elements (48 pads and pad effect sets, 4 shows, 2 FX
    presets, 5 phone-book entries) that the application has mirrored before: the messages the
    compact console receives. 0 is right. */
static void device_switch_unasked_writes (benchmark::State& state)
{
    double writes = 0;

    for (auto _ : state)
    {
        peers::SimulatedConsoleTree console (peers::buildConsoleTree (peers::ConsoleTreeShape::forProduct (0x30)));
        console.receiveFullState();
        LongLivedHolders holders (&console);
        console.settle();

        console.linked = false;
        console.deviceTree.copyPropertiesAndChildrenFrom (compactConsole(), nullptr);
        console.linked = true;

        console.receiveFullState();
        testsupport::drainMessageLoop();
        writes = (double) console.sent.size();
    }

    state.counters["value"] = writes;
    state.SetLabel ("writes");
}
BENCHMARK (device_switch_unasked_writes)->Iterations (1);
