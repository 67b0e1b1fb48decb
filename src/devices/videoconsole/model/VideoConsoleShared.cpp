#include "devices/videoconsole/model/VideoConsoleShared.h"

namespace VideoConsoleUi
{
    const std::map<int, juce::Colour>& audioSourceColours()
    {
        static const std::map<int, juce::Colour> colours {
            { 0, juce::Colour (0xFFEC78FF) },
            { 1, juce::Colour (0xFF1FEF81) },
            { 2, juce::Colour (0xFFFFDF37) },
            { 3, juce::Colour (0xFFFB4C41) },
            { 4, juce::Colour (0xFFFF0055) },
            { 5, juce::Colour (0xFF1FD6EF) },
            { 6, juce::Colour (0xFF2F6FD0) },
            { 7, juce::Colour (0xFF2F6FD0) },
            { 8, juce::Colour (0xFF2F6FD0) },
            { 9, juce::Colour (0xFF1FD6EF) },
            { 10, juce::Colour (0xFF1FD6EF) },
            { 11, juce::Colour (0xFF1FEF81) },
            { 12, juce::Colour (0xFF1FEF81) },
            { 13, juce::Colour (0xFF1FEF81) },
            { 14, juce::Colour (0xFF000000) },
        };

        return colours;
    }
}

namespace VideoConsoleTransfer
{
    juce::String baseFolder (const juce::String& configuredBaseFolder)
    {
        if (configuredBaseFolder.isEmpty() || configuredBaseFolder.endsWith (pathSeparator))
            return configuredBaseFolder;

        return configuredBaseFolder + pathSeparator;
    }

    juce::String showFolder (const juce::String& configuredBaseFolder)
    {
        return baseFolder (configuredBaseFolder) + showFolderName + pathSeparator;
    }
}
