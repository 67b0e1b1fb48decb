#include "core/FifoMutex.h"

#include <gtest/gtest.h>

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

    std::thread first ([&q] { const std::scoped_lock l (q.mutex); q.note ('a'); });
    std::this_thread::sleep_for (100ms);
    std::thread second ([&q] { const std::scoped_lock l (q.mutex); q.note ('b'); });
    std::this_thread::sleep_for (100ms);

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

TEST (FifoMutex, TryLockFailsWhileHeldOrAskedForAndSucceedsWhenFree)
{
    FifoMutex m;
    ASSERT_TRUE (m.try_lock());
    EXPECT_FALSE (m.try_lock());

    std::thread waiter ([&m] { const std::scoped_lock l (m); });
    std::this_thread::sleep_for (50ms);
    m.unlock();
    waiter.join();

    EXPECT_TRUE (m.try_lock());
    m.unlock();
}
