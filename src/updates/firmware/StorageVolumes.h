#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The computer's mounted storage volumes, as the console update needs them: a console in
    mass-storage mode shows up as a volume whose serial number it has told us. */
class StorageVolumes
{
public:
    struct Volume
    {
        juce::File root;
        /** The volume serial number as eight upper-case hexadecimal digits; empty when the
            volume has none (only FAT-style volumes do). */
        juce::String serial;
    };

    virtual ~StorageVolumes() = default;

    /** The mounted volumes, in alphabetical order of their roots. */
    virtual std::vector<Volume> listVolumes() = 0;

    /** Flushes and detaches the volume so that the device may take its medium back. */
    virtual void ejectVolume (const juce::File& root) = 0;
};

/** Mounted volumes from /proc/self/mounts; serial numbers from the FAT volume ids that
    udev lists in /dev/disk/by-uuid ("ABCD-1234"). Ejecting flushes the file system and asks
    udisks to unmount the block device and power it off. */
class LinuxStorageVolumes : public StorageVolumes
{
public:
    std::vector<Volume> listVolumes() override;
    void ejectVolume (const juce::File& root) override;

    struct Mount
    {
        juce::String device;
        juce::File root;
    };

    /** The block-device mounts of a mount table in the form of /proc/self/mounts. */
    static std::vector<Mount> parseMountTable (const juce::String& table);
};
