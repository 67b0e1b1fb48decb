#include "core/sigslot/signal.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
    struct Receiver
    {
        std::vector<int> seen;
        void take (int v) { seen.push_back (v); }
        void other (int v) { seen.push_back (-v); }
    };

    struct TrackedReceiver : sigslot::observer_st
    {
        int calls = 0;
        void take (int) { ++calls; }
    };

    template <typename Signal>
    class SignalForms : public ::testing::Test
    {};

    using Forms = ::testing::Types<sigslot::signal_st<int>, sigslot::signal<int>>;
    TYPED_TEST_SUITE (SignalForms, Forms);
}

TYPED_TEST (SignalForms, SlotsRunInConnectionOrder)
{
    TypeParam sig;
    std::vector<int> order;

    for (int i = 0; i < 5; ++i)
        sig.connect ([&order, i] (int) { order.push_back (i); });

    sig (7);
    EXPECT_EQ (order, (std::vector<int> { 0, 1, 2, 3, 4 }));
}

TYPED_TEST (SignalForms, BlockingOneConnectionSkipsOnlyThatSlot)
{
    TypeParam sig;
    int a = 0, b = 0;
    auto ca = sig.connect ([&] (int v) { a += v; });
    sig.connect ([&] (int v) { b += v; });

    ca.block();
    sig (1);
    EXPECT_EQ (a, 0);
    EXPECT_EQ (b, 1);

    {
        ca.unblock();
        sigslot::connection_blocker blocker (ca);
        sig (1);
    }
    EXPECT_EQ (a, 0);

    sig (1);
    EXPECT_EQ (a, 1);
    EXPECT_EQ (b, 3);
}

TYPED_TEST (SignalForms, BlockingTheSignalSilencesEverySlot)
{
    TypeParam sig;
    int calls = 0;
    sig.connect ([&] (int) { ++calls; });

    sig.block();
    sig (1);
    EXPECT_EQ (calls, 0);

    sig.unblock();
    sig (1);
    EXPECT_EQ (calls, 1);
}

TYPED_TEST (SignalForms, ScopedConnectionDisconnectsWhenDestroyed)
{
    TypeParam sig;
    int calls = 0;
    {
        sigslot::scoped_connection sc = sig.connect ([&] (int) { ++calls; });
        sig (1);
    }
    sig (1);
    EXPECT_EQ (calls, 1);
    EXPECT_EQ (sig.slot_count(), 0u);
}

TYPED_TEST (SignalForms, ScopedConnectionOutlivingItsSignalIsHarmless)
{
    sigslot::scoped_connection sc;
    {
        TypeParam sig;
        sc = sig.connect ([] (int) {});
        EXPECT_TRUE (sc.connected());
    }
    EXPECT_FALSE (sc.connected());
}

TYPED_TEST (SignalForms, DisconnectingOneObjectRemovesAllItsSlotsAndNoOthers)
{
    TypeParam sig;
    Receiver r1, r2;
    sig.connect (&Receiver::take, &r1);
    sig.connect (&Receiver::other, &r1);
    sig.connect (&Receiver::take, &r2);

    EXPECT_EQ (sig.disconnect (&r1), 2u);
    sig (4);
    EXPECT_TRUE (r1.seen.empty());
    EXPECT_EQ (r2.seen, (std::vector<int> { 4 }));
}

TYPED_TEST (SignalForms, DisconnectingOneMemberFunctionOfOneObject)
{
    TypeParam sig;
    Receiver r;
    sig.connect (&Receiver::take, &r);
    sig.connect (&Receiver::other, &r);
    sig.connect (&Receiver::take, &r);

    EXPECT_EQ (sig.disconnect (&Receiver::take, &r), 2u);
    sig (3);
    EXPECT_EQ (r.seen, (std::vector<int> { -3 }));
}

TYPED_TEST (SignalForms, SlotMayDisconnectItselfDuringEmission)
{
    TypeParam sig;
    int first = 0, second = 0;
    sigslot::connection self;
    self = sig.connect ([&] (int) { ++first; self.disconnect(); });
    sig.connect ([&] (int) { ++second; });

    sig (1);
    sig (1);
    EXPECT_EQ (first, 1);
    EXPECT_EQ (second, 2);
}

TEST (Signals, TrackedObjectIsDisconnectedWhenDestroyed)
{
    sigslot::signal_st<int> sig;
    {
        TrackedReceiver r;
        sig.connect (&TrackedReceiver::take, &r);
        sig (1);
        EXPECT_EQ (r.calls, 1);
    }
    EXPECT_EQ (sig.slot_count(), 0u);
    sig (1);   // must not touch the destroyed receiver
}

TEST (Signals, LockingFormEmitsSafelyFromManyThreads)
{
    sigslot::signal<int> sig;
    std::atomic<int> total { 0 };
    sig.connect ([&] (int v) { total += v; });

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back ([&] {
            for (int i = 0; i < 1000; ++i)
            {
                sig (1);
                sigslot::scoped_connection sc = sig.connect ([] (int) {});
            }
        });

    for (auto& t : threads)
        t.join();

    EXPECT_EQ (total.load(), 4000);
    EXPECT_EQ (sig.slot_count(), 1u);
}
