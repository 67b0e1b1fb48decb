// libFuzzer target for a video console's file listing on its way to the media library's rows:
// each line of the input is one long entry as the console's SFTP server sends it, parsed into
// an item as the file client parses it; the first items become rows with the media details
// the console reports for them ("/mediameta", a JSON value), laid out and drawn. Besides
// memory safety and undefined behaviour it checks that every item names one file of the
// listed folder.

#include "core/Utf8Text.h"
#include "devices/videoconsole/osc/MediaSlotBridges.h"
#include "devices/videoconsole/shows/QuenlorSFTPClient.h"
#include "videoconsole/ui/media/MediaFileComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
    void holds (bool condition)
    {
        if (! condition)
            __builtin_trap();
    }

    /** The rows are components: they want the message thread's machinery, for the whole run
        (never freed, so nothing of it is torn down at exit). */
    void initialiseOnce()
    {
        static auto* messageLoop = new juce::ScopedJuceInitialiser_GUI();
        juce::ignoreUnused (messageLoop);
    }

    constexpr int drawnRows = 4;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    initialiseOnce();

    // The client reads each entry into 512 bytes and decodes it as outside UTF-8; so does
    // each line here, cut at 511 bytes as the client's buffer cuts it.
    std::vector<juce::String> lines;

    for (std::size_t start = 0; start < size;)
    {
        const auto* line = reinterpret_cast<const char*> (data + start);
        const auto* newline = static_cast<const char*> (std::memchr (line, '\n', size - start));
        const auto length = newline != nullptr ? (std::size_t) (newline - line) : size - start;
        lines.push_back (stringFromUtf8 (line, std::min<std::size_t> (length, 511)));
        start += length + 1;
    }

    int rows = 0;

    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const auto item = QuenlorSFTPClient::parseListingEntry (lines[i]);

        if (! item.has_value())
            continue;

        const auto fileName = item->name + item->extension;
        holds (fileName.isNotEmpty() && fileName != "." && fileName != ".." && ! fileName.containsChar ('/'));
        holds (! fileName.containsChar (0));

        if (rows++ >= drawnRows)
            continue;

        // The next line, read as the console's media details of this file.
        MediaLibraryPanel::FileComponent row;
        row.setSize (212, 60);
        row.mediaInfo.set (VideoConsoleOsc::parseMetaDataValue (i + 1 < lines.size() ? lines[i + 1] : juce::String()));
        row.item.set (*item);
        juce::ignoreUnused (row.createComponentSnapshot (row.getLocalBounds()));
    }

    return 0;
}
