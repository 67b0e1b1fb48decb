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

TEST (ObservableProperty, TwoWayBindingNotifiesFirstTwiceAndSecondOnce)
{
    Property<int> a (0), b (5);
    bindProperties (a, b);
    EXPECT_EQ (b.value, 0);

    Recorder<Property<int>> ra (a), rb (b);
    a.set (7);
    EXPECT_EQ (ra.changedCount, 2);
    EXPECT_EQ (rb.changedCount, 1);
    EXPECT_EQ (b.value, 7);

    ra.changedCount = rb.changedCount = 0;
    b.set (9);
    EXPECT_EQ (ra.changedCount, 1);
    EXPECT_EQ (rb.changedCount, 1);
    EXPECT_EQ (a.value, 9);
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
