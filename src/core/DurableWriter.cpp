#include "core/DurableWriter.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct DurableWriter::State
{
    struct Job
    {
        juce::File target;
        std::string bytes;
        AtomicFile::Access access;
    };

    FailureHandler onFailure;

    mutable std::mutex lock;
    std::condition_variable changed;
    std::deque<Job> waiting;
    bool running = false;   // a job has been taken off the queue and not ended yet
    bool stopping = false;
    bool allWritten = true;   // since the last waitUntilWritten
    juce::String firstFailure;
    std::thread thread;

    void work()
    {
        std::unique_lock<std::mutex> l (lock);

        for (;;)
        {
            changed.wait (l, [this] { return stopping || ! waiting.empty(); });

            if (waiting.empty())
                return;

            auto job = std::move (waiting.front());
            waiting.pop_front();
            running = true;
            l.unlock();

            juce::String error;
            const auto written = AtomicFile::replace (job.target, job.bytes.data(), job.bytes.size(), job.access, error);

            if (! written && onFailure)
                onFailure (job.target, error);

            l.lock();
            running = false;

            if (! written && allWritten)
            {
                allWritten = false;
                firstFailure = error;
            }

            changed.notify_all();
        }
    }
};

DurableWriter::DurableWriter (FailureHandler onFailure) : state (std::make_unique<State>())
{
    state->onFailure = std::move (onFailure);
}

DurableWriter::~DurableWriter()
{
    {
        const std::scoped_lock l (state->lock);
        state->stopping = true;
    }

    state->changed.notify_all();

    // The thread takes every waiting job before it sees the stop: a quit loses no write.
    if (state->thread.joinable())
        state->thread.join();
}

void DurableWriter::write (const juce::File& target, std::string bytes, AtomicFile::Access access)
{
    {
        const std::scoped_lock l (state->lock);

        if (! state->thread.joinable())
            state->thread = std::thread ([s = state.get()] { s->work(); });

        // A write not started yet is replaced in its place: only the newest content matters.
        auto replaced = false;

        for (auto& job : state->waiting)
        {
            if (job.target == target)
            {
                job.bytes = std::move (bytes);
                job.access = access;
                replaced = true;
                break;
            }
        }

        if (! replaced)
            state->waiting.push_back ({ target, std::move (bytes), access });
    }

    state->changed.notify_all();
}

bool DurableWriter::waitUntilWritten (juce::String* error)
{
    std::unique_lock<std::mutex> l (state->lock);
    state->changed.wait (l, [this] { return state->waiting.empty() && ! state->running; });

    const auto all = state->allWritten;

    if (error != nullptr)
        *error = state->firstFailure;

    state->allWritten = true;
    state->firstFailure = {};
    return all;
}

bool DurableWriter::isWriting() const
{
    const std::scoped_lock l (state->lock);
    return ! state->waiting.empty() || state->running;
}
