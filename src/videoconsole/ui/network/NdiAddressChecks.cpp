#include "videoconsole/ui/network/NdiAddressChecks.h"

#include "videoconsole/ui/network/IPv4AddressCheck.h"

#include <cstdlib>
#include <cstring>

namespace NdiGroupText
{
    inline constexpr int maxBytes = 248;

    long leadingNumber (const juce::String& text)
    {
        return std::strtol (text.toRawUTF8(), nullptr, 10);
    }

    bool isPublicWord (const juce::String& group)
    {
        return group == "Public" || group == "public";
    }

    /** At most the byte count of UTF-8, never ending inside a character. */
    juce::String cutToBytes (const juce::String& text, int limit)
    {
        const char* utf8 = text.toRawUTF8();
        const auto length = (int) std::strlen (utf8);

        if (length <= limit)
            return text;

        auto end = limit;

        // A continuation byte (10xxxxxx) belongs to the character before it.
        while (end > 0 && (((unsigned char) utf8[end]) & 0xc0) == 0x80)
            --end;

        return juce::String::fromUTF8 (utf8, end);
    }
}

juce::String validateMulticastSettings (const juce::String& address, const juce::String& netmask, const juce::String& ttl)
{
    for (const auto& result : { validateMulticastAddress (address), validateMulticastNetmask (netmask), validateMulticastTtl (ttl) })
        if (result.isNotEmpty())
            return result;

    return {};
}

juce::String validateMulticastAddress (const juce::String& text)
{
    if (auto invalid = validateIPv4Address (text, false); invalid.isNotEmpty())
        return invalid;

    juce::StringArray parts;
    parts.addTokens (text, ".", {});

    for (int i = 0; i < parts.size(); ++i)
    {
        const auto n = NdiGroupText::leadingNumber (parts[i]);
        const auto low = i == 0 ? 224 : 0;
        const auto high = i == 0 ? 239 : 255;

        if (n < low || n > high)
            return juce::translate ("Multicast IPv4 not in range 224.0.0.0 to 239.255.255.255");
    }

    return {};
}

juce::String validateMulticastNetmask (const juce::String& text)
{
    return validateIPv4Address (text, false).isEmpty() ? juce::String() : juce::String ("Invalid IPv4 multicast netmask");
}

juce::String validateMulticastTtl (const juce::String& text)
{
    const auto n = NdiGroupText::leadingNumber (text);
    return n >= 1 && n <= 254 ? juce::String() : juce::String ("Multicast TTL not in range 1 - 254");
}

juce::String normalizeIPv4 (const juce::String& text)
{
    return text.isEmpty() ? juce::String() : juce::IPAddress (text).toString();
}

juce::StringArray splitNdiGroups (const juce::String& groups)
{
    juce::StringArray list;
    list.addTokens (groups, ",", {});
    list.trim();
    return list;
}

bool storedListIsPublic (const juce::String& groups)
{
    return groups.isEmpty() || splitNdiGroups (groups).contains ("Public");
}

juce::String ndiGroupsShown (const juce::String& groups)
{
    auto list = splitNdiGroups (groups);
    list.removeString ("Public");
    return list.joinIntoString (",");
}

juce::String stripPublicNdiGroup (const juce::String& groups, bool isPublic)
{
    auto rest = groups.trim();

    // A lone "Public" typed without a comma stays a group of that name.
    if (! NdiGroupText::isPublicWord (rest))
    {
        juce::StringArray kept;

        for (const auto& g : splitNdiGroups (rest))
            if (! NdiGroupText::isPublicWord (g))
                kept.add (g);

        rest = kept.joinIntoString (",");
    }

    if (isPublic)
        rest = rest.isEmpty() ? juce::String() : "Public," + rest;

    return NdiGroupText::cutToBytes (rest, NdiGroupText::maxBytes);
}

bool ndiGroupsChanged (const juce::String& edited, bool isPublic, const juce::String& storedGroups, bool storedPublic)
{
    const auto n = stripPublicNdiGroup (edited, isPublic);
    return (n != storedGroups || isPublic != storedPublic) && (n.isNotEmpty() || isPublic);
}
