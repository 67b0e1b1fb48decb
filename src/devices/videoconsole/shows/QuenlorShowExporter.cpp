#include "devices/videoconsole/shows/QuenlorShowExporter.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/shows/QuenlorSFTPClient.h"
#include "model/tables/VideoConsoleKeys.h"

#include <juce_events/juce_events.h>

namespace
{
    const juce::String exportError { "There was an error exporting the show." };

    /** What the user is told of media left out: their names, each control character shown as
        "?", the first ten of them. */
    juce::String notExportedText (const juce::StringArray& names)
    {
        constexpr int listed = 10;
        juce::StringArray shown;

        for (int i = 0; i < juce::jmin (listed, names.size()); ++i)
        {
            juce::String name;

            for (auto p = names[i].getCharPointer(); ! p.isEmpty(); ++p)
                name << (*p < 0x20 || *p == 0x7f ? (juce::juce_wchar) '?' : *p);

            shown.add (name);
        }

        auto text = juce::translate ("The show was exported without these media files, whose names cannot be copied: ") + shown.joinIntoString (", ");

        if (names.size() > listed)
            text << juce::translate (" and ") << (names.size() - listed) << juce::translate (" more");

        return text;
    }
}

QuenlorShowExporter::QuenlorShowExporter (QuenlorShowConsoleLookup c, DeviceSelection& s)
    : selection (s),
      console (std::move (c), [this] (const QuenlorSFTPClient::Task&, bool failed) { onTaskResult (failed); })
{
}

QuenlorShowExporter::~QuenlorShowExporter()
{
    console.release();
}

bool QuenlorShowExporter::exportShow (const juce::String& folder)
{
    if (busy)
        return false;

    notExported.clear();
    console.bind (selection, [this] { consoleGone(); });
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
                                    bound.model.logoFile.get(), &notExported);
    });

    filesArrived = 0;
    filesQueued = console.countPendingTasks();
    progress.set (-1.0f);

    if (busy)
        console.tell (VideoConsoleKeys::showExportingAddress, 1);
    else
        console.release();

    return busy;
}

void QuenlorShowExporter::consoleGone()
{
    if (! busy)
        return;

    // A console that went has taken its queue with it, and hears nothing more.
    end (stoppedByLeaving, false);
}

void QuenlorShowExporter::onTaskResult (bool failed)
{
    // Only this export's own tasks come here: the first to fail ends it, the last ends it.
    if (! busy)
        return;

    if (! failed && filesQueued > 0)
        progress.set ((float) ++filesArrived / (float) filesQueued);

    if (! failed && console.hasPendingTasks())
        return;

    const auto shows = QuenlorShowFiles::showFilesIn (juce::File (localFolder)).size();
    if (failed || shows != 1)
        end (exportError);
    else
        end (notExported.isEmpty() ? juce::String() : notExportedText (notExported));
}

void QuenlorShowExporter::end (const juce::String& result, bool tellConsole)
{
    busy = false;

    if (tellConsole)
        console.tell (VideoConsoleKeys::showExportingAddress, 0);

    console.release();
    finished (result);
}
