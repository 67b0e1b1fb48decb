#pragma once

#include "core/sigslot/signal.hpp"

#include <juce_core/juce_core.h>

#include <vector>

/** Which devices are connected now, and a signal whenever one comes or goes: what the pages
    and overlays need of the session, offered from below so that they never include the
    engine. The session implements it.

    Everything here is used on the message thread. */
class DevicePresence
{
public:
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

    virtual ~DevicePresence() = default;

    /** The identities of the connected devices, sorted. */
    virtual std::vector<UID> getConnectedDeviceUIDs() const = 0;

    /** Emitted with a device's identity after its entry was added and after it was removed;
        silent while the session is paused. */
    sigslot::signal<UID> deviceChanged;
};
