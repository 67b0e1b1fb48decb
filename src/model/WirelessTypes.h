#pragma once

#include "model/SyncValueTraits.h"

// Value types of the wireless devices and USB microphones. The numbers are the devices' own
// codes; only the values named here mean something to the application. A console reports its
// transmitter in its tree ([RADIO] [RADIOTX]) with the same types, the video console model
// holds a wireless receiver channel's state with them, and the session's records mirror the
// devices' settings with them.

/** [RADIOTX] "txDeviceType": the kind of wireless microphone; -1 while none is connected. */
enum WirelessMicrophoneType : int
{
    wirelessMicrophoneNone = -1
};

/** A device's high-pass filter setting (wireless devices, USB microphones, the video console's
    hosted USB devices). */
enum HighPassFiltrable : int
{};

/** The wireless devices' enumerations. The wireless device class derives from this, so each
    is also spelled WirelessDevice::PairingState and so on. */
struct WirelessDeviceTypes
{
    /** Pairing of a receiver with a transmitter. */
    enum PairingState : int
    {
        notPaired = 0,
        pairing = 1,
        paired = 2
    };

    /** The transmitter's input-level assistance ([RADIOTX] "txTrelvo"): 0 automatic,
        1 dynamic, 2 to 32 manual with the level value - 2. */
    enum GainAssistMode : int
    {
        gainAssistAuto = 0,
        gainAssistDynamic = 1,
        gainAssistManualFirst = 2
    };

    using TrelvoMode = GainAssistMode;

    // Further settings as the devices code them.
    enum OutputGainMode : int
    {};
    enum CoarseGain : int
    {};
    enum OutputFineGain : int
    {};
    enum OutputPresetGain : int
    {};
    /** 1 and 2 are further levels. */
    enum LEDsBrightnessType : juce::uint8
    {
        ledsBright = 223,
        ledsMid = 254
    };
    /** What a transmitter's button does. */
    enum ButtonModeType : int
    {
        buttonNone = 0,
        buttonMarker = 1,
        buttonMute = 2,
        buttonRecord = 3
    };
    enum NoiseReductionMode : int
    {};
    /** A transmitter's onboard recording mode. */
    enum RecordingModeType : int
    {
        recordingOff = 0,
        recordingAlways = 1,
        recordingBackup = 2,
        /** Recording on the button. */
        recordingManual = 3
    };
    /** A receiver's output routing (SARN and Dravik receivers): the output setting and the
        safety channel on the device, and for the timecode routings the output setting plus
        bit (value - 3) of the timecode byte. */
    enum RoutingType : int
    {
        Split = 0,
        Merged = 1,
        /** The safety channel on, with the output setting 1. */
        Safety = 2,
        Timecode1 = 3,
        Timecode2 = 4,
        Timecode3 = 5,
        Timecode4 = 6,
        Timecode5 = 7
    };
    /** The receiver's timecode frame rate; its wire code is the SARN receiver's
        frameRateCode. */
    enum FrameRate : int
    {
        Fps23_98 = 0,
        Fps24 = 1,
        Fps25 = 2,
        Fps29_97DropFrame = 3,
        Fps29_97 = 4,
        Fps30 = 5
    };
};

/** Where a USB transmitter's switch to mass storage stands. */
enum MassStorageState : int
{
    massStorageIdle = 0,
    /** Asked for, or under way. */
    massStorageSwitching = 1,
    massStorageFailed = 2
};

namespace MicrophoneTypes
{
    /** The channel mode of the two-channel USB audio interface: both inputs on one channel,
        each on its own, or the first input in stereo. */
    enum ChannelModeType : int
    {
        Merged = 0,
        Split = 1,
        StereoInput1 = 2
    };
}
