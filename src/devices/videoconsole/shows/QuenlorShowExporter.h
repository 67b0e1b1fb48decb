#pragma once

#include "core/DeviceSelection.h"
#include "core/Property_Base.h"
#include "core/sigslot/signal.hpp"
#include "devices/videoconsole/shows/QuenlorShowConsole.h"

#include <juce_core/juce_core.h>

/** Copies the selected video console's current show into a local folder: the show file and
    its ".md5", the media of the show folder and the logo. The console is told that an export
    runs; finished tells the end, with "There was an error exporting the show.", with the
    names of the media that could not be copied (names holding control characters), or an
    empty text.

    An export works on the console selected when it starts, and on that one alone, to its end,
    whatever is selected meanwhile. Only the console going stops it, with stoppedByLeaving (the
    console itself is left as it was; the folder holds part of the show). Message thread. */
class QuenlorShowExporter
{
public:
    QuenlorShowExporter (QuenlorShowConsoleLookup consoles, DeviceSelection& selection);
    ~QuenlorShowExporter();

    sigslot::signal<juce::String> finished;

    /** While busy: the part of the export's files that has arrived, 0 to 1 (-1 before the
        first). */
    Property<float> progress { -1.0f };

    /** Starts an export into the folder; false, and nothing sent, when nothing could be queued. */
    bool exportShow (const juce::String& localFolder);
    bool isBusy() const noexcept { return busy; }

    /** The console the running export works on (none while idle). */
    DeviceUID getConsole() const noexcept { return console.getKey(); }

    static inline const juce::String stoppedByLeaving { "The show export was stopped because the video console was disconnected. The video console is as it was; the export folder holds only part of the show." };

private:
    void onTaskResult (bool failed);
    /** The console of the running export went: it ends. */
    void consoleGone();
    /** Ends the export with that text, telling the console when tellConsole. */
    void end (const juce::String& result, bool tellConsole = true);

    DeviceSelection& selection;
    QuenlorBoundShowConsole console;
    juce::String localFolder;
    juce::StringArray notExported;
    bool busy = false;
    int filesQueued = 0, filesArrived = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (QuenlorShowExporter)
    JUCE_DECLARE_NON_COPYABLE (QuenlorShowExporter)
};
