#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

/** The thread a device model's exchanges run on, so that the message thread never waits for
    a device: a change made on the message thread is queued here, sent, and its answer handed
    back to the message thread.

    Jobs run one at a time in the order they were queued. A job queued with a key replaces a
    job of the same key that has not started yet, keeping its place: a control dragged while
    the device is slow sends only its latest value. The thread starts with the first job.

    The owner calls stop() first thing in its destructor: queued jobs are dropped, a running
    one is waited for (it is never cut off; an exchange ends at its own time-out), and answers
    still on their way are dropped. */
class HidRequestThread
{
public:
    explicit HidRequestThread (juce::String threadName);
    ~HidRequestThread();

    using Job = std::function<void()>;

    /** Queues a job; any thread. Nothing happens once the thread has been stopped. */
    void post (Job job, const void* key = nullptr);

    /** Runs the call on the message thread (posted, also from the message thread itself)
        unless stop() has been called by then. Any thread; typically a job hands its result
        back with it. */
    void answer (std::function<void()> call);

    /** Runs work here, then hands its result to `answered` on the message thread. */
    template <typename Work, typename Answered>
    void request (Work work, Answered answered, const void* key = nullptr)
    {
        post ([this, work = std::move (work), answered = std::move (answered)]() mutable {
            answer ([result = work(), answered = std::move (answered)]() mutable { answered (std::move (result)); });
        },
              key);
    }

    /** Drops the queue and every answer not yet delivered, and waits for a running job.
        Message thread (or the owner's destructor); never from a job. */
    void stop();
    bool isStopping() const noexcept { return stopping.load(); }

    /** Waits until every job queued so far has run (tests and benchmarks); false when the
        time runs out first. Never from a job. */
    bool waitUntilIdle (int timeoutMs) const;

    HidRequestThread (const HidRequestThread&) = delete;
    HidRequestThread& operator= (const HidRequestThread&) = delete;

private:
    class Worker;

    struct Entry
    {
        Job job;
        const void* key = nullptr;
    };

    void runJobs();

    const juce::String name;
    std::unique_ptr<Worker> worker;
    std::atomic<bool> stopping { false };
    // Read on the message thread before an answer runs; cleared by stop().
    std::shared_ptr<std::atomic<bool>> answersWanted = std::make_shared<std::atomic<bool>> (true);

    mutable std::mutex queueLock;
    mutable std::condition_variable queueChanged;
    std::deque<Entry> queue;
    bool running = false;
};
