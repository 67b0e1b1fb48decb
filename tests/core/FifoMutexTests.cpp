#include "core/FifoMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
    using namespace std::chrono_literals;

    /** The holder's loop, a lock taken again the moment it is released, is what kept a
        device's exchange waiting behind another device's poll. */
    struct Queue
    {
        FifoMutex mutex;
        std::mutex logLock;
        std::vector<char> log;

        void note (char who)
        {
            const std::scoped_lock l (logLock);
            log.push_back (who);
        }
    };
}

TEST (FifoMutex, AWaiterTakesTheLockBeforeTheHolderTakesItAgainAndTheWaitersKeepTheirOrder)
{
    Queue q;
    q.mutex.lock();

    // Each waiter is let start only once the one before it is about to lock; the pause after
    // covers the few instructions between that and its place in the queue.
    std::atomic<int> asking { 0 };
    const auto waiter = [&q, &asking] (char who) {
        return std::thread ([&q, &asking, who] {
            ++asking;
            const std::scoped_lock l (q.mutex);
            q.note (who);
        });
    };
    const auto untilAsking = [&asking] (int n) {
        while (asking.load() < n)
            std::this_thread::sleep_for (1ms);

        std::this_thread::sleep_for (100ms);
    };

    auto first = waiter ('a');
    untilAsking (1);
    auto second = waiter ('b');
    untilAsking (2);

    for (int i = 0; i < 3; ++i)
    {
        q.note ('h');
        q.mutex.unlock();
        q.mutex.lock();
    }

    q.note ('h');
    q.mutex.unlock();
    first.join();
    second.join();

    EXPECT_EQ (q.log, (std::vector<char> { 'h', 'a', 'b', 'h', 'h', 'h' }));
}

TEST (FifoMutex, TryLockFailsWhileHeldAndSucceedsOnceAWaiterHasHadItsTurn)
{
    FifoMutex m;
    ASSERT_TRUE (m.try_lock());
    EXPECT_FALSE (m.try_lock());

    std::atomic<bool> had { false };
    std::thread waiter ([&m, &had] {
        const std::scoped_lock l (m);
        had = true;
    });

    m.unlock();
    waiter.join();

    EXPECT_TRUE (had.load());
    EXPECT_TRUE (m.try_lock());
    m.unlock();
}
