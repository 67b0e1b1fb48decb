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
    : selected (std::move (c), device, [this] (const QuenlorSFTPClient::Task&, bool failed) { onTaskResult (failed); })
{
}

QuenlorShowExporter::~QuenlorShowExporter()
{
    selected.release();
}

bool QuenlorShowExporter::exportShow (const juce::String& folder)
{
    if (busy)
        return false;

    auto console = selected.get();
    const juce::File local (juce::File::isAbsolutePath (folder) ? juce::File (folder) : juce::File());
    localFolder = local.getFullPathName();

    // A client that is not linked runs nothing: the export fails now rather than never.
    if (! console.client.connected.get())
    {
        busy = true;
        selected.tell (VideoConsoleKeys::showExportingAddress, 1);
        juce::MessageManager::callAsync ([weak = juce::WeakReference<QuenlorShowExporter> (this)] {
            if (weak != nullptr)
                weak->onTaskResult (true);
        });
        return true;
    }

    // The show's name comes from the console and names local files: only a safe form of it.
    busy = console.client.queueShowDownload (local, console.model.showFile.get(), QuenlorShowFiles::safeLocalName (console.model.showName.get()),
                                             console.model.logoFile.get());

    if (busy)
        selected.tell (VideoConsoleKeys::showExportingAddress, 1);

    return busy;
}

void QuenlorShowExporter::onTaskResult (bool failed)
{
    if (! busy || selected.get().client.getTaskCount() != 0)
        return;

    busy = false;
    selected.tell (VideoConsoleKeys::showExportingAddress, 0);
    const auto shows = QuenlorShowFiles::showFilesIn (juce::File (localFolder)).size();
    finished (failed || shows != 1 ? exportError : juce::String());
}
