#include "audio/formats/Mp3SeekTable.h"
#include "core/CerealJson.h"

#include <cereal/types/vector.hpp>
#include <rapidjson/document.h>

#include <cstring>
#include <sstream>

namespace mp3
{
    namespace
    {
        constexpr int layer3Mpeg1Rates[16] = { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0 };
        constexpr int layer3Mpeg2Rates[16] = { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0 };
        constexpr int sampleRates[4][3] = {
            { 11025, 12000, 8000 },    // MPEG-2.5
            { 0, 0, 0 },               // reserved
            { 22050, 24000, 16000 },   // MPEG-2
            { 44100, 48000, 32000 }    // MPEG-1
        };
    }

    int FrameHeader::getBitRateKbps() const noexcept
    {
        if (bitRateIndex < 0 || bitRateIndex > 15)
            return 0;

        return isMpeg1() ? layer3Mpeg1Rates[bitRateIndex] : layer3Mpeg2Rates[bitRateIndex];
    }

    int FrameHeader::getSampleRate() const noexcept
    {
        if (sampleRateIndex < 0 || sampleRateIndex > 2 || versionBits < 0 || versionBits > 3)
            return 0;

        return sampleRates[versionBits][sampleRateIndex];
    }

    int FrameHeader::getFrameLength() const noexcept
    {
        const auto rate = getSampleRate();

        if (rate == 0 || versionBits == 1)
            return 0;

        const int factor = isMpeg1() ? 144000 : 72000;
        return factor * getBitRateKbps() / rate + (padding ? (layerBits == 3 ? 4 : 1) : 0);
    }

    FrameHeader parseHeader (uint32_t h) noexcept
    {
        FrameHeader f;
        f.versionBits = (int) ((h >> 19) & 3);
        f.layerBits = (int) ((h >> 17) & 3);
        f.bitRateIndex = (int) ((h >> 12) & 15);
        f.sampleRateIndex = (int) ((h >> 10) & 3);
        f.padding = ((h >> 9) & 1) != 0;
        f.channelMode = (int) ((h >> 6) & 3);
        f.emphasis = (int) (h & 3);
        return f;
    }

    bool isValidHeader (uint32_t h) noexcept
    {
        if ((h & 0xffe00000) != 0xffe00000)
            return false;

        const auto f = parseHeader (h);

        if (f.versionBits == 1 || f.layerBits == 0 || f.bitRateIndex == 15
            || f.sampleRateIndex == 3 || f.emphasis == 2)
            return false;

        if (f.isMpeg1() && f.layerBits == 2 && f.bitRateIndex != 0)
        {
            // MPEG-1 Layer II forbids some bit rates per channel mode.
            const bool mono = f.channelMode == 3;
            const int i = f.bitRateIndex;

            if (mono ? (i >= 11) : (i == 1 || i == 2 || i == 3 || i == 5))
                return false;
        }

        return true;
    }

    bool isValidLayer3Header (uint32_t h) noexcept
    {
        return isValidHeader (h) && parseHeader (h).isLayer3() && parseHeader (h).getFrameLength() > 0;
    }
}

namespace
{
    bool readHeaderAt (juce::InputStream& in, int64_t position, uint32_t& header)
    {
        uint8_t bytes[4];

        if (! in.setPosition (position) || in.read (bytes, 4) != 4)
            return false;

        header = mp3::headerFromBytes (bytes);
        return true;
    }

    // Large enough for a few hundred frames: scans seek within it instead of re-reading.
    constexpr int scanBufferSize = 1 << 16;

    bool findFirstFrameIn (juce::InputStream& in)
    {
        const auto length = in.getTotalLength();
        auto p = in.getPosition();

        while (true)
        {
            uint8_t window[4];

            if (! in.setPosition (p) || in.read (window, 4) != 4)
                return false;

            auto header = mp3::headerFromBytes (window);

            while (! mp3::isValidHeader (header))
            {
                uint8_t next;

                if (in.read (&next, 1) != 1)
                    return false;

                header = (header << 8) | next;
                ++p;
            }

            const auto frame = mp3::parseHeader (header);

            if (! frame.isLayer3() || frame.getFrameLength() <= 0)
            {
                ++p;
                continue;
            }

            uint32_t following = 0;
            const auto nextPosition = juce::jmin (length, p + frame.getFrameLength());

            if (readHeaderAt (in, nextPosition, following) && mp3::isValidHeader (following))
            {
                in.setPosition (p);
                return true;
            }

            ++p;
        }
    }
}

bool findFirstFrame (juce::InputStream& stream)
{
    juce::BufferedInputStream buffered (stream, scanBufferSize);
    buffered.setPosition (stream.getPosition());

    const bool found = findFirstFrameIn (buffered);

    if (found)
        stream.setPosition (buffered.getPosition());

    return found;
}

bool isTagFrame (juce::InputStream& stream, int64_t frameStart)
{
    uint32_t word = 0;

    if (! readHeaderAt (stream, frameStart, word) || ! mp3::isValidLayer3Header (word))
        return false;

    // The tag sits where the frame's main data would begin: after the header, the CRC when
    // the frame is protected (protection bit clear), and the side information.
    const auto frame = mp3::parseHeader (word);
    const bool mono = frame.channelMode == 3;
    const int sideInfo = frame.isMpeg1() ? (mono ? 17 : 32) : (mono ? 9 : 17);
    const int crc = ((word >> 16) & 1) == 0 ? 2 : 0;
    const auto tagAt = 4 + crc + sideInfo;

    if (tagAt + 4 > frame.getFrameLength())
        return false;

    char id[4] = {};

    if (! stream.setPosition (frameStart + tagAt) || stream.read (id, 4) != 4)
        return false;

    return std::memcmp (id, "Xing", 4) == 0 || std::memcmp (id, "Info", 4) == 0;
}

bool buildSeekTable (std::vector<uint32_t>& table, juce::InputStream& stream, bool dropTagFrame)
{
    table.clear();
    stream.setPosition (0);

    juce::BufferedInputStream in (stream, scanBufferSize);
    const auto length = stream.getTotalLength();

    if (! findFirstFrameIn (in))
        return false;

    while (in.getPosition() < length)
    {
        const auto q = in.getPosition();
        uint8_t bytes[4] = {};
        in.read (bytes, 4);

        const auto header = mp3::headerFromBytes (bytes);

        // Trailing tags (ID3v1 and the like) end the table.
        if (! mp3::isValidLayer3Header (header) || q > (int64_t) std::numeric_limits<uint32_t>::max())
            break;

        in.setPosition (juce::jmin (length, q + mp3::parseHeader (header).getFrameLength()));
        table.push_back ((uint32_t) q);
    }

    if (dropTagFrame && ! table.empty() && isTagFrame (in, table.front()))
        table.erase (table.begin());

    return true;
}

//==============================================================================
juce::File mp3SeekTablePath (const juce::File& mp3File)
{
    if (mp3File == juce::File() || mp3File.getFileExtension() != ".mp3")
        return {};

    return mp3File.withFileExtension (".rsk");
}

bool readMp3SeekTable (std::vector<uint32_t>& table, const juce::File& path)
{
    table.clear();

    // A table of a day of 8 kHz audio is a few megabytes; anything far bigger is not ours.
    constexpr juce::int64 maxFileSize = 64 * 1024 * 1024;

    if (path == juce::File() || ! path.existsAsFile() || path.getSize() > maxFileSize)
        return false;

    const auto text = path.loadFileAsString();

    rapidjson::Document document;
    document.Parse (text.toRawUTF8());

    if (document.HasParseError() || ! document.IsObject())
        return false;

    const auto version = document.FindMember ("version");
    const auto entries = document.FindMember ("table");

    if (version == document.MemberEnd() || ! version->value.IsInt()
        || entries == document.MemberEnd() || ! entries->value.IsArray())
        return false;

    std::vector<uint32_t> loaded;
    loaded.reserve (entries->value.Size());

    for (const auto& v : entries->value.GetArray())
    {
        if (! v.IsUint())
            return false;

        loaded.push_back (v.GetUint());
    }

    table = std::move (loaded);
    return true;
}

void writeMp3SeekTable (const std::vector<uint32_t>& table, const juce::File& path)
{
    if (path == juce::File())
        return;

    try
    {
        std::ostringstream text;

        {
            cereal::JSONOutputArchive archive (text);
            archive (cereal::make_nvp ("version", 0), cereal::make_nvp ("table", table));
        }

        text << "\n";
        path.replaceWithText (juce::String (text.str()), false, false, "\n");
    }
    catch (...)
    {
    }
}

//==============================================================================
bool seekTableMatchesStream (const std::vector<uint32_t>& table, juce::InputStream& stream,
                             std::optional<uint32_t> expectedFrames)
{
    const auto length = stream.getTotalLength();

    if (table.empty() || (int64_t) table.back() >= length)
        return false;

    if (expectedFrames.has_value() && *expectedFrames != table.size())
        return false;

    for (size_t i = 1; i < table.size(); ++i)
        if (table[i] <= table[i - 1])
            return false;

    uint32_t first = 0;

    if (! readHeaderAt (stream, table.front(), first) || ! mp3::isValidLayer3Header (first))
        return false;

    const auto firstFrame = mp3::parseHeader (first);

    // A handful of entries spread over the file, the first and the last among them.
    constexpr size_t samples = 16;

    for (size_t s = 0; s <= samples; ++s)
    {
        const auto k = (table.size() - 1) * s / samples;
        uint32_t header = 0;

        if (! readHeaderAt (stream, table[k], header) || ! mp3::isValidLayer3Header (header))
            return false;

        const auto frame = mp3::parseHeader (header);

        if (frame.versionBits != firstFrame.versionBits || frame.sampleRateIndex != firstFrame.sampleRateIndex)
            return false;

        const auto end = (int64_t) table[k] + frame.getFrameLength();

        if (k + 1 < table.size())
        {
            if (end != (int64_t) table[k + 1])
                return false;
        }
        else if (end < length)
        {
            // Nothing but tags may follow the last frame the table knows.
            uint32_t after = 0;

            if (readHeaderAt (stream, end, after) && mp3::isValidLayer3Header (after))
                return false;
        }
    }

    return true;
}
