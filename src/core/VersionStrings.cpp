#include "core/VersionStrings.h"

VersionNumber parseVersionString (const juce::String& text)
{
    juce::StringArray parts;
    parts.addTokens (text, ".", "");

    if (parts.size() != 3)
        return noVersionNumber;

    return FirmwareVersion::fromString (text);
}
