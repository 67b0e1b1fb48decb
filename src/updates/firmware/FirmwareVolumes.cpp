#include "updates/firmware/FirmwareVolumes.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

SystemFirmwareVolumes::SystemFirmwareVolumes (std::shared_ptr<MountTable> table, juce::File idFolder)
    : mountTable (std::move (table)), volumeIdFolder (std::move (idFolder))
{
}

std::vector<FirmwareVolumes::Volume> SystemFirmwareVolumes::listVolumes()
{
    // Block device -> FAT volume id without its "-" (eight hexadecimal digits).
    const auto serials = readVolumeSerials (volumeIdFolder);

    std::vector<Volume> volumes;

    for (const auto& mounted : mountTable->getMountedVolumes())
    {
        // Only block devices can be a console's drive.
        if (! mounted.source.startsWith ("/dev/"))
            continue;

        const auto device = juce::File (mounted.source).getLinkedTarget().getFullPathName();
        const auto found = serials.find (device);
        volumes.push_back ({ juce::File (mounted.mountPoint), found != serials.end() ? found->second : juce::String() });
    }

    std::sort (volumes.begin(), volumes.end(),
               [] (const Volume& a, const Volume& b) { return a.root.getFullPathName() < b.root.getFullPathName(); });
    return volumes;
}

void SystemFirmwareVolumes::ejectVolume (const juce::File& root)
{
    // Everything written must be on the medium before the device takes it back.
    const int fd = ::open (root.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (fd >= 0)
    {
        ::syncfs (fd);
        ::close (fd);
    }

    ::ejectVolume (root.getFullPathName());
}
