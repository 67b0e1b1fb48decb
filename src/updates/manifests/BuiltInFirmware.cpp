#include "updates/manifests/BuiltInFirmware.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <mutex>

namespace
{
    // clang-format off
    struct BuiltIn { int ids[4]; FirmwareVersion version; }; // unused id slots are 0
    // clang-format on

    // clang-format off
    const BuiltIn builtInTable[] =
    {
        { { 8, 9 },            { 1, 1, 0 } },
        { { 10, 11 },          { 1, 3, 1 } },
        { { 21, 22 },          { 2, 3, 6 } },
        { { 26, 27 },          { 2, 1, 3 } },
        { { 28, 29 },          { 1, 1, 9 } },
        { { 35 },              { 1, 2, 2 } },
        { { 51, 52 },          { 1, 1, 0 } },
        { { 53, 54 },          { 1, 0, 9 } },
        { { 58, 59 },          { 1, 0, 8 } },
        { { 62, 63 },          { 1, 0, 9 } },
        { { 74, 75 },          { 1, 1, 9 } },
        { { 76, 77, 84 },      { 1, 1, 4 } },
        { { 101, 103 },        { 1, 0, 1 } },
        { { 30, 31, 45, 46 },  { 2, 5, 0 } },
        { { 41, 42 },          { 2, 5, 0 } },
        { { 61 },              { 1, 0, 7 } },
        { { 68, 70 },          { 1, 4, 7 } },
        { { 86, 88 },          { 1, 3, 3 } },
        { { 90, 91 },          { 1, 0, 2 } },
        { { 95, 97 },          { 1, 3, 3 } },
        { { 99 },              { 1, 0, 7 } },
        { { 106 },             { 2, 0, 5 } },
        { { 105, 125, 129 },   { 2, 0, 5 } },
        { { 110, 112 },        { 1, 0, 0 } },
        { { 122, 123 },        { 1, 0, 2 } },
    };
    // clang-format on
}

FirmwareVersion getBuiltInFirmwareVersion (int productId)
{
    if (productId == 0)
        return {};

    for (const auto& row : builtInTable)
        if (std::find (std::begin (row.ids), std::end (row.ids), productId) != std::end (row.ids))
            return row.version;

    return {};
}

namespace
{
    struct RegisteredImages
    {
        std::mutex lock;
        std::map<std::pair<int, bool>, juce::MemoryBlock> images;
        juce::MemoryBlock extra;
        std::map<juce::String, juce::MemoryBlock> archives;
    };

    RegisteredImages& registeredImages()
    {
        static RegisteredImages images;
        return images;
    }

    // JUCE's copy of an empty block hands memcpy a null pointer; an empty source clears instead.
    void storeBlock (juce::MemoryBlock& target, const juce::MemoryBlock& source)
    {
        if (source.isEmpty())
            target.reset();
        else
            target = source;
    }

    std::unique_ptr<juce::InputStream> streamOver (const juce::MemoryBlock& block)
    {
        if (block.isEmpty())
            return nullptr;

        // A copy: the block may be replaced while the stream is read on another thread.
        return std::make_unique<juce::MemoryInputStream> (block, true);
    }
}

std::unique_ptr<juce::InputStream> getBuiltInFirmwareImage (int productId, bool alternate)
{
    if (alternate && isWirelessImageProduct (productId))
        return nullptr;

    auto& r = registeredImages();
    const std::scoped_lock sl (r.lock);
    const auto it = r.images.find ({ productId, alternate });
    return it != r.images.end() ? streamOver (it->second) : nullptr;
}

void setBuiltInFirmwareImage (int productId, bool alternate, const juce::MemoryBlock& image)
{
    auto& r = registeredImages();
    const std::scoped_lock sl (r.lock);

    if (image.isEmpty())
        r.images.erase ({ productId, alternate });
    else
        r.images[{ productId, alternate }] = image;
}

void clearBuiltInFirmwareImages()
{
    auto& r = registeredImages();
    const std::scoped_lock sl (r.lock);
    r.images.clear();
    r.extra.reset();
    r.archives.clear();
}

std::unique_ptr<juce::InputStream> getBuiltInArchive (const juce::String& name)
{
    auto& r = registeredImages();
    const std::scoped_lock sl (r.lock);
    const auto it = r.archives.find (name);
    return it != r.archives.end() ? streamOver (it->second) : nullptr;
}

void setBuiltInArchive (const juce::String& name, const juce::MemoryBlock& archive)
{
    auto& r = registeredImages();
    const std::scoped_lock sl (r.lock);

    if (archive.isEmpty())
        r.archives.erase (name);
    else
        r.archives[name] = archive;
}

std::unique_ptr<juce::InputStream> getExtraLoaderImage()
{
    auto& r = registeredImages();
    const std::scoped_lock sl (r.lock);
    return streamOver (r.extra);
}

void setExtraLoaderImage (const juce::MemoryBlock& image)
{
    auto& r = registeredImages();
    const std::scoped_lock sl (r.lock);
    storeBlock (r.extra, image);
}

bool isWirelessImageProduct (int productId)
{
    static const int ids[] = { 30, 31, 41, 42, 45, 46, 61, 68, 70, 86, 88, 90, 91, 95, 97, 99, 106, 110, 112, 122, 123 };
    return std::find (std::begin (ids), std::end (ids), productId) != std::end (ids);
}

namespace
{
    struct FlashLoaderPrograms
    {
        std::mutex lock;
        juce::MemoryBlock starter, loader;
    };

    FlashLoaderPrograms& flashLoaderPrograms()
    {
        static FlashLoaderPrograms programs;
        return programs;
    }
}

std::unique_ptr<juce::InputStream> getFlashLoaderProgram (FlashLoaderProgram which)
{
    auto& programs = flashLoaderPrograms();
    const std::scoped_lock sl (programs.lock);
    const auto& block = which == FlashLoaderProgram::starter ? programs.starter : programs.loader;

    if (block.isEmpty())
        return nullptr;

    return std::make_unique<juce::MemoryInputStream> (block, true);
}

bool hasFlashLoaderPrograms()
{
    auto& programs = flashLoaderPrograms();
    const std::scoped_lock sl (programs.lock);
    return ! programs.starter.isEmpty() && ! programs.loader.isEmpty();
}

void setFlashLoaderPrograms (const juce::MemoryBlock& starter, const juce::MemoryBlock& loader)
{
    auto& programs = flashLoaderPrograms();
    const std::scoped_lock sl (programs.lock);
    storeBlock (programs.starter, starter);
    storeBlock (programs.loader, loader);
}
