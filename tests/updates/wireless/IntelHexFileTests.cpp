#include "updates/firmware/wireless/IntelHexFile.h"

#include "support/CaseNames.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace intelHexFileTests
{
    using Bytes = std::map<std::uint32_t, std::uint8_t>;

    /** One well-formed record, its checksum computed here. */
    std::string hexRecord (int type, std::uint32_t offset, const std::vector<std::uint8_t>& bytes)
    {
        std::vector<std::uint8_t> all { (std::uint8_t) bytes.size(), (std::uint8_t) (offset >> 8), (std::uint8_t) offset, (std::uint8_t) type };
        all.insert (all.end(), bytes.begin(), bytes.end());

        std::uint8_t sum = 0;
        std::string text = ":";

        for (auto b : all)
        {
            sum = (std::uint8_t) (sum + b);
            text += juce::String::toHexString ((int) b).paddedLeft ('0', 2).toUpperCase().toStdString();
        }

        return text + juce::String::toHexString ((int) (std::uint8_t) (0 - sum)).paddedLeft ('0', 2).toUpperCase().toStdString();
    }

    struct Decoded
    {
        Bytes data;
        std::vector<std::string> errors, warnings;
        IntelHexFile::StartSegmentAddress segment;
        IntelHexFile::StartLinearAddress linear;
        bool endOfFile = false;
    };

    Decoded decodeText (const std::string& text)
    {
        IntelHexFile hex;
        std::istringstream in (text);
        hex.decode (in);

        Decoded d;
        d.data = hex.data;

        for (const auto& e : hex.errors)
            d.errors.push_back (e.toStdString());

        for (const auto& w : hex.warnings)
            d.warnings.push_back (w.toStdString());

        EXPECT_EQ (hex.errorCount, (std::uint32_t) hex.errors.size());
        EXPECT_EQ (hex.warningCount, (std::uint32_t) hex.warnings.size());
        d.segment = hex.startSegmentAddress;
        d.linear = hex.startLinearAddress;
        d.endOfFile = hex.foundEndOfFile;
        return d;
    }

    struct HexCase
    {
        const char* name;
        std::string text;
        Bytes data;
        std::vector<std::string> errors, warnings;
    };

    const std::string eof = ":00000001FF";

    std::vector<HexCase> hexCases()
    {
        return {
            { "WellFormedRecordsInAnyCase", hexRecord (0, 0x0100, { 0xAB, 0xCD }) + "\n" + ":02010200abcd83\n" + eof, { { 0x100, 0xAB }, { 0x101, 0xCD }, { 0x102, 0xAB }, { 0x103, 0xCD } }, {}, {} },
            { "FirstRecordWithoutItsMarkAbortsEverything", "0100000041BE\n" + hexRecord (0, 1, { 0x42 }), {}, { "1 Error: Intel HEX File decode aborted; ':' missing in first line." }, { "1 Warning: Line without record mark ':' found @ line 1" } },
            { "ALaterRecordWithoutItsMarkIsStillDecoded", hexRecord (0, 0, { 0x41 }) + "\n" + hexRecord (0, 1, { 0x42 }).substr (1), { { 0, 0x41 }, { 1, 0x42 } }, {}, { "1 Warning: Line without record mark ':' found @ line 2" } },
            { "ABadChecksumStoresNothingAndNamesBothChecksums",
              ":0100000041FF\n:020000040800FF\n" + hexRecord (0, 2, { 0x43 }),
              { { 2, 0x43 } },
              { "1 Error: Checksum error @ line 1; calculated 0xBE expected 0xFF",
                "2 Error: Checksum error @ line 2; calculated 0xF2 expected 0xFF" },
              {} },
            { "TheSameByteTwiceIsAWarning", hexRecord (0, 0x10, { 0xAA }) + "\n:01001000aa45", { { 0x10, 0xAA } }, {}, { "1 Warning: Location 0x00000010 already contains data 0xaa" } },
            { "ADifferentByteAtOneAddressKeepsTheFirst", hexRecord (0, 0x10, { 0xAA }) + "\n" + hexRecord (0, 0x10, { 0xBB }), { { 0x10, 0xAA } }, { "1 Error: Couldn't add 0xBB @ 0x00000010; already contains 0xAA" }, {} },
            { "ASegmentBaseIsSixteenTimesItsValue", hexRecord (2, 0, { 0x12, 0x34 }) + "\n" + hexRecord (0, 0x10, { 0x99 }), { { 0x12350, 0x99 } }, {}, {} },
            { "ALinearBaseIsTheUpperHalfOfTheAddress", hexRecord (4, 0, { 0x08, 0x00 }) + "\n" + hexRecord (0, 0x10, { 0x77 }), { { 0x08000010, 0x77 } }, {}, {} },
            { "AnAddressRecordOfTheWrongSizeKeepsTheBase",
              hexRecord (4, 0, { 0x08, 0x00 }) + "\n" + hexRecord (2, 0, { 0x12 }) + "\n" + hexRecord (4, 0, { 1, 2, 3 }) + "\n"
                  + hexRecord (0, 0, { 0x55 }),
              { { 0x08000000, 0x55 } },
              { "1 Error: Extended Segment Address @ line 2 not 2 bytes as required.",
                "2 Error: Extended Linear Address @ line 3 not 2 bytes as required." },
              {} },
            { "AFirstBadDigitKeepsTheSecondAndASecondBadDigitGivesZero",
              ":01000000G5FA\n:010001005GFE",
              { { 0, 0x05 }, { 1, 0x00 } },
              { "1 Error: Can't convert byte 0xG5 @ 0x00000000 to hex.", "2 Error: Can't convert byte 0x5G @ 0x00000001 to hex." },
              {} },
            { "WhiteSpaceBetweenRecordsDoesNotMatter",
              "\r\n\t  " + hexRecord (0, 0, { 1 }) + "\r\n\r\n   " + hexRecord (0, 1, { 2 }) + "\t\r\n",
              { { 0, 1 }, { 1, 2 } },
              {},
              {} },
            { "WhiteSpaceInsideARecordMakesTwo", ":01000000 41BE", {}, { "1 Error: Checksum error @ line 1; calculated 0xFF expected 0x00", "2 Error: Checksum error @ line 2; calculated 0xBF expected 0xBE" }, { "1 Warning: Line without record mark ':' found @ line 2" } },
            { "ASecondEndOfFileIsAnErrorAndDecodingGoesOn", eof + "\n" + eof + "\n" + hexRecord (0, 5, { 9 }), { { 5, 9 } }, { "1 Error: Additional End Of File record @ line 2 found." }, {} },
            { "AnOddCharacterIsIgnored", hexRecord (0, 0, { 0x41 }) + "0", { { 0, 0x41 } }, { "1 Error: Odd number of characters in line 1" }, {} },
            { "AnUnknownTypeIsAnError", hexRecord (6, 0, { 1 }), {}, { "1 Error: Unknown Intel HEX record @ line 1" }, {} },
            { "ARecordShorterThanItsHeaderIsSkipped", ":\n:0000\n" + hexRecord (0, 0, { 3 }), { { 0, 3 } }, { "1 Error: Record too short for its fields @ line 1; record ignored.", "2 Error: Record too short for its fields @ line 2; record ignored." }, {} },
            { "ARecordShorterThanItsByteCountIsSkipped", ":04000000AA52\n:0200000412E8\n" + hexRecord (0, 1, { 4 }), { { 1, 4 } }, { "1 Error: Record too short for its byte count @ line 1; record ignored.", "2 Error: Record too short for its byte count @ line 2; record ignored." }, {} },
        };
    }

    class IntelHexDecoding : public ::testing::TestWithParam<HexCase>
    {
    };

    TEST_P (IntelHexDecoding, GivesTheImageAndTheMessages)
    {
        const auto& c = GetParam();
        const auto d = decodeText (c.text);
        EXPECT_EQ (d.data, c.data);
        EXPECT_EQ (d.errors, c.errors);
        EXPECT_EQ (d.warnings, c.warnings);
    }

    INSTANTIATE_TEST_SUITE_P (Records, IntelHexDecoding, ::testing::ValuesIn (hexCases()), testsupport::namedCases<HexCase> ([] (const HexCase& c) { return juce::String (c.name); }));

    TEST (IntelHexStartAddresses, TheFirstOfEachKindIsKeptAndMixingThemIsReported)
    {
        const auto d = decodeText (hexRecord (5, 0, { 0x08, 0x00, 0x01, 0x23 }) + "\n" + hexRecord (5, 0, { 1, 2, 3, 4 }) + "\n"
                                   + hexRecord (3, 0, { 0x12, 0x34, 0x56, 0x78 }) + "\n" + hexRecord (3, 0, { 0, 0, 0, 0 }) + "\n"
                                   + hexRecord (5, 0, { 1, 2 }) + "\n" + eof);

        EXPECT_TRUE (d.linear.exists);
        EXPECT_EQ (d.linear.eip, 0x08000123u);
        EXPECT_TRUE (d.segment.exists);
        EXPECT_EQ (d.segment.cs, 0x1234);
        EXPECT_EQ (d.segment.ip, 0x5678);
        EXPECT_TRUE (d.endOfFile);

        const std::vector<std::string> expected {
            "1 Error: Start Linear Address record appears again @ line 2; repeated record ignored.",
            "2 Error: Start Segment Address record found @ line 3 but Start Linear Address already exists.",
            "3 Error: Start Segment Address record appears again @ line 4; repeated record ignored.",
            "4 Error: Start Segment Address record found @ line 4 but Start Linear Address already exists.",
            "5 Error: Start Linear Address record appears again @ line 5; repeated record ignored.",
            "6 Error: Start Linear Address record found @ line 5 but Start Segment Address already exists.",
            "7 Error: Start Linear Address @ line 5 not 4 bytes as required.",
        };
        EXPECT_EQ (d.errors, expected);
    }

    TEST (IntelHexStartAddresses, ABadChecksumChangesNoStartAddress)
    {
        const auto d = decodeText (":0400000508000123FF");
        EXPECT_FALSE (d.linear.exists);
        EXPECT_EQ (d.errors.size(), 1u);
    }

    /** Random binaries made into HEX text by the binary tools decode back to the same bytes
        at the same addresses, across 64 KiB boundaries. */
    TEST (IntelHexObjcopy, RandomImagesDecodeBackByteForByte)
    {
        const juce::File objcopy ("/usr/bin/objcopy");

        if (! objcopy.existsAsFile())
            GTEST_SKIP() << "objcopy is not installed";

        testsupport::ScopedTempFolder folder ("intelhex");
        juce::Random random (1234);

        struct Shape
        {
            int size;
            std::uint32_t base;
        };

        for (const auto shape : { Shape { 1, 0 }, Shape { 300, 0x100 }, Shape { 70000, 0x08000000 }, Shape { 131073, 0x0000FFF0 } })
        {
            juce::MemoryBlock bytes ((size_t) shape.size);

            for (size_t i = 0; i < bytes.getSize(); ++i)
                bytes[i] = (char) random.nextInt (256);

            const auto bin = folder.file ("image.bin");
            const auto hex = folder.file ("image.hex");
            ASSERT_TRUE (bin.replaceWithData (bytes.getData(), bytes.getSize()));

            juce::ChildProcess tool;
            ASSERT_TRUE (tool.start (juce::StringArray { objcopy.getFullPathName(), "-I", "binary", "-O", "ihex", "--change-addresses",
                                                         "0x" + juce::String::toHexString ((juce::int64) shape.base), bin.getFullPathName(),
                                                         hex.getFullPathName() }));
            tool.waitForProcessToFinish (120000);
            ASSERT_EQ (tool.getExitCode(), 0u) << tool.readAllProcessOutput();

            const auto d = decodeText (hex.loadFileAsString().toStdString());
            EXPECT_TRUE (d.errors.empty()) << d.errors.front();
            EXPECT_TRUE (d.warnings.empty());
            EXPECT_TRUE (d.endOfFile);
            ASSERT_EQ (d.data.size(), bytes.getSize()) << shape.size;

            auto it = d.data.begin();

            for (size_t i = 0; i < bytes.getSize(); ++i, ++it)
            {
                ASSERT_EQ (it->first, shape.base + (std::uint32_t) i);
                ASSERT_EQ (it->second, (std::uint8_t) bytes[i]);
            }
        }
    }
}
