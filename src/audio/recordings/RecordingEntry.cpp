#include "audio/recordings/RecordingEntry.h"

#include <algorithm>

void RecordingEntry::buildChapters (int64_t length)
{
    chapters.clear();

    if (sampleRate <= 0.0)
        return;

    const auto partLength = (int64_t) (sampleRate * 1800.0);

    if (partLength <= 0)
        return;

    std::vector<RecordingChapter> parts;

    for (int64_t start = 0; start < length; start += partLength)
        parts.push_back ({ RecordingChapter::part, start, std::min (start + partLength, length) });

    const auto factor = markerLists.sampleRate > 0.0 ? sampleRate / markerLists.sampleRate : 1.0;

    // The user markers (dropouts make no chapters) at the entry's rate, in order: one walk
    // over them serves every part, however many markers a long recording holds.
    struct Mark
    {
        int64_t position;
        bool isStart;
    };

    std::vector<Mark> marks;

    for (const auto& m : markerLists.markers)
        if (! m.isDropout)
            marks.push_back ({ (int64_t) (m.position * factor), m.isStartMarker });

    const auto earlier = [] (const Mark& a, const Mark& b) { return a.position < b.position; };

    if (! std::is_sorted (marks.begin(), marks.end(), earlier))
        std::stable_sort (marks.begin(), marks.end(), earlier);

    auto next = marks.begin();

    for (auto& part : parts)
    {
        // The part runs to its first marker; each marker's chapter to the next marker, the
        // last one to where the part ended. Markers at one position make one chapter.
        const auto partEnd = part.end;
        std::vector<RecordingChapter> markerChapters;

        while (next != marks.end() && next->position < part.start)
            ++next;

        for (; next != marks.end() && next->position < partEnd; ++next)
        {
            if (! markerChapters.empty() && next->position <= markerChapters.back().start)
                continue;

            if (markerChapters.empty())
                part.end = next->position;
            else
                markerChapters.back().end = next->position;

            markerChapters.push_back ({ next->isStart ? RecordingChapter::startMarker : RecordingChapter::marker,
                                        next->position, partEnd });
        }

        if (parts.size() >= 2)
            chapters.push_back (part);

        chapters.insert (chapters.end(), markerChapters.begin(), markerChapters.end());
    }
}

void RecordingEntry::readMarkers (const juce::String& markerSource, const juce::String& statusFile,
                                  juce::AudioFormatManager& formats)
{
    MarkerLists own;
    own.sampleRate = sampleRate;
    loadRecordingMarkers (juce::StringArray (markerSource), own, formats, true);

    markerLists = {};
    markerLists.sampleRate = sampleRate;
    markerLists.markers = std::move (own.markers);

    if (statusFile == markerSource)
    {
        // One file is both sources (a WAV without status file, a KPX's status file): its
        // dropouts are among its markers already and would otherwise be listed twice.
        markerLists.dropouts = std::move (own.dropouts);
    }
    else
    {
        MarkerLists status;
        status.sampleRate = sampleRate;
        loadRecordingMarkers (juce::StringArray (statusFile), status, formats, true);

        for (const auto& m : status.markers)
            if (m.isDropout)
                markerLists.markers.push_back (m);

        markerLists.dropouts = std::move (status.dropouts);
    }

    std::stable_sort (markerLists.markers.begin(), markerLists.markers.end(),
                      [] (const Marker& a, const Marker& b) { return a.position < b.position; });
}

juce::Time recordingStartTime (const RecordingEntry& entry)
{
    if (entry.modificationTime == 0)
        return {};

    const auto durationMs = (juce::int64) (juce::jmax (0.0, entry.duration) * 1000.0);
    return juce::Time (juce::jmax ((juce::int64) 0, entry.modificationTime - durationMs));
}
