#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/CorvanePropertyEngine.h"
#include "engine/session/ConsoleGroups.h"
#include "model/ConsoleStateRecords.h"
#include "model/ProcessingGroups.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace
{
    /** A group's members in list order, as numbers (a switch as 0 or 1). */
    template <typename Group>
    std::vector<float> valuesOf (const Group& group)
    {
        std::vector<float> values;
        std::apply ([&] (const auto&... m) { (values.push_back ((float) m.get()), ...); }, Group::membersOf (group));
        return values;
    }

    /** Sets every member away from any default: switches on, values to 1234. */
    template <typename Group>
    void disturb (Group& group)
    {
        std::apply ([] (auto&... m) { (m.set (typename std::decay_t<decltype (m)>::ValueType (1234)), ...); }, Group::membersOf (group));
    }

    // The defaults every record holding a group starts from, in member order, written here
    // from the records' own descriptions rather than read from the code.
    const std::vector<float> highPassTable { 0, 0, 0, 70, 12 };
    const std::vector<float> equaliserTable { 0, 0, 100, 0, 0.3f, 0, 400, 0, 0.5f, 0, 10000, 0, 0.3f };
    const std::vector<float> deesserTable { 0, -20, 3, 0.7f, 210, 0, 5000 };
    const std::vector<float> panningTable { 0, 50, 0, 100 };
    const std::vector<float> noiseGateTable { 0, -45, 30, 50, 200, 9, 0.2f };
    const std::vector<float> compressorTable { 0, -20, 2, 1, 20, 2 };
    const std::vector<float> exciterTable { 0, 3500, 55, 55, 90 };
}

TEST (ProcessingGroupDefaults, EveryRecordHoldingAGroupStartsFromTheTable)
{
    auto mixer = std::make_unique<ConsoleMixerMirror>();
    auto streamer = std::make_unique<StreamerMixerMirror>();
    auto selected = std::make_unique<SelectedChannelProperties>();
    auto videoConsole = std::make_unique<QuenlorInfo>();
    const ChannelState fresh;

    struct Channel
    {
        const char* what;
        const ChannelState& record;
    };

    const Channel channels[] = {
        { "a new console channel", fresh },
        { "the main console's mirror, first channel", mixer->processing.front() },
        { "the main console's mirror, extra channel", mixer->extraProcessing },
        { "the streamer's mirror, last channel", streamer->processing.back() },
        { "the streamer's mirror, extra channel", streamer->extraProcessing },
        { "the selected channel", selected->processing },
    };

    for (const auto& c : channels)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (valuesOf (c.record.hpf), highPassTable);
        EXPECT_EQ (valuesOf (c.record.eq), equaliserTable);
        EXPECT_EQ (valuesOf (c.record.deesser), deesserTable);
        EXPECT_EQ (valuesOf (c.record.panning), panningTable);
    }

    for (size_t i : { size_t (0), videoConsole->audioSources.size() - 1 })
    {
        SCOPED_TRACE ("video console source " + std::to_string (i));
        const auto& p = videoConsole->audioSources[i].processing;
        EXPECT_EQ (valuesOf (p.hpf), highPassTable);
        EXPECT_EQ (valuesOf (p.eq), equaliserTable);
        EXPECT_EQ (valuesOf (p.deesser), deesserTable);
        EXPECT_EQ (valuesOf (p.panning), panningTable);
        EXPECT_EQ (valuesOf (p.noiseGate), noiseGateTable);
        EXPECT_EQ (valuesOf (p.compressor), compressorTable);
        EXPECT_EQ (valuesOf (p.exciter), exciterTable);
    }

    EXPECT_EQ (valuesOf (videoConsole->masterZazorudaz), compressorTable);
}

TEST (ProcessingGroupDefaults, AResetGivesBackTheTableWithTheProcessorsOnAndKeepsWhatItDoesNotName)
{
    ChannelProcessingProperties p;
    disturb (p.eq);
    disturb (p.hpf);
    disturb (p.noiseGate);
    disturb (p.compressor);
    disturb (p.deesser);
    disturb (p.exciter);
    disturb (p.panning);

    p.resetToDefaults();

    auto switchedOn = [] (std::vector<float> table, std::initializer_list<size_t> switches) {
        for (auto i : switches)
            table[i] = 1;
        return table;
    };

    auto gate = switchedOn (noiseGateTable, { 0 });
    gate[3] = 1234;   // hold and hysteresis are kept, the range comes back as 91
    gate[5] = 91;
    gate[6] = 1234;

    auto highPass = highPassTable;
    highPass[1] = highPass[2] = 1;   // the two spare flags are kept

    EXPECT_EQ (valuesOf (p.eq), switchedOn (equaliserTable, { 0, 1, 5, 9 }));
    EXPECT_EQ (valuesOf (p.hpf), highPass);
    EXPECT_EQ (valuesOf (p.noiseGate), gate);
    EXPECT_EQ (valuesOf (p.compressor), switchedOn (compressorTable, { 0 }));
    EXPECT_EQ (valuesOf (p.deesser), switchedOn (deesserTable, { 0 }));
    EXPECT_EQ (valuesOf (p.exciter), switchedOn (exciterTable, { 0 }));
    EXPECT_EQ (valuesOf (p.panning), panningTable);
}

namespace ProcessingOrderFixture
{
    /** The groups of a processing section that changes come from, one entry per run of
        changes in the same group. */
    struct GroupTrail
    {
        std::vector<std::string> groups;
        std::vector<sigslot::scoped_connection> connections;

        explicit GroupTrail (ChannelProcessingProperties& p)
        {
            watch ("dsp", p.dsp);
            watch ("eq", p.eq);
            watch ("hpf", p.hpf);
            watch ("noiseGate", p.noiseGate);
            watch ("compressor", p.compressor);
            watch ("deesser", p.deesser);
            watch ("exciter", p.exciter);
            watch ("panning", p.panning);
        }

        template <typename Group>
        void watch (const char* name, Group& group)
        {
            std::apply ([&] (auto&... m) { (connections.emplace_back (m.changed.connect ([this, name] (const auto&) { note (name); })), ...); },
                        Group::membersOf (group));
        }

        void note (const std::string& name)
        {
            if (groups.empty() || groups.back() != name)
                groups.push_back (name);
        }
    };

    void disturbSection (ChannelProcessingProperties& p)
    {
        disturb (p.dsp);
        disturb (p.eq);
        disturb (p.hpf);
        disturb (p.noiseGate);
        disturb (p.compressor);
        disturb (p.deesser);
        disturb (p.exciter);
        disturb (p.panning);
    }

    TEST (ProcessingGroupOrder, BindingASourceTakesTheGroupsInTheBindingsOwnOrderAndLeavesTheSpareFlags)
    {
        AudioInputSource<14> from, to;
        disturbSection (from.processing);

        GroupTrail trail (to.processing);
        from.bindTo (to);

        EXPECT_EQ (trail.groups, (std::vector<std::string> { "dsp", "compressor", "deesser", "noiseGate", "hpf", "eq", "exciter", "panning" }));
        EXPECT_FALSE (to.processing.hpf.spareFlag1.get());
        EXPECT_FALSE (to.processing.hpf.spareFlag2.get());

        from.unbindFrom (to);
    }

    TEST (ProcessingGroupOrder, AResetGoesGroupByGroupInDeclarationOrderAndLeavesTheDspBlock)
    {
        ChannelProcessingProperties p;
        disturbSection (p);

        GroupTrail trail (p);
        p.resetToDefaults();

        EXPECT_EQ (trail.groups, (std::vector<std::string> { "eq", "hpf", "noiseGate", "compressor", "deesser", "exciter", "panning" }));
    }
}
