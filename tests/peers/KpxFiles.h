#pragma once

#include "audio/codecs/SheersndDecoder.h"
#include "audio/codecs/ZorvcDecoder.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/** A writer of the device's recording files for tests: Ogg pages, KPX header records of each
    kind, PCM pages, Sheersnd blocks and ZORVC units encoded by analysis through the product's
    own decoders (so the reconstruction the encoder reports is what a decoder must give), and
    KPZ level and status streams. */
namespace peers::kpx
{
    using Bytes = std::vector<uint8_t>;

    /** One Ogg page with its CRC. The lacing values are given; the payload should match them. */
    Bytes oggPage (uint8_t headerType, uint64_t granule, uint32_t serial, uint32_t sequence,
                   const Bytes& lacing, const Bytes& payload);

    /** Lacing values of n equal segments. */
    Bytes equalLacing (int segments, int bytesEach);

    // Header records of the four tags.
    Bytes sheersndHeader (uint32_t sampleRate, uint8_t channels);
    Bytes zorvcHeader (uint32_t sampleRate, uint8_t channels);
    Bytes pcmHeader (uint32_t sampleRate, uint8_t channels, bool granuleInSamples);
    Bytes shortPcmHeader (uint32_t sampleRate, uint8_t channels);

    void putLE32 (Bytes& bytes, size_t offset, uint32_t value);

    /** A KPX file built page by page after its header (as the payload of page 0, or raw at an
        offset). Page sequence numbers count from 1. */
    struct FileBuilder
    {
        explicit FileBuilder (const Bytes& headerRecord, bool headerAsPage = true, int rawOffset = 0);

        void addPage (uint64_t granule, const Bytes& lacing, const Bytes& payload, uint8_t headerType = 0);

        Bytes bytes;
        uint32_t nextSequence = 1;
    };

    enum class Kind
    {
        pcm,
        sheersnd,
        zorvc
    };

    /** A whole KPX file and what a reader must deliver from sample 0 on. */
    struct EncodedFile
    {
        Bytes bytes;
        std::vector<int32_t> expected;   // every page's samples, the last page's too
        int64_t length = 0;              // the first sample of the last page
        std::vector<int64_t> pageStarts;
        std::vector<Bytes> payloads;   // each page's payload
        Bytes lacing;                  // every page's lacing values
    };

    struct Options
    {
        uint32_t sampleRate = 48000;
        uint8_t channels = 1;
        int segmentsPerPage = 3;               // Sheersnd blocks or ZORVC segments per page
        uint64_t granuleBase = 0;              // added to every granule, as a device's clock would
        bool granuleInSamples = true;          // PCM: the 28-byte header's flag
        bool sheersndGranuleAtStart = false;   // a first granule of 0: every granule is its page's start
        bool predictorOff = false;             // encode for a decoder without prediction (a weaker codec)
    };

    /** Encodes a source signal of Q31 samples into a KPX file of the given kind. The source is
        cut to whole pages; the last page ends the stream. */
    EncodedFile encode (Kind kind, const std::vector<int32_t>& source, const Options& options = {});

    /** A file of the given number of pages made by repeating an encoded file's payloads,
        numbered and timed as one long recording. Decodes as well-formed payloads do (a decoder
        carries on across the seams), so it serves measurements of speed. */
    void writeRepeatedPages (Kind kind, const EncodedFile& file, int pages, const Options& options, juce::OutputStream& out);

    /** A test signal: two tones under a slow swell, in Q31 at the given peak. */
    std::vector<int32_t> makeSignal (int numSamples, double sampleRate, double peak = 0.5, int seed = 1);

    double snrDb (const std::vector<int32_t>& reference, const std::vector<int32_t>& decoded, size_t from = 0, size_t count = SIZE_MAX);

    /** Encodes one Sheersnd block (204 samples, 203 when the final code is absent) through a
        decoder state, appending what that decoder reconstructs. A block that restarts the
        coefficient cycle lets a decoder that starts there (after a seek) resynchronise its
        stages; files restart it at every page. */
    struct SheersndEncoder
    {
        explicit SheersndEncoder (uint32_t sampleRate);

        Bytes encodeBlock (const int32_t* source, bool finalCodeAbsent, std::vector<int32_t>& reconstruction,
                           bool restartsCycle = false);

        zorv::SheersndState state;
        bool predictorOff = false;
    };

    /** Encodes ZORVC payloads (whole 49-byte units) through a decoder context. The first unit
        of every payload carries the payload's period position, the others a gain index chosen
        by trial for the payload. */
    struct ZorvcEncoder
    {
        explicit ZorvcEncoder (uint32_t sampleRate);

        Bytes encodePayload (const int32_t* source, int units, int64_t firstSample, std::vector<int32_t>& reconstruction);

        zorv::ZorvcContext context;
        bool predictorOff = false;

    private:
        double encodeUnits (zorv::ZorvcContext& c, const int32_t* source, int units, uint8_t firstHeader,
                            Bytes* payload, std::vector<int32_t>* reconstruction) const;
    };

    // KPZ files.

    /** A 16-byte status record of the given kind with the 16-bit word at bytes 3 and 4. */
    Bytes statusRecord (uint8_t kind, uint16_t word);

    struct KpzBuilder
    {
        /** A page of stream `serial` carrying the payload (split into lacing values of 255). */
        void addPage (uint32_t serial, const Bytes& payload, uint8_t headerType = 0, uint64_t granule = 0);

        Bytes bytes;
        uint32_t sequence[4] {};
    };

    bool writeFile (const juce::File& file, const Bytes& bytes);
}
