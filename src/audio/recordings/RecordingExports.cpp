#include "audio/recordings/RecordingExports.h"

namespace RecordingExports
{
    juce::String safeFileName (const juce::String& name)
    {
        auto legal = juce::File::createLegalFileName (name).removeCharacters ("/\\").trim();

        if (legal.isEmpty() || legal == "." || legal == "..")
            return "Recording";

        return legal;
    }

    std::int64_t toMilliseconds (juce::uint64 samples, double sampleRate)
    {
        if (! (sampleRate > 0.0))
            return 0;

        return (std::int64_t) ((double) samples * 1000.0 / sampleRate);
    }

    namespace
    {
        bool isTrackFile (const juce::File& f)
        {
            const auto extension = f.getFileExtension();
            return extension.equalsIgnoreCase (".wav") || extension.equalsIgnoreCase (".mp3");
        }

        bool liesIn (const juce::File& destination, const juce::File& folder)
        {
            return destination.isAChildOf (folder);
        }
    }

    std::vector<ExportItem> buildItems (const std::vector<Source>& sources, const juce::File& folder, std::optional<SampleRange> range)
    {
        std::vector<ExportItem> items;

        for (const auto& source : sources)
        {
            const auto& entry = source.entry;
            std::int64_t start = 0, end = 0;

            if (range.has_value())
            {
                start = toMilliseconds (range->start, range->sampleRate);
                end = toMilliseconds (range->end, range->sampleRate);
            }
            else
            {
                end = juce::jmax ((std::int64_t) 0, (std::int64_t) (entry.duration * 1000.0) - 1);
            }

            const auto name = safeFileName (source.name);

            if (entry.multichannel)
            {
                if (entry.files.isEmpty())
                    continue;

                const auto trackFolder = folder.getChildFile (name);

                if (! liesIn (trackFolder, folder))
                    continue;

                trackFolder.createDirectory();
                const auto firstFile = entry.files[0];
                auto tracks = juce::File (firstFile).getParentDirectory().findChildFiles (juce::File::findFiles, false, "*");
                tracks.sort();

                for (const auto& track : tracks)
                {
                    if (! isTrackFile (track))
                        continue;

                    ExportItem item;
                    item.sourceFiles.add (track.getFullPathName());
                    item.destination = trackFolder.getChildFile (track.getFileName()).getFullPathName();
                    item.normaliseLoudness = track.getFullPathName() == firstFile;
                    item.startMs = start;
                    item.endMs = end;
                    item.copyMetadata = false;

                    if (liesIn (juce::File (item.destination), trackFolder))
                        items.push_back (item);
                }
            }
            else
            {
                ExportItem item;
                item.sourceFiles = entry.files;
                item.destination = folder.getChildFile (name).getFullPathName();
                item.normaliseLoudness = true;
                item.startMs = start;
                item.endMs = end;
                item.copyMetadata = entry.timeReferenceMs != -1;

                if (liesIn (juce::File (item.destination), folder))
                    items.push_back (item);
            }
        }

        return items;
    }

    //==============================================================================
    std::vector<FolderToDelete> foldersOf (const std::vector<RecordingEntry>& entries)
    {
        std::vector<FolderToDelete> folders;

        for (const auto& entry : entries)
            for (const auto& path : entry.files)
            {
                const juce::File file (path);
                const auto folder = file.getParentDirectory();
                const auto known = std::any_of (folders.begin(), folders.end(), [&] (const FolderToDelete& f) { return f.folder == folder; });

                if (! known)
                    folders.push_back ({ folder, file });
            }

        return folders;
    }

    DeletionResult deleteFolders (const juce::File& consoleFolder, const std::vector<FolderToDelete>& folders)
    {
        DeletionResult result;

        for (const auto& f : folders)
        {
            if (f.folder == consoleFolder || f.folder.getParentDirectory() != consoleFolder || f.stereoMix.getParentDirectory() != f.folder)
                continue;

            if (! f.folder.isDirectory())
                continue;

            if (! f.stereoMix.existsAsFile())
            {
                // Not the recording that was chosen any more: kept, and said so.
                ++result.failed;
                continue;
            }

            f.folder.deleteRecursively (false);

            if (f.folder.exists() || f.folder.isSymbolicLink())
                ++result.failed;
            else
                ++result.deleted;
        }

        return result;
    }
}
