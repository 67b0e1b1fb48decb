#include "core/TextUtilities.h"

#include <cstdlib>

juce::int64 parseLeadingInteger (const juce::String& text)
{
    return (juce::int64) std::strtoll (text.toRawUTF8(), nullptr, 10);
}

juce::String parseSipPeerName (juce::var call)
{
    const auto name = call["peername"].toString();

    if (name.isNotEmpty())
        return name;

    const auto uri = call["peeruri"].toString();
    return uri.startsWith (callingPeerPrefix) ? uri.substring (callingPeerPrefix.length()) : uri;
}

juce::String replaceNonAsciiCharacters (const juce::String& text, const juce::String& replacement)
{
    juce::String result;
    result.preallocateBytes (text.getNumBytesAsUTF8());

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (c >= 1 && c <= 127)
            result += c;
        else
            result += replacement;
    }

    return result;
}

// Counts brackets and runs of digits outside string literals; JUCE's parser also takes
// single-quoted strings, so both quotes open one. A closing bracket never lowers the depth
// below zero, so a stray one cannot hide a deep opening run. An exponent's digits are
// read into a 32-bit integer, so their run has the shorter limit.
bool isWithinJsonParserLimits (const juce::String& text, int nestingLimit)
{
    int depth = 0;
    int digits = 0;
    int digitLimit = maxJsonDigitRun;
    juce::juce_wchar previous = 0, beforePrevious = 0;
    juce::juce_wchar quote = 0;
    bool escaped = false;
    bool afterMinus = false;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        // The parser takes the character after a minus sign (and any white space) as the
        // number's first digit, whatever it is: one that is not a digit would escape the
        // count below.
        if (afterMinus && quote == 0 && ! juce::CharacterFunctions::isWhitespace (c))
        {
            if (c < '0' || c > '9')
                return false;

            afterMinus = false;
        }

        if (quote == 0 && c >= '0' && c <= '9')
        {
            if (digits == 0)
            {
                const auto isExponent = previous == 'e' || previous == 'E'
                                     || ((previous == '+' || previous == '-') && (beforePrevious == 'e' || beforePrevious == 'E'));
                digitLimit = isExponent ? maxJsonExponentDigitRun : maxJsonDigitRun;
            }

            if (++digits > digitLimit)
                return false;

            continue;
        }

        digits = 0;
        beforePrevious = previous;
        previous = c;

        if (quote != 0)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == quote)
                quote = 0;

            continue;
        }

        if (c == '-')
        {
            afterMinus = true;
        }
        else if (c == '"' || c == '\'')
        {
            quote = c;
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > nestingLimit)
                return false;
        }
        else if ((c == ']' || c == '}') && depth > 0)
        {
            --depth;
        }
    }

    return true;
}

bool parseBoundedJson (const juce::String& text, juce::var& result)
{
    result = juce::var();

    if (text.isEmpty() || ! isWithinJsonParserLimits (text, maxJsonNesting))
        return false;

    juce::var parsed;

    if (juce::JSON::parse (text, parsed).failed())
        return false;

    result = std::move (parsed);
    return true;
}
