#include "core/Property_Base.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

namespace
{
    template <typename P>
    struct Recorder
    {
        explicit Recorder (P& p)
        {
            p.changing.connect ([this, &p] (auto v) { log.push_back ("changing " + std::to_string (v) + " old " + std::to_string (p.value)); });
            p.changed.connect ([this] (auto v) { log.push_back ("changed " + std::to_string (v)); ++changedCount; });
        }

        std::vector<std::string> log;
        int changedCount = 0;
    };
}

TEST (ObservableProperty, SetNotifiesOnlyOnDifferenceAndChangingSeesOldValue)
{
    Property<int> p (1);
    Recorder<Property<int>> r (p);

    p.set (1);
    EXPECT_TRUE (r.log.empty());

    p.set (2);
    EXPECT_EQ (r.log, (std::vector<std::string> { "changing 2 old 1", "changed 2" }));

    p.forceSet (2);
    EXPECT_EQ (r.changedCount, 2);
}

TEST (ObservableProperty, NaNAlwaysCountsAsAChange)
{
    Property<float> p (std::numeric_limits<float>::quiet_NaN());
    int changes = 0;
    p.changed.connect ([&] (float) { ++changes; });

    p.set (std::numeric_limits<float>::quiet_NaN());
    p.set (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (changes, 2);
}

TEST (ObservableProperty, TwoWayBindingNotifiesEachSideOnceWhicheverIsSet)
{
    Property<int> a (0), b (5);
    bindProperties (a, b);
    EXPECT_EQ (b.value, 0);

    Recorder<Property<int>> ra (a), rb (b);
    a.set (7);
    EXPECT_EQ (ra.changedCount, 1);
    EXPECT_EQ (rb.changedCount, 1);
    EXPECT_EQ (b.value, 7);

    ra.changedCount = rb.changedCount = 0;
    b.set (9);
    EXPECT_EQ (ra.changedCount, 1);
    EXPECT_EQ (rb.changedCount, 1);
    EXPECT_EQ (a.value, 9);
}

TEST (ObservableProperty, AChainOfBindingsCarriesOneWriteOnceToItsFarEnd)
{
    // A device's property, the mirror the pages use (bound as the device's second), and two
    // controls of a page bound to the mirror the two ways round: whichever the user moves,
    // the device hears one change.
    struct Chain
    {
        Chain()
        {
            bindProperties (device, mirror);
            bindProperties (mirror, knob);
            bindProperties (field, mirror);
            device.changed.connect ([this] (int v) { sent.push_back (v); });
        }

        Property<int> device { 0 }, mirror, knob, field;
        std::vector<int> sent;
    };

    struct Case
    {
        const char* what;
        Property<int> Chain::*written;
    };

    for (auto c : { Case { "the mirror", &Chain::mirror }, Case { "a control bound second", &Chain::knob },
                    Case { "a control bound first", &Chain::field }, Case { "the device", &Chain::device } })
    {
        Chain chain;
        (chain.*c.written).set (4);
        (chain.*c.written).set (4);
        (chain.*c.written).set (6);

        EXPECT_EQ (chain.sent, (std::vector<int> { 4, 6 })) << c.what;

        for (auto* p : { &chain.device, &chain.mirror, &chain.knob, &chain.field })
            EXPECT_EQ (p->get(), 6) << c.what;
    }
}

TEST (ObservableProperty, ASideThatAnswersWithAnotherValueMovesTheOtherSide)
{
    Property<int> a (0), b (0);
    bindProperties (a, b);

    // b holds at most 10.
    b.changed.connect ([&b] (int v) {
        if (v > 10)
            b.set (10);
    });

    a.set (15);
    EXPECT_EQ (b.get(), 10);
    EXPECT_EQ (a.get(), 10);
}

TEST (ObservableProperty, TwoWayBindingOfNaNCrossesOnceInsteadOfRecursingForever)
{
    Property<double> a (0.0), b (0.0);
    bindProperties (a, b);

    int aChanges = 0, bChanges = 0;
    a.changed.connect ([&] (double) { ++aChanges; });
    b.changed.connect ([&] (double) { ++bChanges; });

    a.set (std::nan (""));
    EXPECT_TRUE (std::isnan (b.value));
    EXPECT_EQ (aChanges, 2);
    EXPECT_EQ (bChanges, 1);

    b.set (std::nan (""));
    EXPECT_TRUE (std::isnan (a.value));
}

TEST (ObservableProperty, UnbindLeavesOtherSlotsConnected)
{
    Property<int> a (0), b (0);
    bindProperties (a, b);

    int otherCalls = 0;
    a.changed.connect ([&] (int) { ++otherCalls; });
    b.changed.connect ([&] (int) { ++otherCalls; });

    unbindProperties (a, b);
    a.set (1);
    b.set (2);
    EXPECT_EQ (a.value, 1);
    EXPECT_EQ (b.value, 2);
    EXPECT_EQ (otherCalls, 2);
}

TEST (ObservableProperty, ClearingTheConnectionVectorEndsTheBinding)
{
    Property<int> a (0), b (0);
    std::vector<sigslot::scoped_connection> connections;
    bindProperties (a, b, &connections);
    ASSERT_EQ (connections.size(), 2u);

    connections.clear();
    a.set (3);
    b.set (4);
    EXPECT_EQ (a.value, 3);
    EXPECT_EQ (b.value, 4);
}

TEST (ObservableProperty, BindToCopiesNowAndFollowsLaterChanges)
{
    Property<int> from (4), to (0);
    from.bindTo (to);
    EXPECT_EQ (to.value, 4);

    from.set (6);
    EXPECT_EQ (to.value, 6);

    to.set (1);   // one-way
    EXPECT_EQ (from.value, 6);
}

TEST (ObservableProperty, LockingFormAllowsReentrantSetOnItsThreadAndSerialisesOthers)
{
    Property_Base<std::recursive_mutex, int> p (0);
    p.changed.connect ([&] (int v) { if (v == 1) p.set (2); });
    p.set (1);
    EXPECT_EQ (p.get(), 2);

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back ([&p, t] { for (int i = 0; i < 500; ++i) p.set (t * 1000 + i + 10); });

    for (auto& t : threads)
        t.join();

    EXPECT_GE (p.get(), 10);
}
