#include "devices/videoconsole/shows/QuenlorShowImporter.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/model/SourceNames.h"
#include "devices/videoconsole/model/VideoConsoleShared.h"
#include "model/tables/VideoConsoleKeys.h"

namespace
{
    constexpr int importStepMs = 100;
    constexpr juce::int64 defaultShowSettleMs = 1000;
    const juce::String defaultShow { "__DefaultShow__" };
    const juce::String invalidFolder { "Invalid show folder" };

    bool isMediaExtension (const juce::String& extension)
    {
        return QuenlorSFTPClient::isConsoleMedia (getAudioFileExtensions(), extension)
            || QuenlorSFTPClient::isConsoleMedia (getVideoFileExtensions(), extension)
            || QuenlorSFTPClient::isConsoleMedia (getImageFileExtensions(), extension);
    }
}

QuenlorShowImporter::QuenlorShowImporter (QuenlorShowConsoleLookup c, DeviceSelection& s)
    : selection (s),
      console (std::move (c), [this] (const QuenlorSFTPClient::Task& t, bool taskFailed) { onTaskResult (t, taskFailed); })
{
}

QuenlorShowImporter::~QuenlorShowImporter()
{
    console.release();
    stopTimer();
}

void QuenlorShowImporter::start (const juce::String& localFolder)
{
    // One import at a time: a second would leave the first's console told that one runs.
    if (isRunning())
        return;

    console.bind (selection, [this] { consoleGone(); });
    folder = localFolder;
    error.clear();
    state = announce;
    removalsQueued = uploadsQueued = false;
    lastTime = juce::Time::currentTimeMillis();
    startTimer (importStepMs);
}

void QuenlorShowImporter::consoleGone()
{
    if (! isRunning())
        return;

    // What the console was left with depends on how far the import had come.
    juce::String leftWith;

    if (state <= loadDefault)
        leftWith = leftUntouched;
    else if (state == removeContent && ! removalsQueued)
        leftWith = leftOnDefaultShow;
    else
        leftWith = leftPartlyReplaced;

    error = stoppedByLeaving + " " + leftWith;

    // A console that went has taken its queue with it, and hears nothing more.
    announced = false;
    end();
}

void QuenlorShowImporter::timerCallback()
{
    auto bound = console.get();
    const juce::File localFolder (juce::File::isAbsolutePath (folder) ? juce::File (folder) : juce::File());

    switch (state)
    {
        case announce:
            console.tell (VideoConsoleKeys::showImportingAddress, 1);
            announced = true;
            state = checkFolder;
            break;

        case checkFolder:
            // Nothing on the console is touched unless the folder holds exactly the one show
            // that the upload step will take.
            if (localFolder != juce::File() && QuenlorShowFiles::showFilesIn (localFolder).size() == 1)
            {
                state = loadDefault;
            }
            else
            {
                error = invalidFolder;
                state = finish;
            }
            break;

        case loadDefault:
            bound.model.developer.loadShow (defaultShow);
            state = removeContent;
            break;

        case removeContent:
            if (juce::Time::currentTimeMillis() - lastTime > defaultShowSettleMs)
            {
                if (! removalsQueued)
                {
                    // The worker runs the last queued first: the media go first, then the logo
                    // folder. The console's show files stay until the imported show is whole on
                    // the console, so that a failure on the way leaves it a show to load.
                    console.queue ([&bound] (QuenlorSFTPClient& c) {
                        if (bound.model.logoFile.get().isNotEmpty())
                            c.addTask ({ {}, c.folder.get() + "/" + VideoConsoleTransfer::logoFolder, QuenlorSFTPClient::removeFolder });

                        for (const auto& item : c.items)
                            if (isMediaExtension (item.extension))
                                c.deleteFile (item);
                    });

                    if (! console.hasPendingTasks())
                        state = uploadFolder;

                    removalsQueued = true;
                }

                lastTime = juce::Time::currentTimeMillis();
            }
            break;

        case uploadFolder:
            if (! uploadsQueued)
            {
                juce::File showFile;

                auto files = localFolder.findChildFiles (juce::File::findFiles, false, "*");
                files.sort();

                for (const auto& f : files)
                    if (f.getFileExtension() == QuenlorShowFiles::showExtension)
                        showFile = f;

                if (showFile != juce::File())
                {
                    console.queue ([&localFolder, &files, &showFile] (QuenlorSFTPClient& c) {
                        // Run in reverse: the media, then the logo, then the ".md5" file and the
                        // show file arrive, and only once they all have do the console's other
                        // show files go. A failure on the way leaves the console's own show.
                        const auto md5File = showFile.withFileExtension (".md5");
                        c.addTask ({ showFile.getFileName(), md5File.getFileName(), QuenlorSFTPClient::removeShowFiles });
                        c.queueShowUpload (showFile, md5File);

                        const auto logos = localFolder.getChildFile (VideoConsoleTransfer::logoFolder);

                        if (logos.isDirectory())
                        {
                            auto pictures = logos.findChildFiles (juce::File::findFiles, false, "*.png;*.jpg");
                            pictures.sort();

                            if (! pictures.isEmpty())
                                c.uploadLogo (pictures.getFirst());
                        }

                        for (int i = files.size(); --i >= 0;)
                            if (const auto extension = files[i].getFileExtension(); extension != QuenlorShowFiles::showExtension && isMediaExtension (extension))
                                c.queueMediaUpload (files[i]);
                    });

                    showFileName = showFile.getFileName();
                }
                else
                {
                    error = invalidFolder;
                    state = finish;
                }

                uploadsQueued = true;
            }
            break;

        case loadImported:
            bound.model.developer.loadShow (showFileName);
            state = finish;
            break;

        case failed:
        case finish:
        default:
            end();
            break;
    }
}

void QuenlorShowImporter::end()
{
    // An import stopped before its first step was never announced to the console.
    if (error.isNotEmpty() && announced)
        console.tell (VideoConsoleKeys::showImportingAddress, 0);

    stopTimer();
    console.release();
    const auto result = error;
    state = announce;
    announced = false;
    removalsQueued = uploadsQueued = false;
    showFileName.clear();
    error.clear();
    finished (result);
}

void QuenlorShowImporter::onTaskResult (const QuenlorSFTPClient::Task& task, bool taskFailed)
{
    // Only this import's own tasks come here; the first of them to fail ends it.
    if (state != removeContent && state != uploadFolder)
        return;

    if (taskFailed)
    {
        error = describeTaskError (task, console.get().client.folder.get());
        state = failed;
    }
    else if (! console.hasPendingTasks())
    {
        state = state == removeContent ? uploadFolder : loadImported;
    }
}

juce::String QuenlorShowImporter::describeTaskError (const QuenlorSFTPClient::Task& task, const juce::String& prefix)
{
    auto without = [&prefix] (const juce::String& path) { return prefix.isEmpty() ? path : path.replace (prefix, {}); };
    juce::String text ("Error ");

    switch (task.type)
    {
        case QuenlorSFTPClient::download: text << " downloading media:\n " << without (task.secondPath); break;
        case QuenlorSFTPClient::upload: text << " uploading media:\n " << task.firstPath; break;
        case QuenlorSFTPClient::remove: text << " deleting media:\n " << without (task.firstPath); break;
        case QuenlorSFTPClient::rename: text << " renaming media:\n " << without (task.secondPath); break;
        case QuenlorSFTPClient::createFolder: text << " creating remote folder:\n " << without (task.secondPath); break;
        case QuenlorSFTPClient::removeFolder: text << " removing remote folder:\n " << without (task.secondPath); break;
        default: break;
    }

    return text;
}
