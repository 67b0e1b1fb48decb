#include "videoconsole/ui/network/IPv4AddressCheck.h"

#include <cstdlib>

juce::String validateIPv4Address (const juce::String& text, bool allowEmpty)
{
    if (text.isEmpty() && allowEmpty)
        return {};

    const auto invalid = juce::translate ("Invalid IPv4 address");

    if (text.isEmpty())
        return invalid;

    juce::StringArray parts;
    parts.addTokens (text, ".", {});

    if (parts.size() != 4)
        return invalid;

    for (const auto& part : parts)
    {
        // strtol saturates at LONG_MAX on overflow, which fails as well.
        if (part.isEmpty() || std::strtol (part.toRawUTF8(), nullptr, 10) >= 256)
            return invalid;
    }

    return {};
}
