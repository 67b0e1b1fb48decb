#pragma once

#include "devices/StorageVolumes.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

/** The computer's mounted storage volumes, as a firmware update needs them: a console in
    mass-storage mode shows up as a volume whose serial number it has told us. */
class FirmwareVolumes
{
public:
    struct Volume
    {
        juce::File root;
        /** The volume serial number as eight upper-case hexadecimal digits; empty when the
            volume has none (only FAT-style volumes do). */
        juce::String serial;
    };

    virtual ~FirmwareVolumes() = default;

    /** The mounted volumes, in alphabetical order of their roots. */
    virtual std::vector<Volume> listVolumes() = 0;

    /** Flushes and detaches the volume so that the device may take its medium back. */
    virtual void ejectVolume (const juce::File& root) = 0;
};

/** The system's drives (block devices in the mount table), with serial numbers from the FAT
    volume ids that udev lists in /dev/disk/by-uuid ("ABCD-1234"). Ejecting flushes the file
    system and hands the drive to the console storage layer's UDisks2 eject. */
class SystemFirmwareVolumes : public FirmwareVolumes
{
public:
    explicit SystemFirmwareVolumes (std::shared_ptr<MountTable> mountTable = std::make_shared<MountInfoFile>(),
                                    juce::File volumeIdFolder = juce::File ("/dev/disk/by-uuid"));

    std::vector<Volume> listVolumes() override;
    void ejectVolume (const juce::File& root) override;

private:
    std::shared_ptr<MountTable> mountTable;
    juce::File volumeIdFolder;
};
