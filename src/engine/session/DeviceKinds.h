#pragma once

#include "core/DeviceUID.h"

#include <cstdint>

struct HidDeviceInfo;

/** The device kinds a session key carries. Most come from a USB product code; 4, 22, 23
    and 32 are given by the session itself, and 0 is both "no kind" and every product code
    the application does not know. */
namespace DeviceKind
{
    enum : juce::int32
    {
        none = 0,
        mainConsole = 1,
        compactConsole = 2,
        streamerConsole = 3,
        storageVolume = 4,
        lumo2Receiver = 5,
        lumo2Transmitter = 6,
        peskaReceiver = 7,
        peskaTransmitter = 8,
        chargeCase = 9,
        sarnReceiver = 10,
        sarnTransmitter = 11,
        lumoTransmitter = 12,
        lumoReceiver = 13,
        quillet = 14,
        dravikReceiver = 15,
        dravikTransmitter = 16,
        dravikCameraReceiver = 17,
        dravikCameraReceiver2 = 18,
        vantorelReceiver = 19,
        vantorelTransmitter = 20,
        torvenTransmitter = 21,
        firstTransmitterThroughReceiver = 22,
        secondTransmitterThroughReceiver = 23,
        ydMicro = 24,
        clLumo2 = 25,
        bensa100 = 26,
        kvUsbPlus = 27,
        crell50 = 28,
        korrin50 = 29,
        talvoUsb = 30,
        kv1FifthGen = 31,
        videoConsole = 32,
        hub = 33
    };
}

/** The entry of the recordings folder on this computer: listed after the devices while the
    setting "LocalContentsPath" is not empty. */
inline constexpr DeviceUID localRecordingsUID { 2147483647, 0 };

/** The kind of a USB product code; only its low 16 bits are looked at, and a code the
    table does not list gives DeviceKind::none. */
juce::int32 deviceKindForProductCode (std::uint32_t productCode) noexcept;

/** {deviceId, kind of the product code}. */
DeviceUID makeDeviceUID (std::uint32_t productCode, int deviceId) noexcept;
/** The same with the product id of a HID record. */
DeviceUID makeDeviceUID (const HidDeviceInfo& info, int deviceId) noexcept;

/** Kinds 1 to 3: the consoles with a synchronised tree. */
bool isConsoleKind (juce::int32 kind) noexcept;
/** The wireless receivers, which own two paired transmitters. */
bool isReceiverKind (juce::int32 kind) noexcept;
/** The transmitters on USB, which can switch to mass storage. */
bool isUsbTransmitterKind (juce::int32 kind) noexcept;
/** Kinds 6 and 14, the USB transmitters with a settings page of their own (the LUMO II
    transmitter, the Quillet): their storage is shown when the user opens their recordings,
    not as they arrive, since a transmitter showing its storage leaves the HID bus and with
    it its settings. */
bool showsStorageWhenItsRecordingsOpen (juce::int32 kind) noexcept;
/** Kinds 11 and 12: the SARN transmitters, which have a charge case. */
bool isSarnTransmitterKind (juce::int32 kind) noexcept;
/** Kinds 22 and 23: a transmitter seen through its receiver. */
bool isTransmitterThroughReceiverKind (juce::int32 kind) noexcept;
/** Kinds 24 to 31: the USB microphones and the audio interface. */
bool isUsbMicrophoneKind (juce::int32 kind) noexcept;
/** Kinds 5 to 8 and 10 to 23. */
bool isWirelessKind (juce::int32 kind) noexcept;
