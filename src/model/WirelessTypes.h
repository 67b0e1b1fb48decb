#pragma once

#include "model/SyncValueTraits.h"

// Value types of the wireless systems and USB microphones: those a console reports of its
// wireless transmitter in its tree ([RADIO] [RADIOTX]) and those the session's records mirror.
// The numbers are the devices' own codes; where a value means something to the application
// it is named. The device classes use the same types for the same values.

/** [RADIOTX] "txDeviceType": the kind of wireless microphone; -1 while none is connected. */
enum WirelessMicrophoneType : int
{
    wirelessMicrophoneNone = -1
};

namespace WirelessDeviceTypes
{
    /** [RADIOTX] "txTrelvo": the transmitter's input-level assistance. */
    enum TrelvoMode : int
    {};

    // Settings of the wireless systems as their devices code them. The session's records
    // mirror them; the wireless device classes take the same types for the same values.
    enum OutputGainMode : int
    {};
    enum CoarseGain : int
    {};
    enum OutputFineGain : int
    {};
    enum OutputPresetGain : int
    {};
    enum LEDsBrightnessType : juce::uint8
    {};
    /** 0 not paired, 1 pairing, 2 paired. */
    enum PairingState : int
    {};
    enum ButtonModeType : int
    {};
    enum NoiseReductionMode : int
    {};
    /** A transmitter's onboard recording mode. */
    enum RecordingModeType : int
    {};
    /** A receiver's output routing and its timecode frame rate (SARN and Dravik receivers). */
    enum RoutingType : int
    {};
    enum FrameRate : int
    {};
}

/** Where a USB transmitter's switch to mass storage stands. */
enum MassStorageState : int
{
    massStorageIdle = 0,
    /** Asked for, or under way. */
    massStorageSwitching = 1,
    massStorageFailed = 2
};

/** The high-pass filter setting of the USB microphones and some wireless devices, as the
    devices code it. */
enum HighPassFiltrable : int
{};

namespace MicrophoneTypes
{
    /** The channel mode of the two-channel USB audio interface. */
    enum ChannelModeType : int
    {};
}
