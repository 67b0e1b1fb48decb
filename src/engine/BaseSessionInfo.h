#pragma once

#include <juce_core/juce_core.h>

/** What the session knows of every device it holds. */
struct BaseSessionInfo
{
    /** A device's identity in the session: its device id in the low 32 bits (signed) and
        its kind in the high 32 bits. The no-device value is id -1 with kind 0. */
    struct UID
    {
        juce::int32 deviceId = -1;
        juce::int32 kind = 0;

        constexpr UID() = default;
        constexpr UID (juce::int32 id, juce::int32 deviceKind) : deviceId (id), kind (deviceKind) {}

        /** The 64-bit key: kind above, id below. */
        constexpr juce::uint64 toKey() const noexcept
        {
            return ((juce::uint64) (juce::uint32) kind << 32) | (juce::uint32) deviceId;
        }

        static constexpr UID fromKey (juce::uint64 key) noexcept
        {
            return { (juce::int32) (juce::uint32) (key & 0xffffffffu), (juce::int32) (juce::uint32) (key >> 32) };
        }

        constexpr bool isValid() const noexcept { return deviceId != -1 || kind != 0; }

        constexpr bool operator== (const UID& other) const noexcept { return deviceId == other.deviceId && kind == other.kind; }
        constexpr bool operator!= (const UID& other) const noexcept { return ! operator== (other); }
        constexpr bool operator<(const UID& other) const noexcept { return toKey() < other.toKey(); }
    };
};
