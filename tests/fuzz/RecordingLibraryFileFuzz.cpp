// libFuzzer target for the recordings library file: whatever is in it becomes custom names,
// colour tags and export marks, and a file that does not read whole must give nothing.

#include "audio/recordings/RecordingLibraryFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    RecordingLibraryTables tables;

    if (RecordingLibraryFile::parse (data, size, tables) == RecordingLibraryFile::LoadResult::loaded)
    {
        for (const auto& [key, colour] : tables.colours)
            if (colour < 0 || colour > 11)
                __builtin_trap();

        // What was read is written again as the application would save it.
        const auto text = RecordingLibraryFile::toJson (tables);
        RecordingLibraryTables again;

        if (RecordingLibraryFile::parse (text.data(), text.size(), again) != RecordingLibraryFile::LoadResult::loaded)
            __builtin_trap();
    }
    else if (! tables.names.empty() || ! tables.colours.empty() || ! tables.exported.empty())
    {
        __builtin_trap();
    }

    return 0;
}
