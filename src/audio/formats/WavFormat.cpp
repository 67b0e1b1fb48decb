#include "audio/formats/WavFormat.h"
#include "audio/formats/KpxAudioFormat.h"
#include "audio/formats/KpzAudioFormat.h"
#include "audio/formats/LameAudioFormat.h"
#include "audio/formats/RecordingFiles.h"
#include "audio/formats/RiffFile.h"

namespace zorv
{
    namespace
    {
        bool readWords (juce::InputStream& in, int64_t position, uint32_t* words, int count)
        {
            if (! in.setPosition (position))
                return false;

            for (int i = 0; i < count; ++i)
            {
                uint8_t b[4];

                if (in.read (b, 4) != 4)
                    return false;

                words[i] = juce::ByteOrder::littleEndianInt (b);
            }

            return true;
        }

        juce::String idText (uint32_t id)
        {
            char text[5] = { (char) (id & 0xff), (char) ((id >> 8) & 0xff), (char) ((id >> 16) & 0xff), (char) (id >> 24), 0 };
            return juce::String (text);
        }

        /** Shows a stream to JUCE's WAV reader with some chunk ids renamed, so that the reader
        skips chunks that we interpret ourselves. */
        class MaskedInputStream : public juce::InputStream
        {
        public:
            MaskedInputStream (juce::InputStream* s, std::vector<int64_t> maskPositions)
                : source (s, false), masks (std::move (maskPositions)) {}

            void takeOwnership() { source.set (source.release(), true); }

            juce::int64 getTotalLength() override { return source->getTotalLength(); }
            bool isExhausted() override { return source->isExhausted(); }
            juce::int64 getPosition() override { return source->getPosition(); }
            bool setPosition (juce::int64 p) override { return source->setPosition (p); }

            int read (void* dest, int numBytes) override
            {
                const auto start = source->getPosition();
                const auto got = source->read (dest, numBytes);

                static constexpr char replacement[4] = { 'J', 'U', 'N', 'K' };

                for (const auto maskAt : masks)
                {
                    for (int i = 0; i < 4; ++i)
                    {
                        const auto at = maskAt + i - start;

                        if (at >= 0 && at < got)
                            static_cast<char*> (dest)[at] = replacement[i];
                    }
                }

                return got;
            }

        private:
            juce::OptionalScopedPointer<juce::InputStream> source;
            std::vector<int64_t> masks;
        };

        /** Passes everything on to another stream that it does not own, and remembers how far
        the writing went. */
        class ForwardingOutputStream : public juce::OutputStream
        {
        public:
            ForwardingOutputStream (juce::OutputStream& t, std::shared_ptr<juce::int64> end)
                : target (t), highWater (std::move (end)) {}

            void flush() override { target.flush(); }
            bool setPosition (juce::int64 p) override { return target.setPosition (p); }
            juce::int64 getPosition() override { return target.getPosition(); }

            bool write (const void* data, size_t numBytes) override
            {
                const bool ok = target.write (data, numBytes);
                *highWater = juce::jmax (*highWater, target.getPosition());
                return ok;
            }

        private:
            juce::OutputStream& target;
            std::shared_ptr<juce::int64> highWater;
        };

        /** JUCE's WAV writer, followed by an "iXML" chunk holding a document as it was given. */
        class IxmlAppendingWriter : public juce::AudioFormatWriter
        {
        public:
            IxmlAppendingWriter (juce::OutputStream* out, std::unique_ptr<juce::AudioFormatWriter> wav,
                                 std::shared_ptr<juce::int64> end, juce::String document)
                : juce::AudioFormatWriter (out, wav->getFormatName(), wav->getSampleRate(),
                                           (unsigned int) wav->getNumChannels(), (unsigned int) wav->getBitsPerSample()),
                  inner (std::move (wav)), highWater (std::move (end)), ixml (std::move (document))
            {
                usesFloatingPointData = inner->isFloatingPoint();
            }

            ~IxmlAppendingWriter() override
            {
                const auto dataBytes = (juce::uint64) samplesWritten * numChannels * (bitsPerSample / 8);
                inner.reset();   // completes the WAV file

                if (! output->setPosition (*highWater))
                    return;

                const auto body = ixml.toUTF8();
                const auto size = (uint32_t) body.sizeInBytes() - 1;

                output->writeInt ((int) riff::fourCC ("iXML"));
                output->writeInt ((int) size);
                output->write (body.getAddress(), size);

                if ((size & 1) != 0)
                    output->writeByte (0);

                const auto end = output->getPosition();

                // JUCE switches to RF64 past 4 GB of audio: its RIFF size then lives in "ds64".
                if (dataBytes >= 0x100000000ull)
                {
                    if (output->setPosition (20))
                        output->writeInt64 (end - 8);
                }
                else if (output->setPosition (4))
                {
                    output->writeInt ((int) (uint32_t) (end - 8));
                }

                output->setPosition (end);
            }

            bool write (const int** samples, int numSamples) override
            {
                samplesWritten += numSamples;
                return inner->write (samples, numSamples);
            }

            bool flush() override { return inner->flush(); }

        private:
            std::unique_ptr<juce::AudioFormatWriter> inner;
            std::shared_ptr<juce::int64> highWater;
            juce::String ixml;
            juce::int64 samplesWritten = 0;
        };
    }

    //==============================================================================
    juce::Result inspectWave (juce::InputStream& in, WaveLayout& layout)
    {
        layout = {};
        const auto length = in.getTotalLength();

        uint32_t header[3] = {};

        if (length < 12 || ! readWords (in, 0, header, 3))
            return juce::Result::fail ("The file is too short to be a WAVE file");

        const bool rf64 = header[0] == riff::fourCC ("RF64") || header[0] == riff::fourCC ("BW64");

        if (header[0] != riff::fourCC ("RIFF") && ! rf64)
            return juce::Result::fail ("The file does not begin with a RIFF header");

        if (header[2] != riff::fourCC ("WAVE"))
            return juce::Result::fail ("The RIFF file holds no WAVE audio");

        uint64_t rf64DataSize = 0;
        bool haveDs64 = false;
        int64_t position = 12;

        while (position + 8 <= length)
        {
            uint32_t chunk[2] = {};

            if (! readWords (in, position, chunk, 2))
                return juce::Result::fail ("The file cannot be read at byte " + juce::String (position));

            const auto id = chunk[0];
            const auto size = chunk[1];
            const auto bodyStart = position + 8;

            if (! riff::isValidChunkId (id))
                return juce::Result::fail ("Damaged chunk header at byte " + juce::String (position));

            if (id == riff::fourCC ("data"))
            {
                uint64_t bytes = size;

                // In an RF64 file the "ds64" size holds, whatever the 32-bit field says (as JUCE's
                // reader takes it, so that both walk the same chunks).
                if (rf64 && haveDs64)
                    bytes = rf64DataSize;

                layout.dataStart = position;
                layout.dataBytes = bytes;
                layout.dataBytesPresent = (int64_t) juce::jmin ((uint64_t) (length - bodyStart), bytes);

                const auto next = bodyStart + (int64_t) juce::jmin (bytes, (uint64_t) length) + (int64_t) (bytes & 1);

                if (next > length)
                    break;   // the audio runs to the end of the file

                position = next;
                continue;
            }

            if (bodyStart + (int64_t) size > length)
                return juce::Result::fail ("The \"" + idText (id) + "\" chunk at byte " + juce::String (position)
                                           + " runs past the end of the file");

            if (id == riff::fourCC ("ds64") && rf64)
            {
                uint32_t sizes[4] = {};

                if (size < 16 || ! readWords (in, bodyStart, sizes, 4))
                    return juce::Result::fail ("The \"ds64\" chunk is too short");

                rf64DataSize = (uint64_t) sizes[2] | ((uint64_t) sizes[3] << 32);
                haveDs64 = true;
            }
            else if (id == riff::fourCC ("fmt "))
            {
                uint32_t words[4] = {};

                if (size < 16 || ! readWords (in, bodyStart, words, 4))
                    return juce::Result::fail ("The format chunk is too short");

                // Recordings have a handful of channels; tens of thousands would only make every
                // buffer downstream enormous.
                const auto channels = words[0] >> 16;
                const auto rate = words[1];

                if (channels < 1 || channels > WavAudioFormat::maxChannels)
                    return juce::Result::fail ("The format chunk names " + juce::String (channels) + " channels");

                if (rate < 1 || rate > WavAudioFormat::maxSampleRate)
                    return juce::Result::fail ("The format chunk names a sample rate of " + juce::String (rate) + " Hz");

                layout.formatStart = position;
            }
            else if (id == riff::fourCC ("cue "))
            {
                uint32_t count = 0;

                if (size < 4 || ! readWords (in, bodyStart, &count, 1))
                    return juce::Result::fail ("The cue chunk is too short");

                const auto room = (size - 4) / 24;

                if (count > room)
                    return juce::Result::fail ("The cue chunk claims " + juce::String (count)
                                               + " cue points but holds " + juce::String (room));

                layout.cueStart = position;
                layout.cueSize = size;
                layout.numCuePoints = count;

                if (count > 0 && ! readWords (in, bodyStart + 4 + (int64_t) (count - 1) * 24, layout.lastCuePoint, 6))
                    return juce::Result::fail ("The cue chunk cannot be read");
            }
            else if (id == riff::fourCC ("axml") || id == riff::fourCC ("iXML"))
            {
                layout.xmlChunks.push_back (position);

                if (id == riff::fourCC ("iXML") && size > 0 && size <= WavAudioFormat::maxIxmlBytes)
                {
                    juce::MemoryBlock body;

                    if (! in.setPosition (bodyStart) || in.readIntoMemoryBlock (body, (ssize_t) size) != (size_t) size)
                        return juce::Result::fail ("The iXML chunk cannot be read");

                    const auto* text = static_cast<const char*> (body.getData());
                    layout.ixml = juce::String::fromUTF8 (text, (int) strnlen (text, body.getSize()));
                }
            }

            position = bodyStart + (int64_t) size + (int64_t) (size & 1);
        }

        if (layout.formatStart < 0)
            return juce::Result::fail ("The file has no format chunk");

        if (layout.dataStart < 0)
            return juce::Result::fail ("The file has no audio data chunk");

        return juce::Result::ok();
    }

    //==============================================================================
    juce::AudioFormatReader* WavAudioFormat::createReaderFor (juce::InputStream* source, bool deleteStreamIfOpeningFails)
    {
        if (source == nullptr)
            return nullptr;

        std::unique_ptr<juce::InputStream> owned (deleteStreamIfOpeningFails ? source : nullptr);

        WaveLayout layout;

        if (inspectWave (*source, layout).failed())
            return nullptr;

        source->setPosition (0);

        const bool reduced = layout.cueStart >= 0 && layout.cueSize >= reducedCueChunkBytes;

        // A long cue list would become six metadata values per cue point: JUCE's reader does not
        // see it, and only its last cue point is reported. Nor does it see XML chunks: its XML
        // parser reads past the end of some malformed documents, and the iXML document is
        // reported as it is, by us.
        auto masks = layout.xmlChunks;

        if (reduced)
            masks.push_back (layout.cueStart);

        std::unique_ptr<MaskedInputStream> masked;

        if (! masks.empty())
            masked = std::make_unique<MaskedInputStream> (source, std::move (masks));

        std::unique_ptr<juce::AudioFormatReader> reader (
            juce::WavAudioFormat::createReaderFor (masked != nullptr ? static_cast<juce::InputStream*> (masked.get()) : source, false));

        if (reader == nullptr)
            return nullptr;

        // Whatever JUCE's reader made of the chunks, the format it reports must be one of ours.
        const bool plausible = reader->numChannels >= 1 && reader->numChannels <= maxChannels
                            && reader->sampleRate >= 1.0 && reader->sampleRate <= (double) maxSampleRate
                            && (reader->bitsPerSample == 8 || reader->bitsPerSample == 16
                                || reader->bitsPerSample == 24 || reader->bitsPerSample == 32);

        if (! plausible)
        {
            reader->input = nullptr;   // the stream stays with its owner
            return nullptr;
        }

        if (masked != nullptr)
        {
            masked->takeOwnership();
            masked.release();
        }

        owned.release();

        auto& metadata = reader->metadataValues;

        if (layout.ixml.isNotEmpty())
            metadata.set (RecordingFiles::ixmlKey, layout.ixml);

        if (layout.cueStart >= 0)
        {
            if (reduced)
            {
                metadata.set (RecordingFiles::numCuePointsKey, juce::String (layout.numCuePoints));

                if (layout.numCuePoints > 0)
                {
                    static constexpr const char* fields[6] = { "Identifier", "Order", "ChunkID", "ChunkStart", "BlockStart", "Offset" };

                    for (int i = 0; i < 6; ++i)
                        metadata.set ("Cue1" + juce::String (fields[i]), juce::String (layout.lastCuePoint[i]));
                }
            }

            metadata.set (RecordingFiles::constantDropCuesKey, reduced && layout.numCuePoints > 0 ? "1" : "0");
        }

        // Never promise samples that the file does not hold.
        const auto bytesPerFrame = (juce::int64) reader->numChannels * (juce::int64) (reader->bitsPerSample / 8);

        // A damaged 64-bit size can even come out negative.
        if (bytesPerFrame > 0)
            reader->lengthInSamples = juce::jlimit ((juce::int64) 0, layout.dataBytesPresent / bytesPerFrame, reader->lengthInSamples);

        return reader.release();
    }

    juce::AudioFormatWriter* WavAudioFormat::createWriterFor (juce::OutputStream* stream, double sampleRate,
                                                              unsigned int numChannels, int bitsPerSample,
                                                              const juce::StringPairArray& metadata,
                                                              int qualityOptionIndex)
    {
        const auto ixml = metadata.getValue (RecordingFiles::ixmlKey, {});

        if (stream == nullptr || ixml.isEmpty())
            return juce::WavAudioFormat::createWriterFor (stream, sampleRate, numChannels, bitsPerSample,
                                                          metadata, qualityOptionIndex);

        auto rest = metadata;
        rest.remove (RecordingFiles::ixmlKey);

        auto end = std::make_shared<juce::int64> (stream->getPosition());
        auto forwarding = std::make_unique<ForwardingOutputStream> (*stream, end);

        std::unique_ptr<juce::AudioFormatWriter> wav (juce::WavAudioFormat::createWriterFor (forwarding.get(), sampleRate, numChannels,
                                                                                             bitsPerSample, rest, qualityOptionIndex));
        if (wav == nullptr)
            return nullptr;

        forwarding.release();   // the WAV writer owns it; it owns nothing itself
        return std::make_unique<IxmlAppendingWriter> (stream, std::move (wav), std::move (end), ixml).release();
    }

    void registerRecordingFormats (juce::AudioFormatManager& formats)
    {
        formats.registerFormat (std::make_unique<WavAudioFormat>().release(), true);
        formats.registerFormat (std::make_unique<LAMEEncoderAudioFormat>().release(), false);
        formats.registerFormat (std::make_unique<KPXEncoderAudioFormat>().release(), false);
        formats.registerFormat (std::make_unique<KPZEncoderAudioFormat>().release(), false);
    }
}
