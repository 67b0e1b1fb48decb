#include "engine/groups/StorageVolume.h"

#include "core/BoundedNumbers.h"
#include "core/TextUtilities.h"
#include "model/ConsoleIds.h"

#include <algorithm>
#include <limits>

namespace VlSyncTypes
{
    namespace
    {
        /** The leading decimal digits as an unsigned number; 0 when there are none, the
            largest when they name a larger one. */
        juce::uint64 leadingNumber (const juce::String& text)
        {
            return (juce::uint64) Bounded::leadingDigits (text.toRawUTF8());
        }

        /** A byte count as the signed number the status carries: past its range, the largest. */
        juce::int64 signedBytes (juce::uint64 bytes)
        {
            return (juce::int64) std::min (bytes, (juce::uint64) std::numeric_limits<juce::int64>::max());
        }

        const SyncTreePath& volumePath()
        {
            static const SyncTreePath path { ConsoleIds::SYSTEM, ConsoleIds::STORAGEVOLUME };
            return path;
        }
    }

    juce::uint64 StorageVolume::State_t::number (int entry) const noexcept
    {
        const auto& e = entries[(size_t) entry];
        return std::holds_alternative<juce::uint64> (e) ? std::get<juce::uint64> (e) : (juce::uint64) std::get<bool> (e);
    }

    bool StorageVolume::State_t::getFlag (int entry) const noexcept
    {
        return number (entry) != 0;
    }

    juce::String StorageVolume::State_t::toString() const
    {
        juce::StringArray pieces;

        for (const auto& e : entries)
            pieces.add (std::holds_alternative<bool> (e) ? juce::String (std::get<bool> (e) ? "1" : "0")
                                                         : juce::String (std::get<juce::uint64> (e)));

        return pieces.joinIntoString ("|");
    }

    StorageVolume::DeviceStatus StorageVolume::copyDeviceStatus() const
    {
        const auto state = storageVolumeState.getValue();
        return { signedBytes (state.getTotalBytes()), signedBytes (state.getFreeBytes()), state.getFlag (2), state.getFlag (3),
                 state.getFlag (4) };
    }

    StorageVolume::State_t StorageVolume::State_t::fromString (const juce::String& text)
    {
        State_t state;

        if (! text.containsChar ('|'))
            return state;

        juce::StringArray pieces;
        pieces.addTokens (text, "|", {});

        for (size_t i = 0; i < state.entries.size(); ++i)
        {
            const auto piece = pieces[(int) i];
            auto& entry = state.entries[i];

            if (std::holds_alternative<bool> (entry))
                entry = parseLeadingInteger (piece) != 0;   // JUCE's int reading wraps, or negates undefinedly
            else
                entry = leadingNumber (piece);
        }

        return state;
    }

    StorageVolume::StorageVolume (SyncTree* tree, int index)
        : storageVolumeName (tree, index, volumePath(), ConsoleIds::storageVolumeName, {}),
          storageVolumeState (tree, index, volumePath(), ConsoleIds::storageVolumeState, State_t {}),
          storageVolumeCapacity (tree, index, volumePath(), ConsoleIds::storageVolumeCapacity, 0),
          storageVolumeFree (tree, index, volumePath(), ConsoleIds::storageVolumeFree, 0),
          storageVolumeInserted (tree, index, volumePath(), ConsoleIds::storageVolumeInserted, false),
          storageVolumeMounted (tree, index, volumePath(), ConsoleIds::storageVolumeMounted, false),
          storageVolumeFormatted (tree, index, volumePath(), ConsoleIds::storageVolumeFormatted, false),
          storageVolumeRecDestination (tree, index, volumePath(), ConsoleIds::storageVolumeRecDestination, false),
          storageVolumeErase (tree, index, volumePath(), ConsoleIds::storageVolumeErase, false),
          storageVolumeEject (tree, index, volumePath(), ConsoleIds::storageVolumeEject, false)
    {
    }

    StorageVolumes::StorageVolumes (SyncTree* tree)
    {
        for (int i = 0; i < count; ++i)
            volumes[(size_t) i].emplace (tree, i);
    }
}
