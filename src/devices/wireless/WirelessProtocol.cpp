#include "devices/wireless/WirelessProtocol.h"

#include <algorithm>
#include <cstring>

namespace WirelessProtocol
{
    std::vector<std::uint8_t> makeWriteRequest (int length, std::uint8_t command, std::uint8_t address,
                                                const void* value, int valueLength)
    {
        std::vector<std::uint8_t> packet ((size_t) std::max (2, length), 0);
        packet[0] = command;
        packet[1] = address;

        const auto fits = std::clamp (valueLength, 0, (int) packet.size() - 2);

        if (fits > 0 && value != nullptr)
            std::memcpy (packet.data() + 2, value, (size_t) fits);

        return packet;
    }

    std::vector<std::uint8_t> makeReadRequest (int length, std::uint8_t command, std::uint8_t index)
    {
        std::vector<std::uint8_t> packet ((size_t) std::max (3, length), 0);
        packet[0] = command;
        packet[1] = 1;
        packet[2] = index;
        return packet;
    }

    bool encodeTextField (const juce::String& text, std::array<std::uint8_t, textFieldLength>& field)
    {
        const auto bytes = text.getNumBytesAsUTF8();

        if (bytes >= (size_t) textFieldLength)
            return false;

        field.fill (0);
        std::memcpy (field.data(), text.toRawUTF8(), bytes);
        return true;
    }

    juce::String decodeTextField (const std::uint8_t* field)
    {
        constexpr int textBytes = textFieldLength - 1;

        if (std::all_of (field, field + textBytes, [] (std::uint8_t b) { return b == 0x0F; }))
            return {};

        int end = 0;

        while (end < textBytes && field[end] != 0)
        {
            if (field[end] >= 0x80)
                return {};

            ++end;
        }

        return juce::String (reinterpret_cast<const char*> (field), (size_t) end);
    }

    FirmwareVersion decodeFirmwareWord (std::uint32_t word) noexcept
    {
        return { (juce::uint8) ((word >> 8) & 0xFF), (juce::uint8) ((word >> 4) & 0x0F), (juce::uint8) (word & 0x0F) };
    }

    std::uint16_t encodeFirmwareWord (FirmwareVersion version) noexcept
    {
        return (std::uint16_t) ((version.major << 8) | ((version.minor & 0x0F) << 4) | (version.patch & 0x0F));
    }

    juce::String displayTransmitterName (const juce::String& text, std::uint16_t productId)
    {
        if (productId == 95 && text == "Wireless_LUMO")
            return "Wireless LUMO TX";

        if ((productId == 86 || productId == 95) && text == "Wireless_SARN")
            return "Wireless SARN TX";

        return text;
    }

    std::uint8_t ledCodeOf (WirelessDeviceTypes::LEDsBrightnessType brightness) noexcept
    {
        switch ((int) brightness)
        {
            case 1:
                return 2;
            case 2:
                return 3;
            case WirelessDeviceTypes::ledsMid:
                return 1;
            default:
                return 0;
        }
    }

    bool ledOfCode (std::uint8_t code, WirelessDeviceTypes::LEDsBrightnessType& brightness) noexcept
    {
        using L = WirelessDeviceTypes::LEDsBrightnessType;
        constexpr L byCode[] { WirelessDeviceTypes::ledsBright, WirelessDeviceTypes::ledsMid, L (1), L (2) };

        if (code > 3)
            return false;

        brightness = byCode[code];
        return true;
    }

    namespace
    {
        // Reads little-endian fields in order; a field the block does not reach reads 0.
        struct FieldReader
        {
            const std::uint8_t* bytes;
            int available;
            int offset = 0;

            template <typename T>
            void next (T& field) noexcept
            {
                std::uint64_t v = 0;

                for (size_t i = 0; i < sizeof (T); ++i)
                    if (offset + (int) i < available)
                        v |= (std::uint64_t) bytes[offset + (int) i] << (8 * i);

                field = (T) v;
                offset += (int) sizeof (T);
            }
        };

        void readStatusFields (FieldReader& v, TransmitterStatus& s)
        {
            v.next (s.serial);
            v.next (s.unused0);
            v.next (s.firmwareWord);
            v.next (s.unused1);
            v.next (s.unused2);
            v.next (s.muteLock);
            v.next (s.recordingEnabled);
            v.next (s.recordingFormat);
            v.next (s.alwaysRecording);
            v.next (s.ledBrightness);
            v.next (s.unused3);
            v.next (s.markerMode);
            v.next (s.lavalierGain);
            v.next (s.batteryLevel);
            v.next (s.productId);
            v.next (s.gainAssistMode);
            v.next (s.manualRecording);
            v.next (s.gainAssistLevel);
            v.next (s.flags);
        }
    }

    TransmitterStatus parseTransmitterStatus (const std::uint8_t* bytes, int available) noexcept
    {
        TransmitterStatus status;
        FieldReader reader { bytes, std::max (0, available) };
        readStatusFields (reader, status);
        return status;
    }

    LetterStatus parseLetterStatus (const std::uint8_t* bytes, std::uint16_t productId) noexcept
    {
        LetterStatus status;
        FieldReader reader { bytes, letterStatusBytes };
        reader.next (status.versionWord);
        status.productId = productId;
        status.batteryLevel = bytes[7];
        status.ledCode = bytes[8];
        status.noiseReduction = bytes[9];
        return status;
    }
}
