#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "videoconsole/shows/QuenlorSFTPClient.h"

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

/** The console a show transfer works on: always that of the selected device. The results of
    its client's tasks go to the owner, from the console selected when it is made and from
    every later one. Message thread. */
class QuenlorSelectedShowConsole
{
public:
    using TaskResult = std::function<void (const QuenlorSFTPClient::Task&, bool failed)>;

    QuenlorSelectedShowConsole (QuenlorShowConsoleLookup consoles, Property<DeviceUID>& selectedDevice, TaskResult onTaskResult);
    ~QuenlorSelectedShowConsole();

    QuenlorShowConsole get() const { return consoles (selectedDevice.get()); }

    /** Sends the console a notice with one int32 ("/show/exporting" 1). */
    void tell (const juce::String& address, int value) const;

    /** No more task results reach the owner. */
    void release();

private:
    void follow (DeviceUID);

    QuenlorShowConsoleLookup consoles;
    Property<DeviceUID>& selectedDevice;
    TaskResult onTaskResult;
    sigslot::scoped_connection deviceConnection;
    std::vector<sigslot::scoped_connection> clientConnections;

    JUCE_DECLARE_NON_COPYABLE (QuenlorSelectedShowConsole)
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
