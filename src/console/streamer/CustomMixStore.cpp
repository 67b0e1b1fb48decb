#include "console/streamer/CustomMixStore.h"

#include "core/BoundedNumbers.h"
#include "core/Utf8Text.h"
#include "model/tables/SettingsKeys.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace
{
    // A profile takes about two kilobytes; a file far beyond any real list is not read.
    constexpr std::size_t maxFileBytes = 16 * 1024 * 1024;
}

namespace CustomMixFile
{
    namespace
    {
        /** RapidJSON output stream that writes CR LF line ends into a string. */
        struct CrLfStringStream
        {
            using Ch = char;

            void Put (char c)
            {
                if (c == '\n')
                    text.push_back ('\r');

                text.push_back (c);
            }

            void Flush() {}

            std::string text;
        };

        // A huge number reads as infinity, which could not be written back.
        /** A double past the float range is an infinity, and so the default, not a cast
            without a defined result. */
        float levelFromFile (double value) { return CustomMixProfile::validLevel (Bounded::toFloat (value)); }

        /** A member's name as the list can hold it: a NUL, which no name can carry, becomes
            U+FFFD, so that a name differing from another by its NULs alone stays a name of its
            own. */
        juce::String holdableName (const char* bytes, std::size_t length)
        {
            std::string text (bytes, length);

            for (std::size_t at = text.find ('\0'); at != std::string::npos; at = text.find ('\0', at))
                text.replace (at, 1, "\xef\xbf\xbd");

            return juce::String::fromUTF8 (text.data(), (int) text.size());
        }

        enum class MemberResult
        {
            read,
            brokeFormat
        };

        MemberResult readProfile (const rapidjson::Value& value, CustomMixProfile& profile, bool& keysMissing)
        {
            if (! value.IsArray())
                return MemberResult::brokeFormat;

            std::map<std::string, double> byKey;

            for (const auto& element : value.GetArray())
            {
                if (! element.IsObject())
                    return MemberResult::brokeFormat;

                const auto key = element.FindMember ("key");
                const auto number = element.FindMember ("value");

                if (key == element.MemberEnd() || number == element.MemberEnd() || ! key->value.IsString()
                    || ! number->value.IsNumber())
                    return MemberResult::brokeFormat;

                // The first occurrence of a key counts.
                byKey.emplace (std::string (key->value.GetString(), key->value.GetStringLength()), number->value.GetDouble());
            }

            for (int i = 0; i < CustomMixProfile::numLevels; ++i)
            {
                const auto found = byKey.find (CustomMixProfile::customMixLevelKey (i).toStdString());

                if (found == byKey.end())
                    keysMissing = true;

                profile.levels[(size_t) i] = found == byKey.end() ? CustomMixProfile::defaultLevel : levelFromFile (found->second);
            }

            for (int i = 0; i < CustomMixProfile::numSources; ++i)
            {
                const auto found = byKey.find (CustomMixProfile::customMixLinkKey (i).toStdString());

                if (found == byKey.end())
                {
                    // Without its key a source is linked when its two levels agree.
                    keysMissing = true;
                    profile.links[(size_t) i] = profile.levels[(size_t) i] == profile.levels[(size_t) (CustomMixProfile::numSources + i)];
                }
                else
                {
                    profile.links[(size_t) i] = found->second != 0.0;
                }
            }

            return MemberResult::read;
        }
    }

    juce::File getDefaultFile()
    {
        return SettingsKeys::getSettingsFolder().getChildFile (juce::String (SettingsKeys::folderName) + fileNameSuffix);
    }

    ParseResult parse (const void* data, std::size_t size, Contents& contents)
    {
        contents = {};

        rapidjson::Document document;
        // Iterative: a deeply nested file cannot exhaust the stack. Names are taken as UTF-8,
        // so bytes that are not are a file this format never holds.
        document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag> (static_cast<const char*> (data), size);

        if (document.HasParseError() || ! document.IsObject())
            return ParseResult::notReadable;

        // The names as the file spells them: a name seen again is the same profile.
        std::set<std::string> namesRead;

        for (const auto& member : document.GetObject())
        {
            // The reader turns an escaped lone low surrogate into bytes that are not UTF-8; such
            // a name could never be read back once saved.
            if (! isStrictUtf8 (member.name.GetString(), member.name.GetStringLength()))
                return ParseResult::stoppedEarly;

            CustomMixProfile profile;

            if (readProfile (member.value, profile, contents.keysMissing) == MemberResult::brokeFormat)
                return ParseResult::stoppedEarly;

            if (! namesRead.emplace (member.name.GetString(), member.name.GetStringLength()).second)
                continue;

            // Two names of the file may still meet once their NULs are replaced: the later one
            // is numbered, as a profile saved under a taken name is.
            const auto name = holdableName (member.name.GetString(), member.name.GetStringLength());
            const auto taken = [&contents] (const juce::String& n) {
                return std::any_of (contents.profiles.begin(), contents.profiles.end(), [&n] (const CustomMixProfile& p) { return p.name == n; });
            };

            profile.name = name;

            for (int counter = 1; taken (profile.name); ++counter)
                profile.name = name + juce::String (counter);

            contents.profiles.push_back (std::move (profile));
        }

        return ParseResult::complete;
    }

    std::optional<std::string> toJson (const std::vector<CustomMixProfile>& profiles)
    {
        if (profiles.empty())
            return std::string();

        CrLfStringStream out;
        rapidjson::PrettyWriter<CrLfStringStream> writer (out);
        writer.SetIndent (' ', 4);
        bool ok = writer.StartObject();

        for (const auto& profile : profiles)
        {
            std::map<std::string, double> byKey;

            for (int i = 0; i < CustomMixProfile::numLevels; ++i)
                byKey[CustomMixProfile::customMixLevelKey (i).toStdString()] = (double) profile.levels[(size_t) i];

            for (int i = 0; i < CustomMixProfile::numSources; ++i)
                byKey[CustomMixProfile::customMixLinkKey (i).toStdString()] = profile.links[(size_t) i] ? 1.0 : 0.0;

            const auto name = profile.name.toStdString();
            ok = ok && writer.Key (name.data(), (rapidjson::SizeType) name.size()) && writer.StartArray();

            for (const auto& [key, value] : byKey)
            {
                ok = ok && writer.StartObject() && writer.Key ("key") && writer.String (key.data(), (rapidjson::SizeType) key.size())
                  && writer.Key ("value") && writer.Double (value) && writer.EndObject();
            }

            ok = ok && writer.EndArray();
        }

        ok = ok && writer.EndObject();

        if (! ok)
            return std::nullopt;

        return std::move (out.text);
    }
}

namespace
{
    /** The one writer of every store alive; it ends, waiting for its writes, with the last. */
    std::shared_ptr<DurableWriter> sharedWriter()
    {
        static std::mutex lock;
        static std::weak_ptr<DurableWriter> current;

        const std::lock_guard<std::mutex> held (lock);

        if (auto writer = current.lock())
            return writer;

        auto writer = std::make_shared<DurableWriter> ([] (const juce::File& target, const juce::String& error) {
            juce::Logger::writeToLog ("The custom mixes file " + target.getFullPathName() + " could not be saved (" + error + ").");
        });
        current = writer;
        return writer;
    }
}

CustomMixStore::CustomMixStore (juce::File fileToUse)
    : file (std::move (fileToUse)),
      writer (sharedWriter())
{
    if (load())
        mixesChanged();
}

bool CustomMixStore::load()
{
    // What is read back is what the writes asked so far left.
    writer->waitUntilWritten();
    mixes.clear();
    unreadFileToSetAside = false;

    if (! file.existsAsFile())
        return false;

    juce::MemoryBlock data;
    auto result = CustomMixFile::ParseResult::notReadable;
    CustomMixFile::Contents contents;

    if (file.getSize() <= (juce::int64) maxFileBytes && file.loadFileAsData (data))
        result = CustomMixFile::parse (data.getData(), data.getSize(), contents);

    const auto numRead = contents.profiles.size();

    for (auto& profile : contents.profiles)
        mixes.push_back (std::move (profile));

    if (result != CustomMixFile::ParseResult::complete)
    {
        // What could not be read is kept for the user: the next save moves it aside first.
        // An empty file holds nothing to keep.
        unreadFileToSetAside = file.getSize() > 0;
        juce::Logger::writeToLog ("The custom mixes file " + file.getFullPathName()
                                  + (result == CustomMixFile::ParseResult::stoppedEarly ? " was read only in part ("
                                                                                        : " could not be read (")
                                  + juce::String (numRead) + " profiles read).");
        return false;
    }

    if (contents.keysMissing)
        saveSoon();

    return true;
}

bool CustomMixStore::setAsideUnreadableFile()
{
    if (! unreadFileToSetAside)
        return true;

    if (! file.exists())
    {
        unreadFileToSetAside = false;
        return true;
    }

    const auto aside = file.getSiblingFile (file.getFileName() + CustomMixFile::unreadableSuffix).getNonexistentSibling (false);

    if (! file.moveFileTo (aside))
    {
        juce::Logger::writeToLog ("The custom mixes file " + file.getFullPathName()
                                  + " was not read whole and could not be moved aside; it is not written over.");
        return false;
    }

    unreadFileToSetAside = false;
    juce::Logger::writeToLog ("The custom mixes file " + file.getFullPathName() + " was not read whole; it was moved to "
                              + aside.getFullPathName() + ".");
    return true;
}

bool CustomMixStore::save()
{
    return saveSoon() && waitUntilSaved();
}

bool CustomMixStore::waitUntilSaved()
{
    return writer->waitUntilWritten();
}

bool CustomMixStore::saveSoon()
{
    if (! setAsideUnreadableFile())
        return false;

    auto text = CustomMixFile::toJson (mixes);

    if (! text)
    {
        juce::Logger::writeToLog ("The custom mixes file " + file.getFullPathName() + " could not be saved (a level is not a number).");
        return false;
    }

    writer->write (file, std::move (*text), AtomicFile::Access::userOnly);
    return true;
}

bool CustomMixStore::addMix (CustomMixProfile profile)
{
    // A member without a name could not be listed or picked again.
    if (profile.name.trim().isEmpty())
        return false;

    // A level the file cannot hold would fail this save and every later one.
    for (auto& level : profile.levels)
        level = CustomMixProfile::validLevel (level);

    mixes.push_back (std::move (profile));
    const auto saved = saveSoon();
    mixesChanged();
    return saved;
}

bool CustomMixStore::replaceMix (CustomMixProfile profile)
{
    if (profile.name.trim().isEmpty())
        return false;

    eraseFirst (profile.name);
    return addMix (std::move (profile));
}

bool CustomMixStore::removeMix (const juce::String& name)
{
    eraseFirst (name);
    const auto saved = saveSoon();
    mixesChanged();
    return saved;
}

void CustomMixStore::eraseFirst (const juce::String& name)
{
    const auto found = std::find_if (mixes.begin(), mixes.end(), [&] (const CustomMixProfile& p) { return p.name == name; });

    if (found != mixes.end())
        mixes.erase (found);
}

bool CustomMixStore::hasMix (const juce::String& name) const
{
    return std::any_of (mixes.begin(), mixes.end(), [&] (const CustomMixProfile& p) { return p.name == name; });
}

CustomMixProfile CustomMixStore::getMix (const juce::String& name) const
{
    for (const auto& profile : mixes)
        if (profile.name == name)
            return profile;

    return defaultCustomMix();
}
