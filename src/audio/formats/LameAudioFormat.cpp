#include "audio/formats/LameAudioFormat.h"
#include "audio/formats/Mp3SeekTable.h"

#include <lame/lame.h>

#include <cstdarg>

namespace zorv
{
    namespace
    {
        const char* const mp3FormatName = "MP3 file";

        void silentReport (const char*, va_list) {}

        struct HipDeleter
        {
            void operator() (hip_global_flags* h) const noexcept { hip_decode_exit (h); }
        };

        using HipHandle = std::unique_ptr<hip_global_flags, HipDeleter>;

        struct LameDeleter
        {
            void operator() (lame_global_flags* l) const noexcept { lame_close (l); }
        };

        using LameHandle = std::unique_ptr<lame_global_flags, LameDeleter>;

        HipHandle createDecoder()
        {
            HipHandle h (hip_decode_init());

            if (h != nullptr)
            {
                hip_set_errorf (h.get(), silentReport);
                hip_set_debugf (h.get(), silentReport);
                hip_set_msgf (h.get(), silentReport);
            }

            return h;
        }

        bool isAcceptedMp3Rate (int rate)
        {
            for (auto r : { 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000 })
                if (r == rate)
                    return true;

            return false;
        }

        constexpr int maxFrameSamples = 1152;
    }

    //==============================================================================
    class LAMEEncoderAudioFormat::Writer : public juce::AudioFormatWriter
    {
    public:
        Writer (juce::OutputStream* out, double rate, unsigned int channels, int bits,
                bool shouldIgnoreSeekTable, Preset preset)
            : juce::AudioFormatWriter (out, mp3FormatName, rate, channels, (unsigned int) juce::jmax (0, bits)),
              ignoreSeekTable (shouldIgnoreSeekTable)
        {
            mp3Buffer.resize (mp3BufferSize);
            encoder.reset (lame_init());

            if (encoder == nullptr)
                return;

            auto* lame = encoder.get();

            const auto intRate = (int) rate;

            if (intRate > 0)
                lame_set_in_samplerate (lame, intRate);

            if (isAcceptedMp3Rate (intRate) || intRate == 0)
                lame_set_out_samplerate (lame, intRate);

            lame_set_quality (lame, 2);

            if (preset.average)
            {
                lame_set_VBR (lame, vbr_abr);
                lame_set_preset (lame, preset.kbps);
            }
            else
            {
                lame_set_VBR (lame, vbr_off);
                lame_set_brate (lame, preset.kbps);
            }

            lame_set_num_channels (lame, (int) channels);
            lame_set_mode (lame, channels == 1 ? MONO : STEREO);
            lame_set_write_id3tag_automatic (lame, 0);
            id3tag_add_v2 (lame);

            if (lame_init_params (lame) < 0)
            {
                encoder.reset();
                return;
            }

            writeTag ([lame] (unsigned char* b, size_t n) { return lame_get_id3v2_tag (lame, b, n); });
            audioStart = output->getPosition();
        }

        ~Writer() override
        {
            if (auto* lame = encoder.get())
            {
                const auto flushed = lame_encode_flush (lame, mp3Buffer.data(), (int) mp3Buffer.size());

                if (flushed > 0)
                    output->write (mp3Buffer.data(), (size_t) flushed);

                writeTag ([lame] (unsigned char* b, size_t n) { return lame_get_id3v1_tag (lame, b, n); });

                // The first frame was a placeholder for the frame-count tag: fill it in.
                const auto tagBytes = lame_get_lametag_frame (lame, mp3Buffer.data(), mp3Buffer.size());

                if (tagBytes > 0 && tagBytes <= mp3Buffer.size())
                {
                    const auto end = output->getPosition();

                    if (output->setPosition (audioStart))
                    {
                        output->write (mp3Buffer.data(), tagBytes);
                        output->setPosition (end);
                    }
                }

                encoder.reset();
            }

            if (! ignoreSeekTable)
            {
                output->flush();

                if (auto* fileOut = dynamic_cast<juce::FileOutputStream*> (output))
                {
                    const auto mp3File = fileOut->getFile();

                    if (auto in = mp3File.createInputStream())
                    {
                        std::vector<uint32_t> table;
                        buildSeekTable (table, *in, true);
                        writeMp3SeekTable (table, mp3SeekTablePath (mp3File));
                    }
                }
            }
        }

        bool write (const int** samples, int numSamples) override
        {
            auto* lame = encoder.get();

            if (lame == nullptr || samples == nullptr || samples[0] == nullptr)
                return false;

            const int* left = samples[0];
            const int* right = (numChannels > 1 && samples[1] != nullptr) ? samples[1] : left;

            for (int done = 0; done < numSamples;)
            {
                const auto chunk = juce::jmin (chunkSamples, numSamples - done);
                const auto bytes = lame_encode_buffer_int (lame, left + done, right + done, chunk,
                                                           mp3Buffer.data(), (int) mp3Buffer.size());
                if (bytes < 0)
                    return false;

                if (bytes > 0 && ! output->write (mp3Buffer.data(), (size_t) bytes))
                    return false;

                done += chunk;
            }

            return true;
        }

    private:
        template <typename GetTag>
        void writeTag (GetTag&& getTag)
        {
            const auto needed = getTag (mp3Buffer.data(), mp3Buffer.size());

            if (needed == 0)
                return;

            if (needed <= mp3Buffer.size())
            {
                output->write (mp3Buffer.data(), needed);
                return;
            }

            std::vector<unsigned char> big (needed);

            if (getTag (big.data(), big.size()) == needed)
                output->write (big.data(), needed);
        }

        // LAME's worst case for 1024 samples: 1.25 * 1024 + 7200 bytes.
        static constexpr int chunkSamples = 1024;
        static constexpr size_t mp3BufferSize = 8480;

        LameHandle encoder;
        std::vector<unsigned char> mp3Buffer;
        juce::int64 audioStart = 0;
        bool ignoreSeekTable = false;
    };

    //==============================================================================
    class LAMEEncoderAudioFormat::Reader : public juce::AudioFormatReader
    {
    public:
        explicit Reader (juce::InputStream* in)
            : juce::AudioFormatReader (in, mp3FormatName)
        {
            open();
        }

        /** Why the file could not be opened; empty when it could. */
        juce::String refusal;

        bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                          juce::int64 startSampleInFile, int numSamples) override
        {
            if (sampleRate <= 0 || ringSize == 0)
                return false;

            // The ring holds a limited span: a longer read goes in pieces, so that decoding its
            // end never pushes its start out of the ring.
            const int piece = (int) (ringSize / 2);

            for (int done = 0; done < numSamples;)
            {
                const auto n = juce::jmin (piece, numSamples - done);

                if (! readPiece (destChannels, numDestChannels, startOffsetInDestBuffer + done,
                                 startSampleInFile + done, n))
                    return false;

                done += n;
            }

            return true;
        }

    private:
        void open()
        {
            decoder = createDecoder();

            if (decoder == nullptr)
            {
                refusal = "The MP3 decoder could not be started";
                return;
            }

            skipLeadingTags();

            input->setPosition (0);

            if (! findFirstFrame (*input))
            {
                refusal = "The file holds no MPEG audio frame";
                return;
            }

            const auto firstFrameStart = input->getPosition();
            uint8_t headerBytes[4];

            if (input->read (headerBytes, 4) != 4)
            {
                refusal = "The first MPEG audio frame is cut short";
                return;
            }

            const auto header = mp3::parseHeader (mp3::headerFromBytes (headerBytes));

            if (header.versionBits == 1 || ! header.isLayer3())
            {
                refusal = "The audio is not MPEG layer 3";
                return;
            }

            // Only a tag frame is left out: at low bit rates the encoder writes none, and the
            // first frame is the recording's first audio.
            dropFirstFrame = isTagFrame (*input, firstFrameStart);
            const auto firstAudioFrame = firstFrameStart + (dropFirstFrame ? header.getFrameLength() : 0);

            if (! input->setPosition (firstFrameStart + 4))
            {
                refusal = "The first MPEG audio frame is cut short";
                return;
            }

            samplesPerFrame = (uint32_t) header.getSamplesPerFrame();
            ringSize = 256 * samplesPerFrame;

            // Let the decoder read the first frame's header and any frame-count tag in it.
            mp3data_struct info {};
            int encDelay = -1, encPadding = -1;
            std::vector<short> left (maxFrameSamples * 2), right (maxFrameSamples * 2);

            hip_decode1_headersB (decoder.get(), headerBytes, 4, left.data(), right.data(), &info, &encDelay, &encPadding);

            for (int guard = 0; ! info.header_parsed && guard < 64; ++guard)
            {
                uint8_t chunk[100];
                const auto got = input->read (chunk, sizeof (chunk));

                if (got <= 0)
                    break;

                hip_decode1_headersB (decoder.get(), chunk, (size_t) got, left.data(), right.data(), &info, &encDelay, &encPadding);
            }

            if (! info.header_parsed || info.samplerate <= 0 || info.stereo < 1)
            {
                sampleRate = 0;
                refusal = "The first MPEG audio frame names no sample rate or channels";
                return;
            }

            numChannels = (unsigned int) info.stereo;
            sampleRate = info.samplerate;
            bitsPerSample = 16;
            usesFloatingPointData = false;

            std::optional<uint32_t> frameCount;

            if (dropFirstFrame && info.totalframes >= 1)
            {
                lengthInSamples = (juce::int64) info.totalframes * samplesPerFrame;
                frameCount = (uint32_t) info.totalframes;
            }

            loadSeekTable (frameCount, firstAudioFrame);

            if (! frameCount.has_value())
                lengthInSamples = (juce::int64) seekTable.size() * samplesPerFrame;

            decoder = createDecoder();
            leftRing.assign (ringSize, 0);
            rightRing.assign (ringSize, 0);
            resetRing();
        }

        void skipLeadingTags()
        {
            input->setPosition (0);
            const auto length = input->getTotalLength();
            uint8_t word[4];

            if (input->read (word, 4) != 4)
                return;

            bool first = true;

            while (word[0] == 'I' && word[1] == 'D' && word[2] == '3')
            {
                uint8_t rest[6];

                if (input->read (rest, 6) != 6)
                    return;

                const auto size = ((uint32_t) (rest[2] & 0x7f) << 21) | ((uint32_t) (rest[3] & 0x7f) << 14)
                                | ((uint32_t) (rest[4] & 0x7f) << 7) | (uint32_t) (rest[5] & 0x7f);

                if (input->getPosition() + (juce::int64) size > length)
                    return;

                if (first)
                    input->readIntoMemoryBlock (tagBuffer, (ssize_t) size);
                else
                    input->skipNextBytes (size);

                first = false;

                if (input->read (word, 4) != 4)
                    return;
            }

            if (word[0] == 0x41 && word[1] == 0x69 && word[2] == 0x44 && word[3] == 0x01)
            {
                const auto len = (uint16_t) input->readShort();

                if (len > 6)
                    input->skipNextBytes (len - 6);

                input->skipNextBytes (4);
            }
        }

        void loadSeekTable (std::optional<uint32_t> frameCount, juce::int64 firstAudioFrame)
        {
            if (auto* fileIn = dynamic_cast<juce::FileInputStream*> (input))
            {
                const auto tablePath = mp3SeekTablePath (fileIn->getFile());

                // A table left behind by an older file of the same name must not steer seeks,
                // nor one that left out a first frame of audio.
                if (readMp3SeekTable (seekTable, tablePath)
                    && ! seekTable.empty() && (juce::int64) seekTable.front() == firstAudioFrame
                    && seekTableMatchesStream (seekTable, *input, frameCount))
                    return;
            }

            buildSeekTable (seekTable, *input, true);
        }

        void resetRing()
        {
            bufferStart = bufferEnd = 0;
            ringOffset = writePosition = 0;
            frameIndex = 0;
            heldBack = 0;
            std::fill (leftRing.begin(), leftRing.end(), (int16_t) 0);
            std::fill (rightRing.begin(), rightRing.end(), (int16_t) 0);
        }

        /** Feeds the next frame to the decoder and takes every frame of output it has ready
        into the scratch arrays; returns how many frames came out: 0 when the decoder took the
        frame but gave nothing yet, −1 when there is no frame or it could not be decoded.

        The decoder works through a frame over a few calls, and right after it was created it
        holds its first frames back until it trusts the stream: then one frame in can bring
        several frames out, the last of them its own. Taking them all keeps decoding in step
        with the frames. A frame whose bit reservoir lies before a seek point gives nothing
        at all. */
        int decodeNextFrame()
        {
            uint8_t headerBytes[4];

            if (input->read (headerBytes, 4) != 4)
                return -1;

            const auto word = mp3::headerFromBytes (headerBytes);

            if (! mp3::isValidLayer3Header (word))
                return -1;

            const auto frameLength = mp3::parseHeader (word).getFrameLength();
            const auto restLength = frameLength - 4;
            std::memcpy (frameBuffer, headerBytes, 4);

            if (restLength < 0 || restLength > (int) sizeof (frameBuffer) - 4
                || input->read (frameBuffer + 4, restLength) != restLength)
                return -1;

            mp3data_struct info {};
            int frames = 0;
            auto n = hip_decode1_headers (decoder.get(), frameBuffer, (size_t) frameLength,
                                          pcmLeft[0], pcmRight[0], &info);

            if (n < 0)
                return -1;

            for (int calls = 0; calls < 8 && frames < maxPendingFrames; ++calls)
            {
                if (n < 0)
                    break;

                if (n > 0)
                {
                    pcmCount[frames++] = juce::jmin (n, maxFrameSamples);

                    if (frames == maxPendingFrames)
                        break;
                }

                n = hip_decode1_headers (decoder.get(), nullptr, 0, pcmLeft[frames], pcmRight[frames], &info);

                if (n == 0 && calls >= 3)
                    break;
            }

            return frames;
        }

        /** Puts the outputs of one fed frame into the ring: the last belongs to that frame, the
        ones before it to the frames just before, which were held as silence meanwhile. */
        void appendDecoded (int frames)
        {
            if (frames <= 0)
            {
                appendSilence();
                heldBack = frames == 0 ? heldBack + 1 : 0;
                return;
            }

            heldBack = 0;

            const auto spf = (juce::int64) samplesPerFrame;
            const auto back = juce::jmin ((juce::int64) (frames - 1) * spf, (bufferEnd - bufferStart) / spf * spf);
            const auto skipped = frames - 1 - (int) (back / spf);

            bufferEnd -= back;
            writePosition = (uint32_t) (((juce::int64) writePosition + (juce::int64) ringSize - back) % ringSize);

            for (int f = skipped; f < frames; ++f)
                appendToRing (f, pcmCount[f]);
        }

        void appendSilence()
        {
            appendToRing (-1, (int) samplesPerFrame);
        }

        /** Where to start decoding so that the frame before the wanted one decodes completely:
        its main data may begin up to 511 bytes back in the bit reservoir, and the wanted
        frame overlaps with its output. At high bit rates two frames of run-in are enough;
        low bit rates need more, since their frames are shorter. */
        int32_t runInStart (int32_t twoFramesBack) const
        {
            const auto previous = (size_t) twoFramesBack + 1;

            if (previous >= seekTable.size())
                return twoFramesBack;

            constexpr uint32_t reservoirBytes = 1024;   // main data reach plus headers and side info
            auto start = twoFramesBack;

            while (start > 0 && seekTable[previous] - seekTable[(size_t) start] < reservoirBytes)
                --start;

            return start;
        }

        /** Restarts decoding at a table entry; the frames up to targetFrame are decoded at once
        (their outputs only refill the decoder's reservoir and overlap). */
        void seekTo (int32_t targetFrame, int32_t start)
        {
            resetRing();
            decoder = createDecoder();
            frameIndex = start;
            input->setPosition (seekTable[(size_t) start]);
            bufferStart = bufferEnd = (juce::int64) start * samplesPerFrame;

            const auto target = juce::jmin (targetFrame, (int32_t) seekTable.size());

            for (auto frame = start; frame < target; ++frame)
                appendDecoded (decodeNextFrame());

            // The run-in frames lacked their reservoir or their overlap: they must never be served
            // to a later read that moves back a little.
            const auto trusted = (juce::int64) target * samplesPerFrame;

            if (bufferEnd >= trusted && trusted > bufferStart)
            {
                ringOffset = (uint32_t) (((juce::int64) ringOffset + trusted - bufferStart) % ringSize);
                bufferStart = trusted;
            }
        }

        /** Appends one frame's worth of samples: scratch output number `output`, or silence
        when that is negative. A short output is padded so that frames keep their places. */
        void appendToRing (int output, int count)
        {
            const auto length = (int) samplesPerFrame;

            for (int i = 0; i < length; ++i)
            {
                const bool silent = output < 0 || i >= count;
                leftRing[writePosition] = silent ? (int16_t) 0 : pcmLeft[output][i];
                rightRing[writePosition] = silent ? (int16_t) 0 : (numChannels > 1 ? pcmRight[output][i] : pcmLeft[output][i]);
                writePosition = (writePosition + 1) % ringSize;
            }

            bufferEnd += length;

            const auto held = bufferEnd - bufferStart;

            if (held > (juce::int64) ringSize)
            {
                const auto excess = held - (juce::int64) ringSize;
                bufferStart += excess;
                ringOffset = (uint32_t) ((ringOffset + (uint64_t) excess) % ringSize);
            }
        }

        bool readPiece (int* const* destChannels, int numDestChannels, int startOffset,
                        juce::int64 a, int n)
        {
            if (a < 0)
                return false;

            const bool held = bufferEnd > bufferStart && a >= bufferStart && a <= bufferEnd;

            if (a != nextSample && ! held)
            {
                frameIndex = (int32_t) juce::jmax ((juce::int64) 0, a / samplesPerFrame - 2);

                if ((size_t) frameIndex >= seekTable.size())
                    return false;

                seekTo ((int32_t) (a / samplesPerFrame), runInStart (frameIndex));
            }

            // A fresh decoder holds its first frames back (several when frames are short), and
            // gives them all at once later: the silence standing in for them meanwhile must not be
            // served as their audio.
            const auto spf = (juce::int64) samplesPerFrame;

            while (bufferEnd < a + n || (heldBack > 0 && heldBack < maxHeldBack && bufferEnd - heldBack * spf < a + n))
                appendDecoded (decodeNextFrame());

            for (int ch = 0; ch < numDestChannels; ++ch)
            {
                auto* dest = destChannels[ch];

                if (dest == nullptr)
                    continue;

                const auto& ring = ch == 0 ? leftRing : rightRing;

                for (int j = 0; j < n; ++j)
                {
                    const auto index = (uint32_t) (((uint64_t) ringOffset + (uint64_t) (a + j - bufferStart)) % ringSize);
                    dest[startOffset + j] = (int) ((uint32_t) (uint16_t) ring[index] << 16);
                }
            }

            nextSample = a + n;
            return true;
        }

        juce::MemoryBlock tagBuffer;
        std::vector<uint32_t> seekTable;
        juce::int64 nextSample = -1, bufferStart = 0, bufferEnd = 0;
        uint32_t ringOffset = 0, writePosition = 0;
        int32_t frameIndex = 0;
        uint32_t samplesPerFrame = 0, ringSize = 0;
        HipHandle decoder;
        bool dropFirstFrame = false;
        std::vector<int16_t> leftRing, rightRing;

        static constexpr int maxPendingFrames = 4;
        static constexpr int maxHeldBack = 8;
        int heldBack = 0;   // frames at the end of the ring that are silence until the decoder gives them
        short pcmLeft[maxPendingFrames + 1][maxFrameSamples] = {}, pcmRight[maxPendingFrames + 1][maxFrameSamples] = {};
        int pcmCount[maxPendingFrames] = {};
        uint8_t frameBuffer[8192] = {};
    };

    //==============================================================================
    LAMEEncoderAudioFormat::LAMEEncoderAudioFormat()
        : juce::AudioFormat (mp3FormatName, ".mp3")
    {
    }

    LAMEEncoderAudioFormat::~LAMEEncoderAudioFormat() = default;

    juce::Array<int> LAMEEncoderAudioFormat::getPossibleSampleRates() { return { 32000, 44100, 48000 }; }
    juce::Array<int> LAMEEncoderAudioFormat::getPossibleBitDepths() { return { 16, 24 }; }
    juce::StringArray LAMEEncoderAudioFormat::getQualityOptions() { return {}; }

    LAMEEncoderAudioFormat::Preset LAMEEncoderAudioFormat::getPreset (int index) noexcept
    {
        static constexpr Preset presets[numQualityIndexes] = {
            { false, 128 }, { false, 192 }, { false, 256 }, { false, 320 }, { true, 128 }, { true, 192 }, { true, 256 }, { true, 320 }, { false, 32 }, { false, 64 }
        };

        return presets[juce::jlimit (0, numQualityIndexes - 1, index)];
    }

    juce::AudioFormatReader* LAMEEncoderAudioFormat::createReaderFor (juce::InputStream* source, bool deleteStreamIfOpeningFails)
    {
        auto outcome = juce::Result::ok();
        return createReaderFor (source, deleteStreamIfOpeningFails, outcome);
    }

    juce::AudioFormatReader* LAMEEncoderAudioFormat::createReaderFor (juce::InputStream* source, bool deleteStreamIfOpeningFails,
                                                                      juce::Result& outcome)
    {
        if (source == nullptr)
        {
            outcome = juce::Result::fail (noStreamReason);
            return nullptr;
        }

        auto reader = std::make_unique<Reader> (source);

        if (reader->sampleRate > 0)
        {
            outcome = juce::Result::ok();
            return reader.release();
        }

        outcome = juce::Result::fail (reader->refusal.isNotEmpty() ? reader->refusal : juce::String ("The file holds no MP3 audio"));

        if (! deleteStreamIfOpeningFails)
            reader->input = nullptr;

        return nullptr;
    }

    juce::AudioFormatWriter* LAMEEncoderAudioFormat::createWriterFor (juce::OutputStream* stream, double sampleRate,
                                                                      unsigned int numChannels, int bitsPerSample,
                                                                      const juce::StringPairArray& metadata,
                                                                      int qualityOptionIndex)
    {
        if (stream == nullptr || numChannels < 1 || numChannels > 2
            || qualityOptionIndex < 0 || qualityOptionIndex >= numQualityIndexes)
            return nullptr;

        const bool ignoreTable = ! useSeekTable || metadata.getAllKeys().contains (RecordingConstants::ignoreSeekTableKey, true);

        return std::make_unique<Writer> (stream, sampleRate, numChannels, bitsPerSample, ignoreTable,
                                         getPreset (qualityOptionIndex))
            .release();
    }
}
