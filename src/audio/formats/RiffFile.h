#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

namespace riff
{
    /** Result codes shared by every operation of the RIFF file family (0 is success). */
    enum Result : int
    {
        ok = 0,
        pastChunkEnd = 2,
        noCurrentChunk = 3,
        noStream = 4,
        ioFailed = 7,
        wrongMode = 10,
        notRiff = 19,
        writeFailed = 20
    };

    /** A four-character code as the little-endian word it is stored as. */
    constexpr uint32_t fourCC (const char (&text)[5]) noexcept
    {
        return (uint32_t) (uint8_t) text[0]
             | ((uint32_t) (uint8_t) text[1] << 8)
             | ((uint32_t) (uint8_t) text[2] << 16)
             | ((uint32_t) (uint8_t) text[3] << 24);
    }

    /** A chunk id is four spaces, digits or ASCII letters. */
    bool isValidChunkId (uint32_t id) noexcept;
}

/** One file opened for reading ("rb" and anything else) or for appending ("w", "wb", "w+").
    Only existing files are opened: this family never creates one. */
class CFile
{
public:
    CFile() = default;
    virtual ~CFile();

    virtual int open (const juce::String& path, const juce::String& mode);
    virtual void close();

    int seek (int64_t position);
    int64_t tell() const;
    int read (void* buffer, size_t numBytes);
    int write (const void* buffer, size_t numBytes);

    bool isWriteMode() const noexcept { return writeMode; }
    bool isOpen() const noexcept { return opened; }
    int64_t getLength() const;

    static bool modeIsWrite (const juce::String& mode) noexcept;

protected:
    juce::File file;
    std::unique_ptr<juce::FileInputStream> input;
    std::unique_ptr<juce::FileOutputStream> output;
    juce::String path, mode;
    bool opened = false;
    bool writeMode = false;

    JUCE_DECLARE_NON_COPYABLE (CFile)
};

/** RIFF headers and a stack of nested chunks, for reading or for appending chunks to an
    existing file (closing a write-mode file corrects the RIFF size, in "ds64" for RF64). */
class CRiffFile : public CFile
{
public:
    struct RiffChunk
    {
        int64_t start = 0;   // file position of the chunk's id
        uint32_t id = 0;
        uint64_t size = 0;   // the size field's value
    };

    CRiffFile() = default;
    ~CRiffFile() override;

    void close() override;

    int readHeader (uint32_t& formType, uint32_t& riffSize);
    int readHeaderForAppend (uint32_t& formType, uint32_t& riffSize);

    int beginChunk (uint32_t id);
    int beginAssociatedDataList();
    void endChunk();

    bool readChunkHeader();
    bool findChunk (uint32_t id);
    int seekToChunkData();
    bool fitsInChunk (int64_t position, uint32_t numBytes) const;

    bool isRF64() const noexcept;

    const RiffChunk* getCurrentChunk() const noexcept { return chunks.empty() ? nullptr : &chunks.back(); }
    size_t getNumOpenChunks() const noexcept { return chunks.size(); }
    bool isHeaderValid() const noexcept { return headerValid; }
    uint32_t getHeaderId() const noexcept { return headerId; }
    uint64_t getDataSize() const noexcept { return dataSize; }

    static int64_t chunkEnd (const RiffChunk& c) noexcept
    {
        return c.start + 8 + (int64_t) c.size + (int64_t) (c.size & 1);
    }

protected:
    int readHeaderFrom (juce::InputStream& in, uint32_t& formType, uint32_t& riffSize);

    /** Writes the RIFF size, and the data size when a "data" chunk was written, into the
        "ds64" chunk of an RF64/BW64 file opened for appending; a sample count of 0 becomes
        the count of PCM or float audio. */
    void updateDs64 (uint64_t riffSize);

    uint64_t dataSize = 0;
    bool dataSizeChanged = false;   // a "data" chunk was ended in write mode
    uint32_t headerId = 0;
    std::list<RiffChunk> chunks;
    bool headerValid = false;
};

/** A WAVE file's format and sizes, read when it is constructed. */
class CWaveFile : public CRiffFile
{
public:
    explicit CWaveFile (const juce::String& path);
    ~CWaveFile() override;

    int readChunkData (size_t numBytes, void* buffer);

    uint32_t getSampleRate() const noexcept;
    const std::vector<uint8_t>* getFormat() const noexcept { return formatBytes.empty() ? nullptr : &formatBytes; }

    bool isValid() const noexcept { return valid; }
    uint64_t getRiffSize() const noexcept { return riffSize; }
    uint16_t getFormatTag() const noexcept { return formatTag; }

    // A "fmt " body beyond this is not a format description but damage.
    static constexpr uint64_t maxFormatBytes = 4096;

private:
    bool valid = false;
    uint64_t riffSize = 0;
    uint16_t formatTag = 0;
    std::vector<uint8_t> formatBytes;
};
