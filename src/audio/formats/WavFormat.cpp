#include "audio/formats/WavFormat.h"

#include "core/Utf8Text.h"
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

        /** A WAVE file as JUCE's reader is shown it: pieces of the real file (chunks, the audio)
        put together with a few bytes of our own (a header with true sizes, pad bytes that the
        file lacks). Reading samples reads the real file directly. */
        class WaveView : public juce::InputStream
        {
        public:
            explicit WaveView (juce::InputStream* s) : source (s, false) {}

            void takeOwnership() { source.set (source.release(), true); }

            void addFromSource (int64_t offset, int64_t length)
            {
                if (length > 0)
                    append ({ total, length, offset, 0 });
            }

            void addBytes (const void* data, size_t size)
            {
                if (size == 0)
                    return;

                const auto at = (int64_t) literal.getSize();
                literal.append (data, size);
                append ({ total, (int64_t) size, -1, at });
            }

            void addWord (uint32_t v)
            {
                const auto le = juce::ByteOrder::swapIfBigEndian (v);
                addBytes (&le, 4);
            }

            juce::int64 getTotalLength() override { return total; }
            bool isExhausted() override { return position >= total; }
            juce::int64 getPosition() override { return position; }

            bool setPosition (juce::int64 p) override
            {
                position = juce::jlimit ((int64_t) 0, total, (int64_t) p);
                return true;
            }

            int read (void* dest, int numBytes) override
            {
                auto* out = static_cast<char*> (dest);
                int done = 0;

                while (done < numBytes && position < total)
                {
                    const auto next = std::upper_bound (segments.begin(), segments.end(), position,
                                                        [] (int64_t p, const Segment& s) { return p < s.start; });
                    const auto& segment = *std::prev (next);
                    const auto within = position - segment.start;
                    const auto n = (int) juce::jmin ((int64_t) (numBytes - done), segment.length - within);

                    if (segment.sourceOffset < 0)
                    {
                        std::memcpy (out + done, static_cast<const char*> (literal.getData()) + segment.literalOffset + within, (size_t) n);
                    }
                    else
                    {
                        const auto from = segment.sourceOffset + within;

                        if (source->getPosition() != from && ! source->setPosition (from))
                            break;

                        const auto got = source->read (out + done, n);

                        if (got <= 0)
                            break;

                        position += got;
                        done += got;
                        continue;
                    }

                    position += n;
                    done += n;
                }

                return done;
            }

        private:
            struct Segment
            {
                int64_t start, length, sourceOffset, literalOffset;
            };

            void append (Segment s)
            {
                segments.push_back (s);
                total += s.length;
            }

            juce::OptionalScopedPointer<juce::InputStream> source;
            std::vector<Segment> segments;
            juce::MemoryBlock literal;
            int64_t total = 0, position = 0;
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
    namespace
    {
        juce::String quoted (uint32_t id) { return "\"" + idText (id) + "\""; }

        bool isChunkHeaderAt (juce::InputStream& in, int64_t position, int64_t length)
        {
            uint32_t id = 0;
            return position + 8 <= length && readWords (in, position, &id, 1) && riff::isValidChunkId (id);
        }

        /** The kinds of samples that JUCE's reader converts. */
        juce::Result checkSampleFormat (juce::InputStream& in, int64_t bodyStart, uint32_t size, WaveLayout& layout)
        {
            uint32_t words[4] = {};

            if (size < 16 || ! readWords (in, bodyStart, words, 4))
                return juce::Result::fail ("The format chunk is too short");

            auto tag = words[0] & 0xffff;
            const auto channels = words[0] >> 16;
            const auto rate = words[1];
            const auto bits = words[3] >> 16;

            // Recordings have a handful of channels; tens of thousands would only make every
            // buffer downstream enormous.
            if (channels < 1 || channels > WavAudioFormat::maxChannels)
                return juce::Result::fail ("The format chunk names " + juce::String (channels) + " channels");

            if (rate < 1 || rate > WavAudioFormat::maxSampleRate)
                return juce::Result::fail ("The format chunk names a sample rate of " + juce::String (rate) + " Hz");

            constexpr uint32_t extensible = 0xfffe, pcm = 1, floatingPoint = 3;

            if (tag == extensible)
            {
                // The sub-format is a GUID: PCM or float in the standard family, or the
                // ambisonic PCM one that JUCE also reads.
                static constexpr uint8_t standardTail[12] = { 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 };
                static constexpr uint8_t ambisonicTail[12] = { 0x21, 0x07, 0xd3, 0x11, 0x86, 0x44, 0xc8, 0xc1, 0xca, 0x00, 0x00, 0x00 };
                uint8_t guid[16] = {};

                if (size < 40 || ! in.setPosition (bodyStart + 24) || in.read (guid, 16) != 16)
                    return juce::Result::fail ("The extensible format chunk is too short");

                const auto data1 = juce::ByteOrder::littleEndianInt (guid);
                const bool standard = std::memcmp (guid + 4, standardTail, 12) == 0;
                const bool ambisonic = std::memcmp (guid + 4, ambisonicTail, 12) == 0;

                if ((standard && (data1 == pcm || data1 == floatingPoint)) || (ambisonic && data1 == pcm))
                    tag = data1;
                else
                    return juce::Result::fail ("The samples are coded in a format the application cannot read (sub-format "
                                               + juce::String::toHexString ((int) data1) + ")");
            }

            if (tag == floatingPoint && bits != 32)
                return juce::Result::fail (juce::String (bits) + "-bit floating-point samples are not supported");

            if (tag == pcm && bits != 8 && bits != 16 && bits != 24 && bits != 32)
                return juce::Result::fail (juce::String (bits) + "-bit samples are not supported");

            if (tag != pcm && tag != floatingPoint)
                return juce::Result::fail ("The samples are coded in a format the application cannot read (format tag 0x"
                                           + juce::String::toHexString ((int) tag).paddedLeft ('0', 4) + ")");

            layout.bytesPerFrame = channels * bits / 8;
            return juce::Result::ok();
        }

        /** A "LIST"/"adtl" chunk whose labels run past it or are too short to hold their cue
        id would have JUCE's reader read outside it: such a list is left out whole. */
        bool isWholeAssociatedDataList (juce::InputStream& in, int64_t bodyStart, uint32_t size)
        {
            uint32_t type = 0;

            if (size < 4 || ! readWords (in, bodyStart, &type, 1))
                return false;

            if (type != riff::fourCC ("adtl"))
                return true;

            const auto end = bodyStart + (int64_t) size;

            for (auto position = bodyStart + 4; position < end;)
            {
                uint32_t sub[2] = {};

                if (position + 8 > end || ! readWords (in, position, sub, 2))
                    return false;

                const auto minimum = sub[0] == riff::fourCC ("ltxt")                                      ? 20u
                                   : (sub[0] == riff::fourCC ("labl") || sub[0] == riff::fourCC ("note")) ? 4u
                                                                                                          : 0u;

                if (sub[1] < minimum || position + 8 + (int64_t) sub[1] > end)
                    return false;

                position += 8 + (int64_t) sub[1] + (int64_t) (sub[1] & 1);
            }

            return true;
        }
    }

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

        layout.rf64 = rf64;

        // A recorder writes the RIFF size when it closes the file: 0 means it never did.
        bool unfinished = ! rf64 && header[1] == 0;
        int64_t declaredEnd = rf64 ? length : 8 + (int64_t) header[1];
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
            {
                if (layout.dataStart < 0)
                    return juce::Result::fail ("Damaged chunk header at byte " + juce::String (position));

                // Past the RIFF size, bytes that are no chunk are not the file's business.
                if (position < declaredEnd)
                    layout.skipped.add ("Damaged bytes from byte " + juce::String (position) + " to the end of the file were left out");

                break;
            }

            if (id == riff::fourCC ("data"))
            {
                if (layout.dataStart >= 0)
                {
                    layout.skipped.add ("A second \"data\" chunk at byte " + juce::String (position) + " was left out");
                    position = bodyStart + (int64_t) juce::jmin ((uint64_t) size, (uint64_t) length) + (int64_t) (size & 1);
                    continue;
                }

                if (rf64 && ! haveDs64)
                    return juce::Result::fail ("The RF64 file has no \"ds64\" chunk before its audio, so the size of its audio is unknown");

                // In an RF64 file the "ds64" size holds, whatever the 32-bit field says.
                const uint64_t stated = rf64 ? rf64DataSize : size;
                const auto present = (uint64_t) (length - bodyStart);
                const auto after = bodyStart + (int64_t) juce::jmin (stated, present) + (int64_t) (stated & 1);

                layout.dataStart = position;
                layout.dataBytes = stated;

                juce::String recovered;

                if (stated > present)
                    recovered = "The recording was cut short: its audio size says " + juce::String (stated) + " bytes, the file holds "
                              + juce::String (present) + ". The audio was read to the last whole frame.";
                else if (stated == 0 && present > 0 && ! isChunkHeaderAt (in, bodyStart, length))
                    recovered = "The recording was not finished: its audio size is 0. The audio was read to the end of the file.";
                else if (unfinished && after + 8 <= length && ! isChunkHeaderAt (in, after, length))
                    recovered = "The recording was not finished: its RIFF size is 0. The audio was read to the end of the file.";

                if (recovered.isNotEmpty())
                {
                    // Whole frames are counted once the format is known.
                    layout.recovered = recovered;
                    layout.dataBytesPresent = (int64_t) present;
                    layout.chunks.push_back ({ position, id, present });
                    break;
                }

                layout.dataBytesPresent = (int64_t) stated;
                layout.chunks.push_back ({ position, id, stated });
                position = after;
                continue;
            }

            if (bodyStart + (int64_t) size > length)
            {
                const auto reason = "The " + quoted (id) + " chunk at byte " + juce::String (position) + " runs past the end of the file";

                if (layout.dataStart < 0)
                    return juce::Result::fail (reason);

                layout.skipped.add (reason + " and was left out");
                break;
            }

            bool keep = true;

            if (id == riff::fourCC ("ds64") && rf64)
            {
                uint32_t sizes[4] = {};

                if (size < 16 || ! readWords (in, bodyStart, sizes, 4))
                    return juce::Result::fail ("The \"ds64\" chunk is too short");

                const auto riffSize = (uint64_t) sizes[0] | ((uint64_t) sizes[1] << 32);
                rf64DataSize = (uint64_t) sizes[2] | ((uint64_t) sizes[3] << 32);
                unfinished = riffSize == 0;
                declaredEnd = (int64_t) juce::jmin (riffSize + 8, (uint64_t) length);
                haveDs64 = true;
                keep = false;   // the reader is shown sizes of our own
            }
            else if (id == riff::fourCC ("fmt "))
            {
                if (layout.formatStart >= 0)
                {
                    layout.skipped.add ("A second format chunk at byte " + juce::String (position) + " was left out");
                    keep = false;
                }
                else
                {
                    if (auto result = checkSampleFormat (in, bodyStart, size, layout); result.failed())
                        return result;

                    layout.formatStart = position;
                    layout.formatSize = size;
                }
            }
            else if (id == riff::fourCC ("cue "))
            {
                uint32_t count = 0;
                const auto room = size >= 4 ? (size - 4) / 24 : 0;

                if (size < 4 || ! readWords (in, bodyStart, &count, 1))
                {
                    layout.skipped.add ("The cue chunk at byte " + juce::String (position) + " is too short and was left out");
                    keep = false;
                }
                else if (count > room)
                {
                    layout.skipped.add ("The cue chunk at byte " + juce::String (position) + " claims " + juce::String (count)
                                        + " cue points but holds " + juce::String (room) + ", and was left out");
                    keep = false;
                }
                else if (count > 0 && ! readWords (in, bodyStart + 4 + (int64_t) (count - 1) * 24, layout.lastCuePoint, 6))
                {
                    return juce::Result::fail ("The cue chunk cannot be read");
                }
                else
                {
                    layout.cueStart = position;
                    layout.cueSize = size;
                    layout.numCuePoints = count;
                }
            }
            else if (id == riff::fourCC ("LIST"))
            {
                keep = isWholeAssociatedDataList (in, bodyStart, size);

                if (! keep)
                    layout.skipped.add ("The label list at byte " + juce::String (position) + " is damaged and was left out");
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
                    layout.ixml = stringFromUtf8 (text, strnlen (text, body.getSize()));
                }
            }

            if (keep)
                layout.chunks.push_back ({ position, id, size });

            position = bodyStart + (int64_t) size + (int64_t) (size & 1);
        }

        if (layout.formatStart < 0)
            return juce::Result::fail ("The file has no format chunk");

        if (layout.dataStart < 0)
            return juce::Result::fail ("The file has no audio data chunk");

        if (layout.recovered.isNotEmpty())
        {
            const auto frame = (int64_t) layout.bytesPerFrame;
            layout.dataBytesPresent = layout.dataBytesPresent / frame * frame;

            for (auto& c : layout.chunks)
                if (c.id == riff::fourCC ("data"))
                    c.size = (uint64_t) layout.dataBytesPresent;
        }

        return juce::Result::ok();
    }

    //==============================================================================
    namespace
    {
        /** The file as JUCE's reader is shown it: a header with true sizes, "fmt " first, then
        the whole chunks in their order, less those that we interpret ourselves. */
        std::unique_ptr<WaveView> makeReaderView (juce::InputStream* source, const WaveLayout& layout, bool reducedCues)
        {
            std::vector<WaveChunk> shown;

            for (const auto& c : layout.chunks)
                if (c.start == layout.formatStart)
                    shown.push_back (c);

            for (const auto& c : layout.chunks)
            {
                const bool ours = c.start == layout.formatStart
                               || c.id == riff::fourCC ("iXML") || c.id == riff::fourCC ("axml")
                               || (reducedCues && c.start == layout.cueStart);
                if (! ours)
                    shown.push_back (c);
            }

            uint64_t body = 4;   // "WAVE"

            for (const auto& c : shown)
                body += 8 + c.size + (c.size & 1);

            const auto data = (uint64_t) juce::jmax ((int64_t) 0, layout.dataBytesPresent);
            const bool rf64 = data > 0xffffffffull || body + 36 > 0xffffffffull;

            if (rf64)
                body += 36;

            auto view = std::make_unique<WaveView> (source);
            view->addWord (riff::fourCC (rf64 ? "RF64" : "RIFF"));
            view->addWord (rf64 ? 0xffffffffu : (uint32_t) body);
            view->addWord (riff::fourCC ("WAVE"));

            if (rf64)
            {
                // RIFF size, data size, sample count (unused by the reader), no table.
                const uint32_t ds64[8] = { 28, (uint32_t) body, (uint32_t) (body >> 32), (uint32_t) data, (uint32_t) (data >> 32), 0, 0, 0 };
                view->addWord (riff::fourCC ("ds64"));

                for (auto w : ds64)
                    view->addWord (w);
            }

            for (const auto& c : shown)
            {
                const bool isData = c.id == riff::fourCC ("data");
                view->addWord (c.id);
                view->addWord (isData && rf64 ? 0xffffffffu : (uint32_t) c.size);
                view->addFromSource (c.start + 8, (int64_t) c.size);

                // The file's own pad byte may be missing; JUCE's reader needs it there.
                if ((c.size & 1) != 0)
                {
                    const uint8_t pad = 0;
                    view->addBytes (&pad, 1);
                }
            }

            return view;
        }

        juce::String linesOf (const juce::StringArray& lines) { return lines.joinIntoString ("\n"); }
    }

    juce::AudioFormatReader* WavAudioFormat::createReaderFor (juce::InputStream* source, bool deleteStreamIfOpeningFails)
    {
        auto outcome = juce::Result::ok();
        return createReaderFor (source, deleteStreamIfOpeningFails, outcome);
    }

    juce::AudioFormatReader* WavAudioFormat::createReaderFor (juce::InputStream* source, bool deleteStreamIfOpeningFails,
                                                              juce::Result& outcome)
    {
        if (source == nullptr)
        {
            outcome = juce::Result::fail (noStreamReason);
            return nullptr;
        }

        std::unique_ptr<juce::InputStream> owned (deleteStreamIfOpeningFails ? source : nullptr);

        WaveLayout layout;
        outcome = inspectWave (*source, layout);

        if (outcome.failed())
            return nullptr;

        // A long cue list would become six metadata values per cue point: JUCE's reader does not
        // see it, and only its last cue point is reported. Nor does it see XML chunks: its XML
        // parser reads past the end of some malformed documents, and the iXML document is
        // reported as it is, by us.
        const bool reduced = layout.cueStart >= 0 && layout.cueSize >= reducedCueChunkBytes;
        auto view = makeReaderView (source, layout, reduced);

        std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat::createReaderFor (view.get(), false));

        // Whatever JUCE's reader made of the chunks, the format it reports must be one of ours.
        const bool plausible = reader != nullptr
                            && reader->numChannels >= 1 && reader->numChannels <= maxChannels
                            && reader->sampleRate >= 1.0 && reader->sampleRate <= (double) maxSampleRate
                            && (reader->bitsPerSample == 8 || reader->bitsPerSample == 16
                                || reader->bitsPerSample == 24 || reader->bitsPerSample == 32);

        if (! plausible)
        {
            if (reader != nullptr)
                reader->input = nullptr;   // the view stays with us

            outcome = juce::Result::fail ("The format of the audio could not be read");
            return nullptr;
        }

        view->takeOwnership();
        view.release();
        owned.release();

        auto& metadata = reader->metadataValues;

        if (layout.ixml.isNotEmpty())
            metadata.set (RecordingConstants::ixmlKey, layout.ixml);

        if (layout.recovered.isNotEmpty())
            metadata.set (RecordingFiles::recoveredKey, layout.recovered);

        if (! layout.skipped.isEmpty())
            metadata.set (RecordingFiles::skippedKey, linesOf (layout.skipped));

        if (layout.cueStart >= 0)
        {
            if (reduced)
            {
                metadata.set (CueMetadataKeys::numCuePoints, juce::String (layout.numCuePoints));

                if (layout.numCuePoints > 0)
                {
                    using namespace CueMetadataKeys;
                    const juce::String* fields[6] = { &cueIdentifier, &cueOrder, &cueChunkId, &cueChunkStart, &cueBlockStart, &cueOffset };

                    for (int i = 0; i < 6; ++i)
                        metadata.set (cuePointKey (1, *fields[i]), juce::String (layout.lastCuePoint[i]));
                }
            }

            metadata.set (CueMetadataKeys::constantDropCues, reduced && layout.numCuePoints > 0 ? "1" : "0");
        }

        // Never promise samples that the file does not hold.
        const auto bytesPerFrame = (juce::int64) reader->numChannels * (juce::int64) (reader->bitsPerSample / 8);

        if (bytesPerFrame > 0)
            reader->lengthInSamples = juce::jlimit ((juce::int64) 0, layout.dataBytesPresent / bytesPerFrame, reader->lengthInSamples);

        return reader.release();
    }

    juce::AudioFormatWriter* WavAudioFormat::createWriterFor (juce::OutputStream* stream, double sampleRate,
                                                              unsigned int numChannels, int bitsPerSample,
                                                              const juce::StringPairArray& metadata,
                                                              int qualityOptionIndex)
    {
        const auto ixml = metadata.getValue (RecordingConstants::ixmlKey, {});

        if (stream == nullptr || ixml.isEmpty())
            return juce::WavAudioFormat::createWriterFor (stream, sampleRate, numChannels, bitsPerSample,
                                                          metadata, qualityOptionIndex);

        auto rest = metadata;
        rest.remove (juce::StringRef (RecordingConstants::ixmlKey));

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
