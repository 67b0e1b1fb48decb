#pragma once

#include "audio/formats/RecordingFiles.h"
#include "audio/formats/RecordingMetadataKeys.h"
#include "audio/recordings/RecordingEntry.h"

#include <functional>
#include <string>
#include <vector>

/** Turning one folder into recordings: a console's storage folder (one sub-folder per
    recording, with the console's Meta.xml and its shows) or any other folder (one recording
    per audio file, files the recorder split joined again). Runs on the library's worker; only
    reads files. */
namespace RecordingScans
{
    /** A console's recordings folder is named exactly this (its extension aside). */
    inline const juce::String consoleFolderName { "Velmaro" };
    /** The files a file folder lists, matched without regard to case. */
    inline const juce::String fileRecordingPattern { "*.KPX;*.WAV;*.MP3" };
    /** Between the parts of an identity text. */
    inline const juce::String keySeparator { " : " };
    /** Before a file recording's frame count in its identity text. */
    inline const juce::String totalFramesLabel { "TotalFrames: " };

    inline const juce::String stereoMixName { "Stereo Mix" };
    inline const juce::String showsFolderName { "shows" };

    /** A Meta.xml or a show's text file larger than this is not read: the console writes a
        few hundred bytes. */
    inline constexpr juce::int64 maxConsoleTextBytes = 1 << 20;

    /** What one scan reads, copied when the scan starts: the worker shares none of it with
        the message thread. */
    struct Scan
    {
        juce::String folder;
        juce::String keySuffix;
        juce::AudioFormatManager* formats = nullptr;
        /** Asked before every folder entry; true ends the walk. */
        std::function<bool()> shouldExit;
    };

    /** Whether the folder holds a file (not a folder) directly. */
    bool folderHoldsFiles (const Scan& scan);

    /** The folder's last path component without its extension is "Velmaro" (case-sensitive). */
    bool isConsoleFolder (const juce::String& path);

    /** Scans open only regular files: a FIFO named like a recording would block the worker. */
    using RecordingFiles::isRegularFile;

    /** Where a recording's markers are: a KPX file's status companion ("REC" becomes "PEA" in
        the file name, ".KPX" becomes ".KPZ"); any other file itself. */
    juce::String getMarkerSourceFile (const juce::String& recordingPath);

    /** A recording's status file ("REC" becomes "PEA", ".KPX" or ".WAV" becomes ".KPZ") when it
        exists, else the recording itself. */
    juce::String getStatusFile (const juce::String& recordingPath);

    /** The shows of a console folder: each sub-folder of "shows" with both "icon" and "uuid". */
    std::vector<ShowInfo> scanShows (const Scan& scan);

    /** One entry per recording sub-folder holding "Stereo Mix.wav" (preferred) or ".mp3". */
    std::vector<RecordingEntry> scanConsoleRecordings (const Scan& scan);

    /** One entry per readable recording file with its companions, continued files joined,
        chapters cut. Files are taken in name order, so a split recording's pieces meet. */
    std::vector<RecordingEntry> scanFileRecordings (const Scan& scan);

    /** Entries whose status files continue one another (end stamp of one = start stamp of the
        next, a higher REC number, the same extension) become one entry, in place. */
    void joinContinuedRecordings (std::vector<RecordingEntry>& entries);

    /** The identity texts: name, date, duration and format; a file recording adds its frame
        count and the device suffix. The date and duration follow the user's locale. */
    std::string makeConsoleKey (const RecordingEntry& entry);
    std::string makeFileKey (const RecordingEntry& entry, const juce::String& keySuffix);
}
