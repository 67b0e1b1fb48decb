#include "updates/firmware/wireless/IntelHexFile.h"

#include <array>
#include <cctype>
#include <sstream>

namespace
{
    enum IntelHexRecordType
    {
        dataRecord = 0x00,
        endOfFileRecord = 0x01,
        extendedSegmentAddressRecord = 0x02,
        startSegmentAddressRecord = 0x03,
        extendedLinearAddressRecord = 0x04,
        startLinearAddressRecord = 0x05
    };

    // Byte count, load offset and record type, as characters.
    constexpr size_t intelHexHeaderCharacters = 8;
    constexpr size_t intelHexChecksumCharacters = 2;

    struct IntelHexDigits
    {
        IntelHexDigits()
        {
            values.fill (-1);

            for (int i = 0; i < 10; ++i)
                values[(size_t) ('0' + i)] = (std::int8_t) i;

            for (int i = 0; i < 6; ++i)
                values[(size_t) ('A' + i)] = values[(size_t) ('a' + i)] = (std::int8_t) (10 + i);
        }

        std::array<std::int8_t, 256> values;
    };

    int intelHexDigit (char c)
    {
        static const IntelHexDigits digits;
        return digits.values[(unsigned char) c];
    }

    /** Two characters of a record as they stand, whatever bytes they are. */
    juce::String intelHexCharacters (const char* text)
    {
        juce::String result;
        result << (juce::juce_wchar) (unsigned char) text[0] << (juce::juce_wchar) (unsigned char) text[1];
        return result;
    }

    /** A byte as hexToByte reads it (a bad digit counts as a restart from 0), without a
        message: every byte of a record has been read, and reported, once already. */
    std::uint8_t intelHexByte (const char* text)
    {
        int value = 0;

        for (int i = 0; i < 2; ++i)
        {
            const auto digit = intelHexDigit (text[i]);
            value = digit < 0 ? 0 : value * 16 + digit;
        }

        return (std::uint8_t) value;
    }
}

std::istream& IntelHexFile::decode (std::istream& in)
{
    std::ostringstream whole;
    whole << in.rdbuf();
    const auto text = whole.str();
    const auto isSpace = [] (char c) { return std::isspace ((unsigned char) c) != 0; };

    std::uint32_t line = 0;

    for (size_t at = 0;;)
    {
        while (at < text.size() && isSpace (text[at]))
            ++at;

        if (at >= text.size())
            break;

        auto end = at;

        while (end < text.size() && ! isSpace (text[end]))
            ++end;

        ++line;
        const char* word = text.data() + at;
        auto length = end - at;
        at = end;

        if (word[0] == ':')
        {
            ++word;
            --length;
        }
        else
        {
            addWarning ("Line without record mark ':' found @ line " + toDecimal (line));

            if (line == 1)
            {
                addError ("Intel HEX File decode aborted; ':' missing in first line.");
                break;
            }
        }

        decodeRecord (std::string_view (word, length), line);
    }

    in.clear (in.rdstate() & ~std::ios::failbit);
    cursor = data.begin();
    return in;
}

void IntelHexFile::decodeRecord (std::string_view record, std::uint32_t line)
{
    std::uint8_t sum = 0, checksum = 0;
    const auto pairs = record.size() / 2;

    for (size_t i = 0; i < pairs; ++i)
    {
        const char* pair = record.data() + 2 * i;
        const auto high = intelHexDigit (pair[0]), low = intelHexDigit (pair[1]);
        // Only a bad digit takes the slow road, which reports it.
        checksum = high >= 0 && low >= 0 ? (std::uint8_t) (high * 16 + low) : hexToByte (pair);
        sum = (std::uint8_t) (sum + checksum);
    }

    if (record.size() % 2 != 0)
        addError ("Odd number of characters in line " + toDecimal (line));

    if (sum != 0)
    {
        const auto calledFor = (std::uint8_t) (checksum - sum);   // 256 minus the other bytes' sum
        addError ("Checksum error @ line " + toDecimal (line) + "; calculated 0x" + byteToHex (calledFor) + " expected 0x"
                  + byteToHex (checksum));
        return;
    }

    // The fields sit at fixed places; a record too short for them has nothing to take.
    if (pairs * 2 < intelHexHeaderCharacters + intelHexChecksumCharacters)
    {
        addError ("Record too short for its fields @ line " + toDecimal (line) + "; record ignored.");
        return;
    }

    const int byteCount = intelHexByte (record.data());
    const auto offset = (std::uint32_t) ((intelHexByte (record.data() + 2) << 8) | intelHexByte (record.data() + 4));
    const int type = intelHexByte (record.data() + 6);

    switch (type)
    {
        case dataRecord:
            if (holdsData (record, line, byteCount))
                storeData (record, base + offset, byteCount);

            break;

        case endOfFileRecord:
            if (foundEndOfFile)
                addError ("Additional End Of File record @ line " + toDecimal (line) + " found.");
            else
                foundEndOfFile = true;

            break;

        case extendedSegmentAddressRecord:
        case extendedLinearAddressRecord:
        {
            const bool segment = type == extendedSegmentAddressRecord;

            if (byteCount != 2)
            {
                addError (juce::String (segment ? "Extended Segment Address @ line " : "Extended Linear Address @ line ")
                          + toDecimal (line) + " not 2 bytes as required.");
                break;
            }

            if (! holdsData (record, line, byteCount))
                break;

            const auto value = (std::uint32_t) ((intelHexByte (record.data() + 8) << 8) | intelHexByte (record.data() + 10));
            base = segment ? value * 16 : value << 16;
            break;
        }

        case startSegmentAddressRecord:
        case startLinearAddressRecord:
            readStartAddress (record, line, type, byteCount);
            break;

        default:
            addError ("Unknown Intel HEX record @ line " + toDecimal (line));
            break;
    }
}

bool IntelHexFile::holdsData (std::string_view record, std::uint32_t line, int byteCount)
{
    if (intelHexHeaderCharacters + 2 * (size_t) byteCount + intelHexChecksumCharacters <= record.size())
        return true;

    addError ("Record too short for its byte count @ line " + toDecimal (line) + "; record ignored.");
    return false;
}

void IntelHexFile::storeData (std::string_view record, std::uint32_t start, int byteCount)
{
    address = start;

    for (int i = 0; i < byteCount; ++i)
    {
        const char* text = record.data() + intelHexHeaderCharacters + 2 * (size_t) i;
        const auto byte = intelHexByte (text);

        // Images are mostly written in rising order: the last store is the place to look.
        const auto before = data.size();
        lastInsert = data.emplace_hint (lastInsert == data.end() ? data.end() : std::next (lastInsert), address, byte);
        lastInsertAdded = data.size() != before;

        if (! lastInsertAdded)
        {
            const auto asWritten = intelHexCharacters (text);

            if (lastInsert->second == byte)
                addWarning ("Location 0x" + wordToHex (address) + " already contains data 0x" + asWritten);
            else
                addError ("Couldn't add 0x" + asWritten + " @ 0x" + wordToHex (address) + "; already contains 0x"
                          + byteToHex (lastInsert->second));
        }

        ++address;
    }
}

void IntelHexFile::readStartAddress (std::string_view record, std::uint32_t line, int type, int byteCount)
{
    const bool segment = type == startSegmentAddressRecord;
    const bool exists = segment ? startSegmentAddress.exists : startLinearAddress.exists;
    const bool otherExists = segment ? startLinearAddress.exists : startSegmentAddress.exists;
    const juce::String name (segment ? "Start Segment Address" : "Start Linear Address");
    const juce::String otherName (segment ? "Start Linear Address" : "Start Segment Address");

    if (byteCount == 4 && ! exists)
    {
        if (holdsData (record, line, byteCount))
        {
            const auto b = [&record] (size_t n) { return (std::uint32_t) intelHexByte (record.data() + 8 + 2 * n); };

            if (segment)
                startSegmentAddress = { (std::uint16_t) ((b (0) << 8) | b (1)), (std::uint16_t) ((b (2) << 8) | b (3)), true };
            else
                startLinearAddress = { (b (0) << 24) | (b (1) << 16) | (b (2) << 8) | b (3), true };
        }
    }
    else if (exists)
    {
        addError (name + " record appears again @ line " + toDecimal (line) + "; repeated record ignored.");
    }

    if (otherExists)
        addError (name + " record found @ line " + toDecimal (line) + " but " + otherName + " already exists.");

    if (byteCount != 4)
        addError (name + " @ line " + toDecimal (line) + " not 4 bytes as required.");
}

//==============================================================================
void IntelHexFile::addError (const juce::String& text)
{
    errors.add (toDecimal (errorCount + 1) + " Error: " + text);
    errorCount = (std::uint32_t) errors.size();
}

void IntelHexFile::addWarning (const juce::String& text)
{
    warnings.add (toDecimal (warningCount + 1) + " Warning: " + text);
    warningCount = (std::uint32_t) warnings.size();
}

std::uint8_t IntelHexFile::hexToByte (const char* text)
{
    int value = 0;

    for (int i = 0; i < 2; ++i)
    {
        const auto digit = intelHexDigit (text[i]);

        if (digit < 0)
        {
            addError ("Can't convert byte 0x" + intelHexCharacters (text) + " @ 0x" + wordToHex (address) + " to hex.");
            value = 0;
        }
        else
        {
            value = value * 16 + digit;
        }
    }

    return (std::uint8_t) value;
}

juce::String IntelHexFile::byteToHex (std::uint8_t value)
{
    return juce::String::toHexString ((int) value).paddedLeft ('0', 2).toUpperCase();
}

juce::String IntelHexFile::wordToHex (std::uint32_t value)
{
    return juce::String::toHexString ((juce::int64) value).paddedLeft ('0', 8).toUpperCase();
}

juce::String IntelHexFile::toDecimal (std::uint32_t value)
{
    return juce::String ((juce::uint64) value);
}
