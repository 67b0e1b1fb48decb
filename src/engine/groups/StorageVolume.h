#pragma once

#include "model/SyncProperty.h"

#include <array>
#include <optional>
#include <variant>

namespace VlSyncTypes
{
    /** One storage medium of the console: a "STORAGEVOLUME" node under "SYSTEM", the index-th
        of its kind. */
    struct StorageVolume
    {
        /** The volume's state as the console publishes it, so that a page sees sizes and flags
            change together: five entries, each a flag or an unsigned number. By default
            entries 0 (the total size in bytes) and 1 (the free bytes) are numbers and
            entries 2 to 4 (the console's flags) are false.

            In the tree it is one text: each entry in decimal ("1" or "0" for a flag), joined
            by "|". Reading gives every entry the form of its default; a text without "|"
            reads as the default state, and missing pieces read as empty texts (0, false). */
        struct State_t
        {
            using Entry = std::variant<bool, juce::uint64>;

            std::array<Entry, 5> entries { Entry { juce::uint64 (0) }, Entry { juce::uint64 (0) }, Entry { false }, Entry { false },
                                           Entry { false } };

            juce::uint64 getTotalBytes() const noexcept { return number (0); }
            juce::uint64 getFreeBytes() const noexcept { return number (1); }
            bool getFlag (int entry) const noexcept;

            juce::String toString() const;
            static State_t fromString (const juce::String& text);

            bool operator== (const State_t&) const = default;

        private:
            juce::uint64 number (int entry) const noexcept;
        };

        /** The volume's sizes and flags as plain values: the five entries of its state in
            order. */
        struct DeviceStatus
        {
            juce::int64 total = 0;
            juce::int64 free = 0;
            bool flag1 = false;
            bool flag2 = false;
            bool flag3 = false;
        };

        StorageVolume (SyncTree* tree, int index);

        /** The current state of "storageVolumeState" as a DeviceStatus. */
        DeviceStatus copyDeviceStatus() const;

        SyncProperty<juce::String> storageVolumeName;
        SyncProperty<State_t> storageVolumeState;
        SyncProperty<long long> storageVolumeCapacity;
        SyncProperty<long long> storageVolumeFree;
        SyncProperty<bool> storageVolumeInserted;
        SyncProperty<bool> storageVolumeMounted;
        SyncProperty<bool> storageVolumeFormatted;
        SyncProperty<bool> storageVolumeRecDestination;
        SyncProperty<bool> storageVolumeErase;
        SyncProperty<bool> storageVolumeEject;

        JUCE_DECLARE_NON_COPYABLE (StorageVolume)
    };

    /** The console's three storage volumes, built in index order in one allocation and
        destroyed in the reverse order. A volume whose node the console has not got stays at
        its defaults until a full state brings the node. */
    class StorageVolumes
    {
    public:
        static constexpr int count = 3;

        explicit StorageVolumes (SyncTree* tree);

        StorageVolume& operator[] (int index) noexcept { return *volumes[(size_t) index]; }
        const StorageVolume& operator[] (int index) const noexcept { return *volumes[(size_t) index]; }

    private:
        std::array<std::optional<StorageVolume>, count> volumes;

        JUCE_DECLARE_NON_COPYABLE (StorageVolumes)
    };
}

template <>
struct SyncValueTraits<VlSyncTypes::StorageVolume::State_t>
{
    static juce::var toVar (const VlSyncTypes::StorageVolume::State_t& s) { return s.toString(); }
    static VlSyncTypes::StorageVolume::State_t fromVar (const juce::var& v)
    {
        return VlSyncTypes::StorageVolume::State_t::fromString (v.toString());
    }
};
