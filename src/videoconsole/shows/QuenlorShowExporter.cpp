#include "videoconsole/shows/QuenlorShowExporter.h"

#include "model/tables/VideoConsoleKeys.h"
#include "videoconsole/model/QuenlorInfo.h"
#include "videoconsole/shows/QuenlorSFTPClient.h"

#include <juce_events/juce_events.h>

namespace
{
    const juce::String exportError { "There was an error exporting the show." };
}

QuenlorShowExporter::QuenlorShowExporter (QuenlorShowConsoleLookup c, Property<DeviceUID>& device)
    : selectedDevice (device),
      console (std::move (c), [this] (const QuenlorSFTPClient::Task&, bool failed) { onTaskResult (failed); })
{
    selectionWatch = selectedDevice.changed.connect ([this] (DeviceUID) { selectionLeft (console.getKey()); });
}

QuenlorShowExporter::~QuenlorShowExporter()
{
    selectionWatch.disconnect();
    console.release();
}

bool QuenlorShowExporter::exportShow (const juce::String& folder)
{
    if (busy)
        return false;

    console.bind (selectedDevice.get());
    auto bound = console.get();
    const juce::File local (juce::File::isAbsolutePath (folder) ? juce::File (folder) : juce::File());
    localFolder = local.getFullPathName();

    // A client that is not linked runs nothing: the export fails now rather than never.
    if (! bound.client.connected.get())
    {
        busy = true;
        console.tell (VideoConsoleKeys::showExportingAddress, 1);
        juce::MessageManager::callAsync ([weak = juce::WeakReference<QuenlorShowExporter> (this)] {
            if (weak != nullptr && weak->busy)
                weak->end (exportError);
        });
        return true;
    }

    // The show's name comes from the console and names local files: only a safe form of it.
    console.queue ([&] (QuenlorSFTPClient& c) {
        busy = c.queueShowDownload (local, bound.model.showFile.get(), QuenlorShowFiles::safeLocalName (bound.model.showName.get()),
                                    bound.model.logoFile.get());
    });

    if (busy)
        console.tell (VideoConsoleKeys::showExportingAddress, 1);
    else
        console.release();

    return busy;
}

void QuenlorShowExporter::selectionLeft (DeviceUID key)
{
    if (busy && key == console.getKey() && selectedDevice.get() != key)
    {
        console.withdrawQueued();
        end (console.get().held ? stoppedBySelection : stoppedByLeaving);
    }
}

void QuenlorShowExporter::onTaskResult (bool failed)
{
    if (! busy || console.get().client.getTaskCount() != 0)
        return;

    const auto shows = QuenlorShowFiles::showFilesIn (juce::File (localFolder)).size();
    end (failed || shows != 1 ? exportError : juce::String());
}

void QuenlorShowExporter::end (const juce::String& result)
{
    busy = false;
    console.tell (VideoConsoleKeys::showExportingAddress, 0);
    console.release();
    finished (result);
}
