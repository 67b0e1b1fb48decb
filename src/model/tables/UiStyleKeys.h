#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>

/** Texts with which a page marks a component for a look-and-feel: stored under the key in
    the component's properties, or given to the component as its name. */
namespace StyleKeys
{
    inline const juce::String fontSizeKey { "fontSizeKey" };                   // font height (a number)
    inline const juce::String gradientTopOnKey { "gradientTopOnKey" };         // ARGB colours of a toggle's
    inline const juce::String gradientBottomOnKey { "gradientBottomOnKey" };   // background gradient, on
    inline const juce::String gradientTopOffKey { "gradientTopOffKey" };       // and off
    inline const juce::String gradientBottomOffKey { "gradientBottomOffKey" };
    inline const juce::String diagnosticsStyle { "diagnosticsStyle" };
    inline const juce::String regularFontStyle { "regularFontStyle" };
    inline const juce::String fixed17PointHeightStyle { "fixed17PointHeightStyle" };
    inline const juce::String iosStyle { "iosStyle" };
    inline const juce::String outlinedStyle { "outlinedStyle" };
    inline const juce::String noBgStyle { "noBgStyle" };
    inline const juce::String symbolsKey { "symbolsKey" };
    inline const juce::String cornerSizeKey { "cornerSizeKey" };
    inline const juce::String positionKey { "positionKey" };
}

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
