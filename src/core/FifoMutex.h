#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

/** A mutex that hands itself to its waiters in the order they asked for it.

    A plain mutex lets the thread that just released it take it straight back, so a thread
    that locks in a tight loop (a device poll whose every answer comes late) can keep another
    waiting for as long as the loop runs. Here each lock takes a ticket and waits for its
    turn, so no waiter waits longer than the holders queued before it.

    Not recursive. Meets the standard's Lockable requirements (std::scoped_lock,
    std::unique_lock). */
class FifoMutex
{
public:
    FifoMutex() = default;
    FifoMutex (const FifoMutex&) = delete;
    FifoMutex& operator= (const FifoMutex&) = delete;

    void lock()
    {
        std::unique_lock l (guard);
        const auto ticket = nextTicket++;
        turnChanged.wait (l, [this, ticket] { return serving == ticket; });
    }

    bool try_lock()
    {
        const std::scoped_lock l (guard);

        if (serving != nextTicket)
            return false;

        ++nextTicket;
        return true;
    }

    void unlock()
    {
        {
            const std::scoped_lock l (guard);
            ++serving;
        }

        turnChanged.notify_all();
    }

private:
    std::mutex guard;
    std::condition_variable turnChanged;
    std::uint64_t nextTicket = 0, serving = 0;
};
