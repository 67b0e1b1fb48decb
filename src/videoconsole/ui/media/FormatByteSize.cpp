#include "videoconsole/ui/media/FormatByteSize.h"

juce::String formatByteSize (std::uint64_t bytes)
{
    constexpr std::uint64_t kilo = 1024, mega = kilo * 1024, giga = mega * 1024, tera = giga * 1024;

    // The large units go through a float, as the console's own pages compute them.
    const auto scaled = [bytes] (std::uint64_t unit, const char* name) {
        return juce::String::formatted ("%.1f ", (double) ((float) bytes * (1.0f / (float) unit))) + name;
    };

    if (bytes >= tera)
        return scaled (tera, "TB");

    if (bytes >= giga)
        return scaled (giga, "GB");

    if (bytes >= mega)
        return scaled (mega, "MB");

    if (bytes < kilo)
        return juce::String ((juce::int64) bytes) + " bytes";

    return juce::String ((juce::int64) (bytes >> 10)) + " KB";
}
