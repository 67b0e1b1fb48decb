#pragma once

#include "transport/sync/HidSyncFraming.h"
#include "transport/sync/SyncMultiClient.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

class HidDevices;

/** The synchronisation transport to one console over USB HID.

    Outgoing messages are cut into 255-byte payloads and written as output report 3 by the
    send thread ("HidSyncTxThread"), one report per wake-up, waiting up to 100 ms between
    reports. The receive thread ("HidSyncRxThread") takes input report 4 and queues it; the
    reports are put back together into messages on the message thread, which is where
    onMessage is called.

    The connection does not open the device: its owner keeps it open (and learns of its
    removal from HidDevices, then deactivates the connection). Both threads stop
    cooperatively; nothing is ever killed. */
class HidSyncMultiClientConnection : public SyncMultiClient::Connection,
                                     private juce::AsyncUpdater
{
public:
    static constexpr std::uint8_t outputReportId = 3;
    static constexpr std::uint8_t inputReportId = 4;
    /** The longest wait of the send thread between two reports. */
    static constexpr int sendPacingMs = 100;
    /** How long one read attempt of the receive thread may take. */
    static constexpr int receiveBudgetMs = 10;
    /** A console sends the reports of one message back to back: a message still incomplete
        when its next report is this late has lost its rest (or was never a message), and the
        late report is read as the start of a new one. */
    static constexpr int messageGapLimitMs = 1000;

    HidSyncMultiClientConnection (HidDevices* devices, int deviceId);
    ~HidSyncMultiClientConnection() override;

    /** Frames the message and queues its reports for the send thread; returns at once.
        A message for a device that has left the registry is dropped. */
    void send (const juce::MemoryBlock& message) override;

    /** Waits until the send queue is empty and its last report written, or the threads
        have stopped, at most the time-out. Any thread but the send thread. */
    bool waitUntilSent (int timeoutMs) override;

    /** Resets the reassembly and both queues, forgets the reports the console sent before
        (unasked, often only the tail of a message: read as the start of one, they would swallow
        the state it is asked for), starts the send and then the receive thread, then calls
        onConnected. Threads still ending after a deactivate are waited for first,
        so that the connection really runs afterwards. Message thread. */
    void start();

    /** Tells both threads to stop (without waiting), drops a pending reassembly, then calls
        onDisconnected. Message thread. */
    void deactivate();

    int getDeviceId() const noexcept { return deviceId; }

    /** True while both threads run and have not been told to stop. */
    bool isRunning() const;

    /** Reports whose length field no console could send, dropped by the reassembly. */
    int getDiscardedReports() const noexcept { return reassembler.getDiscardedReports(); }

private:
    class TransmitThread;
    class ReceiveThread;

    void queueReport (juce::MemoryBlock&& report);
    bool takeReportToSend (juce::MemoryBlock& report);
    void reportWritten();
    struct ReceivedReport
    {
        juce::MemoryBlock payload;
        juce::uint32 receivedMs = 0;
    };

    void pushReceivedReport (juce::MemoryBlock&& report);
    void handleAsyncUpdate() override;
    void waitForThreadsToEnd();

    HidDevices* const devices;
    const int deviceId;

    // Between start and deactivate; reports that arrive outside it are never delivered.
    std::atomic<bool> carrying { false };

    std::mutex sendLock, receiveLock;
    // A report taken from the send queue and not yet written (guarded by sendLock).
    bool writingReport = false;
    std::deque<juce::MemoryBlock> sendQueue;
    std::deque<ReceivedReport> receiveQueue;

    // Message thread only.
    HidSyncFraming::Reassembler reassembler;
    juce::uint32 lastReportMs = 0;

    std::unique_ptr<TransmitThread> transmitThread;
    std::unique_ptr<ReceiveThread> receiveThread;

    JUCE_DECLARE_NON_COPYABLE (HidSyncMultiClientConnection)
};
