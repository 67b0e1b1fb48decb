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

//==============================================================================
namespace
{
    /** What a property announces, with the value it shows (get) while it announces it. */
    struct Announcements
    {
        explicit Announcements (Property<int>& p)
        {
            p.changing.connect ([this, &p] (int v) { log.push_back ("changing " + std::to_string (v) + " shows " + std::to_string (p.get())); });
            p.changed.connect ([this, &p] (int v) { log.push_back ("changed " + std::to_string (v) + " shows " + std::to_string (p.get())); });
        }

        std::vector<std::string> log;
    };
}

TEST (ObservableProperty, AReferringPropertyIsAnotherNameForItsHome)
{
    Property<int> home (3), name (3);
    name.referTo (home);
    Announcements heardByName (name), heardByHome (home);

    // The home's change is the name's, announced once, each side showing the old value while
    // changing and the new one once changed.
    home.set (4);
    EXPECT_EQ (name.get(), 4);
    EXPECT_EQ (heardByName.log, (std::vector<std::string> { "changing 4 shows 3", "changed 4 shows 4" }));

    // A write through the name is the home's.
    name.set (5);
    EXPECT_EQ (home.get(), 5);
    EXPECT_EQ (heardByHome.log.size(), 4u);
    EXPECT_EQ (heardByName.log.size(), 4u);

    name.set (5);
    EXPECT_EQ (heardByName.log.size(), 4u);

    // forceSet of the value the home holds is announced by the name alone.
    name.forceSet (5);
    EXPECT_EQ (heardByName.log.size(), 6u);
    EXPECT_EQ (heardByHome.log.size(), 4u);
    name.forceSet (6);
    EXPECT_EQ (home.get(), 6);
    EXPECT_EQ (heardByHome.log.size(), 6u);
    EXPECT_EQ (heardByName.log.size(), 8u);
}

TEST (ObservableProperty, MovingToAnotherHomeAnnouncesOnlyADifferentValueAndLettingGoKeepsTheLastOne)
{
    Property<int> first (1), second (1), third (7), name (0);
    name.referTo (first);
    Announcements heard (name);

    name.referTo (second);
    EXPECT_TRUE (heard.log.empty());
    first.set (2);
    EXPECT_EQ (name.get(), 1);
    EXPECT_TRUE (heard.log.empty());

    name.referTo (third);
    EXPECT_EQ (heard.log, (std::vector<std::string> { "changing 7 shows 1", "changed 7 shows 7" }));
    heard.log.clear();

    name.stopReferring();
    EXPECT_FALSE (name.isReferring());
    EXPECT_EQ (name.get(), 7);
    EXPECT_TRUE (heard.log.empty());

    // Apart again: neither follows the other.
    third.set (8);
    name.set (9);
    EXPECT_EQ (third.get(), 8);
    EXPECT_EQ (name.get(), 9);
}

TEST (ObservableProperty, AReferenceOutlivedByEitherSideEndsCleanly)
{
    Property<int> name (2);
    {
        Property<int> home (5);
        name.referTo (home);
        EXPECT_EQ (name.get(), 5);
    }

    // The home went first: letting go keeps what the name held before it referred.
    name.stopReferring();
    EXPECT_EQ (name.get(), 2);

    Property<int> home (1);
    {
        Property<int> shortLived;
        shortLived.referTo (home);
    }

    int heard = 0;
    home.changed.connect ([&] (int) { ++heard; });
    home.set (3);
    EXPECT_EQ (heard, 1);
}

TEST (ObservableProperty, AControlBoundToAReferringPropertyMovesItsHomeOnce)
{
    Property<int> home (1), name;
    Property<int> control;
    name.referTo (home);
    bindProperties (name, control);
    EXPECT_EQ (control.get(), 1);

    int homeChanges = 0;
    home.changed.connect ([&] (int) { ++homeChanges; });

    control.set (4);
    EXPECT_EQ (home.get(), 4);
    EXPECT_EQ (homeChanges, 1);

    home.set (6);
    EXPECT_EQ (control.get(), 6);
    EXPECT_EQ (homeChanges, 2);
}
