#pragma once

#include "core/DeviceSelection.h"
#include "core/sigslot/signal.hpp"
#include "devices/videoconsole/shows/QuenlorShowConsole.h"

#include <juce_events/juce_events.h>

/** Copies an exported show folder onto the selected video console, replacing what it holds:
    the console switches to its default show, its default media and logos are removed, the
    folder's media, logo, ".md5" and show file are uploaded, then the console's other show files
    are removed, and the console loads the imported show. Until the imported show is whole on
    the console, a failure leaves the console its own show files. A 100 ms timer works through the steps; finished tells the end,
    with an error text or an empty one.

    An import works on the console selected when it starts, and on that one alone, to its end,
    whatever is selected meanwhile. Only the console going stops it: it ends with
    stoppedByLeaving followed by what the console was left with. Message thread. */
class QuenlorShowImporter : private juce::Timer
{
public:
    QuenlorShowImporter (QuenlorShowConsoleLookup consoles, DeviceSelection& selection);
    ~QuenlorShowImporter() override;

    sigslot::signal<juce::String> finished;

    void start (const juce::String& localFolder);
    bool isRunning() const { return isTimerRunning(); }

    /** The console the running import works on (none while idle). */
    DeviceUID getConsole() const noexcept { return console.getKey(); }

    static inline const juce::String stoppedByLeaving { "The show import was stopped because the video console was disconnected." };
    static inline const juce::String leftUntouched { "The video console keeps its show." };
    static inline const juce::String leftOnDefaultShow { "The video console was left on its default show; its media and shows are as they were." };
    static inline const juce::String leftPartlyReplaced { "The video console was left on its default show, with part of its media and shows removed or replaced: import the show again." };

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
    /** The console of the running import went: it ends. */
    void consoleGone();

    DeviceSelection& selection;
    QuenlorBoundShowConsole console;
    int state = announce;
    juce::String folder, showFileName;
    bool announced = false, removalsQueued = false, uploadsQueued = false;
    juce::int64 lastTime = 0;
    juce::String error;

    JUCE_DECLARE_NON_COPYABLE (QuenlorShowImporter)
};
