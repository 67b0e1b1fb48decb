#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <compare>
#include <initializer_list>

/** The key of a device in the session: its number on the road it came by (`id`, the low
    32 bits) and its kind (`kind`, the high 32 bits). Both are signed and both take part in
    every comparison; lists of keys sort by kind, then by id. {-1, 0} means no device and
    marks a free slot. The session's record calls it BaseSessionInfo::UID, the pages
    DevicePresence::UID. */
struct DeviceUID
{
    juce::int32 id = -1;
    juce::int32 kind = 0;

    constexpr DeviceUID() = default;
    constexpr DeviceUID (juce::int32 deviceId, juce::int32 deviceKind) noexcept : id (deviceId),
                                                                                  kind (deviceKind) {}

    /** The 8-byte form: the id zero-extended, the kind above it. */
    constexpr juce::uint64 toPacked() const noexcept
    {
        return ((juce::uint64) (juce::uint32) kind << 32) | (juce::uint64) (juce::uint32) id;
    }

    static constexpr DeviceUID fromPacked (juce::uint64 packed) noexcept
    {
        return { (juce::int32) (juce::uint32) (packed & 0xffffffffu), (juce::int32) (juce::uint32) (packed >> 32) };
    }

    /** False only for {-1, 0}: a key {-1, 5} still names a device. */
    constexpr bool isDevice() const noexcept { return id != -1 || kind != 0; }

    constexpr bool operator== (const DeviceUID&) const noexcept = default;

    constexpr std::strong_ordering operator<=> (const DeviceUID& other) const noexcept
    {
        if (auto byKind = kind <=> other.kind; byKind != 0)
            return byKind;

        return id <=> other.id;
    }
};

inline constexpr DeviceUID noDeviceUID {};

/** Whether a device kind is one of a list of kinds. */
inline bool isKindIn (juce::int32 kind, std::initializer_list<juce::int32> kinds)
{
    return std::find (kinds.begin(), kinds.end(), kind) != kinds.end();
}
