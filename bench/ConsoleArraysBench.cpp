#include "ReportFigure.h"
#include "model/ConsoleIds.h"
#include "model/SoundPads.h"
#include "model/tables/ConsolePlaces.h"
#include "peers/ConsoleTreeShape.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"
#include "support/WorkCost.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

// A USB console whose state is damaged or unusual: the main console's whole tree, its pad
// array followed by 10,000 bare pads (their key alone), far more than a console has places
// for. The console sends it in the synchroniser's format as its answer to a full
// synchronisation, and the mirror takes it in with three pad arrays attached, as the
// application holds them (the console pages' set, the pad assigner, the settings pages).
namespace consolearraysbench
{
    constexpr int surplusPads = 10000;
    constexpr int arraysHeld = 3;

    struct SurplusFigures
    {
        double ms = 0.0;
        int writes = 0;
        bool measured = false;
    };

    juce::ValueTree consoleWithSurplusPads()
    {
        auto tree = peers::buildConsoleTree (peers::ConsoleTreeShape::forProduct (0x30));
        auto pads = tree.getChildWithName (ConsoleIds::SOUNDPADS);
        int nextKey = 0;

        for (const auto& pad : pads)
            if (pad[ConsoleIds::padIdx].isInt())
                nextKey = std::max (nextKey, (int) pad[ConsoleIds::padIdx] + 1);

        for (int i = 0; i < surplusPads; ++i)
            pads.appendChild (juce::ValueTree (ConsoleIds::PAD, { { ConsoleIds::padIdx, nextKey + i } }), nullptr);

        return tree;
    }

    /** One application of the state on a fresh mirror: the processor time of the message
        thread from the console's message to everything it set off having run (the arrays
        built, any write they make), and the messages written back to the console. Nothing
        when an array does not hold exactly its places or the mirror lost the surplus. */
    std::optional<SurplusFigures> applyOnce (const juce::ValueTree& state)
    {
        peers::SimulatedConsoleTree console (state.createCopy());
        std::vector<std::unique_ptr<VlSyncTypes::SoundPads>> arrays;

        for (int i = 0; i < arraysHeld; ++i)
            arrays.push_back (std::make_unique<VlSyncTypes::SoundPads> (&console));

        testsupport::drainMessageLoop();
        console.sent.clear();

        const auto cost = testsupport::measureWork ([&] {
            console.receiveFullState();
            testsupport::drainMessageLoop();
        });

        const auto mirrored = console.root.getChildWithName (ConsoleIds::SOUNDPADS).getNumChildren();

        if (! console.synchronised || mirrored != state.getChildWithName (ConsoleIds::SOUNDPADS).getNumChildren())
            return std::nullopt;

        for (const auto& a : arrays)
            if (a->size() != ConsolePlaces::pads)
                return std::nullopt;

        return SurplusFigures { cost.threadMilliseconds, (int) console.sent.size(), true };
    }

    /** The median time of five applications, and the most writes any of them made. */
    const SurplusFigures& surplusFigures()
    {
        static const auto figures = [] {
            const auto state = consoleWithSurplusPads();
            std::vector<double> millis;
            SurplusFigures result;

            for (int run = 0; run < 5; ++run)
            {
                const auto once = applyOnce (state);

                if (! once)
                    return SurplusFigures {};

                millis.push_back (once->ms);
                result.writes = std::max (result.writes, once->writes);
            }

            std::sort (millis.begin(), millis.end());
            result.ms = millis[millis.size() / 2];
            result.measured = true;
            return result;
        }();

        return figures;
    }

    constexpr const char* notApplied = "the pad arrays did not end at their places with the surplus left in the mirror";
}

static void console_arrays_10000_surplus_ms (benchmark::State& state)
{
    using namespace consolearraysbench;
    const auto& figures = surplusFigures();
    bench::reportFigure (state, figures.measured ? figures.ms : 0.0, "ms", notApplied);
}
BENCHMARK (console_arrays_10000_surplus_ms)->Iterations (1);

static void console_arrays_surplus_writes (benchmark::State& state)
{
    using namespace consolearraysbench;
    const auto& figures = surplusFigures();
    bench::reportCount (state, figures.writes, figures.measured, "messages", notApplied);
}
BENCHMARK (console_arrays_surplus_writes)->Iterations (1);
