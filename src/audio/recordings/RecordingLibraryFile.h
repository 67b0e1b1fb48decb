#pragma once

#include <juce_core/juce_core.h>

#include <list>
#include <map>
#include <string>

/** What the user decided about recordings outside a console folder, kept from one run to the
    next: custom names and colour tags by identity text, and the identity texts of the
    recordings already exported (in the order they were marked). */
struct RecordingLibraryTables
{
    std::map<std::string, std::string> names;
    std::map<std::string, int> colours;
    std::list<std::string> exported;
};

/** The recordings library file: a JSON document with the members "table", "colours" and
    "exported", in the user's settings folder. */
namespace RecordingLibraryFile
{
    /** After the settings folder's own name ("ZORV"). */
    inline constexpr const char* fileNameSuffix = " Corvane Recording Names.settings";

    /** A file that exists but cannot be read is moved to its name with this added. */
    inline constexpr const char* unreadableSuffix = ".unreadable";

    /** "ZORV Corvane Recording Names.settings" in the settings folder. */
    juce::File getDefaultFile();

    enum class LoadResult
    {
        loaded,
        missing,     // no file yet: a first run
        unreadable   // not JSON, a member missing or of the wrong type, or not readable
    };

    /** Replaces the tables with the file's content when it reads whole; otherwise empties
        them. Colour tags outside 0 to 11 are left out. */
    LoadResult load (const juce::File& file, RecordingLibraryTables& tables);

    /** The same from the file's bytes. */
    LoadResult parse (const void* data, size_t size, RecordingLibraryTables& tables);

    /** The document as written: pretty-printed, four spaces, members in order. */
    std::string toJson (const RecordingLibraryTables& tables);

    /** Writes the tables to a temporary sibling and renames it into place, so that a save cut
        short leaves the previous file whole. Creates the folder (0700) first; the file is
        readable by the user only. False, with the reason, when it could not be written. */
    bool save (const juce::File& file, const RecordingLibraryTables& tables, juce::String& error);
}
