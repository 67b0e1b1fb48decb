#include "devices/videoconsole/shows/QuenlorShowConsole.h"

#include "transport/osc/OscConnection.h"

#include <juce_events/juce_events.h>
#include <juce_osc/juce_osc.h>

#include <algorithm>
#include <utility>

QuenlorBoundShowConsole::QuenlorBoundShowConsole (QuenlorShowConsoleLookup c, TaskResult result)
    : consoles (std::move (c)), onTaskResult (std::move (result))
{
}

QuenlorBoundShowConsole::~QuenlorBoundShowConsole()
{
    release();
}

void QuenlorBoundShowConsole::bind (DeviceSelection& selection, std::function<void()> whenGone)
{
    release();
    const auto selected = selection.getSelected();
    key = selected.isDevice() && selection.isConnected (selected) ? selected : noDeviceUID;

    if (key == noDeviceUID)
        return;

    // A switch to another console does not touch the transfer; only this console going does.
    onGone = std::move (whenGone);
    goneConnection = selection.deviceGone.connect ([this] (DeviceUID gone) {
        if (gone != key || key == noDeviceUID)
            return;

        auto call = std::exchange (onGone, {});
        goneConnection.disconnect();

        if (call)
            call();
    });

    auto& client = get().client;
    client.holdLink();
    heldClient = &client;
    clientConnections.emplace_back (client.taskStarted.connect ([this] (const QuenlorSFTPClient::Task& t) { onStarted (t); }));
    clientConnections.emplace_back (client.taskSucceeded.connect ([this] (const QuenlorSFTPClient::Task& t) { onEnded (t, false); }));
    clientConnections.emplace_back (client.taskFailed.connect ([this] (const QuenlorSFTPClient::Task& t) { onEnded (t, true); }));
}

void QuenlorBoundShowConsole::release()
{
    if (auto* client = heldClient.get())
        client->releaseLink();

    heldClient = nullptr;
    goneConnection.disconnect();
    onGone = nullptr;
    clientConnections.clear();
    queued.clear();
    pending.clear();
    dropped.clear();
    ownFailure = false;
    requeues = 0;
    key = noDeviceUID;
}

void QuenlorBoundShowConsole::queue (const std::function<void (QuenlorSFTPClient&)>& step)
{
    auto& client = get().client;
    const auto ids = client.recordQueued ([&] { step (client); });
    pending.insert (pending.end(), ids.begin(), ids.end());

    // What the step added and the worker has not taken yet.
    for (const auto& task : client.getQueuedTasks())
        if (std::find (ids.begin(), ids.end(), task.id) != ids.end())
            queued.push_back (task);
}

void QuenlorBoundShowConsole::withdrawQueued()
{
    if (isBound() && ! queued.empty())
        get().client.withdrawTasks (queued);

    for (const auto& task : queued)
        pending.erase (std::remove (pending.begin(), pending.end(), task.id), pending.end());

    queued.clear();
}

void QuenlorBoundShowConsole::onStarted (const QuenlorSFTPClient::Task& task)
{
    // A task that runs can no longer be taken back.
    queued.erase (std::remove_if (queued.begin(), queued.end(), [&task] (const auto& q) { return q.id == task.id; }), queued.end());
}

void QuenlorBoundShowConsole::onEnded (const QuenlorSFTPClient::Task& task, bool failed)
{
    const auto it = std::find (pending.begin(), pending.end(), task.id);

    if (it == pending.end())
        return;   // another job's

    pending.erase (it);
    queued.erase (std::remove_if (queued.begin(), queued.end(), [&task] (const auto& q) { return q.id == task.id; }), queued.end());

    // Dropped because another job's task failed: this transfer's steps have not gone wrong,
    // so they run again. The client tells every dropped task in one message, so the
    // re-queue, posted after, sees them all.
    if (failed && task.failure == QuenlorSFTPClient::notStarted && ! ownFailure && requeues < maxRequeues)
    {
        if (dropped.empty())
            juce::MessageManager::callAsync ([weak = juce::WeakReference<QuenlorBoundShowConsole> (this)] {
                if (weak != nullptr)
                    weak->requeueDropped();
            });

        dropped.push_back (task);
        pending.push_back (task.id);   // still the transfer's until it is queued again
        return;
    }

    if (failed)
        ownFailure = true;

    onTaskResult (task, failed);
}

void QuenlorBoundShowConsole::requeueDropped()
{
    auto tasks = std::exchange (dropped, {});

    if (tasks.empty() || ! isBound())
        return;

    for (const auto& task : tasks)
        pending.erase (std::remove (pending.begin(), pending.end(), task.id), pending.end());

    ++requeues;

    // They came in the order they would have run; the client runs the last queued first.
    queue ([&tasks] (QuenlorSFTPClient& c) {
        for (auto it = tasks.rbegin(); it != tasks.rend(); ++it)
            c.addTask (*it);
    });
}

void QuenlorBoundShowConsole::tell (const juce::String& address, int value) const
{
    juce::OSCMessage m { juce::OSCAddressPattern (address) };
    m.addInt32 (value);
    get().link.send (m);
}

juce::Array<juce::File> QuenlorShowFiles::showFilesIn (const juce::File& folder)
{
    juce::Array<juce::File> shows;

    for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*"))
        if (f.getFileExtension() == showExtension)
            shows.add (f);

    return shows;
}

juce::String QuenlorShowFiles::safeLocalName (const juce::String& consoleName)
{
    static const juce::String allowed { "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_ " };
    juce::String safe;

    for (auto p = consoleName.getCharPointer(); ! p.isEmpty(); ++p)
        safe += allowed.containsChar (*p) ? *p : (juce::juce_wchar) '_';

    return safe.trim().isEmpty() ? juce::String ("_") : safe;
}
