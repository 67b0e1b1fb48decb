#include "updates/firmware/StorageVolumes.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <map>

namespace
{
    // /proc/self/mounts writes blanks, tabs, newlines and backslashes as \ooo (octal).
    juce::String unescapeMountField (const juce::String& field)
    {
        auto isOctal = [] (juce::juce_wchar c) { return c >= '0' && c <= '7'; };
        juce::String out;

        for (int i = 0; i < field.length(); ++i)
        {
            if (field[i] == '\\' && i + 3 < field.length()
                 && isOctal (field[i + 1]) && isOctal (field[i + 2]) && isOctal (field[i + 3]))
            {
                out << (juce::juce_wchar) ((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
                i += 3;
            }
            else
            {
                out << field[i];
            }
        }

        return out;
    }

    using Mount = LinuxStorageVolumes::Mount;

    std::vector<Mount> readMounts()
    {
        return LinuxStorageVolumes::parseMountTable (juce::File ("/proc/self/mounts").loadFileAsString());
    }

    // Block device -> FAT volume id without its "-" (eight hexadecimal digits).
    std::map<juce::String, juce::String> readVolumeSerials()
    {
        std::map<juce::String, juce::String> serials;

        for (const auto& entry : juce::File ("/dev/disk/by-uuid").findChildFiles (juce::File::findFiles | juce::File::findDirectories, false))
        {
            const auto id = entry.getFileName().removeCharacters ("-").toUpperCase();

            if (id.length() == 8 && id.containsOnly ("0123456789ABCDEF"))
                serials[entry.getLinkedTarget().getFullPathName()] = id;
        }

        return serials;
    }
}

std::vector<LinuxStorageVolumes::Mount> LinuxStorageVolumes::parseMountTable (const juce::String& table)
{
    std::vector<Mount> mounts;
    juce::StringArray lines;
    lines.addLines (table);

    for (const auto& line : lines)
    {
        const auto fields = juce::StringArray::fromTokens (line, " ", "");

        // Only block devices can be a console's drive.
        if (fields.size() >= 2 && fields[0].startsWith ("/dev/"))
            mounts.push_back ({ juce::File (unescapeMountField (fields[0])).getLinkedTarget().getFullPathName(),
                                juce::File (unescapeMountField (fields[1])) });
    }

    return mounts;
}

std::vector<StorageVolumes::Volume> LinuxStorageVolumes::listVolumes()
{
    const auto serials = readVolumeSerials();
    std::vector<Volume> volumes;

    for (const auto& m : readMounts())
    {
        const auto found = serials.find (m.device);
        volumes.push_back ({ m.root, found != serials.end() ? found->second : juce::String() });
    }

    std::sort (volumes.begin(), volumes.end(),
               [] (const Volume& a, const Volume& b) { return a.root.getFullPathName() < b.root.getFullPathName(); });
    return volumes;
}

void LinuxStorageVolumes::ejectVolume (const juce::File& root)
{
    juce::String device;

    for (const auto& m : readMounts())
        if (m.root == root)
            device = m.device;

    // Everything written must be on the medium before the device takes it back.
    const int fd = ::open (root.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (fd >= 0)
    {
        ::syncfs (fd);
        ::close (fd);
    }

    if (device.isEmpty())
        return;

    for (const auto* action : { "unmount", "power-off" })
    {
        juce::ChildProcess udisks;

        if (udisks.start ({ "udisksctl", action, "--no-user-interaction", "--block-device", device }, 0))
            udisks.waitForProcessToFinish (10000);
    }
}
