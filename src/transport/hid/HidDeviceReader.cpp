#include "transport/hid/HidDeviceReader.h"

#include <chrono>
#include <cstring>

HidDeviceReader::HidDeviceReader (std::unique_ptr<HidBackendDevice> d)
    : device (std::move (d))
{
    attributes = device->getAttributes();

    const auto inputLength = attributes.reportLengths.getInputReportByteLength();
    bufferBytes = inputLength > 1 ? inputLength : fallbackInputBufferBytes;

    // One buffer more than the unread limit: the one the reader thread is filling.
    const int bufferCount = maxUnreadReports + 1;
    buffers.assign ((size_t) bufferCount, std::vector<std::uint8_t> ((size_t) bufferBytes));
    byteCounts.assign ((size_t) bufferCount, 0);
    filledRing.assign ((size_t) bufferCount, 0);
    freeBuffers.reserve ((size_t) bufferCount);

    for (int i = bufferCount; --i >= 0;)
        freeBuffers.push_back (i);

    pendingReport.resize ((size_t) juce::jmax (1, attributes.reportLengths.getOutputReportByteLength()));

    readerThread = std::thread ([this] { readerLoop(); });
    writerThread = std::thread ([this] { writerLoop(); });
}

HidDeviceReader::~HidDeviceReader()
{
    stopping = true;

    {
        std::scoped_lock sl (writeLock);
        writerStop = true;
    }

    writeChanged.notify_all();
    dataReady.notify_all();

    // The reader wakes within one poll; the writer once its platform write has returned,
    // which the platform bounds. Joining rather than cancelling keeps the buffers alive
    // until neither thread can touch them.
    readerThread.join();
    writerThread.join();
}

int HidDeviceReader::takeBufferForReading()
{
    std::scoped_lock sl (queueLock);

    if (! freeBuffers.empty())
    {
        const auto index = freeBuffers.back();
        freeBuffers.pop_back();
        return index;
    }

    if (filledCount > 0)
    {
        const auto index = filledRing[(size_t) filledHead];
        filledHead = (filledHead + 1) % (int) filledRing.size();
        --filledCount;
        return index;
    }

    return -1;
}

void HidDeviceReader::readerLoop()
{
    while (! stopping)
    {
        const auto index = takeBufferForReading();

        if (index < 0)
            return;

        auto& buffer = buffers[(size_t) index];
        const auto count = device->read (buffer.data(), bufferBytes, readPollMs);

        std::unique_lock lock (queueLock);

        if (count > 0)
        {
            // Consumers fell too far behind: the oldest unread report makes room.
            if (filledCount >= maxUnreadReports)
            {
                freeBuffers.push_back (filledRing[(size_t) filledHead]);
                filledHead = (filledHead + 1) % (int) filledRing.size();
                --filledCount;
            }

            byteCounts[(size_t) index] = count;
            const auto tail = (filledHead + filledCount) % (int) filledRing.size();
            filledRing[(size_t) tail] = index;
            ++filledCount;
            lock.unlock();
            dataReady.notify_all();
            continue;
        }

        freeBuffers.push_back (index);

        // A failed device stays failed: what was read can still be taken, nothing more comes.
        if (count < 0)
            return;
    }
}

bool HidDeviceReader::read (std::uint8_t* destination, int length, int timeoutMs, std::uint8_t* reportId)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (juce::jmax (0, timeoutMs));
    std::unique_lock lock (queueLock);

    for (;;)
    {
        if (invalid)
            return false;

        if (filledCount > 0)
        {
            const auto index = filledRing[(size_t) filledHead];
            filledHead = (filledHead + 1) % (int) filledRing.size();
            --filledCount;

            const auto count = byteCounts[(size_t) index];

            if (count >= 2)
            {
                const auto& buffer = buffers[(size_t) index];
                const auto payload = juce::jmin (count - 1, juce::jmax (0, length));

                if (payload > 0)
                    std::memcpy (destination, buffer.data() + 1, (size_t) payload);

                if (reportId != nullptr)
                    *reportId = buffer[0];

                freeBuffers.push_back (index);
                return true;
            }

            freeBuffers.push_back (index);
            continue;
        }

        if (dataReady.wait_until (lock, deadline) == std::cv_status::timeout && filledCount == 0)
            return false;
    }
}

int HidDeviceReader::discardUnread (std::uint8_t reportId)
{
    std::scoped_lock sl (queueLock);
    const auto ringSize = (int) filledRing.size();
    int kept = 0;

    for (int i = 0; i < filledCount; ++i)
    {
        const auto index = filledRing[(size_t) ((filledHead + i) % ringSize)];

        if (byteCounts[(size_t) index] > 0 && buffers[(size_t) index][0] == reportId)
            freeBuffers.push_back (index);
        else
            filledRing[(size_t) ((filledHead + kept++) % ringSize)] = index;
    }

    const auto discarded = filledCount - kept;
    filledCount = kept;
    return discarded;
}

bool HidDeviceReader::write (const std::uint8_t* report, int length, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (juce::jmax (0, timeoutMs));
    std::unique_lock lock (writeLock);

    // A previous write that outlived its caller's time-out still owns the buffer.
    if (! writeChanged.wait_until (lock, deadline, [this] { return ! writeBusy || writerStop; }))
        return false;

    if (writerStop || length > (int) pendingReport.size())
        return false;

    std::memcpy (pendingReport.data(), report, (size_t) length);
    pendingLength = length;
    writeBusy = true;
    writeTaken = false;
    const auto ticket = ++writeSubmitted;
    writeChanged.notify_all();

    if (! writeChanged.wait_until (lock, deadline, [this, ticket] { return writeCompleted >= ticket; }))
        return false;

    return lastWriteResult;
}

void HidDeviceReader::writerLoop()
{
    std::unique_lock lock (writeLock);

    for (;;)
    {
        writeChanged.wait (lock, [this] { return writerStop || (writeBusy && ! writeTaken); });

        if (writeBusy && ! writeTaken)
        {
            writeTaken = true;
            const auto length = pendingLength;
            lock.unlock();

            // pendingReport is not touched by anyone else while writeBusy is set.
            const auto ok = ! invalid && device->write (pendingReport.data(), length);

            lock.lock();
            lastWriteResult = ok;
            writeCompleted = writeSubmitted;
            writeBusy = false;
            writeChanged.notify_all();
            continue;
        }

        if (writerStop)
            return;
    }
}
