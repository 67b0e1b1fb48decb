#include "devices/videoconsole/shows/QuenlorShowConsole.h"

#include "transport/osc/OscConnection.h"

#include <juce_osc/juce_osc.h>

#include <algorithm>

QuenlorBoundShowConsole::QuenlorBoundShowConsole (QuenlorShowConsoleLookup c, TaskResult result)
    : consoles (std::move (c)), onTaskResult (std::move (result))
{
}

QuenlorBoundShowConsole::~QuenlorBoundShowConsole()
{
    release();
}

void QuenlorBoundShowConsole::bind (DeviceSelection& selection, DeviceHold::OnLeft onLeft)
{
    release();
    hold.takeSelected (selection, std::move (onLeft));
    key = hold.isHeld() ? hold.getDevice() : noDeviceUID;

    if (key == noDeviceUID)
        return;

    auto& client = get().client;
    clientConnections.emplace_back (client.taskStarted.connect ([this] (const QuenlorSFTPClient::Task& t) { onStarted (t); }));
    clientConnections.emplace_back (client.taskSucceeded.connect ([this] (const QuenlorSFTPClient::Task& t) { onTaskResult (t, false); }));
    clientConnections.emplace_back (client.taskFailed.connect ([this] (const QuenlorSFTPClient::Task& t) { onTaskResult (t, true); }));
}

void QuenlorBoundShowConsole::release()
{
    hold.release();
    clientConnections.clear();
    queued.clear();
    key = noDeviceUID;
}

void QuenlorBoundShowConsole::queue (const std::function<void (QuenlorSFTPClient&)>& step)
{
    auto& client = get().client;
    auto before = client.getQueuedTasks();
    step (client);

    // What the step added: each task of the queue now that was not there before (the worker
    // may have taken some of the earlier ones meanwhile, never one of these).
    for (const auto& task : client.getQueuedTasks())
    {
        if (const auto it = std::find (before.begin(), before.end(), task); it != before.end())
            before.erase (it);
        else
            queued.push_back (task);
    }
}

void QuenlorBoundShowConsole::withdrawQueued()
{
    if (isBound() && ! queued.empty())
        get().client.withdrawTasks (queued);

    queued.clear();
}

void QuenlorBoundShowConsole::onStarted (const QuenlorSFTPClient::Task& task)
{
    // A task that runs can no longer be taken back.
    if (const auto it = std::find (queued.begin(), queued.end(), task); it != queued.end())
        queued.erase (it);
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
