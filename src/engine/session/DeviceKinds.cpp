#include "engine/session/DeviceKinds.h"

#include "transport/hid/HidDeviceInfo.h"

#include <array>
#include <utility>

namespace
{
    constexpr std::array<std::pair<std::uint16_t, juce::int32>, 52> kindsByProductCode { {
        { 0x30, DeviceKind::mainConsole },
        { 0x37, DeviceKind::mainConsole },
        { 0x72, DeviceKind::mainConsole },
        { 0x78, DeviceKind::mainConsole },
        { 0x4F, DeviceKind::compactConsole },
        { 0x50, DeviceKind::compactConsole },
        { 0x73, DeviceKind::compactConsole },
        { 0x79, DeviceKind::compactConsole },
        { 0x38, DeviceKind::streamerConsole },
        { 0x55, DeviceKind::streamerConsole },
        { 0x1F, DeviceKind::lumo2Receiver },
        { 0x2A, DeviceKind::lumo2Receiver },
        { 0x2E, DeviceKind::lumo2Receiver },
        { 0x1E, DeviceKind::lumo2Transmitter },
        { 0x29, DeviceKind::lumo2Transmitter },
        { 0x2D, DeviceKind::lumo2Transmitter },
        { 0x46, DeviceKind::peskaReceiver },
        { 0x44, DeviceKind::peskaTransmitter },
        { 0x5A, DeviceKind::chargeCase },
        { 0x5B, DeviceKind::chargeCase },
        { 0x7A, DeviceKind::chargeCase },
        { 0x7B, DeviceKind::chargeCase },
        { 0x58, DeviceKind::sarnReceiver },
        { 0x56, DeviceKind::sarnTransmitter },
        { 0x5F, DeviceKind::lumoTransmitter },
        { 0x61, DeviceKind::lumoReceiver },
        { 0x63, DeviceKind::quillet },
        { 0x6A, DeviceKind::dravikReceiver },
        { 0x69, DeviceKind::dravikTransmitter },
        { 0x7D, DeviceKind::dravikCameraReceiver },
        { 0x81, DeviceKind::dravikCameraReceiver2 },
        { 0x70, DeviceKind::vantorelReceiver },
        { 0x6E, DeviceKind::vantorelTransmitter },
        { 0x3D, DeviceKind::torvenTransmitter },
        { 0x23, DeviceKind::ydMicro },
        { 0x1C, DeviceKind::clLumo2 },
        { 0x1D, DeviceKind::clLumo2 },
        { 0x33, DeviceKind::bensa100 },
        { 0x34, DeviceKind::bensa100 },
        { 0x35, DeviceKind::kvUsbPlus },
        { 0x36, DeviceKind::kvUsbPlus },
        { 0x3A, DeviceKind::crell50 },
        { 0x3B, DeviceKind::crell50 },
        { 0x3E, DeviceKind::korrin50 },
        { 0x3F, DeviceKind::korrin50 },
        { 0x4A, DeviceKind::talvoUsb },
        { 0x4B, DeviceKind::talvoUsb },
        { 0x4C, DeviceKind::kv1FifthGen },
        { 0x4D, DeviceKind::kv1FifthGen },
        { 0x54, DeviceKind::kv1FifthGen },
        { 0x65, DeviceKind::hub },
        { 0x67, DeviceKind::hub },
    } };

    constexpr bool inMask (juce::int32 kind, std::uint64_t mask) noexcept
    {
        return kind >= 0 && kind < 64 && ((mask >> kind) & 1u) != 0;
    }

    constexpr std::uint64_t receiverMask = 0xEA4A0;          // 5, 7, 10, 13, 15, 17, 18, 19
    constexpr std::uint64_t usbTransmitterMask = 0x315940;   // 6, 8, 11, 12, 14, 16, 20, 21
}

juce::int32 deviceKindForProductCode (std::uint32_t productCode) noexcept
{
    const auto code = (std::uint16_t) (productCode & 0xffffu);

    for (const auto& [listed, kind] : kindsByProductCode)
        if (listed == code)
            return kind;

    return DeviceKind::none;
}

DeviceUID makeDeviceUID (std::uint32_t productCode, int deviceId) noexcept
{
    return { deviceId, deviceKindForProductCode (productCode) };
}

DeviceUID makeDeviceUID (const HidDeviceInfo& info, int deviceId) noexcept
{
    return makeDeviceUID (info.productId, deviceId);
}

bool isConsoleKind (juce::int32 kind) noexcept { return kind >= DeviceKind::mainConsole && kind <= DeviceKind::streamerConsole; }
bool isReceiverKind (juce::int32 kind) noexcept { return inMask (kind, receiverMask); }
bool isUsbTransmitterKind (juce::int32 kind) noexcept { return inMask (kind, usbTransmitterMask); }

bool showsStorageWhenItsRecordingsOpen (juce::int32 kind) noexcept
{
    return kind == DeviceKind::lumo2Transmitter || kind == DeviceKind::quillet;
}

bool isSarnTransmitterKind (juce::int32 kind) noexcept { return kind == DeviceKind::sarnTransmitter || kind == DeviceKind::lumoTransmitter; }

bool isTransmitterThroughReceiverKind (juce::int32 kind) noexcept
{
    return kind == DeviceKind::firstTransmitterThroughReceiver || kind == DeviceKind::secondTransmitterThroughReceiver;
}

bool isUsbMicrophoneKind (juce::int32 kind) noexcept { return kind >= DeviceKind::ydMicro && kind <= DeviceKind::kv1FifthGen; }

bool isWirelessKind (juce::int32 kind) noexcept
{
    return (kind >= DeviceKind::lumo2Receiver && kind <= DeviceKind::peskaTransmitter) || (kind >= DeviceKind::sarnReceiver && kind <= DeviceKind::secondTransmitterThroughReceiver);
}
