#include "transport/sync/HidSyncMultiClientConnection.h"

#include "transport/hid/HidDevices.h"

#include <array>

//==============================================================================
class HidSyncMultiClientConnection::TransmitThread : public juce::Thread
{
public:
    explicit TransmitThread (HidSyncMultiClientConnection& o) : juce::Thread ("HidSyncTxThread"), owner (o) {}

    void run() override
    {
        while (! threadShouldExit())
        {
            juce::MemoryBlock report;

            // The result is not examined: a failed write loses that report, as a lost report
            // on the wire would.
            if (owner.takeReportToSend (report))
            {
                owner.devices->writeReport (owner.deviceId, outputReportId,
                                            static_cast<const std::uint8_t*> (report.getData()),
                                            (std::uint16_t) report.getSize());
                owner.reportWritten();
            }

            wait (sendPacingMs);
        }
    }

private:
    HidSyncMultiClientConnection& owner;
};

//==============================================================================
class HidSyncMultiClientConnection::ReceiveThread : public juce::Thread
{
public:
    explicit ReceiveThread (HidSyncMultiClientConnection& o) : juce::Thread ("HidSyncRxThread"), owner (o) {}

    void run() override
    {
        std::array<std::uint8_t, HidSyncFraming::payloadBytes> buffer {};

        while (! threadShouldExit())
        {
            switch (readReport (buffer.data()))
            {
                case ReadResult::report:
                    owner.pushReceivedReport (juce::MemoryBlock (buffer.data(), buffer.size()));
                    break;

                case ReadResult::deviceGone:
                    // Until the owner notices and stops us, there is nothing to poll.
                    wait (deviceGonePollMs);
                    break;

                case ReadResult::nothing:
                    break;
            }
        }
    }

private:
    enum class ReadResult
    {
        report,
        nothing,
        deviceGone
    };

    static constexpr int deviceGonePollMs = 20;

    ReadResult readReport (std::uint8_t* buffer)
    {
        const auto startMs = juce::Time::getMillisecondCounter();

        while (juce::Time::getMillisecondCounter() - startMs < (juce::uint32) receiveBudgetMs)
        {
            // Each read waits up to 2 ms; reports of other ids are consumed and dropped.
            if (owner.devices->readReportWithId (owner.deviceId, buffer) == inputReportId)
                return ReadResult::report;

            if (! owner.devices->getDeviceInfo (owner.deviceId).has_value())
                return ReadResult::deviceGone;

            if (threadShouldExit())
                break;

            wait (1);
        }

        return ReadResult::nothing;
    }

    HidSyncMultiClientConnection& owner;
};

//==============================================================================
HidSyncMultiClientConnection::HidSyncMultiClientConnection (HidDevices* d, int id)
    : devices (d),
      deviceId (id),
      transmitThread (std::make_unique<TransmitThread> (*this)),
      receiveThread (std::make_unique<ReceiveThread> (*this))
{
}

HidSyncMultiClientConnection::~HidSyncMultiClientConnection()
{
    receiveThread->signalThreadShouldExit();
    receiveThread->notify();
    transmitThread->signalThreadShouldExit();
    transmitThread->notify();
    waitForThreadsToEnd();
    cancelPendingUpdate();
}

void HidSyncMultiClientConnection::waitForThreadsToEnd()
{
    // Every wait inside the threads is bounded (a write gives up after 2000 ms, a read after
    // a few), so they always come round to look at their stop flag.
    receiveThread->waitForThreadToExit (-1);
    transmitThread->waitForThreadToExit (-1);
}

void HidSyncMultiClientConnection::send (const juce::MemoryBlock& message)
{
    // The presence check is made once per message rather than once per report: it takes the
    // registry lock, which the receive thread holds for most of its short reads.
    if (message.isEmpty() || ! devices->getDeviceInfo (deviceId).has_value())
        return;

    HidSyncFraming::frameMessage (message.getData(), message.getSize(),
                                  [this] (juce::MemoryBlock&& report) { queueReport (std::move (report)); });
}

void HidSyncMultiClientConnection::queueReport (juce::MemoryBlock&& report)
{
    if (report.getSize() != (size_t) HidSyncFraming::payloadBytes)
        return;

    {
        const std::scoped_lock sl (sendLock);
        sendQueue.push_back (std::move (report));
    }

    transmitThread->notify();
}

bool HidSyncMultiClientConnection::takeReportToSend (juce::MemoryBlock& report)
{
    const std::scoped_lock sl (sendLock);

    if (sendQueue.empty())
        return false;

    report = std::move (sendQueue.front());
    sendQueue.pop_front();
    writingReport = true;
    return true;
}

void HidSyncMultiClientConnection::reportWritten()
{
    const std::scoped_lock sl (sendLock);
    writingReport = false;
}

bool HidSyncMultiClientConnection::waitUntilSent (int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    for (;;)
    {
        {
            const std::scoped_lock sl (sendLock);

            if ((sendQueue.empty() && ! writingReport) || ! isRunning())
                return true;
        }

        if (juce::Time::getMillisecondCounterHiRes() >= deadline)
            return false;

        juce::Thread::sleep (1);
    }
}

void HidSyncMultiClientConnection::pushReceivedReport (juce::MemoryBlock&& report)
{
    {
        const std::scoped_lock sl (receiveLock);
        receiveQueue.push_back ({ std::move (report), juce::Time::getMillisecondCounter() });
    }

    triggerAsyncUpdate();
}

void HidSyncMultiClientConnection::handleAsyncUpdate()
{
    for (;;)
    {
        ReceivedReport report;

        {
            const std::scoped_lock sl (receiveLock);

            if (! carrying)
                receiveQueue.clear();

            if (receiveQueue.empty())
                return;

            report = std::move (receiveQueue.front());
            receiveQueue.pop_front();
        }

        if (reassembler.isInMessage() && report.receivedMs - lastReportMs > (juce::uint32) messageGapLimitMs)
            reassembler.reset();

        lastReportMs = report.receivedMs;

        if (auto message = reassembler.addReport (report.payload.getData(), report.payload.getSize()))
        {
            // A copy: the callback may replace or clear onMessage while it runs.
            if (auto deliver = onMessage)
                deliver (*message);
        }
    }
}

void HidSyncMultiClientConnection::start()
{
    // After a deactivate the threads may still be finishing a read or a write; a thread that
    // is still running cannot be started again, so wait for them rather than leave a
    // connection that looks started but carries nothing.
    if (transmitThread->threadShouldExit() || receiveThread->threadShouldExit())
        waitForThreadsToEnd();

    reassembler.reset();
    devices->discardUnreadReports (deviceId, inputReportId);

    {
        const std::scoped_lock sl (receiveLock);
        receiveQueue.clear();
    }

    {
        const std::scoped_lock sl (sendLock);
        sendQueue.clear();
    }

    carrying = true;
    transmitThread->startThread (juce::Thread::Priority::high);
    receiveThread->startThread (juce::Thread::Priority::high);

    if (auto connected = onConnected)
        connected();
}

void HidSyncMultiClientConnection::deactivate()
{
    carrying = false;
    transmitThread->signalThreadShouldExit();
    transmitThread->notify();
    receiveThread->signalThreadShouldExit();
    receiveThread->notify();
    cancelPendingUpdate();

    if (auto disconnected = onDisconnected)
        disconnected();
}

bool HidSyncMultiClientConnection::isRunning() const
{
    return transmitThread->isThreadRunning() && ! transmitThread->threadShouldExit()
        && receiveThread->isThreadRunning() && ! receiveThread->threadShouldExit();
}
