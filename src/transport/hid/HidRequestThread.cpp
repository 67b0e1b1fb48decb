#include "transport/hid/HidRequestThread.h"

#include <juce_events/juce_events.h>

#include <algorithm>

class HidRequestThread::Worker : public juce::Thread
{
public:
    Worker (const juce::String& workerName, HidRequestThread& o) : juce::Thread (workerName), owner (o) {}

    void run() override { owner.runJobs(); }

private:
    HidRequestThread& owner;
};

HidRequestThread::HidRequestThread (juce::String threadName) : name (std::move (threadName)) {}

HidRequestThread::~HidRequestThread()
{
    stop();
}

void HidRequestThread::post (Job job, const void* key)
{
    std::scoped_lock sl (queueLock);

    if (stopping)
        return;

    if (key != nullptr)
    {
        auto queued = std::find_if (queue.begin(), queue.end(), [key] (const Entry& e) { return e.key == key; });

        if (queued != queue.end())
        {
            queued->job = std::move (job);
            return;
        }
    }

    queue.push_back ({ std::move (job), key });

    if (worker == nullptr)
    {
        worker = std::make_unique<Worker> (name, *this);
        worker->startThread();
    }

    queueChanged.notify_all();
}

void HidRequestThread::answer (std::function<void()> call)
{
    juce::MessageManager::callAsync ([wanted = answersWanted, call = std::move (call)] {
        if (wanted->load())
            call();
    });
}

void HidRequestThread::stop()
{
    answersWanted->store (false);
    std::deque<Entry> dropped;

    {
        std::scoped_lock sl (queueLock);
        stopping = true;
        dropped.swap (queue);
        queueChanged.notify_all();
    }

    // The dropped jobs may hold what their owners hand them; they go outside the lock.
    dropped.clear();

    if (worker != nullptr)
    {
        // The worker ends as soon as its job does; it is never cut off.
        worker->waitForThreadToExit (-1);
        worker.reset();

        // The worker's last act is letting go of the lock: taking it once more orders
        // everything its last job did before what the owner's destructor does next, which the
        // thread's end alone does not promise.
        const std::scoped_lock sl (queueLock);
    }
}

bool HidRequestThread::waitUntilIdle (int timeoutMs) const
{
    std::unique_lock ul (queueLock);
    return queueChanged.wait_for (ul, std::chrono::milliseconds (timeoutMs), [this] { return stopping || (queue.empty() && ! running); });
}

void HidRequestThread::runJobs()
{
    for (;;)
    {
        Job job;

        {
            std::unique_lock ul (queueLock);
            queueChanged.wait (ul, [this] { return stopping || ! queue.empty(); });

            if (stopping)
                return;

            job = std::move (queue.front().job);
            queue.pop_front();
            running = true;
        }

        job();
        job = nullptr;

        std::scoped_lock sl (queueLock);
        running = false;
        queueChanged.notify_all();
    }
}
