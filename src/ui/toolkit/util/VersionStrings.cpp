#include "ui/toolkit/util/VersionStrings.h"

#include "ui/toolkit/util/TextUtilities.h"

VersionNumber parseVersionString (const juce::String& text)
{
    juce::StringArray parts;
    parts.addTokens (text, ".", "");

    if (parts.size() != 3)
        return VersionNumber::none();

    const auto byteOf = [] (const juce::String& part) { return (juce::uint8) (parseLeadingInteger (part) & 0xff); };
    return { byteOf (parts[0]), byteOf (parts[1]), byteOf (parts[2]) };
}
