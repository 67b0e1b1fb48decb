#pragma once

#include "transport/hid/HidBackend.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

/** One open HID device: a reader thread that keeps its input reports flowing into a pool of
    preallocated buffers, and a writer thread that performs the blocking platform writes so
    that a caller's write can give up after its time-out without leaving anything behind.

    Both threads stop cooperatively: the reader polls the device in short waits and looks at
    its stop flag between them; the writer finishes the write it is in (the platform bounds
    that) and then ends. Nothing is ever cancelled by force. */
class HidDeviceReader
{
public:
    /** At most this many unread reports are kept; beyond that the oldest is dropped. */
    static constexpr int maxUnreadReports = 224;
    /** How long the reader thread waits in one platform read before it looks at its stop flag. */
    static constexpr int readPollMs = 20;
    /** Used when a descriptor declares no input report. */
    static constexpr int fallbackInputBufferBytes = 16384;

    explicit HidDeviceReader (std::unique_ptr<HidBackendDevice> device);
    ~HidDeviceReader();

    const HidDeviceAttributes& getAttributes() const noexcept { return attributes; }

    void invalidate() noexcept { invalid = true; }
    bool isInvalid() const noexcept { return invalid; }

    /** Takes the oldest unread report, waiting up to timeoutMs for one. Reports shorter than
        two bytes are skipped. Copies at most length payload bytes (after the id) and gives
        the report id. */
    bool read (std::uint8_t* destination, int length, int timeoutMs, std::uint8_t* reportId = nullptr);

    /** Forgets the reports with this id read from the device and not yet taken, keeping the
        others in their order; returns how many. */
    int discardUnread (std::uint8_t reportId);

    /** Sends one whole report (id first); false when it has not completed within timeoutMs. */
    bool write (const std::uint8_t* report, int length, int timeoutMs);

private:
    void readerLoop();
    void writerLoop();

    int takeBufferForReading();

    std::unique_ptr<HidBackendDevice> device;
    HidDeviceAttributes attributes;
    std::atomic<bool> invalid { false };
    std::atomic<bool> stopping { false };

    // Input buffers: all preallocated, so no allocation happens per report. Indices move
    // between the free stack and the filled ring.
    int bufferBytes = 0;
    std::vector<std::vector<std::uint8_t>> buffers;
    std::vector<int> byteCounts;
    std::vector<int> freeBuffers;
    std::vector<int> filledRing;
    int filledHead = 0, filledCount = 0;
    std::mutex queueLock;
    std::condition_variable dataReady;

    // The single write in flight.
    std::mutex writeLock;
    std::condition_variable writeChanged;
    std::vector<std::uint8_t> pendingReport;
    int pendingLength = 0;
    bool writeBusy = false, writeTaken = false, writerStop = false;
    std::uint64_t writeSubmitted = 0, writeCompleted = 0;
    bool lastWriteResult = false;

    std::thread readerThread, writerThread;
};
