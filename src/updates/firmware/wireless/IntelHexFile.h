#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <string_view>

/** Turns the text of an Intel HEX image (record types 00 to 05) into a sparse memory image:
    bytes by address, the start address the file names, and numbered lists of the errors and
    warnings met on the way. A bad record is recorded and skipped; only a first record
    without its ':' ends decoding early. */
class IntelHexFile
{
public:
    struct StartSegmentAddress
    {
        std::uint16_t cs = 0;
        std::uint16_t ip = 0;
        bool exists = false;
    };

    struct StartLinearAddress
    {
        std::uint32_t eip = 0;
        bool exists = false;
    };

    IntelHexFile() = default;

    /** Reads the whole stream and adds what it holds to the image and the lists. */
    std::istream& decode (std::istream& in);

    std::map<std::uint32_t, std::uint8_t> data;
    std::map<std::uint32_t, std::uint8_t>::iterator cursor = data.begin();
    std::map<std::uint32_t, std::uint8_t>::iterator lastInsert = data.end();
    bool lastInsertAdded = false;
    /** Where the next data byte goes. */
    std::uint32_t address = 0;
    StartSegmentAddress startSegmentAddress;
    StartLinearAddress startLinearAddress;
    juce::StringArray warnings;
    std::uint32_t warningCount = 0;
    juce::StringArray errors;
    std::uint32_t errorCount = 0;
    bool foundEndOfFile = false;

private:
    void decodeRecord (std::string_view record, std::uint32_t line);
    void storeData (std::string_view record, std::uint32_t base, int byteCount);
    void readStartAddress (std::string_view record, std::uint32_t line, int type, int byteCount);
    /** Whether the record holds the characters its byte count asks for; adds an error if not. */
    bool holdsData (std::string_view record, std::uint32_t line, int byteCount);

    void addError (const juce::String& text);
    void addWarning (const juce::String& text);
    std::uint8_t hexToByte (const char* twoCharacters);
    static juce::String byteToHex (std::uint8_t value);
    static juce::String wordToHex (std::uint32_t value);
    static juce::String toDecimal (std::uint32_t value);

    /** Set by the last extended address record. */
    std::uint32_t base = 0;

    JUCE_DECLARE_NON_COPYABLE (IntelHexFile)
};
