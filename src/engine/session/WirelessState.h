#pragma once

#include "core/Property_Base.h"
#include "core/RecordMembers.h"
#include "model/WirelessTypes.h"

#include <juce_core/juce_core.h>

#include <array>
#include <tuple>

/** The mirror of a wireless receiver's or transmitter's state (kinds 5 to 23). One group
    serves every wireless model: each binds the fields it has, the rest keep their defaults.
    Fields the session writes itself (mass storage, status text, the pending switch, the
    clock) are reset when a device arrives in the slot and when it leaves. */
struct WirelessState
{
    WirelessState() = default;

    Property<juce::uint8> batteryLevel { 0 };
    /** The device's clock: local wall-clock seconds since 1970, set at arrival. */
    Property<juce::uint32> clockSeconds { 0 };
    /** Kind 5: the back-light feature; kinds 10 and 13: 0 automatic dimming, else off. */
    Property<juce::uint8> backlight { 0 };
    Property<WirelessDeviceTypes::OutputGainMode> outputGainMode { {} };
    /** The receivers' coarse gain, and the Dravik receivers' second one. */
    std::array<Property<WirelessDeviceTypes::CoarseGain>, 2> coarseGain;
    Property<WirelessDeviceTypes::OutputFineGain> outputFineGain { {} };
    Property<WirelessDeviceTypes::OutputPresetGain> outputPresetGain { {} };
    /** 0 split, anything else merged. */
    Property<juce::uint8> outputMode { 0 };
    /** On only while 1 and outputMode is 1. */
    Property<juce::uint8> safetyChannel { 0 };
    /** 0 compressed, 1 uncompressed; forced to 1 while recordingMode is 1 or 3. */
    Property<juce::uint8> recordingFormat { 0 };
    Property<WirelessDeviceTypes::LEDsBrightnessType> ledBrightness { WirelessDeviceTypes::LEDsBrightnessType (223) };
    /** The -6 dB pad: 0 on, anything else off. */
    Property<juce::uint8> padSetting { 0 };
    /** The transmitter model's own switch; cleared when a device arrives and when it leaves. */
    Property<bool> transmitterFlag { false };
    Property<MassStorageState> massStorageState { massStorageIdle };
    /** The root of the transmitter's storage while the session sees it mounted, else empty. */
    Property<juce::String> statusText;
    /** True while the session has the unit out of service (its model without its HID id: a
        job, a firmware update, the storage switch or the computer's sleep holds it); the
        session keeps it beside the model's id, on the message thread, and clears it when the
        slot is released. */
    Property<bool> outOfService { false };
    /** True while a requested switch to mass storage waits for its command. */
    bool storageSwitchPending = false;
    Property<WirelessDeviceTypes::GainAssistMode> gainAssistMode { WirelessDeviceTypes::gainAssistManualFirst };
    /** The manual microphone gain in dB. */
    Property<juce::uint8> micGain { 20 };
    /** The receiver's own microphone: anything but 0 is on. */
    Property<juce::uint8> receiverMic { 0 };
    /** The product code of a transmitter seen through a receiver. */
    Property<juce::uint16> productCode { 0 };
    /** The pairing states of the first and second transmitter. */
    std::array<Property<WirelessDeviceTypes::PairingState>, 2> pairingState;
    Property<bool> outputModeAvailable { true };
    Property<bool> powerToggle { false };
    Property<WirelessDeviceTypes::ButtonModeType> buttonMode { {} };
    Property<WirelessDeviceTypes::RecordingModeType> recordingMode { {} };
    Property<WirelessDeviceTypes::RoutingType> routing { {} };
    /** The receiver's two volume settings. */
    std::array<Property<int>, 2> volume;
    Property<bool> timecodeEnabled { false };
    Property<WirelessDeviceTypes::FrameRate> frameRate { {} };
    Property<bool> timecodeRealTime { false };
    Property<juce::uint32> timecode { 0 };
    /** Bit r - 3: show the mode on the receiver for routing type r (3 to 10). */
    Property<juce::uint8> showModeBits { 0 };
    Property<bool> plugInDetect { false };
    /** True while the device is connected through its charge case. */
    Property<bool> inChargeCase { false };
    /** The transmitter shows itself (its lights blink) while true; the tiles switch it. */
    Property<bool> transmitterIdentify { false };
    /** Identifies that charge case: devices with equal texts share one. */
    Property<juce::String> chargeCaseId;
    Property<bool> dropoutMarkers { true };
    Property<bool> timeoutEnabled { false };
    /** True when the mute button does nothing. */
    Property<bool> muteButtonOff { false };
    /** The Quillet microphone's three byte settings. */
    std::array<Property<juce::uint8>, 3> quilletSettings;
    Property<WirelessDeviceTypes::NoiseReductionMode> noiseReductionMode { {} };
    /** Relayed to the SARN receiver's request of the same place. */
    sigslot::signal_st<> requestSignal;
    /** Holds the relay. */
    sigslot::scoped_connection requestConnection;

    /** What a device's arrival and its removal reset: the mass-storage state (through its
        signals, when not idle), the status text, the pending switch and the transmitter flag. */
    void resetStorageFields();

    /** While recording is always on or on the button (recording mode 1 or 3) the recording
        format is uncompressed: sets recordingFormat to 1 (notifying) when it is not. */
    void applyRecordingModeRule();

    /** The observable values, in the order above. */
    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tie (s.batteryLevel, s.clockSeconds, s.backlight, s.outputGainMode, s.coarseGain, s.outputFineGain, s.outputPresetGain,
                         s.outputMode, s.safetyChannel, s.recordingFormat, s.ledBrightness, s.padSetting, s.transmitterFlag,
                         s.massStorageState, s.statusText, s.outOfService, s.gainAssistMode, s.micGain, s.receiverMic, s.productCode, s.pairingState,
                         s.outputModeAvailable, s.powerToggle, s.buttonMode, s.recordingMode, s.routing, s.volume, s.timecodeEnabled,
                         s.frameRate, s.timecodeRealTime, s.timecode, s.showModeBits, s.plugInDetect, s.inChargeCase,
                         s.transmitterIdentify, s.chargeCaseId, s.dropoutMarkers, s.timeoutEnabled, s.muteButtonOff,
                         s.quilletSettings, s.noiseReductionMode);
    }

    template <typename Self>
    static auto eventsOf (Self& s) { return std::tie (s.requestSignal); }

    template <typename Self>
    static auto otherMembersOf (Self& s) { return std::tie (s.storageSwitchPending, s.requestConnection); }

    WirelessState (const WirelessState&) = delete;
    WirelessState& operator= (const WirelessState&) = delete;
};

static_assert (RecordMembers::listsEveryMember<WirelessState>());

/** The computer's local wall-clock time in seconds since 1970 (UTC seconds plus the local
    zone offset, daylight saving as the system decides), truncated to 32 bits. */
juce::uint32 localClockSeconds (juce::Time now = juce::Time::getCurrentTime());
