#include "devices/videoconsole/model/TextForms.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace
{
    /** The length of the white-space character at the start of the text, or 0. */
    size_t spaceLength (std::string_view t) noexcept
    {
        const auto b0 = (unsigned char) t[0];

        if (b0 == ' ' || (b0 >= '\t' && b0 <= '\r'))
            return 1;

        if (b0 == 0xe1 && t.size() >= 3 && (unsigned char) t[1] == 0x9a && (unsigned char) t[2] == 0x80)
            return 3;   // U+1680 ogham space mark

        if (b0 == 0xe3 && t.size() >= 3 && (unsigned char) t[1] == 0x80 && (unsigned char) t[2] == 0x80)
            return 3;   // U+3000 ideographic space

        if (b0 == 0xe2 && t.size() >= 3)
        {
            const auto b1 = (unsigned char) t[1], b2 = (unsigned char) t[2];

            // U+2000 to U+200A without the figure space U+2007, the line and paragraph
            // separators U+2028 and U+2029, the medium mathematical space U+205F.
            if (b1 == 0x80 && b2 >= 0x80 && b2 <= 0x8a && b2 != 0x87)
                return 3;

            if (b1 == 0x80 && (b2 == 0xa8 || b2 == 0xa9))
                return 3;

            if (b1 == 0x81 && b2 == 0x9f)
                return 3;
        }

        return 0;
    }

    std::string_view skipSpace (std::string_view t) noexcept
    {
        while (! t.empty())
        {
            const auto n = spaceLength (t);

            if (n == 0)
                break;

            t.remove_prefix (n);
        }

        return t;
    }

    bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }

    /** Removes one leading sign; true when it was a minus. */
    bool takeSign (std::string_view& t) noexcept
    {
        if (t.empty() || (t[0] != '+' && t[0] != '-'))
            return false;

        const auto negative = t[0] == '-';
        t.remove_prefix (1);
        return negative;
    }

    /** Calls fn with each field of the text split at every one of the separators; an empty
        text gives no field. Stops early when fn returns false. */
    template <typename Fn>
    void forEachField (std::string_view text, std::string_view separators, Fn&& fn)
    {
        if (text.empty())
            return;

        for (;;)
        {
            const auto cut = text.find_first_of (separators);

            if (! fn (text.substr (0, cut)) || cut == std::string_view::npos)
                return;

            text.remove_prefix (cut + 1);
        }
    }

    template <typename Number, Number (*read) (Utf8Text) noexcept>
    std::array<Number, 4> parseQuad (Utf8Text text) noexcept
    {
        std::array<Number, 4> result {};
        size_t i = 0;

        forEachField (skipSpace (text.bytes), ",; \t\r\n", [&] (std::string_view field) {
            result[i] = read (field);
            return ++i < result.size();
        });

        return result;
    }
}

double parseLeadingDouble (Utf8Text text) noexcept
{
    auto t = skipSpace (text.bytes);
    const auto negative = takeSign (t);

    // A number starts with a digit, or a point followed by one. This keeps out the
    // infinities and NaNs that the general form would otherwise accept.
    if (t.empty() || ! (isDigit (t[0]) || (t[0] == '.' && t.size() > 1 && isDigit (t[1]))))
        return 0.0;

    double value = 0.0;
    const auto [end, error] = std::from_chars (t.data(), t.data() + t.size(), value, std::chars_format::general);

    if (error != std::errc() || ! std::isfinite (value))
        return 0.0;

    juce::ignoreUnused (end);
    return negative ? -value : value;
}

float parseLeadingFloat (Utf8Text text) noexcept
{
    const auto d = parseLeadingDouble (text);

    if (std::abs (d) > (double) std::numeric_limits<float>::max())
        return 0.0f;

    return (float) d;
}

int parseLeadingInt (Utf8Text text) noexcept
{
    auto t = skipSpace (text.bytes);
    const auto negative = takeSign (t);

    constexpr auto limit = (juce::int64) std::numeric_limits<int>::max() + 1;
    juce::int64 magnitude = 0;

    for (const auto c : t)
    {
        if (! isDigit (c))
            break;

        magnitude = std::min (magnitude * 10 + (c - '0'), limit);
    }

    const auto value = negative ? -magnitude : magnitude;
    return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                               (juce::int64) std::numeric_limits<int>::max(), value);
}

std::optional<LeadingInteger> readLeadingInteger (Utf8Text text) noexcept
{
    auto t = skipSpace (text.bytes);
    LeadingInteger result;
    result.negative = takeSign (t);

    const auto [end, error] = std::from_chars (t.data(), t.data() + t.size(), result.magnitude);

    // from_chars takes a minus of its own; after the sign only digits may come.
    if (error != std::errc() || t.empty() || ! isDigit (t[0]))
        return std::nullopt;

    juce::ignoreUnused (end);
    return result;
}

std::optional<float> readLeadingFloat (Utf8Text text) noexcept
{
    auto t = skipSpace (text.bytes);
    const auto negative = takeSign (t);

    if (t.empty() || t[0] == '+' || t[0] == '-')
        return std::nullopt;

    float value = 0.0f;
    const auto [end, error] = std::from_chars (t.data(), t.data() + t.size(), value, std::chars_format::general);

    if (error != std::errc())
        return std::nullopt;

    juce::ignoreUnused (end);

    if (! std::isfinite (value))
        return 0.0f;

    return negative ? -value : value;
}

std::array<int, 4> parseIntQuad (Utf8Text text) noexcept
{
    return parseQuad<int, parseLeadingInt> (text);
}

std::array<float, 4> parseFloatQuad (Utf8Text text) noexcept
{
    return parseQuad<float, parseLeadingFloat> (text);
}

QuenlorTypes::TransformInfo parseBarSeparatedTriple (Utf8Text text) noexcept
{
    std::array<std::string_view, 4> fields {};
    size_t count = 0;

    forEachField (text.bytes, "|", [&] (std::string_view field) {
        fields[count] = field;
        return ++count < fields.size();
    });

    const auto toInts = [] (std::array<int, 4> q) { return juce::Rectangle<int> (q[0], q[1], q[2], q[3]); };
    const auto floats = parseFloatQuad (fields[1]);

    QuenlorTypes::TransformInfo t;
    t.rect = toInts (parseIntQuad (fields[0]));
    t.rectF = { floats[0], floats[1], floats[2], floats[3] };
    t.target = toInts (parseIntQuad (fields[2]));
    t.value = juce::jlimit (0.0f, 540.0f, parseLeadingFloat (fields[3]));
    return t;
}

// The console reads what JUCE writes for a float in the C locale: six significant digits as
// printf's %g. JUCE's own conversion follows the process's global C++ locale, so a
// decimal-comma locale would put commas on the wire; this one never does.
juce::String formatGeneralFloat (float value)
{
    char buffer[32];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), (double) value, std::chars_format::general, 6);
    return juce::String (buffer, (size_t) (result.ptr - buffer));
}
