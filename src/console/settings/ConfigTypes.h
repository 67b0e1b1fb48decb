#pragma once

#include "core/FirmwareVersion.h"
#include "model/tables/CallingFirmware.h"

#include <juce_core/juce_core.h>

/** The category tabs of a console's device configuration area; the value of the shell's
    `configTab`. */
enum class ConfigTabType : int
{
    Outputs = 0,
    Display = 1,
    System = 2
};

/** The pages of the device configuration area; the value of the shell's `configButton`.
    3, 8, 13 and 14 are reserved: no page and no selector entry. */
enum class ConfigButtonType : int
{
    Headphones = 0,
    Monitor = 1,
    Routing = 2,
    Recording = 3,
    Listen = 4,
    Multitrack = 5,
    Processing = 6,
    Brightness = 7,
    Metering = 9,
    Haptics = 10,
    RecButton = 11,
    Midi = 12,
    DateTime = 13,
    Language = 14,
    Information = 15,
    Network = 16,
    Ringlo = 17
};

namespace DeviceConfig
{
    /** The page a tab opens on (Headphones, Brightness, MIDI); -1 for a value that is no tab. */
    constexpr int firstPageOfTab (int tab) noexcept
    {
        switch (tab)
        {
            case (int) ConfigTabType::Outputs: return (int) ConfigButtonType::Headphones;
            case (int) ConfigTabType::Display: return (int) ConfigButtonType::Brightness;
            case (int) ConfigTabType::System: return (int) ConfigButtonType::Midi;
            default: return -1;
        }
    }

    /** The version bytes the console reports over USB, compared as one number (the routing
        page's Ringlo mixes). */
    inline bool offersCalling (int major, int minor, int patch) noexcept
    {
        return FirmwareVersion { (juce::uint8) major, (juce::uint8) minor, (juce::uint8) patch } >= CallingFirmware::first;
    }

    /** The console's word for its firmware, its system's "systemFirmwareVersion": an empty or
        unreadable text offers nothing. The Ringlo row, the Ringlo page and the calling
        window's "Advanced" follow it. */
    inline bool offersCalling (const juce::String& firmwareText) { return CallingFirmware::isOfferedBy (firmwareText); }
}
