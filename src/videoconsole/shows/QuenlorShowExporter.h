#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "core/sigslot/signal.hpp"
#include "videoconsole/shows/QuenlorShowConsole.h"

#include <juce_core/juce_core.h>

/** Copies the selected video console's current show into a local folder: the show file and
    its ".md5", the media of the show folder and the logo. The console is told that an export
    runs; finished tells the end, with "There was an error exporting the show.", with the
    names of the media that could not be copied (names holding control characters), or an
    empty text. Message thread. */
class QuenlorShowExporter
{
public:
    QuenlorShowExporter (QuenlorShowConsoleLookup consoles, Property<DeviceUID>& selectedDevice);
    ~QuenlorShowExporter();

    sigslot::signal<juce::String> finished;

    /** Starts an export into the folder; false, and nothing sent, when nothing could be queued. */
    bool exportShow (const juce::String& localFolder);
    bool isBusy() const noexcept { return busy; }

private:
    void onTaskResult (bool failed);

    QuenlorSelectedShowConsole selected;
    juce::String localFolder;
    juce::StringArray notExported;
    bool busy = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (QuenlorShowExporter)
    JUCE_DECLARE_NON_COPYABLE (QuenlorShowExporter)
};
