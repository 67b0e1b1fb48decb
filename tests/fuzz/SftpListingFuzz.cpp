// libFuzzer target for a video console's file listing on its way to the media library's rows:
// each line of the input is one long entry as the console's SFTP server sends it, parsed into
// an item as the file client parses it; the first items become rows with the media details
// the console reports for them ("/mediameta", a JSON value), laid out and drawn. Besides
// memory safety and undefined behaviour it checks that every item names one file of the
// listed folder.

#include "videoconsole/osc/MediaSlotBridges.h"
#include "videoconsole/shows/QuenlorSFTPClient.h"
#include "videoconsole/ui/media/MediaFileComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <cstdint>
#include <string>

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

    // The client reads each entry into 512 bytes and decodes it as UTF-8.
    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size);
    juce::StringArray lines;
    lines.addLines (text);

    int rows = 0;

    for (int i = 0; i < lines.size(); ++i)
    {
        const auto item = QuenlorSFTPClient::parseListingEntry (lines[i].substring (0, 511));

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
        row.mediaInfo.set (VideoConsoleOsc::parseMetaDataValue (lines[i + 1]));
        row.item.set (*item);
        juce::ignoreUnused (row.createComponentSnapshot (row.getLocalBounds()));
    }

    return 0;
}
