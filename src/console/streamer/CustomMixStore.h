#pragma once

#include "core/DurableWriter.h"
#include "core/sigslot/signal.hpp"
#include "model/CustomMixProfile.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/** The custom mix profiles file: a JSON object with one member per profile, each an array of
    the 21 {"key", "value"} pairs of its levels and links. */
namespace CustomMixFile
{
    /** After the settings folder's own name ("ZORV"). */
    inline constexpr const char* fileNameSuffix = " Corvane Plektra Custom Mixes.settings";

    /** A file that did not read whole is moved to its name with this added before the next
        save replaces it. */
    inline constexpr const char* unreadableSuffix = ".unreadable";

    /** "ZORV Corvane Plektra Custom Mixes.settings" in the settings folder. */
    juce::File getDefaultFile();

    enum class ParseResult
    {
        complete,       // every member read
        stoppedEarly,   // a member broke the format: the profiles before it were read
        notReadable     // not JSON, or its top level is not an object (an empty file too)
    };

    struct Contents
    {
        std::vector<CustomMixProfile> profiles;
        bool keysMissing = false;   // a profile lacked a level or link key and got its default
    };

    /** Reads the file's bytes leniently: members, elements and element members in any order,
        integers as numbers, unknown keys and extra members ignored, missing keys defaulted. A
        name seen again is skipped; a NUL in a name reads as U+FFFD, and a name that then meets
        an earlier one is numbered. Levels are taken as CustomMixProfile::validLevel gives
        them. */
    ParseResult parse (const void* data, std::size_t size, Contents& contents);

    /** The file as written: pretty-printed with four spaces, CR LF line ends, no final line
        end; zero bytes for no profiles. Nothing when a level cannot be written (not finite). */
    std::optional<std::string> toJson (const std::vector<CustomMixProfile>& profiles);
}

/** The streamer console's custom mix profiles: the list in memory and the only reader and
    writer of its file. Used on the message thread only. */
class CustomMixStore
{
public:
    /** Reads the file; emits mixesChanged when it read whole. */
    explicit CustomMixStore (juce::File file = CustomMixFile::getDefaultFile());

    /** Replaces the list with the file's profiles; true when the whole file was read. A file that exists
        but did not read whole is set aside before the next save replaces it. */
    bool load();

    /** Replaces the file with the whole list (a temporary sibling renamed into place) and
        waits for the disk; false, and logged, when it could not be written. */
    bool save();

    /** Waits for the writes the list's changes asked; true when they all reached the disk,
        false (each logged) when one did not: the list stays, and the next save writes it. */
    bool waitUntilSaved();

    /** Appends the profile, saves and emits; levels are taken as CustomMixProfile::validLevel
        gives them. The save goes to the store's writer, so the message thread never waits on
        the disk; waitUntilSaved says whether it got there. False when the name is empty after
        trimming (refused: nothing changes) or when the list could not be saved at all (the
        profile stays in the list, and the next save that succeeds writes it). */
    bool addMix (CustomMixProfile profile);

    /** Puts the profile at the end of the list in place of the first one of its name (if
        any), then saves once and emits. Blank names are refused, and the result is, as by
        addMix. */
    bool replaceMix (CustomMixProfile profile);

    /** Erases the first profile of that exact name, saves and emits, also when none matched;
        false when the list could not be saved at all. */
    bool removeMix (const juce::String& name);

    bool hasMix (const juce::String& name) const;

    /** The first profile of that name, or the default custom mix. */
    CustomMixProfile getMix (const juce::String& name) const;

    int getNumMixes() const noexcept { return (int) mixes.size(); }
    const std::vector<CustomMixProfile>& getMixes() const noexcept { return mixes; }
    const juce::File& getCustomMixesFile() const noexcept { return file; }

    /** After every change of the list. */
    sigslot::signal_st<> mixesChanged;

private:
    bool setAsideUnreadableFile();
    void eraseFirst (const juce::String& name);
    bool saveSoon();

    juce::File file;
    std::vector<CustomMixProfile> mixes;
    bool unreadFileToSetAside = false;

    // Shared by every store alive: a page rebuilt for another console loads the file while the
    // last page's save may still be on its way, and must read what that save leaves.
    std::shared_ptr<DurableWriter> writer;
};
