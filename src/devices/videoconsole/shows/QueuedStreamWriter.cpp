#include "devices/videoconsole/shows/QueuedStreamWriter.h"

#include <pthread.h>

#include <algorithm>

QueuedStreamWriter::QueuedStreamWriter (juce::OutputStream& t, size_t bytes, int count,
                                        std::function<void (juce::uint64)> after)
    : target (t), blockBytes (bytes), afterWrite (std::move (after))
{
    jassert (bytes > 0 && count > 0);

    for (int i = 0; i < count; ++i)
    {
        blocks.emplace_back (blockBytes);
        freeBlocks.push_back ((size_t) i);
    }

    thread = std::thread ([this] {
        ::pthread_setname_np (::pthread_self(), "QuenlorSFTPSave");
        run();
    });
}

QueuedStreamWriter::~QueuedStreamWriter()
{
    abandon();
}

char* QueuedStreamWriter::takeFreeBlock()
{
    std::unique_lock sl (lock);
    jassert (! taken.has_value());

    changed.wait (sl, [this] { return ! freeBlocks.empty() || failed || closing; });

    if (failed || closing)
        return nullptr;

    taken = freeBlocks.back();
    freeBlocks.pop_back();
    return blocks[*taken].data();
}

void QueuedStreamWriter::queueTakenBlock (size_t byteCount)
{
    {
        std::scoped_lock sl (lock);

        if (! taken.has_value())
            return;

        if (byteCount > 0 && ! closing)
            queued.emplace_back (*taken, std::min (byteCount, blockBytes));
        else
            freeBlocks.push_back (*taken);

        taken.reset();
    }

    changed.notify_all();
}

bool QueuedStreamWriter::finish()
{
    stop (false);

    std::scoped_lock sl (lock);
    return ! failed;
}

void QueuedStreamWriter::abandon()
{
    stop (true);
}

void QueuedStreamWriter::stop (bool dropQueued)
{
    {
        std::scoped_lock sl (lock);
        closing = true;
        dropping = dropping || dropQueued;
    }

    changed.notify_all();

    if (thread.joinable())
        thread.join();
}

void QueuedStreamWriter::run()
{
    std::unique_lock sl (lock);

    for (;;)
    {
        changed.wait (sl, [this] { return ! queued.empty() || closing; });

        if (queued.empty())
            return;

        const auto [block, bytes] = queued.front();
        queued.pop_front();

        // After a failed write nothing more is written: the file would have a hole.
        const bool write = ! failed && ! dropping;
        sl.unlock();

        const bool ok = ! write || target.write (blocks[block].data(), bytes);

        if (write && ok)
        {
            written += bytes;

            if (afterWrite)
                afterWrite (written);
        }

        sl.lock();
        failed = failed || ! ok;
        freeBlocks.push_back (block);
        changed.notify_all();
    }
}
