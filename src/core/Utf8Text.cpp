#include "core/Utf8Text.h"

#include <string>

namespace
{
    /** The length of the well-formed sequence at the start of the bytes, or 0 when there is
        none (the rules of the Unicode standard's table of well-formed byte sequences). */
    std::size_t wellFormedSequenceLength (const unsigned char* p, std::size_t available) noexcept
    {
        const auto lead = p[0];

        if (lead < 0x80)
            return 1;

        std::size_t length = 0;
        unsigned char secondLow = 0x80, secondHigh = 0xbf;

        if (lead >= 0xc2 && lead <= 0xdf)
            length = 2;
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            length = 3;
            if (lead == 0xe0)
                secondLow = 0xa0;   // shorter forms are overlong
            else if (lead == 0xed)
                secondHigh = 0x9f;   // U+D800..U+DFFF are surrogate halves
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            length = 4;
            if (lead == 0xf0)
                secondLow = 0x90;   // overlong
            else if (lead == 0xf4)
                secondHigh = 0x8f;   // above U+10FFFF
        }
        else
            return 0;   // a continuation byte, C0/C1 (overlong) or F5..FF

        if (available < length || p[1] < secondLow || p[1] > secondHigh)
            return 0;

        for (std::size_t i = 2; i < length; ++i)
            if ((p[i] & 0xc0) != 0x80)
                return 0;

        return length;
    }
}

bool isStrictUtf8 (const char* bytes, std::size_t length) noexcept
{
    const auto* p = reinterpret_cast<const unsigned char*> (bytes);

    for (std::size_t i = 0; i < length;)
    {
        const auto n = wellFormedSequenceLength (p + i, length - i);

        if (n == 0)
            return false;

        i += n;
    }

    return true;
}

juce::String stringFromUtf8 (const char* bytes, std::size_t length)
{
    if (length == 0)
        return {};

    if (isStrictUtf8 (bytes, length))
        return juce::String::fromUTF8 (bytes, (int) length);

    const auto* p = reinterpret_cast<const unsigned char*> (bytes);
    std::string repaired;
    repaired.reserve (length + 16);

    for (std::size_t i = 0; i < length;)
    {
        if (const auto n = wellFormedSequenceLength (p + i, length - i); n > 0)
        {
            repaired.append (bytes + i, n);
            i += n;
        }
        else
        {
            repaired.append ("\xef\xbf\xbd");
            ++i;
        }
    }

    return juce::String::fromUTF8 (repaired.data(), (int) repaired.size());
}
