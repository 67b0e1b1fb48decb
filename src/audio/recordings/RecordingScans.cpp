#include "audio/recordings/RecordingScans.h"

#include "audio/formats/KpxAudioFormat.h"
#include "audio/formats/KpzAudioFormat.h"
#include "core/BoundedNumbers.h"
#include "core/TextUtilities.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

namespace RecordingScans
{
    namespace
    {
        bool shouldStop (const Scan& scan)
        {
            return scan.shouldExit != nullptr && scan.shouldExit();
        }

        juce::File folderOf (const Scan& scan)
        {
            return juce::File::isAbsolutePath (scan.folder) ? juce::File (scan.folder) : juce::File();
        }

        /** The path with "REC" replaced by "PEA" in its file name only: a drive mounted on a
            folder named "RECORDER" keeps its path. Then each (from, to) pair, in the name too. */
        juce::String withCompanionName (const juce::String& path, std::initializer_list<std::pair<const char*, const char*>> replacements)
        {
            const juce::File file (path);
            auto name = file.getFileName().replace ("REC", "PEA");

            for (const auto& [from, to] : replacements)
                name = name.replace (from, to);

            return file.getParentDirectory().getChildFile (name).getFullPathName();
        }

        OpenedRecording openFile (const Scan& scan, const juce::File& file)
        {
            if (scan.formats == nullptr)
                return { nullptr, "No audio formats are known", {} };

            auto opened = openRecordingFile (*scan.formats, file);

            if (opened.reader != nullptr && (! (opened.reader->sampleRate > 0.0) || opened.reader->lengthInSamples < 0))
                return { nullptr, "The file holds no audio", {} };

            return opened;
        }

        /** The first line of a small text file; empty when it has none. */
        juce::String firstLineOf (const juce::File& file)
        {
            if (! isRegularFile (file) || file.getSize() > maxConsoleTextBytes)
                return {};

            juce::StringArray lines;
            lines.addLines (file.loadFileAsString());
            return lines.isEmpty() ? juce::String() : lines[0];
        }

        std::unique_ptr<juce::XmlElement> readMeta (const juce::File& file)
        {
            if (! isRegularFile (file) || file.getSize() > maxConsoleTextBytes)
                return {};

            return parseUntrustedXml (file.loadFileAsString());
        }

        juce::String dateText (const RecordingEntry& entry)
        {
            return formatRecordingDateTime (juce::Time (entry.modificationTime), true, false);
        }

        juce::String durationText (const RecordingEntry& entry)
        {
            return formatDuration ((float) entry.duration, false, false);
        }

        int64_t lastWriteTime (const juce::File& file)
        {
            return file.getLastModificationTime().toMilliseconds();
        }

        /** The console stores a tag number; anything outside the colour table means none. */
        int colourTag (int value)
        {
            return value >= 0 && value <= 11 ? value : 0;
        }
    }

    //==============================================================================
    bool folderHoldsFiles (const Scan& scan)
    {
        const auto folder = folderOf (scan);

        if (folder == juce::File())
            return false;

        for (const auto& item : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        {
            juce::ignoreUnused (item);
            return true;
        }

        return false;
    }

    bool isConsoleFolder (const juce::String& path)
    {
        // The last element of the path, split at this system's separator rather than at a backslash.
        return juce::File::isAbsolutePath (path) && juce::File (path).getFileNameWithoutExtension() == consoleFolderName;
    }

    juce::String getMarkerSourceFile (const juce::String& recordingPath)
    {
        if (juce::File (recordingPath).getFileExtension().equalsIgnoreCase (".KPX"))
            return withCompanionName (recordingPath, { { ".KPX", ".KPZ" } });

        return recordingPath;
    }

    juce::String getStatusFile (const juce::String& recordingPath)
    {
        const auto candidate = withCompanionName (recordingPath, { { ".KPX", ".KPZ" }, { ".WAV", ".KPZ" } });
        const juce::File file (candidate);
        return isRegularFile (file) && file.hasFileExtension (".KPZ") ? candidate : recordingPath;
    }

    std::string makeConsoleKey (const RecordingEntry& entry)
    {
        const auto key = entry.name + keySeparator + dateText (entry) + keySeparator + durationText (entry) + keySeparator
                       + (entry.multichannel ? "Multitrack" : "Stereo");
        return key.toStdString();
    }

    std::string makeFileKey (const RecordingEntry& entry, const juce::String& keySuffix)
    {
        const auto key = entry.name + keySeparator + dateText (entry) + keySeparator + durationText (entry) + keySeparator
                       + (entry.uncompressed ? "Uncompressed" : "Compressed") + keySeparator + totalFramesLabel
                       + juce::String (entry.lengthInSamples) + keySuffix;
        return key.toStdString();
    }

    //==============================================================================
    std::vector<ShowInfo> scanShows (const Scan& scan)
    {
        std::vector<ShowInfo> shows;
        const auto showsFolder = folderOf (scan).getChildFile (showsFolderName);

        if (folderOf (scan) == juce::File() || ! showsFolder.isDirectory())
            return shows;

        for (const auto& item : juce::RangedDirectoryIterator (showsFolder, false, "*", juce::File::findDirectories))
        {
            if (shouldStop (scan))
                break;

            const auto show = item.getFile();
            const auto iconFile = show.getChildFile ("icon");
            const auto uuidFile = show.getChildFile ("uuid");

            if (! isRegularFile (iconFile) || ! isRegularFile (uuidFile))
                continue;

            ShowInfo info;
            info.uuid = firstLineOf (uuidFile);
            // The file's number clamped into an int, where atol is undefined past its range.
            info.icon = Bounded::toInt (parseLeadingInteger (firstLineOf (iconFile)), std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max());
            info.name = show.getFileName();
            shows.push_back (info);
        }

        return shows;
    }

    std::vector<RecordingEntry> scanConsoleRecordings (const Scan& scan)
    {
        std::vector<RecordingEntry> entries;
        const auto folder = folderOf (scan);

        if (folder == juce::File() || ! folder.isDirectory())
            return entries;

        const auto shows = scanShows (scan);

        for (const auto& item : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findDirectories))
        {
            if (shouldStop (scan))
                break;

            const auto directory = item.getFile();
            auto audio = directory.getChildFile (stereoMixName + ".wav");

            if (! isRegularFile (audio))
                audio = directory.getChildFile (stereoMixName + ".mp3");

            if (! isRegularFile (audio))
                continue;

            RecordingEntry entry;

            // An unreadable stereo mix keeps its recording listed, saying why.
            if (const auto opened = openFile (scan, audio); opened.reader != nullptr)
            {
                entry.sampleRate = opened.reader->sampleRate;
                entry.duration = (double) opened.reader->lengthInSamples / opened.reader->sampleRate;
                entry.readNote = opened.note;
            }
            else
            {
                entry.readProblem = opened.problem;
            }

            entry.name = audio.getFileNameWithoutExtension();
            entry.files.add (audio.getFullPathName());
            entry.modificationTime = lastWriteTime (audio);
            entry.uncompressed = audio.getFileExtension() == ".wav";
            entry.markerLists.sampleRate = entry.sampleRate;
            entry.fromConsole = true;

            if (scan.formats != nullptr)
                loadRecordingMarkers (entry.files, entry.markerLists, *scan.formats, true);

            if (auto meta = readMeta (directory.getChildFile (RecordingConstants::metadataFileName)))
            {
                if (auto* value = meta->getChildByName ("value0"))
                {
                    if (auto* e = value->getChildByName ("name"))
                        entry.name = e->getAllSubText();

                    if (auto* e = value->getChildByName ("multichannel"))
                        entry.multichannel = e->getAllSubText() == "true";

                    if (auto* e = value->getChildByName ("colour"))
                        entry.colour = colourTag (Bounded::toInt (parseLeadingInteger (e->getAllSubText()), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));

                    if (auto* e = value->getChildByName ("showUUID"))
                    {
                        const auto uuid = e->getAllSubText();
                        const auto show = std::find_if (shows.begin(), shows.end(),
                                                        [&] (const ShowInfo& s) { return s.uuid == uuid; });

                        if (show != shows.end())
                        {
                            entry.showName = show->name;
                            entry.showIcon = show->icon;
                        }
                    }
                }
            }

            entry.key = makeConsoleKey (entry);
            entries.push_back (std::move (entry));
        }

        return entries;
    }

    std::vector<RecordingEntry> scanFileRecordings (const Scan& scan)
    {
        std::vector<RecordingEntry> entries;
        const auto folder = folderOf (scan);

        if (folder == juce::File() || ! folder.isDirectory() || scan.formats == nullptr)
            return entries;

        // Matched here rather than by the iterator: on this system it would compare the
        // suffixes case-sensitively, and device drives name them in capitals.
        const auto patterns = juce::StringArray::fromTokens (fileRecordingPattern, ";", {});
        auto isRecordingName = [&patterns] (const juce::String& name) {
            for (const auto& p : patterns)
                if (name.matchesWildcard (p, true))
                    return true;

            return false;
        };

        juce::Array<juce::File> files;

        for (const auto& item : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        {
            if (shouldStop (scan))
                return {};

            if (isRecordingName (item.getFile().getFileName()))
                files.add (item.getFile());
        }

        // The directory's own order is arbitrary here; a recording's pieces must follow one
        // another to be joined.
        std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
            return a.getFileName().compareNatural (b.getFileName()) < 0;
        });

        for (const auto& file : files)
        {
            if (shouldStop (scan))
                return {};

            if (! isRegularFile (file))
                continue;

            const auto path = file.getFullPathName();
            const auto markerSource = getMarkerSourceFile (path);
            const auto statusFile = getStatusFile (path);

            if (! isRegularFile (juce::File (markerSource)) || ! isRegularFile (juce::File (statusFile)))
                continue;

            auto opened = openFile (scan, file);
            auto& reader = opened.reader;

            RecordingEntry entry;
            const auto extension = file.getFileExtension();
            entry.name = file.getFileNameWithoutExtension();
            entry.files.add (path);
            entry.modificationTime = lastWriteTime (file);
            entry.uncompressed = extension.equalsIgnoreCase (".WAV");

            if (reader == nullptr)
            {
                // Listed with the reader's reason, rather than missing without a word.
                entry.readProblem = opened.problem;
                entry.key = makeFileKey (entry, scan.keySuffix);
                entries.push_back (std::move (entry));
                continue;
            }

            entry.readNote = opened.note;

            if (extension.equalsIgnoreCase (".KPX"))
                if (auto* kpx = dynamic_cast<zorv::KPXEncoderAudioFormat::Reader*> (reader.get()))
                    entry.uncompressed = kpx->isPcm;

            const auto stampFile = juce::File (withCompanionName (path, {})).withFileExtension (".KPZ");

            if (isRegularFile (stampFile))
            {
                if (const auto status = openFile (scan, stampFile); status.reader != nullptr)
                {
                    if (auto* kpz = dynamic_cast<zorv::KPZEncoderAudioFormat::Reader*> (status.reader.get()))
                    {
                        entry.startStamp = kpz->firstPageGranule;
                        entry.endStamp = kpz->lastPageGranule;
                    }
                }
            }

            entry.lengthInSamples = reader->lengthInSamples;
            entry.duration = (double) reader->lengthInSamples / reader->sampleRate;
            entry.sampleRate = reader->sampleRate;
            entry.isFloat32 = entry.uncompressed && reader->bitsPerSample == 32 && reader->usesFloatingPointData;

            juce::StringPairArray metadata (true);

            if (readBwfMetadata (path, metadata, *scan.formats))
            {
                const auto reference = parseLeadingInteger (metadata.getValue ("bwav time reference", "0"));
                const auto rate = (int64_t) entry.sampleRate;

                if (rate > 0)
                    entry.timeReferenceMs = (int64_t) ((__int128) reference * 1000 / rate);
            }

            reader.reset();

            entry.key = makeFileKey (entry, scan.keySuffix);
            entry.readMarkers (markerSource, statusFile, *scan.formats);
            entries.push_back (std::move (entry));
        }

        joinContinuedRecordings (entries);

        for (auto& entry : entries)
            entry.buildChapters (entry.lengthInSamples);

        return entries;
    }

    void joinContinuedRecordings (std::vector<RecordingEntry>& entries)
    {
        std::vector<std::vector<size_t>> groups;
        juce::int64 previousNumber = -1;
        juce::String previousExtension;
        uint64_t previousEnd = 0;

        for (size_t i = 0; i < entries.size(); ++i)
        {
            const auto& entry = entries[i];
            const auto number = parseLeadingInteger (entry.name.replace ("REC", ""));
            const auto extension = juce::File (entry.files[0]).getFileExtension();

            const bool continues = ! groups.empty() && entry.startStamp != 0 && previousEnd != 0
                                && entry.startStamp == previousEnd && number > previousNumber
                                && extension.equalsIgnoreCase (previousExtension);

            if (continues)
                groups.back().push_back (i);
            else
                groups.push_back ({ i });

            previousNumber = number;
            previousExtension = extension;
            previousEnd = entry.endStamp;
        }

        std::vector<RecordingEntry> joined;
        joined.reserve (groups.size());

        for (const auto& group : groups)
        {
            auto result = std::move (entries[group.front()]);

            for (size_t k = 1; k < group.size(); ++k)
            {
                const auto& member = entries[group[k]];
                const auto offset = (double) result.lengthInSamples;
                auto& markers = result.markerLists.markers;

                // Each piece's own start marker is left out; a piece that has none (only
                // dropouts) keeps every marker.
                for (const auto& m : member.markerLists.markers)
                {
                    if (&m == &member.markerLists.markers.front() && m.isStartMarker)
                        continue;

                    auto marker = m;
                    marker.position += offset;
                    markers.push_back (marker);
                }

                for (auto range : member.markerLists.dropouts)
                {
                    range.start += offset;
                    range.end += offset;
                    result.markerLists.dropouts.push_back (range);
                }

                result.markerLists.constantDropouts = result.markerLists.constantDropouts || member.markerLists.constantDropouts;

                if (member.readNote.isNotEmpty())
                    result.readNote << (result.readNote.isEmpty() ? "" : "\n") << member.readNote;

                result.files.add (member.files[0]);
                result.duration += member.duration;
                result.lengthInSamples += member.lengthInSamples;
            }

            joined.push_back (std::move (result));
        }

        entries = std::move (joined);
    }
}
