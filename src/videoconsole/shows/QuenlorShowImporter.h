#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "core/sigslot/signal.hpp"
#include "videoconsole/shows/QuenlorShowConsole.h"

#include <juce_events/juce_events.h>

/** Copies an exported show folder onto the selected video console, replacing what it holds:
    the console switches to its default show, its default media, logos and show files are
    removed, the folder's logo, media, show file and ".md5" are uploaded, and the console
    loads the imported show. A 100 ms timer works through the steps; finished tells the end,
    with an error text or an empty one. Message thread. */
class QuenlorShowImporter : private juce::Timer
{
public:
    QuenlorShowImporter (QuenlorShowConsoleLookup consoles, Property<DeviceUID>& selectedDevice);
    ~QuenlorShowImporter() override;

    sigslot::signal<juce::String> finished;

    void start (const juce::String& localFolder);
    bool isRunning() const { return isTimerRunning(); }

    /** The text for a failed task; prefix (the client's folder) is removed from remote paths. */
    static juce::String describeTaskError (const QuenlorSFTPClient::Task& task, const juce::String& prefix);

private:
    enum State
    {
        announce = 0,
        checkFolder,
        loadDefault,
        removeContent,
        uploadFolder,
        loadImported,
        failed,
        finish
    };

    void timerCallback() override;
    void onTaskResult (const QuenlorSFTPClient::Task&, bool taskFailed);
    void end();

    QuenlorSelectedShowConsole selected;
    int state = announce;
    juce::String folder, showFileName;
    bool removalsQueued = false, uploadsQueued = false;
    juce::int64 lastTime = 0;
    juce::String error;

    JUCE_DECLARE_NON_COPYABLE (QuenlorShowImporter)
};
