#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>

/** Shared constants of the video console's pages and file transfer. */
namespace VideoConsoleUi
{
    /** The colour of each of the video console's audio sources, by source number. */
    const std::map<int, juce::Colour>& audioSourceColours();

    /** The beginning of the description with which a media item is dragged. */
    inline const juce::String mediaDragPrefix { "VLZMEDIA#" };
}

/** Fixed names of folders and archives on the video console. */
namespace VideoConsoleTransfer
{
    inline const juce::String pathSeparator { "/" };
    inline const juce::String logoFolder { "logos" };
    inline const juce::String showFolderName { "VlzShows" };
    inline const juce::String logArchive { "logs.tar.gz" };
    inline const juce::String normalLogArchive { "normal_logs.tar.gz" };

    /** The base folder (a setting), with a separator at its end unless it is empty. */
    juce::String baseFolder (const juce::String& configuredBaseFolder);

    /** The base folder followed by "VlzShows" and "/". */
    juce::String showFolder (const juce::String& configuredBaseFolder);
}
