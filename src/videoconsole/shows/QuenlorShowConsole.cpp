#include "videoconsole/shows/QuenlorShowConsole.h"

#include "transport/osc/OscConnection.h"

#include <juce_osc/juce_osc.h>

QuenlorSelectedShowConsole::QuenlorSelectedShowConsole (QuenlorShowConsoleLookup c, Property<DeviceUID>& device, TaskResult result)
    : consoles (std::move (c)), selectedDevice (device), onTaskResult (std::move (result))
{
    deviceConnection = selectedDevice.changed.connect ([this] (DeviceUID uid) { follow (uid); });
    // The device chosen before the owner was made counts too: its results must reach it.
    follow (selectedDevice.get());
}

QuenlorSelectedShowConsole::~QuenlorSelectedShowConsole()
{
    release();
}

void QuenlorSelectedShowConsole::release()
{
    deviceConnection.disconnect();
    clientConnections.clear();
}

void QuenlorSelectedShowConsole::follow (DeviceUID uid)
{
    clientConnections.clear();

    if (uid == noDeviceUID)
        return;

    auto& client = get().client;
    clientConnections.emplace_back (client.taskSucceeded.connect ([this] (const QuenlorSFTPClient::Task& t) { onTaskResult (t, false); }));
    clientConnections.emplace_back (client.taskFailed.connect ([this] (const QuenlorSFTPClient::Task& t) { onTaskResult (t, true); }));
}

void QuenlorSelectedShowConsole::tell (const juce::String& address, int value) const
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
