#pragma once

#include "audio/formats/RecordingFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdint>
#include <string>
#include <vector>

/** A range of a recording the list offers to jump to: a 30-minute part, or the stretch from a
    marker to the next one (or to the end of its part). Positions in samples of the entry. */
struct RecordingChapter
{
    enum Kind
    {
        part = 0,
        marker = 1,
        startMarker = 2
    };

    int kind = part;
    int64_t start = 0;
    int64_t end = 0;

    bool operator== (const RecordingChapter& other) const
    {
        return kind == other.kind && start == other.start && end == other.end;
    }
};

/** A show of a console folder, from its "shows" sub-folder. */
struct ShowInfo
{
    juce::String uuid;
    juce::String name;
    int icon = 0;
};

/** One recording of the library: a console recording folder, or one or more files of a file
    folder that the recorder split and that play one after the other. */
struct RecordingEntry
{
    /** The recording's own name: from Meta.xml (or the audio file's name) in a console folder,
        the first file's name without extension in a file folder. The library's custom names
        are kept apart (CorvaneContents::getName). */
    juce::String name;
    /** Full paths, in play order. */
    juce::StringArray files;
    double duration = 0.0;          // seconds
    int64_t modificationTime = 0;   // of the first file, ms since 1970 (0 when unreadable)
    bool uncompressed = false;      // PCM: a WAV, or a KPX holding PCM
    double sampleRate = 0.0;        // 0 when the file could not be opened
    std::vector<RecordingChapter> chapters;
    bool fromConsole = false;
    bool isFloat32 = false;
    int64_t timeReferenceMs = -1;   // broadcast-wave time reference; -1 when none
    juce::String showName;          // empty: no show
    int showIcon = 0;
    bool multichannel = false;
    int colour = 0;            // colour tag 0 to 11 as stored with the recording itself
    uint64_t startStamp = 0;   // first and last granule of the status file; 0: none
    uint64_t endStamp = 0;
    int64_t lengthInSamples = 0;   // 0 for console recordings
    /** The identity text the library file and the export marks remember it by. */
    std::string key;
    MarkerLists markerLists;
    /** Why its audio cannot be read, in the reader's words; empty when it can. */
    juce::String readProblem;
    /** What the reader said of files it did read: recovered audio, damage left out. */
    juce::String readNote;

    /** Cuts the recording into 30-minute parts (listed only when there are two or more) and
        each part into marker chapters, at the entry's sample rate. */
    void buildChapters (int64_t length);

    /** The markers of markerSource, then the dropouts of the status file, sorted by position,
        at the entry's sample rate. */
    void readMarkers (const juce::String& markerSource, const juce::String& statusFile,
                      juce::AudioFormatManager& formats);
};

/** When the recording began: its last write (the end) minus its duration, never before 1970;
    the zero time when the last write is unknown. */
juce::Time recordingStartTime (const RecordingEntry& entry);
