#include "audio/recordings/RecordingLibraryFile.h"

#include "model/tables/SettingsKeys.h"

#include "core/AtomicFile.h"
#include "core/CerealJson.h"

#include <cereal/types/list.hpp>
#include <cereal/types/map.hpp>
#include <cereal/types/string.hpp>

#include <sstream>

namespace RecordingLibraryFile
{
    namespace
    {
        // A library of a few thousand recordings takes some hundred kilobytes.
        constexpr size_t maxFileBytes = 64 * 1024 * 1024;

        void removeUnknownColours (std::map<std::string, int>& colours)
        {
            for (auto it = colours.begin(); it != colours.end();)
                it = it->second >= 0 && it->second <= 11 ? std::next (it) : colours.erase (it);
        }
    }

    juce::File getDefaultFile()
    {
        return SettingsKeys::getSettingsFolder().getChildFile (juce::String (SettingsKeys::folderName) + fileNameSuffix);
    }

    LoadResult load (const juce::File& file, RecordingLibraryTables& tables)
    {
        tables = {};

        if (! file.exists())
            return LoadResult::missing;

        juce::MemoryBlock data;

        if (file.isDirectory() || file.getSize() > (juce::int64) maxFileBytes || ! file.loadFileAsData (data))
            return LoadResult::unreadable;

        return parse (data.getData(), data.getSize(), tables);
    }

    LoadResult parse (const void* data, size_t size, RecordingLibraryTables& tables)
    {
        tables = {};

        try
        {
            std::istringstream in (std::string (static_cast<const char*> (data), size));
            cereal::JSONInputArchive archive (in);

            RecordingLibraryTables read;
            archive (cereal::make_nvp ("table", read.names),
                     cereal::make_nvp ("colours", read.colours),
                     cereal::make_nvp ("exported", read.exported));

            removeUnknownColours (read.colours);
            tables = std::move (read);
            return LoadResult::loaded;
        }
        catch (const std::exception&)
        {
            tables = {};
            return LoadResult::unreadable;
        }
    }

    std::string toJson (const RecordingLibraryTables& tables)
    {
        std::ostringstream out;

        {
            cereal::JSONOutputArchive archive (out);
            archive (cereal::make_nvp ("table", tables.names),
                     cereal::make_nvp ("colours", tables.colours),
                     cereal::make_nvp ("exported", tables.exported));
        }

        return out.str();
    }

    bool save (const juce::File& file, const RecordingLibraryTables& tables, juce::String& error)
    {
        std::string text;

        try
        {
            text = toJson (tables);
        }
        catch (const std::exception& e)
        {
            error = e.what();
            return false;
        }

        return AtomicFile::replace (file, text.data(), text.size(), AtomicFile::Access::userOnly, error);
    }
}
