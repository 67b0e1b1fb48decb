#include "core/FirmwareVersion.h"

#include <atomic>
#include <memory>

namespace
{
    // Empty parts count, so "1..2" has three.
    juce::StringArray splitVersion (const juce::String& text)
    {
        juce::StringArray tokens;
        tokens.addTokens (text, ".", "");
        return tokens;
    }

    // Leading white space and a sign are accepted; reading stops at the first non-digit.
    int readDecimal (const juce::String& token)
    {
        auto p = token.getCharPointer();

        while (p.isWhitespace())
            ++p;

        bool negative = false;

        if (*p == '-' || *p == '+')
        {
            negative = (*p == '-');
            ++p;
        }

        juce::int64 value = 0;

        while (p.isDigit())
        {
            value = value * 10 + (juce::int64) (p.getAndAdvance() - '0');
            value &= 0xffffffff;   // wraps like a 32-bit reader; only the low bits are kept anyway
        }

        auto result = (int) (juce::uint32) value;
        return negative ? -result : result;
    }

    FirmwareVersion versionFromTokens (const juce::StringArray& tokens)
    {
        return { (juce::uint8) readDecimal (tokens[0]),
                 (juce::uint8) readDecimal (tokens[1]),
                 (juce::uint8) readDecimal (tokens[2]) };
    }

    // A reference text is swapped whole, so a reader never sees a torn one.
    struct ReferenceSlot
    {
        std::atomic<std::shared_ptr<const juce::String>> text { std::make_shared<const juce::String>() };

        void store (const juce::String& s) { text.store (std::make_shared<const juce::String> (s)); }
        juce::String load() const { return *text.load(); }
    };

    ReferenceSlot& referenceSlot (bool alt, bool slot)
    {
        static ReferenceSlot slots[2][2];
        return slots[alt ? 1 : 0][slot ? 1 : 0];
    }
}

FirmwareVersion FirmwareVersion::fromString (const juce::String& text)
{
    const auto tokens = splitVersion (text);

    if (tokens.size() < 3)
        return {};

    return versionFromTokens (tokens);
}

juce::String FirmwareVersion::toString() const
{
    return juce::String ((int) major) + "." + juce::String ((int) minor) + "." + juce::String ((int) patch);
}

bool parseVersionWithBuild (const juce::String& text, FirmwareVersion& out, int& build)
{
    const auto tokens = splitVersion (text);

    if (tokens.size() < 3)
        return false;

    out = versionFromTokens (tokens);
    build = tokens.size() >= 4 ? readDecimal (tokens[3]) : 0;
    return true;
}

void setReferenceVersion (const juce::String& version, bool slot) { referenceSlot (false, slot).store (version); }
void setReferenceVersionAlt (const juce::String& version, bool slot) { referenceSlot (true, slot).store (version); }

bool isVersionBelowReference (const juce::String& version, bool slot)
{
    const auto reference = referenceSlot (false, slot).load();

    if (reference.isEmpty())
        return true;

    FirmwareVersion v, ref;
    int build = 0, refBuild = 0;

    if (! parseVersionWithBuild (version, v, build) || ! parseVersionWithBuild (reference, ref, refBuild))
        return false;

    if (v != ref)
        return v < ref;

    return build == 0 || build <= refBuild;
}

bool isVersionBelowReferenceAlt (const juce::String& version, bool slot)
{
    FirmwareVersion v, ref;
    int build = 0, refBuild = 0;

    if (! parseVersionWithBuild (version, v, build))
        return false;

    if (! parseVersionWithBuild (referenceSlot (true, slot).load(), ref, refBuild))
        return false;

    if (v != ref)
        return v < ref;

    return build != 0 && build < refBuild;
}
