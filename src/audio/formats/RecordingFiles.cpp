#include "audio/formats/RecordingFiles.h"
#include "audio/formats/ExplainedReaderFormat.h"
#include "audio/formats/KpzAudioFormat.h"
#include "audio/formats/PositionAtRate.h"
#include "audio/formats/RiffFile.h"
#include "core/TextUtilities.h"

#include <pugixml.hpp>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <chrono>
#include <cmath>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <locale.h>
#include <sys/stat.h>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <unistd.h>
#include <unordered_map>
#include <utility>

const juce::String RecordingFiles::bwfMetadataKeys[8] = {
    RecordingConstants::ixmlKey,
    "bwav description",
    "bwav originator",
    "bwav originator ref",
    "bwav origination date",
    "bwav origination time",
    "bwav time reference",
    "bwav coding history"
};

//==============================================================================
juce::String formatDuration (float seconds, bool showTenths, bool forceHours)
{
    const auto scaled = seconds * 1000.0f;
    const auto ms = (scaled > 0.0f && std::isfinite (scaled)) ? (uint64_t) scaled : (uint64_t) 0;

    const auto hours = ms / 3600000;
    auto rest = ms % 3600000;
    const auto minutes = rest / 60000;
    rest %= 60000;
    const auto secs = rest / 1000;
    rest %= 1000;

    juce::String text;

    if (hours > 0 || forceHours)
        text << juce::String::formatted ("%01d:", (int) hours);

    text << juce::String::formatted ("%02d:%02d", (int) minutes, (int) secs);

    if (showTenths)
        text << juce::String::formatted (".%d", (int) (rest / 100));

    return text;
}

namespace
{
    /** The locale the user reads dates in, as the C library chooses it for its time
        category: LC_ALL, then LC_TIME, then LANG; without its character set or modifier. */
    juce::String userDateLocaleName()
    {
        juce::String name ("C");

        for (const auto* variable : { "LC_ALL", "LC_TIME", "LANG" })
        {
            if (const auto* value = std::getenv (variable); value != nullptr && *value != 0)
            {
                name = value;
                break;
            }
        }

        name = name.upToFirstOccurrenceOf (".", false, false).upToFirstOccurrenceOf ("@", false, false);
        return name == "C" || name == "POSIX" ? juce::String ("en_US_POSIX") : name;
    }

    /** A calendar day in the long form of the user's locale: its own order, words and
        punctuation for the weekday, day, month and year. Empty when none can be made. */
    juce::String formatLongDate (int year, int month, int day)
    {
        const icu::Locale locale (userDateLocaleName().toRawUTF8());
        const std::unique_ptr<icu::DateFormat> formatter (icu::DateFormat::createDateInstance (icu::DateFormat::kFull, locale));

        if (formatter == nullptr)
            return {};

        // The day is already local: format its start as a UTC instant, read back in UTC.
        formatter->adoptTimeZone (icu::TimeZone::createTimeZone ("Etc/UTC"));
        const std::chrono::sys_days date { std::chrono::year (year) / std::chrono::month ((unsigned) month) / std::chrono::day ((unsigned) day) };
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds> (date.time_since_epoch()).count();

        icu::UnicodeString text;
        formatter->format ((UDate) ms, text);

        std::string utf8;
        text.toUTF8String (utf8);
        return juce::String::fromUTF8 (utf8.data(), (int) utf8.size());
    }
}

namespace
{
    /** The C library's locale of the user's environment, made once per distinct environment:
        making one maps the locale's files in and out again, which took most of the time of
        listing a folder of recordings. Shared, as a thread may still use the previous one. */
    std::shared_ptr<std::remove_pointer_t<locale_t>> userCLocale()
    {
        static std::mutex lock;
        static std::string cachedKey;
        static std::shared_ptr<std::remove_pointer_t<locale_t>> cached;

        std::string key;

        for (const auto* variable : { "LC_ALL", "LC_TIME", "LANG" })
        {
            const auto* value = std::getenv (variable);
            key.append (value != nullptr ? value : "").push_back ('\n');
        }

        const std::scoped_lock sl (lock);

        if (cached == nullptr || key != cachedKey)
        {
            auto made = newlocale (LC_ALL_MASK, "", (locale_t) nullptr);

            if (made == (locale_t) nullptr)
                made = newlocale (LC_ALL_MASK, "C", (locale_t) nullptr);

            cached = made != (locale_t) nullptr ? std::shared_ptr<std::remove_pointer_t<locale_t>> (made, [] (locale_t l) { freelocale (l); })
                                                : nullptr;
            cachedKey = key;
        }

        return cached;
    }
}

juce::String formatRecordingDateTime (juce::Time time, bool includeTime, bool longDate)
{
    // The user's locale applies to this text only: switching the whole process's locale
    // would change how every other part of the program reads and writes numbers.
    const auto localeHolder = userCLocale();
    const auto userLocale = localeHolder != nullptr ? localeHolder.get() : (locale_t) nullptr;

    std::tm local {};
    local.tm_year = time.getYear() - 1900;
    local.tm_mon = time.getMonth();
    local.tm_mday = time.getDayOfMonth();
    local.tm_hour = time.getHours();
    local.tm_min = time.getMinutes();
    local.tm_sec = time.getSeconds();
    local.tm_wday = time.getDayOfWeek();
    local.tm_isdst = -1;

    auto format = [&] (const char* pattern) {
        char buffer[100] = {};
        const auto n = userLocale != (locale_t) nullptr ? strftime_l (buffer, sizeof (buffer), pattern, &local, userLocale)
                                                        : std::strftime (buffer, sizeof (buffer), pattern, &local);
        return juce::String::fromUTF8 (buffer, (int) n);
    };

    auto text = longDate ? formatLongDate (time.getYear(), time.getMonth() + 1, time.getDayOfMonth()) : juce::String();

    if (text.isEmpty())
        text = format ("%x");

    if (includeTime)
        text << ", " << format ("%H:%M");

    return text;
}

//==============================================================================
namespace
{
    struct ExactKeys
    {
        explicit ExactKeys (const juce::StringPairArray& metadata)
        {
            const auto& keys = metadata.getAllKeys();
            const auto& values = metadata.getAllValues();

            for (int i = 0; i < keys.size(); ++i)
                map[keys[i]] = values[i];
        }

        juce::String get (const juce::String& key, const juce::String& fallback = "0") const
        {
            const auto it = map.find (key);
            return it != map.end() ? it->second : fallback;
        }

        std::unordered_map<juce::String, juce::String> map;
    };

    uint32_t parseUnsigned32 (const juce::String& text)
    {
        // Not JUCE's reading, which negates the smallest 64-bit number: that is undefined.
        const auto v = parseLeadingInteger (text.trim());
        return (uint32_t) (v & 0xffffffff);
    }

    juce::String extensionOf (const juce::String& path)
    {
        const auto name = path.fromLastOccurrenceOf ("/", false, false);
        return name.containsChar ('.') ? name.fromLastOccurrenceOf (".", true, false) : juce::String();
    }

    bool isExistingFile (const juce::String& path)
    {
        return path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile();
    }
}

namespace
{
    /** Places the cues of one file after the markers of the files before it; cueAt (i) gives
        cue i's offset in the file and whether it marks a dropout. True when any cue is a user
        marker. */
    template <typename CueAt>
    bool appendCues (MarkerLists& lists, uint32_t numCues, double ratio, uint64_t runningOffset, CueAt&& cueAt)
    {
        const auto base = lists.markers.size();
        lists.markers.resize (base + numCues);
        bool anyUserMarker = false;

        for (uint32_t i = 0; i < numCues; ++i)
        {
            const auto [offset, isDropout] = cueAt (i);
            auto& m = lists.markers[base + i];
            m.position = ratio * (double) (runningOffset + offset);
            m.isDropout = isDropout;
            anyUserMarker = anyUserMarker || ! isDropout;
        }

        return anyUserMarker;
    }
}

void appendMarkersFromReader (juce::AudioFormatReader& reader, MarkerLists& lists,
                              uint64_t& runningOffset, bool labelledCues, bool addStartMarker)
{
    if (reader.sampleRate <= 0.0)
        return;

    if (lists.sampleRate == 0.0)
        lists.sampleRate = reader.sampleRate;

    const auto ratio = lists.sampleRate / reader.sampleRate;
    bool anyUserMarker = false;

    if (const auto* kpz = dynamic_cast<const zorv::KPZEncoderAudioFormat::Reader*> (&reader))
    {
        // The device's status file keeps its markers as numbers; they read as the labelled cue
        // points they stand for, 32-bit offsets included.
        const auto& events = kpz->getEvents();
        const auto numCues = (uint32_t) juce::jmin (events.size(), (size_t) RecordingFiles::maxMarkersPerFile);

        anyUserMarker = appendCues (lists, numCues, ratio, runningOffset, [&] (uint32_t i) {
            const auto& event = events[i];
            const auto offset = (uint32_t) ((juce::uint64) std::llround (event.position) & 0xffffffff);
            return std::pair<uint32_t, bool> { offset, labelledCues && event.isDropout };
        });
    }
    else
    {
        const ExactKeys keys (reader.metadataValues);

        const auto count = parseUnsigned32 (reader.metadataValues.getValue (CueMetadataKeys::numCuePoints, "0"));
        const auto drop = parseUnsigned32 (reader.metadataValues.getValue (CueMetadataKeys::constantDropCues, "0"));
        const auto numCues = juce::jmin (count, RecordingFiles::maxMarkersPerFile);
        lists.constantDropouts = lists.constantDropouts || drop != 0;

        if (drop != 0)
        {
            // Every file keeps its own markers: this file's go after those of the files before it.
            const auto base = lists.markers.size();
            lists.markers.resize (base + numCues);

            if (numCues > 1)
            {
                auto& m = lists.markers[base + 1];
                m.isDropout = true;
                m.position = ratio * (double) (runningOffset + parseUnsigned32 (keys.get (CueMetadataKeys::cuePointKey (1, CueMetadataKeys::cueOffset))));
            }
        }
        else
        {
            anyUserMarker = appendCues (lists, numCues, ratio, runningOffset, [&] (uint32_t i) {
                using namespace CueMetadataKeys;
                const auto offset = parseUnsigned32 (keys.get (cuePointKey ((int) i, cueOffset)));
                const auto isDropout = labelledCues ? keys.get (cueLabelKey ((int) i, cueLabelText), "User").equalsIgnoreCase ("Dropout")
                                                    : (int32_t) parseUnsigned32 (keys.get (cuePointKey ((int) i, cueIdentifier))) < 0;
                return std::pair<uint32_t, bool> { offset, isDropout };
            });
        }
    }

    runningOffset += (uint64_t) juce::jmax ((juce::int64) 0, reader.lengthInSamples);

    const bool hasStartMarker = ! lists.markers.empty() && lists.markers.front().isStartMarker;

    if (anyUserMarker && addStartMarker && ! hasStartMarker)
    {
        Marker start;
        start.isStartMarker = true;
        lists.markers.insert (lists.markers.begin(), start);
    }
}

void buildDropoutRanges (MarkerLists& lists)
{
    lists.dropouts.clear();

    if (lists.constantDropouts)
    {
        // A reduced cue list carries one dropout: the last cue of the file.
        double end = 0.0;

        for (const auto& m : lists.markers)
            if (m.isDropout)
                end = juce::jmax (end, m.position);

        lists.dropouts.push_back ({ 0.0, end });
        return;
    }

    const auto gap = 10.0 * lists.sampleRate;
    bool open = false;
    DropoutRange current;

    for (const auto& m : lists.markers)
    {
        if (! m.isDropout)
            continue;

        if (! open)
        {
            current = { m.position, m.position };
            open = true;
        }
        else if (m.position - current.end > gap)
        {
            lists.dropouts.push_back (current);
            current = { m.position, m.position };
        }
        else
        {
            current.end = m.position;
        }
    }

    if (open)
        lists.dropouts.push_back (current);
}

MarkerLists MarkerLists::atRate (double rate) const
{
    auto lists = *this;

    if (! (rate > 0.0) || ! (sampleRate > 0.0) || rate == sampleRate)
        return lists;

    const auto scale = [this, rate] (double position) { return positionAtRate (position, sampleRate, rate); };

    for (auto& m : lists.markers)
        m.position = scale (m.position);

    for (auto& d : lists.dropouts)
        d = { scale (d.start), scale (d.end) };

    lists.sampleRate = rate;
    return lists;
}

void loadRecordingMarkers (const juce::StringArray& files, MarkerLists& lists,
                           juce::AudioFormatManager& formats, bool addStartMarker)
{
    lists.markers.clear();
    lists.dropouts.clear();
    lists.constantDropouts = false;

    if (files.isEmpty())
        return;

    uint64_t offset = 0;

    for (const auto& path : files)
    {
        const auto ext = extensionOf (path);
        const bool labelled = ext == ".KPX" || ext == ".KPZ";

        if (! (ext.equalsIgnoreCase (".WAV") || labelled) || ! isExistingFile (path))
            return;

        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (juce::File (path)));

        if (reader == nullptr)
            return;

        appendMarkersFromReader (*reader, lists, offset, labelled, addStartMarker);
    }

    buildDropoutRanges (lists);
}

//==============================================================================
bool RecordingFiles::isRegularFile (const juce::File& file)
{
    struct stat info
    {
    };

    return file.getFullPathName().isNotEmpty() && ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

OpenedRecording openRecordingFile (juce::AudioFormatManager& formats, const juce::File& file)
{
    OpenedRecording opened;

    if (! file.exists())
    {
        opened.problem = "The file is not there";
        return opened;
    }

    if (! RecordingFiles::isRegularFile (file))
    {
        opened.problem = "It is not a regular file";
        return opened;
    }

    juce::String explainedProblem, bareProblem;

    for (int i = 0; i < formats.getNumKnownFormats(); ++i)
    {
        auto* format = formats.getKnownFormat (i);

        if (! format->canHandleFile (file))
            continue;

        auto stream = std::make_unique<juce::FileInputStream> (file);

        if (stream->failedToOpen())
        {
            opened.problem = "The file cannot be opened: " + stream->getStatus().getErrorMessage();
            return opened;
        }

        auto outcome = juce::Result::ok();

        if (auto* explained = dynamic_cast<zorv::ExplainedReaderFormat*> (format))
            opened.reader.reset (explained->createReaderFor (stream.release(), true, outcome));
        else
            opened.reader.reset (format->createReaderFor (stream.release(), true));

        if (opened.reader != nullptr)
        {
            opened.note = readerNote (*opened.reader);
            return opened;
        }

        // Another format of the extension may still read it. The first reason given stands,
        // before any format's bare refusal.
        if (outcome.failed() && explainedProblem.isEmpty())
            explainedProblem = outcome.getErrorMessage();
        else if (bareProblem.isEmpty())
            bareProblem = "It is not a readable " + format->getFormatName();
    }

    opened.problem = explainedProblem.isNotEmpty() ? explainedProblem
                   : bareProblem.isNotEmpty()      ? bareProblem
                                                   : juce::String ("Files of this kind cannot be read");
    return opened;
}

juce::String readerNote (const juce::AudioFormatReader& reader)
{
    juce::StringArray lines;

    for (const auto* key : { RecordingFiles::recoveredKey, RecordingFiles::skippedKey })
        lines.addLines (reader.metadataValues.getValue (key, {}));

    lines.removeEmptyStrings();
    return lines.joinIntoString ("\n");
}

//==============================================================================
bool readBwfMetadata (const juce::String& sourcePath, juce::StringPairArray& out,
                      juce::AudioFormatManager& formats)
{
    out.clear();

    if (! isExistingFile (sourcePath) || ! extensionOf (sourcePath).equalsIgnoreCase (".WAV"))
        return false;

    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (juce::File (sourcePath)));

    if (reader == nullptr || reader->sampleRate == 0.0)
        return false;

    for (const auto& key : RecordingFiles::bwfMetadataKeys)
    {
        const auto value = reader->metadataValues.getValue (key, {});

        if (value.isNotEmpty())
            out.set (key, value);
    }

    return out.size() > 0;
}

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text)
{
    // JUCE's parser reads past the end of some malformed documents, so it only gets text that
    // a strict parser has accepted.
    const auto utf8 = text.toUTF8();
    pugi::xml_document document;

    if (! document.load_buffer (utf8.getAddress(), utf8.sizeInBytes() - 1, pugi::parse_default, pugi::encoding_utf8))
        return {};

    return juce::parseXML (text);
}

namespace
{
    struct IxmlStamp
    {
        const juce::String& parent;
        const juce::String& high;
        const juce::String& low;
    };

    const IxmlStamp ixmlStamps[2] = {
        { RecordingConstants::ixmlSpeed, RecordingConstants::ixmlSamplesSinceMidnightHigh, RecordingConstants::ixmlSamplesSinceMidnightLow },
        { RecordingConstants::ixmlBext, RecordingConstants::ixmlTimeReferenceHigh, RecordingConstants::ixmlTimeReferenceLow }
    };

    juce::XmlElement* findStampElement (juce::XmlElement& root, const juce::String& parent, const juce::String& name)
    {
        if (auto* p = root.getChildByName (parent))
            return p->getChildByName (name);

        return nullptr;
    }
}

bool readIxmlTimestamps (const juce::String& ixml, uint64_t& samplesSinceMidnight, uint64_t& timeReference)
{
    auto xml = parseUntrustedXml (ixml);

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (RecordingConstants::ixmlRoot))
        return false;

    uint64_t values[2] = {};

    for (int i = 0; i < 2; ++i)
    {
        auto* high = findStampElement (*xml, ixmlStamps[i].parent, ixmlStamps[i].high);
        auto* low = findStampElement (*xml, ixmlStamps[i].parent, ixmlStamps[i].low);

        if (high == nullptr || low == nullptr)
            return false;

        const auto highText = high->getAllSubText().trim();
        const auto lowText = low->getAllSubText().trim();

        if (highText.isEmpty() || lowText.isEmpty())
            return false;

        values[i] = ((uint64_t) parseUnsigned32 (highText) << 32) | parseUnsigned32 (lowText);
    }

    samplesSinceMidnight = values[0];
    timeReference = values[1];
    return true;
}

void writeIxmlTimestamps (juce::String& ixml, uint64_t samplesSinceMidnight, uint64_t timeReference)
{
    auto xml = parseUntrustedXml (ixml);

    if (xml == nullptr)
        return;

    if (xml->getTagName().equalsIgnoreCase (RecordingConstants::ixmlRoot))
    {
        const uint64_t values[2] = { samplesSinceMidnight, timeReference };

        for (int i = 0; i < 2; ++i)
        {
            auto setText = [&] (const juce::String& name, uint32_t v) {
                if (auto* e = findStampElement (*xml, ixmlStamps[i].parent, name))
                    if (auto* text = e->getFirstChildElement(); text != nullptr && text->isTextElement())
                        text->setText (juce::String (v));
            };

            setText (ixmlStamps[i].high, (uint32_t) (values[i] >> 32));
            setText (ixmlStamps[i].low, (uint32_t) (values[i] & 0xffffffff));
        }
    }

    ixml = xml->toString();
}

//==============================================================================
void makeCueLabel (uint32_t cueId, char (&text)[8])
{
    const auto number = (juce::uint64) cueId + 1;
    char formatted[32] = {};
    std::snprintf (formatted, sizeof (formatted), number < 100 ? "%.2llu    " : "%.3llu    ", (unsigned long long) number);

    std::fill (std::begin (text), std::end (text), 0);
    std::memcpy (text, formatted, juce::jmin ((size_t) 7, std::strlen (formatted)));
}

bool writeWaveWithCues (const juce::String& path, const MarkerLists& lists)
{
    if (path.isEmpty() || lists.markers.empty() || ! isExistingFile (path) || extensionOf (path) != ".wav")
        return false;

    uint32_t fileRate = 0;

    {
        CWaveFile wave (path);

        if (wave.isValid())
            fileRate = wave.getSampleRate();
    }

    if (fileRate == 0 || lists.sampleRate <= 0.0)
        return false;

    const auto ratio = (double) fileRate / lists.sampleRate;
    const auto originalLength = juce::File (path).getSize();

    CRiffFile riffFile;
    uint32_t formType = 0, riffSize = 0;

    if (riffFile.open (path, "wb") != riff::ok || riffFile.readHeaderForAppend (formType, riffSize) != riff::ok)
        return false;

    auto put32 = [&riffFile] (uint32_t v) {
        const auto le = juce::ByteOrder::swapIfBigEndian (v);
        return riffFile.write (&le, sizeof (le)) == riff::ok;
    };

    const auto numCues = (uint32_t) lists.markers.size();
    bool ok = riffFile.beginChunk (riff::fourCC ("cue ")) == riff::ok && put32 (numCues);

    for (uint32_t i = 0; ok && i < numCues; ++i)
    {
        const auto scaled = ratio * lists.markers[i].position;
        const auto position = scaled <= 0.0 || ! std::isfinite (scaled) ? 0u
                                                                        : (uint32_t) juce::jmin (scaled, 4294967295.0);

        ok = put32 (i) && put32 (position) && put32 (riff::fourCC ("data"))
          && put32 (0) && put32 (0) && put32 (position);
    }

    if (ok)
    {
        riffFile.endChunk();
        ok = riffFile.beginAssociatedDataList() == riff::ok;
    }

    for (uint32_t i = 0; ok && i < numCues; ++i)
    {
        char label[8];
        makeCueLabel (i, label);

        ok = riffFile.beginChunk (riff::fourCC ("labl")) == riff::ok
          && put32 (i)
          && riffFile.write (label, sizeof (label)) == riff::ok;

        if (ok)
            riffFile.endChunk();
    }

    if (ok)
    {
        riffFile.close();   // ends the list and corrects the RIFF size
        return true;
    }

    // Nothing half-written stays behind: the file goes back to what it was.
    riffFile.CFile::close();
    [[maybe_unused]] const auto truncated = ::truncate (path.toRawUTF8(), (off_t) originalLength);

    return false;
}

void getReaderInfo (const juce::AudioFormatReader& reader, juce::StringArray& keys,
                    juce::StringArray& values, double& sampleRate, int64_t& length)
{
    keys = reader.metadataValues.getAllKeys();
    values = reader.metadataValues.getAllValues();
    sampleRate = reader.sampleRate;
    length = reader.lengthInSamples;
}
