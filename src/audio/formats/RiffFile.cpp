#include "audio/formats/RiffFile.h"

namespace riff
{
    bool isValidChunkId (uint32_t id) noexcept
    {
        for (int i = 0; i < 4; ++i)
        {
            const auto c = (char) ((id >> (8 * i)) & 0xff);

            const bool allowed = c == ' '
                              || (c >= '0' && c <= '9')
                              || (c >= 'A' && c <= 'Z')
                              || (c >= 'a' && c <= 'z');
            if (! allowed)
                return false;
        }

        return true;
    }

    static bool readWord (juce::InputStream& in, uint32_t& word)
    {
        uint8_t bytes[4];

        if (in.read (bytes, 4) != 4)
            return false;

        word = juce::ByteOrder::littleEndianInt (bytes);
        return true;
    }

    static bool isRiffHeaderId (uint32_t id) noexcept
    {
        return id == fourCC ("RIFF") || id == fourCC ("RF64") || id == fourCC ("BW64");
    }
}

//==============================================================================
CFile::~CFile()
{
    CFile::close();
}

bool CFile::modeIsWrite (const juce::String& m) noexcept
{
    return m == "w" || m == "wb" || m == "w+";
}

int CFile::open (const juce::String& newPath, const juce::String& newMode)
{
    path = newPath;
    mode = newMode;

    if (path.isEmpty())
        return riff::noStream;

    file = juce::File::getCurrentWorkingDirectory().getChildFile (path);

    // Only existing files are opened; a missing path counts as "not a file", like a folder.
    if (! file.existsAsFile())
        return riff::noStream;

    close();
    writeMode = modeIsWrite (mode);

    if (writeMode)
    {
        // JUCE's file output opens an existing file with the position at its end.
        output = file.createOutputStream();
        opened = output != nullptr && output->openedOk();
    }
    else
    {
        input = file.createInputStream();
        opened = input != nullptr && input->openedOk();
    }

    if (! opened)
    {
        input.reset();
        output.reset();
        return riff::ioFailed;
    }

    return riff::ok;
}

void CFile::close()
{
    input.reset();

    if (output != nullptr)
    {
        output->flush();
        output.reset();
    }

    opened = false;
}

int CFile::seek (int64_t position)
{
    if (position < 0)
        return riff::ioFailed;

    if (input != nullptr && input->setPosition (position))
        return riff::ok;

    if (output != nullptr && output->setPosition (position))
        return riff::ok;

    return riff::ioFailed;
}

int64_t CFile::tell() const
{
    if (input != nullptr)
        return input->getPosition();

    if (output != nullptr)
        return output->getPosition();

    return 0;
}

int64_t CFile::getLength() const
{
    return file.getSize();
}

int CFile::read (void* buffer, size_t numBytes)
{
    if (input == nullptr)
        return riff::noStream;

    if (numBytes > (size_t) std::numeric_limits<int>::max())
        return riff::ioFailed;

    return input->read (buffer, (int) numBytes) == (int) numBytes ? riff::ok : riff::ioFailed;
}

int CFile::write (const void* buffer, size_t numBytes)
{
    if (output == nullptr)
        return riff::noStream;

    return output->write (buffer, numBytes) ? riff::ok : riff::writeFailed;
}

//==============================================================================
CRiffFile::~CRiffFile()
{
    CRiffFile::close();
}

int CRiffFile::readHeaderFrom (juce::InputStream& in, uint32_t& formType, uint32_t& riffSize)
{
    if (! in.setPosition (0))
        return riff::ioFailed;

    uint32_t id = 0;

    if (! riff::readWord (in, id))
        return riff::ioFailed;

    headerId = id;

    if (! riff::isRiffHeaderId (id))
        return riff::notRiff;

    if (! riff::readWord (in, riffSize) || ! riff::readWord (in, formType))
        return riff::ioFailed;

    return riff::ok;
}

int CRiffFile::readHeader (uint32_t& formType, uint32_t& riffSize)
{
    if (writeMode)
        return riff::wrongMode;

    if (input == nullptr)
        return riff::noStream;

    const auto result = readHeaderFrom (*input, formType, riffSize);
    headerValid = (result == riff::ok);
    return result;
}

int CRiffFile::readHeaderForAppend (uint32_t& formType, uint32_t& riffSize)
{
    if (! writeMode)
    {
        headerValid = false;
        return riff::wrongMode;
    }

    auto reader = file.createInputStream();

    if (reader == nullptr || ! reader->openedOk())
        return riff::noStream;

    const auto result = readHeaderFrom (*reader, formType, riffSize);
    headerValid = (result == riff::ok);
    return result;
}

int CRiffFile::beginChunk (uint32_t id)
{
    if (output == nullptr)
        return riff::noStream;

    const auto start = tell();
    const uint32_t header[2] = { juce::ByteOrder::swapIfBigEndian (id), 0 };

    if (write (header, sizeof (header)) != riff::ok)
        return riff::writeFailed;

    chunks.push_back ({ start, id, 0 });
    return riff::ok;
}

int CRiffFile::beginAssociatedDataList()
{
    if (const auto result = beginChunk (riff::fourCC ("LIST")); result != riff::ok)
        return result;

    const auto type = juce::ByteOrder::swapIfBigEndian (riff::fourCC ("adtl"));
    return write (&type, sizeof (type));
}

void CRiffFile::endChunk()
{
    if (chunks.empty())
        return;

    auto chunk = chunks.back();
    chunks.pop_back();

    if (writeMode)
    {
        chunk.size = (uint64_t) juce::jmax ((int64_t) 0, tell() - chunk.start - 8);

        if ((chunk.size & 1) != 0)
        {
            const uint8_t pad = 0;
            write (&pad, 1);
        }

        const bool isData = chunk.id == riff::fourCC ("data");
        const auto stored = (isData && isRF64()) ? 0xffffffffu
                                                 : (uint32_t) juce::jmin (chunk.size, (uint64_t) 0xffffffffu);

        if (isData)
        {
            dataSize = chunk.size;
            dataSizeChanged = true;
        }

        if (seek (chunk.start + 4) == riff::ok)
        {
            const auto le = juce::ByteOrder::swapIfBigEndian (stored);
            write (&le, sizeof (le));
        }
    }
    else if (chunk.id == riff::fourCC ("data"))
    {
        dataSize = chunk.size;
    }

    seek (chunkEnd (chunk));
}

bool CRiffFile::readChunkHeader()
{
    if (input == nullptr)
        return false;

    const auto position = tell();
    uint32_t id = 0, size = 0;

    if (! riff::readWord (*input, id) || ! riff::readWord (*input, size))
        return false;

    if (! riff::isValidChunkId (id))
        return false;

    if (! chunks.empty() && position + (int64_t) size >= chunkEnd (chunks.back()))
        return false;

    chunks.push_back ({ position, id, size });
    return true;
}

bool CRiffFile::findChunk (uint32_t id)
{
    for (int pass = 0; pass < 2; ++pass)
    {
        if (pass == 1)
        {
            int64_t restart = 12;

            if (const auto* current = getCurrentChunk())
                restart = current->start + (current->id == riff::fourCC ("LIST") ? 12 : 8);

            if (seek (restart) != riff::ok)
                return false;
        }

        while (readChunkHeader())
        {
            if (chunks.back().id == id)
                return true;

            endChunk();
        }
    }

    return false;
}

int CRiffFile::seekToChunkData()
{
    const auto* current = getCurrentChunk();

    if (current == nullptr)
        return riff::noCurrentChunk;

    return seek (current->start + 8);
}

bool CRiffFile::fitsInChunk (int64_t position, uint32_t numBytes) const
{
    const auto* current = getCurrentChunk();
    return current == nullptr || position + (int64_t) numBytes < chunkEnd (*current);
}

bool CRiffFile::isRF64() const noexcept
{
    return headerId == riff::fourCC ("RF64") || headerId == riff::fourCC ("BW64");
}

void CRiffFile::close()
{
    if (writeMode && headerValid && output != nullptr)
    {
        while (! chunks.empty())
            endChunk();

        const auto position = tell();

        if (position > 8 && headerId == riff::fourCC ("RIFF"))
        {
            const auto size = juce::ByteOrder::swapIfBigEndian ((uint32_t) juce::jmin (position - 8, (int64_t) 0xffffffff));

            if (seek (4) == riff::ok)
                write (&size, sizeof (size));
        }
        else if (position > 8 && isRF64())
        {
            // The 32-bit size of an RF64 file says "see ds64": readers stop where ds64 says.
            updateDs64 ((uint64_t) position - 8);
        }
    }

    chunks.clear();
    headerValid = false;
    dataSizeChanged = false;
    CFile::close();
}

void CRiffFile::updateDs64 (uint64_t riffSize)
{
    if (output != nullptr)
        output->flush();

    auto reader = file.createInputStream();

    if (reader == nullptr || ! reader->openedOk())
        return;

    // "ds64" belongs first after the header, the format after it; both come before the audio.
    const auto length = reader->getTotalLength();
    int64_t ds64 = -1;
    uint32_t ds64Size = 0, blockAlign = 0, format = 0;

    for (int64_t position = 12; position + 8 <= length;)
    {
        uint32_t id = 0, size = 0;

        if (! reader->setPosition (position) || ! riff::readWord (*reader, id) || ! riff::readWord (*reader, size)
            || ! riff::isValidChunkId (id) || id == riff::fourCC ("data"))
            break;

        if (id == riff::fourCC ("ds64") && ds64 < 0)
        {
            ds64 = position + 8;
            ds64Size = size;
        }
        else if (id == riff::fourCC ("fmt ") && size >= 16)
        {
            uint32_t words[4] = {};

            for (auto& w : words)
                riff::readWord (*reader, w);

            format = words[0] & 0xffff;
            blockAlign = words[3] & 0xffff;
        }

        position += 8 + (int64_t) size + (int64_t) (size & 1);
    }

    if (ds64 < 0 || ds64Size < 16 || ds64 + ds64Size > length)
        return;

    uint32_t body[6] = {};

    for (size_t i = 0; i < (ds64Size >= 24 ? 6u : 4u); ++i)
        if (! reader->setPosition (ds64 + 4 * (int64_t) i) || ! riff::readWord (*reader, body[i]))
            return;

    reader.reset();

    const auto data = dataSizeChanged ? dataSize : ((uint64_t) body[2] | ((uint64_t) body[3] << 32));
    const auto samples = (uint64_t) body[4] | ((uint64_t) body[5] << 32);

    auto put64 = [this] (int64_t at, uint64_t v) {
        const uint32_t words[2] = { juce::ByteOrder::swapIfBigEndian ((uint32_t) v),
                                    juce::ByteOrder::swapIfBigEndian ((uint32_t) (v >> 32)) };
        return seek (at) == riff::ok && write (words, sizeof (words)) == riff::ok;
    };

    if (! put64 (ds64, riffSize) || (dataSizeChanged && ! put64 (ds64 + 8, dataSize)))
        return;

    // The sample count of PCM and float audio follows from its size; some writers leave it 0.
    const bool linear = format == 1 || format == 3 || format == 0xfffe;

    if (ds64Size >= 24 && linear && blockAlign > 0 && (samples == 0 || dataSizeChanged))
        put64 (ds64 + 16, data / blockAlign);
}

//==============================================================================
CWaveFile::CWaveFile (const juce::String& wavePath)
{
    if (open (wavePath, "rb") != riff::ok)
        return;

    uint32_t formType = 0, headerSize = 0;

    if (readHeader (formType, headerSize) != riff::ok || formType != riff::fourCC ("WAVE"))
        return;

    const auto fileLength = getLength();

    if (headerId == riff::fourCC ("RIFF"))
    {
        riffSize = headerSize;

        if (findChunk (riff::fourCC ("data")))
        {
            dataSize = chunks.back().size;
            endChunk();
        }
    }
    else if (findChunk (riff::fourCC ("ds64")))
    {
        uint32_t sizes[4] = {};

        if (chunks.back().size >= sizeof (sizes) && read (sizes, sizeof (sizes)) == riff::ok)
        {
            riffSize = (uint64_t) juce::ByteOrder::swapIfBigEndian (sizes[0])
                     | ((uint64_t) juce::ByteOrder::swapIfBigEndian (sizes[1]) << 32);
            dataSize = (uint64_t) juce::ByteOrder::swapIfBigEndian (sizes[2])
                     | ((uint64_t) juce::ByteOrder::swapIfBigEndian (sizes[3]) << 32);
        }

        endChunk();
    }

    if (findChunk (riff::fourCC ("fmt ")))
    {
        const auto& chunk = chunks.back();

        // The size comes from the file: never allocate more than the file could hold.
        if (chunk.size <= maxFormatBytes && chunk.start + 8 + (int64_t) chunk.size <= fileLength)
        {
            std::vector<uint8_t> body ((size_t) chunk.size);

            if (body.empty() || read (body.data(), body.size()) == riff::ok)
            {
                formatBytes = std::move (body);

                if (formatBytes.size() >= 2)
                    formatTag = (uint16_t) (formatBytes[0] | (formatBytes[1] << 8));

                if (formatTag == 0xfffe && formatBytes.size() == 40)
                    formatTag = (uint16_t) (formatBytes[24] | (formatBytes[25] << 8));
            }
        }

        endChunk();
    }

    valid = riffSize != 0;
    seek (12);
}

CWaveFile::~CWaveFile()
{
    CRiffFile::close();
}

int CWaveFile::readChunkData (size_t numBytes, void* buffer)
{
    const auto* current = getCurrentChunk();

    if (current == nullptr)
        return riff::noCurrentChunk;

    if (tell() + (int64_t) numBytes > current->start + 8 + (int64_t) current->size)
        return riff::pastChunkEnd;

    return read (buffer, numBytes);
}

uint32_t CWaveFile::getSampleRate() const noexcept
{
    if (formatBytes.size() < 8)
        return 0;

    return juce::ByteOrder::littleEndianInt (formatBytes.data() + 4);
}
