#pragma once

#include "core/DeviceSelection.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "devices/videoconsole/shows/QuenlorSFTPClient.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

class QuenlorInfo;

namespace Osc
{
    class Connection;
}

/** What a show transfer reaches of one video console: its file client, its model and its OSC
    link. The owner of the consoles gives them by the console's key (for a key it does not hold,
    stand-ins that reach nothing). */
struct QuenlorShowConsole
{
    QuenlorSFTPClient& client;
    QuenlorInfo& model;
    Osc::Connection& link;
};

using QuenlorShowConsoleLookup = std::function<QuenlorShowConsole (DeviceUID)>;

/** The console a show transfer works on: the one selected when it started, from bind until
    release, whatever is selected meanwhile; the owner hears once when that console goes.
    The tasks queued through queue() are the transfer's own (by their ids): only their results
    reach the owner, while it is bound, and a transfer that ends early can take back those
    that have not started. Another job's failure, which empties the client's queue, does not
    end the transfer: its own tasks that it dropped unstarted are queued again, in their order,
    a few times at most. Message thread. */
class QuenlorBoundShowConsole
{
public:
    using TaskResult = std::function<void (const QuenlorSFTPClient::Task&, bool failed)>;

    QuenlorBoundShowConsole (QuenlorShowConsoleLookup consoles, TaskResult onTaskResult);
    ~QuenlorBoundShowConsole();

    /** From now on the transfer works on the selected console, until release, whatever is
        selected meanwhile; onGone runs once when the console itself goes (no longer
        connected), selected or not. */
    void bind (DeviceSelection& selection, std::function<void()> onGone);

    /** No console any more: no more task results reach the owner. */
    void release();

    DeviceUID getKey() const noexcept { return key; }
    bool isBound() const noexcept { return key != noDeviceUID; }

    QuenlorShowConsole get() const { return consoles (key); }

    /** Runs a step that queues tasks on the console's client, and remembers what it queued. */
    void queue (const std::function<void (QuenlorSFTPClient&)>& step);

    /** Whether a task of the transfer's own is queued or runs. */
    bool hasPendingTasks() const noexcept { return ! pending.empty(); }
    int countPendingTasks() const noexcept { return (int) pending.size(); }

    /** Takes back, from the client's queue, the remembered tasks that have not started. */
    void withdrawQueued();

    /** Sends the console a notice with one int32 ("/show/exporting" 1). */
    void tell (const juce::String& address, int value) const;

    /** How often the tasks of one transfer are queued again after another job's failure. */
    static constexpr int maxRequeues = 3;

private:
    void onStarted (const QuenlorSFTPClient::Task&);
    void onEnded (const QuenlorSFTPClient::Task&, bool failed);
    void requeueDropped();

    QuenlorShowConsoleLookup consoles;
    TaskResult onTaskResult;
    DeviceUID key = noDeviceUID;
    std::function<void()> onGone;
    // The client whose link this transfer holds open, until release or the console going.
    juce::WeakReference<QuenlorSFTPClient> heldClient;
    sigslot::scoped_connection goneConnection;
    std::vector<QuenlorSFTPClient::Task> queued;    // own, not started
    std::vector<std::uint64_t> pending;             // own, not ended
    std::vector<QuenlorSFTPClient::Task> dropped;   // own, dropped by another's failure
    bool ownFailure = false;
    int requeues = 0;
    std::vector<sigslot::scoped_connection> clientConnections;

    JUCE_DECLARE_WEAK_REFERENCEABLE (QuenlorBoundShowConsole)
    JUCE_DECLARE_NON_COPYABLE (QuenlorBoundShowConsole)
};

namespace QuenlorShowFiles
{
    /** The show file extension, as the console writes it. */
    inline const juce::String showExtension { ".vlzx" };

    /** A folder's own show files (".vlzx", compared exactly: the console tells case). */
    juce::Array<juce::File> showFilesIn (const juce::File& folder);

    /** A name the console sent made fit for a local folder or file name: only letters, digits,
        "-", "_" and space are kept, anything else becomes "_"; an empty name becomes "_". */
    juce::String safeLocalName (const juce::String& consoleName);
}
