#pragma once

#include "devices/wireless/WirelessRxDevice.h"

#include <atomic>

/** The Vantorel II transmitter (product 110): what the transmitter base polls, no settings. */
class VantorelIITx : public WirelessTxDevice
{
public:
    explicit VantorelIITx (HidDevices& devices);
    ~VantorelIITx() override;

    void readSettings() override;
};

/** The Vantorel II receiver (product 112). It polls only what the device base does (the
    battery level); its own properties are held for the session and the pages, and no
    command reads or writes them. */
class VantorelIIRx : public WirelessRxDevice
{
public:
    using RoutingType = WirelessDeviceTypes::RoutingType;
    using FrameRate = WirelessDeviceTypes::FrameRate;

    VantorelIIRx (HidDevices& devices, bool fixedOutput);
    ~VantorelIIRx() override;

    Property<ButtonModeType> buttonMode { buttonNone };
    Property<RoutingType> routing { Split };
    Property<bool> timecodeEnabled { false };
    Property<FrameRate> frameRate { Fps23_98 };
    Property<bool> timecodeRealTime { false };
    Property<juce::uint32> timecodeValue { 0 };
    Property<juce::uint8> timecodeByte { 0 };
    Property<bool> plugInDetect { false };
    Property<HighPassFiltrable> highPassFilter { {} };
    sigslot::signal_st<> resetTimecode;
    std::atomic<bool> settingsReadPending { false };

    bool poll (bool synchronous) override;
    void readSettings() override;
};

/** The Quillet microphone (product 99, and 61 under the second vendor id): a transmitter of
    its own, with its button (marker or none, command 10), high-pass filter (37), time-out (35),
    mute lock (4) and three byte settings written together (11). */
class Quillet : public WirelessTxDevice,
                public WirelessGainAssist,
                public WirelessRecMode,
                public WirelessLEDsBrightness,
                public WirelessDropoutEnabled
{
public:
    explicit Quillet (HidDevices& devices);
    ~Quillet() override;

    /** Only marker reaches the device; any other mode goes out as none. */
    Property<ButtonModeType> buttonMode { buttonNone };
    Property<HighPassFiltrable> highPassFilter { {} };
    Property<bool> timeoutEnabled { false };
    Property<bool> muteLock { false };
    Property<juce::uint8> tripleByte0 { 0 }, tripleByte1 { 0 }, tripleByte2 { 0 };

    bool poll (bool synchronous) override;
    void readSettings() override;

private:
    struct Settings;

    void queueByte (const void* value, std::uint8_t number, std::uint8_t byte);
    void writeTriple();
    void storeSettings (const Settings& read);

    std::vector<sigslot::scoped_connection> quilletConnections;
};
