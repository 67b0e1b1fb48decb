#pragma once

#include "devices/wireless/WirelessRxDevice.h"

#include <atomic>
#include <cstdint>
#include <optional>

/** The Wireless SARN receiver (products 88 and 97).

    Its output routing is one value over three device settings: the output setting (command
    6), the safety channel (command 7) and, for the timecode routings, a bit of the timecode
    byte (command 39). The routing is derived from the device whenever the output setting or
    the safety channel changes outside a routing change of the user's. The receiver can also
    generate timecode (command 40 holds the frame rate, the real-time flag and the position).

    timecodeOptional: the settings read goes on when the unit does not answer commands 40 or
    39 (units without timecode). */
class WSarnRx : public WirelessRxDevice,
                public WirelessPairing,
                public WirelessBackLight,
                public WirelessGainAssist,
                public WirelessSafetyChannel,
                public WirelessChargeCase
{
public:
    using RoutingType = WirelessDeviceTypes::RoutingType;
    using FrameRate = WirelessDeviceTypes::FrameRate;

    WSarnRx (HidDevices& devices, bool timecodeOptional);
    ~WSarnRx() override;

    /** Commands 10 (marker) and 19 (record); mute cannot be set on this receiver and goes
        out as none. */
    Property<ButtonModeType> buttonMode { buttonNone };
    Property<RoutingType> routing { Split };
    /** Bit 7 of the timecode byte. */
    Property<bool> timecodeEnabled { false };
    Property<FrameRate> frameRate { Fps23_98 };
    Property<bool> timecodeRealTime { false };
    /** The timecode position in samples at 48 kHz. */
    Property<juce::uint32> timecodeValue { 0 };
    /** Command 39 whole: bit 7 on, bits 0 to 6 the timecode routings chosen since it was last
        written 0. */
    Property<juce::uint8> timecodeByte { 0 };
    /** Command 36. */
    Property<bool> plugInDetect { false };
    /** Command 37. */
    Property<HighPassFiltrable> highPassFilter { {} };
    /** Sends the timecode settings with the real-time flag off and the position 0. */
    sigslot::signal_st<> resetTimecode;

    /** True while a routing change stores the safety channel and the output setting, so that
        the routing is not derived back from them meanwhile. Message thread. */
    bool routingUpdateInProgress = false;
    /** From the start of a settings read until it completes: switching the timecode on sends
        no timecode settings meanwhile, since the read brings the device's. Stays set after a
        read that stopped early. */
    std::atomic<bool> settingsReadPending { false };
    const bool timecodeOptional;

    bool poll (bool synchronous) override;
    void readSettings() override;

    /** A write of command 40 with the rate's code (bit 7 for real time) and the position;
        false, with nothing sent, for a rate outside the enum. Any thread; it sends whatever
        suppressWrites says. */
    bool sendTimecode (FrameRate rate, bool realTime, juce::uint32 value);
    /** A read of command 40; false (nothing changed) when the unit does not answer. A code
        outside the table leaves rate as it was. */
    bool readTimecode (FrameRate& rate, bool& realTime, juce::uint32& value);

    /** The wire code of a rate (6, 30 frames per second, for any other value). */
    static juce::uint8 frameRateCode (FrameRate rate) noexcept;
    /** "hh:mm:ss:ff" of a position in samples at 48 kHz ("hh:mm:ss;ff" at drop-frame). */
    static juce::String timecodeText (FrameRate rate, juce::uint32 samples);

    /** Safety when safety is 1, else the output setting taken as a routing. */
    void setRoutingFromDevice (juce::uint8 outputSetting, juce::uint8 safety);
    /** Record beats marker. */
    void setButtonModeFromFlags (bool markerFlag, bool recordFlag);

private:
    struct Settings;

    void writeButtonMode (ButtonModeType m);
    void writePlugInDetect (bool on);
    void writeHighPassFilter (HighPassFiltrable value);
    void writeTimecodeByte (juce::uint8 value);
    void sendTimecodeSettings();
    void sendTimecodeReset();
    void setTimecodeEnabled (bool on);
    /** The rest of a switch of the timecode, once the byte (or no answer) has come:
        storingRead and readPending as they were at the switch. */
    void finishTimecodeSwitch (bool on, bool storingRead, bool readPending, std::optional<std::uint8_t> current);
    void onRoutingChanged (RoutingType r);
    void onOutputSettingChanged (juce::uint8 value);
    void onSafetyChannelChanged (juce::uint8 value);
    void onChargeCaseChanged (bool present);
    void storeSettings (const Settings& read);
    /** Sets a property the receiver derives from another change, then writes it once. */
    template <typename T, typename Write>
    void storeAndWrite (Property<T>& property, T value, Write write);
    /** Queues a one-byte write of one of the receiver's own settings. */
    void queueByte (const void* value, std::uint8_t number, std::uint8_t byte);

    std::vector<sigslot::scoped_connection> sarnConnections;
};

//==============================================================================
/** The Wireless SARN transmitter on USB (products 86 and 95). Its button mode is two flags,
    the marker flag (command 10) and the mute lock (command 4); recording on the button
    cannot be set on it and goes out and reads back as none. */
class WSarnTx : public WirelessTxDevice,
                public WirelessGainAssist,
                public WirelessLEDsBrightness,
                public WirelessRecMode,
                public WirelessChargeCase,
                public WirelessDropoutEnabled
{
public:
    explicit WSarnTx (HidDevices& devices);
    ~WSarnTx() override;

    Property<ButtonModeType> buttonMode { buttonNone };
    /** Command 37. */
    Property<HighPassFiltrable> highPassFilter { {} };
    /** Command 35: only 1 reads as on. */
    Property<bool> timeoutEnabled { false };

    bool poll (bool synchronous) override;
    void readSettings() override;

    /** Marker beats mute. */
    void setButtonModeFromFlags (bool markerFlag, bool muteFlag);

private:
    void writeButtonMode (ButtonModeType m);
    void queueByte (const void* value, std::uint8_t number, std::uint8_t byte);

    std::vector<sigslot::scoped_connection> sarnConnections;
};
