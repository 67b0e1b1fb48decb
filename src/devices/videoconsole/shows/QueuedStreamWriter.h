#pragma once

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

/** Writes a transfer's blocks to a stream on a thread of its own, so that the next block is
    fetched from the wire while the disk takes the last one.

    A fixed number of blocks go round: the caller takes a free block, fills it and queues it;
    taking one waits while every block is still queued or being written. Blocks are written in
    the order they were queued. The stream belongs to the writer from construction until
    finish() or abandon() returns; the caller must not touch it in between.

    One caller thread only. */
class QueuedStreamWriter
{
public:
    /** afterWrite, if given, is called on the writer's thread after each block written, with
        the bytes written so far. */
    QueuedStreamWriter (juce::OutputStream& target, size_t blockBytes, int blockCount,
                        std::function<void (juce::uint64)> afterWrite = {});

    /** Abandons whatever is still queued. */
    ~QueuedStreamWriter();

    size_t getBlockSize() const noexcept { return blockBytes; }

    /** A free block of getBlockSize() bytes to fill, or nullptr once a write has failed (or
        after finish() or abandon()). */
    char* takeFreeBlock();

    /** Queues the block last taken, holding its first byteCount bytes; 0 gives it back unwritten. */
    void queueTakenBlock (size_t byteCount);

    /** Writes everything queued, ends the thread and tells whether every write succeeded. */
    bool finish();

    /** Drops what is still queued, waits for the write under way and ends the thread. */
    void abandon();

private:
    void run();
    void stop (bool dropQueued);

    juce::OutputStream& target;
    const size_t blockBytes;
    const std::function<void (juce::uint64)> afterWrite;
    juce::uint64 written = 0;   // the writer thread's
    std::vector<std::vector<char>> blocks;

    std::mutex lock;
    std::condition_variable changed;
    std::vector<size_t> freeBlocks;
    std::deque<std::pair<size_t, size_t>> queued;   // block, bytes
    std::optional<size_t> taken;
    bool failed = false, closing = false, dropping = false;

    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (QueuedStreamWriter)
};
