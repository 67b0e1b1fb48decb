#pragma once

#include "audio/formats/RecordingMetadataKeys.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdint>
#include <memory>
#include <vector>

/** One marker of a recording, at the sample rate of its MarkerLists. */
struct Marker
{
    bool isStartMarker = false;   // only the marker added at position 0
    bool isDropout = false;       // the cue marks a dropout of the recording
    double position = 0.0;
};

/** A group of dropouts: end is the position of the group's last dropout, not a length. */
struct DropoutRange
{
    double start = 0.0;
    double end = 0.0;
};

/** A recording's markers and dropout ranges, all at sampleRate. */
struct MarkerLists
{
    double sampleRate = 0.0;
    std::vector<Marker> markers;
    std::vector<DropoutRange> dropouts;
    bool constantDropouts = false;   // the cue list was too long and is one dropout range

    /** The same lists with every position moved to another rate, rounded to whole samples:
        a player counts output samples, and the output need not run at the file's rate.
        Unchanged when either rate is unknown (0). */
    MarkerLists atRate (double rate) const;
};

namespace RecordingFiles
{
    // The broadcast-wave and iXML keys that travel from a source WAV into an export, in order.
    extern const juce::String bwfMetadataKeys[8];

    // Written by the WAV reader: how the audio of an unfinished recording was recovered, and
    // what damage was left out (one reason a line). Absent when there was nothing to say.
    inline constexpr const char* recoveredKey = "RecoveredAudio";
    inline constexpr const char* skippedKey = "SkippedChunks";

    // A single file contributes at most this many markers; more would be damage, not cues.
    inline constexpr uint32_t maxMarkersPerFile = 1u << 20;

    /** Only regular files are opened: a FIFO or device node named like a recording would block
        its reader for good. */
    bool isRegularFile (const juce::File& file);
}

/** One recording file opened: its reader, or why there is none; and what the reader had to
    say about a file it did read. */
struct OpenedRecording
{
    std::unique_ptr<juce::AudioFormatReader> reader;
    /** Why no reader could be made, in words a user can be shown; empty when there is one. */
    juce::String problem;
    /** How the audio of an unfinished recording was recovered and what damage was left out,
        one a line; empty when there was nothing to say. */
    juce::String note;
};

/** Opens a recording file through the formats that take its extension, keeping the reason a
    format of the application gives when it refuses the file. */
OpenedRecording openRecordingFile (juce::AudioFormatManager& formats, const juce::File& file);

/** A reader's note about its file (see OpenedRecording::note). */
juce::String readerNote (const juce::AudioFormatReader& reader);

/** "h:mm:ss" (hours only when there are any, or forced), optionally with tenths. */
juce::String formatDuration (float seconds, bool showTenths, bool forceHours);

/** The date (long or short form of the user's locale) and optionally the time, local time. */
juce::String formatRecordingDateTime (juce::Time time, bool includeTime, bool longDate);

/** Fills the markers of a recording made of several files played in order, then its dropout
    ranges. Later files' markers are placed after the samples of the files before them. */
void loadRecordingMarkers (const juce::StringArray& files, MarkerLists& lists,
                           juce::AudioFormatManager& formats, bool addStartMarker);

/** Appends the cue markers of one reader (a device status file's markers taken as the numbers
    it keeps them in), offset by the samples of the files before it; the offset grows by the
    reader's length. */
void appendMarkersFromReader (juce::AudioFormatReader& reader, MarkerLists& lists,
                              uint64_t& runningOffset, bool labelledCues, bool addStartMarker);

void buildDropoutRanges (MarkerLists& lists);

/** Copies the broadcast-wave and iXML metadata of a WAV file; true when anything was found. */
bool readBwfMetadata (const juce::String& sourcePath, juce::StringPairArray& out,
                      juce::AudioFormatManager& formats);

/** Parses XML that came from a file or a device; null when it is not well-formed. */
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text);

bool readIxmlTimestamps (const juce::String& ixml, uint64_t& samplesSinceMidnight, uint64_t& timeReference);
void writeIxmlTimestamps (juce::String& ixml, uint64_t samplesSinceMidnight, uint64_t timeReference);

/** Appends a "cue " chunk and a "LIST"/"adtl" chunk of numbered labels, one cue per marker,
    to a finished ".wav" file, and corrects its RIFF size. Returns true when the cues were
    written; false when there was nothing to do or the file could not be amended. */
bool writeWaveWithCues (const juce::String& path, const MarkerLists& lists);

/** The label text of cue id k: "01    " .. "99    ", then "100    ", zero-filled to 8 bytes. */
void makeCueLabel (uint32_t cueId, char (&text)[8]);

void getReaderInfo (const juce::AudioFormatReader& reader, juce::StringArray& keys,
                    juce::StringArray& values, double& sampleRate, int64_t& length);
