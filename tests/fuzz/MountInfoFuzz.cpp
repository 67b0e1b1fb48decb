// libFuzzer target for the mount table reader: every mounted volume's fields come from this
// parse, and the drive search and the eject act on them.

#include "devices/StorageVolumes.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    for (auto& v : MountInfoFile::parse (data, size))
        juce::ignoreUnused (StorageVolumes::isNetworkFileSystem (v.fileSystemType), v.mountPoint.length());

    return 0;
}
