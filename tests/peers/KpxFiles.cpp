#include "peers/KpxFiles.h"

#include "audio/codecs/FixedPoint.h"
#include "audio/formats/OggPages.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace peers::kpx
{
    namespace
    {
        constexpr int pcmPageSamples = 1360;
        constexpr int pcmSegmentBytes = 240;
        constexpr int pcmSegments = 17;
        constexpr int sheersndBlockBytes = 105;
        constexpr int sheersndBlockSamples = 204;
        constexpr int zorvcUnitsPerSegment = 5;
        constexpr int zorvcSegmentBytes = zorvcUnitsPerSegment * zorv::zorvcUnitBytes;
        constexpr int zorvcSegmentSamples = 480;
        constexpr int zorvcPeriod = zorv::ZorvcState::blockLength;

        void putLE64 (Bytes& b, size_t offset, uint64_t v)
        {
            for (int i = 0; i < 8; ++i)
                b[offset + (size_t) i] = (uint8_t) (v >> (8 * i));
        }

        Bytes withTag (const char* tag, size_t size)
        {
            Bytes b (size, 0);
            std::memcpy (b.data(), tag, std::strlen (tag));
            return b;
        }
    }

    void putLE32 (Bytes& b, size_t offset, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b[offset + (size_t) i] = (uint8_t) (v >> (8 * i));
    }

    Bytes oggPage (uint8_t headerType, uint64_t granule, uint32_t serial, uint32_t sequence,
                   const Bytes& lacing, const Bytes& payload)
    {
        Bytes page (27, 0);
        std::memcpy (page.data(), "OggS", 4);
        page[5] = headerType;
        putLE64 (page, 6, granule);
        putLE32 (page, 14, serial);
        putLE32 (page, 18, sequence);
        page[26] = (uint8_t) lacing.size();
        page.insert (page.end(), lacing.begin(), lacing.end());
        page.insert (page.end(), payload.begin(), payload.end());
        putLE32 (page, 22, zorv::ogg::pageCrc (page.data(), page.size()));
        return page;
    }

    Bytes equalLacing (int segments, int bytesEach)
    {
        return Bytes ((size_t) segments, (uint8_t) bytesEach);
    }

    Bytes sheersndHeader (uint32_t sampleRate, uint8_t channels)
    {
        auto b = withTag ("Sheersnd", 15);
        b[9] = channels;
        putLE32 (b, 10, sampleRate);
        return b;
    }

    Bytes zorvcHeader (uint32_t sampleRate, uint8_t channels)
    {
        auto b = withTag ("ZORVC   ", 24);
        putLE32 (b, 16, sampleRate);
        b[20] = channels;
        return b;
    }

    Bytes pcmHeader (uint32_t sampleRate, uint8_t channels, bool granuleInSamples)
    {
        auto b = withTag ("PCM     ", 28);
        putLE32 (b, 16, sampleRate);
        b[20] = granuleInSamples ? 1 : 0;
        b[21] = channels;
        return b;
    }

    Bytes shortPcmHeader (uint32_t sampleRate, uint8_t channels)
    {
        auto b = withTag ("PCM ", 20);
        putLE32 (b, 12, sampleRate);
        b[17] = channels;
        return b;
    }

    //==============================================================================
    FileBuilder::FileBuilder (const Bytes& headerRecord, bool headerAsPage, int rawOffset)
    {
        if (headerAsPage)
        {
            Bytes lacing;

            for (auto left = (int) headerRecord.size(); left >= 0; left -= 255)
                lacing.push_back ((uint8_t) std::min (left, 255));

            bytes = oggPage (zorv::ogg::firstPage, 0, 0, 0, lacing, headerRecord);
        }
        else
        {
            bytes.assign ((size_t) rawOffset, 0x11);
            bytes.insert (bytes.end(), headerRecord.begin(), headerRecord.end());
        }
    }

    void FileBuilder::addPage (uint64_t granule, const Bytes& lacing, const Bytes& payload, uint8_t headerType)
    {
        const auto page = oggPage (headerType, granule, 0, nextSequence++, lacing, payload);
        bytes.insert (bytes.end(), page.begin(), page.end());
    }

    //==============================================================================
    SheersndEncoder::SheersndEncoder (uint32_t sampleRate)
    {
        zorv::prepareSheersndState (state, (int32_t) sampleRate);
    }

    Bytes SheersndEncoder::encodeBlock (const int32_t* source, bool finalCodeAbsent, std::vector<int32_t>& reconstruction,
                                        bool restartsCycle)
    {
        Bytes block ((size_t) sheersndBlockBytes, 0);

        // Header fields that agree with the decoder, so that neither gain nor coefficient is
        // replaced: its own log gain, and its own coefficient for the stage the block resyncs.
        auto logGain = zorv::q31::log2Q24 (state.gain);
        logGain = zorv::q31::satAdd (logGain, zorv::q31::negate ((int32_t) ((uint32_t) state.gainExponent << 24)));
        const auto gainByte = (uint32_t) (logGain >> 21 > -127 ? logGain >> 21 : -127) & 0xFF;

        auto coefficientByte = state.slot != 0 && ! restartsCycle ? ((uint32_t) state.reflection[state.slot] >> 24) & 0xFF : 0u;

        if (coefficientByte == 0x80)
            coefficientByte = 0x81;

        const uint32_t flags = (finalCodeAbsent ? 2u : 0u) | (restartsCycle ? 1u : 0u);
        block[0] = (uint8_t) flags;
        block[1] = (uint8_t) coefficientByte;
        block[2] = (uint8_t) gainByte;

        const int count = finalCodeAbsent ? sheersndBlockSamples - 1 : sheersndBlockSamples;

        for (int i = 0; i < count; ++i)
        {
            auto word = gainByte << 16;

            if (i == 0)
                word |= (coefficientByte << 24) | 0xE00;

            zorv::beginSheersndSample (word, i == 0 ? (int) flags : 0, state);

            uint32_t best = 0;
            int64_t bestError = std::numeric_limits<int64_t>::max();

            for (uint32_t code = 0; code < 16; ++code)
            {
                const auto error = std::abs ((int64_t) source[i] - zorv::reconstructSheersndSample (code, state));

                if (error < bestError)
                {
                    bestError = error;
                    best = code;
                }
            }

            reconstruction.push_back (zorv::finishSheersndSample (word | best, state));

            if (predictorOff)
            {
                std::fill (std::begin (state.reflection), std::end (state.reflection), 0);
                std::fill (std::begin (state.stageContribution), std::end (state.stageContribution), 0);
                state.prediction = 0;
            }

            const int byte = i < 2 ? 3 : 4 + (i - 2) / 2;
            block[(size_t) byte] |= (uint8_t) (best << ((i % 2) * 4));
        }

        return block;
    }

    //==============================================================================
    ZorvcEncoder::ZorvcEncoder (uint32_t sampleRate)
    {
        std::memset (static_cast<void*> (&context), 0, sizeof (context));
        zorv::ZorvcConfig config;
        config.sampleRate = (int32_t) sampleRate;
        zorv::initZorvcDecoder (&config, &context);
    }

    double ZorvcEncoder::encodeUnits (zorv::ZorvcContext& c, const int32_t* source, int units, uint8_t firstHeader,
                                      Bytes* payload, std::vector<int32_t>* reconstruction) const
    {
        double error = 0.0;
        int at = 0;
        int start = firstHeader >= 128 && ! c.started ? (firstHeader & 0x7F) * 16 : -1;

        for (int u = 0; u < units; ++u)
        {
            for (int g = 0; g < 6; ++g)
            {
                if (! c.started)
                {
                    if (start != 0)
                    {
                        start = (start + 16) % zorvcPeriod;

                        if (reconstruction != nullptr)
                            reconstruction->insert (reconstruction->end(), 16, 0);

                        at += 16;
                        continue;
                    }

                    zorv::zorvcResetState (c);
                    c.started = true;
                }

                zorv::beginZorvcGroup (c);

                if (predictorOff)
                {
                    auto& s = c.state;
                    std::fill (std::begin (s.working), std::end (s.working), 0);
                    std::fill (&s.coefficientSets[0][0], &s.coefficientSets[0][0] + 2 * zorv::ZorvcParameters::order, 0);
                }

                uint64_t codes = 0;

                for (int k = 0; k < 16; ++k, ++at)
                {
                    const auto d = zorv::predictZorvcSample (c);
                    int best = 0;
                    int64_t bestError = std::numeric_limits<int64_t>::max();

                    for (int code = 0; code < 16; ++code)
                    {
                        const auto e = std::abs ((int64_t) source[at] - zorv::reconstructZorvcSample (c, d, code));

                        if (e < bestError)
                        {
                            bestError = e;
                            best = code;
                        }
                    }

                    const auto y = zorv::finishZorvcSample (c, d, best);
                    const auto diff = (double) source[at] - (double) y;
                    error += diff * diff;
                    codes |= (uint64_t) best << (4 * k);

                    if (reconstruction != nullptr)
                        reconstruction->push_back (y);
                }

                if (payload != nullptr)
                    for (int i = 0; i < 8; ++i)
                        (*payload)[(size_t) (u * zorv::zorvcUnitBytes + 1 + g * 8 + i)] = (uint8_t) (codes >> (8 * i));
            }
        }

        return error;
    }

    Bytes ZorvcEncoder::encodePayload (const int32_t* source, int units, int64_t firstSample, std::vector<int32_t>& reconstruction)
    {
        Bytes payload ((size_t) (units * zorv::zorvcUnitBytes), 0);
        payload[0] = (uint8_t) (0x80 | ((firstSample % zorvcPeriod) / 16));

        if (units > 1)
        {
            // The payload's gain index serves every step resynchronisation in it: pick the one
            // that reconstructs the payload best, coarsely and then finely.
            const auto trial = [&] (int index) {
                auto copy = context;
                copy.gainIndex = (int16_t) index;
                return encodeUnits (copy, source, units, payload[0], nullptr, nullptr);
            };

            int best = 0;
            double bestError = std::numeric_limits<double>::max();

            const auto consider = [&] (int index) {
                if (index < 0 || index > 127)
                    return;

                const auto e = trial (index);

                if (e < bestError)
                {
                    bestError = e;
                    best = index;
                }
            };

            for (int index = 0; index < 128; index += 8)
                consider (index);

            const int coarse = best;

            for (int index = coarse - 7; index <= coarse + 7; ++index)
                if (index != coarse)
                    consider (index);

            for (int u = 1; u < units; ++u)
                payload[(size_t) (u * zorv::zorvcUnitBytes)] = (uint8_t) best;

            context.gainIndex = (int16_t) best;
        }

        encodeUnits (context, source, units, payload[0], &payload, &reconstruction);
        return payload;
    }

    //==============================================================================
    namespace
    {
        int pageSamples (Kind kind, const Options& o)
        {
            return kind == Kind::pcm ? pcmPageSamples
                                     : o.segmentsPerPage * (kind == Kind::sheersnd ? sheersndBlockSamples : zorvcSegmentSamples);
        }

        Bytes headerFor (Kind kind, const Options& o)
        {
            return kind == Kind::pcm ? pcmHeader (o.sampleRate, o.channels, o.granuleInSamples)
                                     : (kind == Kind::sheersnd ? sheersndHeader (o.sampleRate, o.channels) : zorvcHeader (o.sampleRate, o.channels));
        }

        /** The granule a page starting at `start` carries. */
        uint64_t granuleFor (Kind kind, const Options& o, uint64_t start)
        {
            switch (kind)
            {
                case Kind::pcm:
                {
                    const auto end = start + pcmPageSamples + o.granuleBase;
                    return o.granuleInSamples ? end : end * o.sampleRate;
                }

                case Kind::sheersnd:
                    return o.sheersndGranuleAtStart ? start : start + (uint64_t) pageSamples (kind, o) + o.granuleBase;

                case Kind::zorvc:
                    return start + (uint64_t) (zorvcSegmentSamples * (o.segmentsPerPage - 1)) + o.granuleBase;
            }

            return 0;
        }
    }

    EncodedFile encode (Kind kind, const std::vector<int32_t>& source, const Options& o)
    {
        EncodedFile file;

        if (kind == Kind::pcm)
        {
            FileBuilder builder (headerFor (kind, o));
            const auto pages = (int) (source.size() / pcmPageSamples);

            for (int p = 0; p < pages; ++p)
            {
                Bytes payload;

                for (int i = 0; i < pcmPageSamples; ++i)
                {
                    const auto s = (uint32_t) source[(size_t) (p * pcmPageSamples + i)];
                    payload.push_back ((uint8_t) (s >> 8));
                    payload.push_back ((uint8_t) (s >> 16));
                    payload.push_back ((uint8_t) (s >> 24));
                    file.expected.push_back ((int32_t) (s & 0xFFFFFF00u));
                }

                file.pageStarts.push_back ((int64_t) p * pcmPageSamples);
                builder.addPage (granuleFor (kind, o, (uint64_t) p * pcmPageSamples), equalLacing (pcmSegments, pcmSegmentBytes), payload, p == pages - 1 ? zorv::ogg::lastPage : 0);
                file.payloads.push_back (payload);
            }

            file.bytes = std::move (builder.bytes);
        }
        else if (kind == Kind::sheersnd)
        {
            FileBuilder builder (headerFor (kind, o));
            SheersndEncoder encoder (o.sampleRate);
            encoder.predictorOff = o.predictorOff;
            zorv::setSheersndNoiseState (1);

            const int samples = pageSamples (kind, o);
            const auto pages = (int) (source.size() / (size_t) samples);

            for (int p = 0; p < pages; ++p)
            {
                Bytes payload;

                for (int b = 0; b < o.segmentsPerPage; ++b)
                {
                    const auto block = encoder.encodeBlock (source.data() + p * samples + b * sheersndBlockSamples, false,
                                                            file.expected, b == 0);
                    payload.insert (payload.end(), block.begin(), block.end());
                }

                const auto start = (uint64_t) p * (uint64_t) samples;
                file.pageStarts.push_back ((int64_t) start);
                builder.addPage (granuleFor (kind, o, start), equalLacing (o.segmentsPerPage, sheersndBlockBytes), payload,
                                 p == pages - 1 ? zorv::ogg::lastPage : 0);
                file.payloads.push_back (payload);
            }

            file.bytes = std::move (builder.bytes);
        }
        else
        {
            FileBuilder builder (headerFor (kind, o));
            ZorvcEncoder encoder (o.sampleRate);
            encoder.predictorOff = o.predictorOff;

            const int samples = pageSamples (kind, o);
            const auto pages = (int) (source.size() / (size_t) samples);

            for (int p = 0; p < pages; ++p)
            {
                const auto start = (int64_t) p * samples;
                const auto payload = encoder.encodePayload (source.data() + start, o.segmentsPerPage * zorvcUnitsPerSegment, start, file.expected);
                file.pageStarts.push_back (start);
                builder.addPage (granuleFor (kind, o, (uint64_t) start), equalLacing (o.segmentsPerPage, zorvcSegmentBytes), payload,
                                 p == pages - 1 ? zorv::ogg::lastPage : 0);
                file.payloads.push_back (payload);
            }

            file.bytes = std::move (builder.bytes);
        }

        file.length = file.pageStarts.empty() ? 0 : file.pageStarts.back();
        file.lacing = kind == Kind::pcm ? equalLacing (pcmSegments, pcmSegmentBytes)
                                        : equalLacing (o.segmentsPerPage, kind == Kind::sheersnd ? sheersndBlockBytes : zorvcSegmentBytes);
        return file;
    }

    void writeRepeatedPages (Kind kind, const EncodedFile& file, int pages, const Options& o, juce::OutputStream& out)
    {
        const FileBuilder headerOnly (headerFor (kind, o));
        out.write (headerOnly.bytes.data(), headerOnly.bytes.size());

        const auto samples = (uint64_t) pageSamples (kind, o);

        for (int p = 0; p < pages; ++p)
        {
            const auto& payload = file.payloads[(size_t) p % file.payloads.size()];
            const auto page = oggPage (p == pages - 1 ? zorv::ogg::lastPage : 0, granuleFor (kind, o, (uint64_t) p * samples),
                                       0, (uint32_t) p + 1, file.lacing, payload);
            out.write (page.data(), page.size());
        }
    }

    std::vector<int32_t> makeSignal (int numSamples, double sampleRate, double peak, int seed)
    {
        std::vector<int32_t> out ((size_t) numSamples);
        juce::Random random (seed);
        const auto twoPi = 2.0 * juce::MathConstants<double>::pi;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto t = i / sampleRate;
            const auto swell = 0.6 + 0.4 * std::sin (twoPi * 0.7 * t);
            const auto v = swell * (0.7 * std::sin (twoPi * 330.0 * t) + 0.25 * std::sin (twoPi * 1870.0 * t + 0.3))
                         + 0.01 * (random.nextDouble() - 0.5);
            out[(size_t) i] = (int32_t) std::lround (peak * v * 2147483647.0);
        }

        return out;
    }

    double snrDb (const std::vector<int32_t>& reference, const std::vector<int32_t>& decoded, size_t from, size_t count)
    {
        const auto end = std::min ({ reference.size(), decoded.size(), count == SIZE_MAX ? SIZE_MAX : from + count });
        double signal = 0.0, noise = 0.0;

        for (size_t i = from; i < end; ++i)
        {
            const auto r = (double) reference[i];
            const auto d = r - (double) decoded[i];
            signal += r * r;
            noise += d * d;
        }

        return noise == 0.0 ? 200.0 : 10.0 * std::log10 (signal / noise);
    }

    //==============================================================================
    Bytes statusRecord (uint8_t kind, uint16_t word)
    {
        Bytes r (16, 0);
        r[0] = kind;
        r[3] = (uint8_t) word;
        r[4] = (uint8_t) (word >> 8);

        // Something unlike a record in the second half, so that reading at the wrong offset shows.
        for (size_t i = 8; i < 16; ++i)
            r[i] = 0xEE;

        return r;
    }

    void KpzBuilder::addPage (uint32_t serial, const Bytes& payload, uint8_t headerType, uint64_t granule)
    {
        Bytes lacing;

        for (auto left = (int) payload.size(); left >= 0; left -= 255)
            lacing.push_back ((uint8_t) std::min (left, 255));

        const auto page = oggPage (headerType, granule, serial, sequence[serial & 3]++, lacing, payload);
        bytes.insert (bytes.end(), page.begin(), page.end());
    }

    bool writeFile (const juce::File& file, const Bytes& bytes)
    {
        file.deleteFile();
        juce::FileOutputStream out (file);
        return out.openedOk() && out.write (bytes.data(), bytes.size()) && (out.flush(), out.getStatus().wasOk());
    }
}
