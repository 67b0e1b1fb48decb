#pragma once

#include "audio/export/AudioExporter.h"
#include "audio/recordings/RecordingEntry.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/** What an export of recordings hands the exporter, and what deleting recordings removes. */
namespace RecordingExports
{
    /** The one file-name component a recording's name gives: without the characters a file
        name cannot hold or a path separator, never "." or "..", "Recording" when nothing is left.
        The name may come from a device (Meta.xml), so it never chooses another folder. */
    juce::String safeFileName (const juce::String& name);

    /** One recording to export, with the name it is exported under. */
    struct Source
    {
        RecordingEntry entry;
        juce::String name;
    };

    /** The part of the recording wanted, in samples at the player's rate; none: the whole. */
    struct SampleRange
    {
        juce::uint64 start = 0;
        juce::uint64 end = 0;
        double sampleRate = 0.0;
    };

    /** The exporter's items for the recordings, into the folder: one file named after each
        recording, or for a multitrack recording a folder named after it with one file per
        track (".wav" or ".mp3", any case). Whole recordings end 1 ms before their duration;
        a range is converted to milliseconds. Items whose destination would leave the folder
        are dropped. Creates the folders of multitrack recordings. */
    std::vector<ExportItem> buildItems (const std::vector<Source>& sources, const juce::File& folder,
                                        std::optional<SampleRange> range);

    /** The milliseconds of a sample position at a rate (0 without a rate). */
    std::int64_t toMilliseconds (juce::uint64 samples, double sampleRate);

    //==============================================================================
    /** A recording folder chosen for deletion, with the stereo mix it held when chosen. */
    struct FolderToDelete
    {
        juce::File folder;
        juce::File stereoMix;
    };

    /** The folders of the recordings, each once. */
    std::vector<FolderToDelete> foldersOf (const std::vector<RecordingEntry>& entries);

    struct DeletionResult
    {
        int deleted = 0;
        int failed = 0;
    };

    /** Deletes the folders that are still direct children of the console folder (never that
        folder itself) and still hold their stereo mix. Links inside are removed, not followed.
        A folder that is still there afterwards counts as failed; one already gone counts as
        neither. */
    DeletionResult deleteFolders (const juce::File& consoleFolder, const std::vector<FolderToDelete>& folders);
}
