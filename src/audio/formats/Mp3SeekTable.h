#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace mp3
{
    /** The fields of a 4-byte MPEG audio frame header (most significant byte first). */
    struct FrameHeader
    {
        int versionBits = 1;   // 3 = MPEG-1, 2 = MPEG-2, 0 = MPEG-2.5, 1 reserved
        int layerBits = 0;     // 1 = Layer III, 2 = Layer II, 3 = Layer I
        int bitRateIndex = 0;
        int sampleRateIndex = 3;
        int channelMode = 0;
        int emphasis = 0;
        bool padding = false;

        bool isMpeg1() const noexcept { return versionBits == 3; }
        bool isLayer3() const noexcept { return layerBits == 1; }
        int getBitRateKbps() const noexcept;   // from the Layer III tables
        int getSampleRate() const noexcept;    // 0 when the fields give none
        int getFrameLength() const noexcept;   // bytes, 0 when there is no rate
        int getSamplesPerFrame() const noexcept { return isMpeg1() ? 1152 : 576; }
        int getNumChannels() const noexcept { return channelMode == 3 ? 1 : 2; }
    };

    FrameHeader parseHeader (uint32_t header) noexcept;

    /** Sync, a version and layer that exist, a usable bit-rate and sample-rate index, an
        allowed emphasis and, for MPEG-1 Layer II, an allowed bit-rate/mode pairing. */
    bool isValidHeader (uint32_t header) noexcept;

    /** A valid Layer III header whose frame has a length. */
    bool isValidLayer3Header (uint32_t header) noexcept;

    inline uint32_t headerFromBytes (const uint8_t* b) noexcept
    {
        return ((uint32_t) b[0] << 24) | ((uint32_t) b[1] << 16) | ((uint32_t) b[2] << 8) | b[3];
    }
}

/** The ".rsk" file beside an MP3 file whose extension is exactly ".mp3"; File() otherwise. */
juce::File mp3SeekTablePath (const juce::File& mp3File);

/** Loads a table file; on any failure the table is empty and false is returned. */
bool readMp3SeekTable (std::vector<uint32_t>& table, const juce::File& path);

/** Writes a table file (replacing an existing one); failures are swallowed. */
void writeMp3SeekTable (const std::vector<uint32_t>& table, const juce::File& path);

/** Positions the stream at the first frame that a second frame confirms. */
bool findFirstFrame (juce::InputStream& stream);

/** Whether the frame at frameStart is an encoder's tag frame (a "Xing" or "Info" header,
    which carries the frame count and the LAME header) rather than audio. */
bool isTagFrame (juce::InputStream& stream, int64_t frameStart);

/** Scans the frame headers from offset 0; true when a first frame was found. With
    dropTagFrame, a first frame that is a tag frame is left out; a first frame of audio
    always stays (encoders write no tag frame where it does not fit in one frame). */
bool buildSeekTable (std::vector<uint32_t>& table, juce::InputStream& stream, bool dropTagFrame);

/** Whether a loaded table describes this file: ordered offsets inside it, real contiguous
    frames at sampled entries, no audio frame after the last entry, and, when the file
    carries a frame count, exactly that many entries. Checks a few headers, not all. */
bool seekTableMatchesStream (const std::vector<uint32_t>& table, juce::InputStream& stream,
                             std::optional<uint32_t> expectedFrames);
