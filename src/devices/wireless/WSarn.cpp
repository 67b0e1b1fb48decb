#include "devices/wireless/WSarn.h"

#include "audio/Timecode.h"

#include <algorithm>
#include <array>
#include <optional>

namespace
{
    namespace SarnCommand
    {
        enum : std::uint8_t
        {
            muteLock = 4,
            recordingEnable = 5,
            safetyChannel = 7,
            markerFlag = 10,
            ledBrightness = 12,
            alwaysRecording = 13,
            recordFlag = 19,
            manualRecording = 19,
            gainAssist = 21,
            timeout = 35,
            plugInDetect = 36,
            highPass = 37,
            timecodeByte = 39,
            timecodeSettings = 40
        };
    }

    /** The wire codes of the frame rates, in the enum's order: bits 1 and 2 the nominal rate
        (24, 25, 30 drop-frame, 30), bit 3 the 1000/1001 slow-down. */
    constexpr std::array<std::uint8_t, 6> sarnFrameRateCodes { 8, 0, 2, 12, 14, 6 };

    constexpr std::uint8_t sarnTimecodeOn = 0x80;

    bool isSarnFrameRate (int rate) noexcept { return rate >= 0 && rate < (int) sarnFrameRateCodes.size(); }
}

//==============================================================================
/** What one settings read of the receiver found (request thread to message thread). */
struct WSarnRx::Settings
{
    /** Every read the settings need answered (with timecodeOptional, 40 and 39 may not). */
    bool complete = false;
    bool timecodeRead = false;
    std::uint8_t marker = 0, record = 0, plugIn = 0, highPass = 0, byte = 0;
    /** -1 when command 40 carried a code outside the table. */
    int rate = -1;
    bool realTime = false;
    juce::uint32 value = 0;
    ValueStamps stamps;
};

WSarnRx::WSarnRx (HidDevices& devices, bool optional)
    : WirelessRxDevice (devices, false),
      WirelessPairing (*this, suppressWrites),
      WirelessBackLight (*this, suppressWrites),
      WirelessGainAssist (*this, suppressWrites, SarnCommand::gainAssist),
      WirelessSafetyChannel (*this, suppressWrites),
      WirelessChargeCase (*this, suppressWrites),
      timecodeOptional (optional)
{
    // The gain of each mode is the receiver's own: a mode change carries nothing over.
    convertOnModeChange = false;

    sarnConnections.push_back (buttonMode.changed.connect ([this] (ButtonModeType m) { writeButtonMode (m); }));
    sarnConnections.push_back (routing.changed.connect ([this] (RoutingType r) { onRoutingChanged (r); }));
    sarnConnections.push_back (timecodeEnabled.changed.connect ([this] (bool on) { setTimecodeEnabled (on); }));
    sarnConnections.push_back (frameRate.changed.connect ([this] (FrameRate) { sendTimecodeSettings(); }));
    sarnConnections.push_back (timecodeRealTime.changed.connect ([this] (bool) { sendTimecodeSettings(); }));
    sarnConnections.push_back (timecodeValue.changed.connect ([this] (juce::uint32) { sendTimecodeSettings(); }));
    sarnConnections.push_back (plugInDetect.changed.connect ([this] (bool on) { writePlugInDetect (on); }));
    sarnConnections.push_back (highPassFilter.changed.connect ([this] (HighPassFiltrable v) { writeHighPassFilter (v); }));
    sarnConnections.push_back (resetTimecode.connect ([this] { sendTimecodeReset(); }));
    sarnConnections.push_back (timecodeByte.changed.connect ([this] (juce::uint8 v) { writeTimecodeByte (v); }));
    sarnConnections.push_back (outputSetting.changed.connect ([this] (juce::uint8 v) { onOutputSettingChanged (v); }));
    sarnConnections.push_back (channel.changed.connect ([this] (juce::uint8 v) { onSafetyChannelChanged (v); }));
    sarnConnections.push_back (present.changed.connect ([this] (bool p) { onChargeCaseChanged (p); }));
}

WSarnRx::~WSarnRx()
{
    // Before the feature bases go: a poll or a write must not find them half destroyed.
    stopDeviceThreads();
}

//==============================================================================
juce::uint8 WSarnRx::frameRateCode (FrameRate rate) noexcept
{
    return isSarnFrameRate ((int) rate) ? sarnFrameRateCodes[(size_t) rate] : (juce::uint8) 6;
}

juce::String WSarnRx::timecodeText (FrameRate rate, juce::uint32 samples)
{
    Timecode tc;
    samplesToTimecode (tc, frameRateCode (rate), samples);
    return juce::String::formatted (rate == Fps29_97DropFrame ? "%02d:%02d:%02d;%02d" : "%02d:%02d:%02d:%02d", (int) tc.hours,
                                    (int) tc.minutes, (int) tc.seconds, (int) tc.frames);
}

bool WSarnRx::sendTimecode (FrameRate rate, bool realTime, juce::uint32 value)
{
    if (! isSarnFrameRate ((int) rate))
        return false;

    const std::array<std::uint8_t, 5> bytes { (std::uint8_t) (frameRateCode (rate) | (realTime ? 0x80 : 0)), (std::uint8_t) value,
                                              (std::uint8_t) (value >> 8), (std::uint8_t) (value >> 16), (std::uint8_t) (value >> 24) };
    return writeParameter (SarnCommand::timecodeSettings, bytes.data(), (std::uint8_t) bytes.size(), 0);
}

bool WSarnRx::readTimecode (FrameRate& rate, bool& realTime, juce::uint32& value)
{
    std::array<std::uint8_t, 5> bytes {};

    if (! readParameter (SarnCommand::timecodeSettings, bytes.data(), (std::uint8_t) bytes.size(), 0))
        return false;

    const auto code = (std::uint8_t) (bytes[0] & 0x7F);
    const auto* found = std::find (sarnFrameRateCodes.begin(), sarnFrameRateCodes.end(), code);

    if (found != sarnFrameRateCodes.end())
        rate = (FrameRate) (found - sarnFrameRateCodes.begin());

    realTime = (bytes[0] & 0x80) != 0;
    value = (juce::uint32) bytes[1] | ((juce::uint32) bytes[2] << 8) | ((juce::uint32) bytes[3] << 16) | ((juce::uint32) bytes[4] << 24);
    return true;
}

//==============================================================================
void WSarnRx::queueByte (const void* value, std::uint8_t number, std::uint8_t byte)
{
    queueWrite (value, [this, number, byte] { writeParameter (number, &byte, 1, 0); });
}

void WSarnRx::writeButtonMode (ButtonModeType m)
{
    if (suppressWrites)
        return;

    const std::uint8_t marker = m == buttonMarker ? 1 : 0, record = m == buttonRecord ? 1 : 0;
    queueWrite (&buttonMode, [this, marker, record] {
        writeParameter (SarnCommand::markerFlag, &marker, 1, 0);
        writeParameter (SarnCommand::recordFlag, &record, 1, 0);
    });
}

void WSarnRx::writePlugInDetect (bool on)
{
    if (! suppressWrites)
        queueByte (&plugInDetect, SarnCommand::plugInDetect, on ? 1 : 0);
}

void WSarnRx::writeHighPassFilter (HighPassFiltrable value)
{
    if (! suppressWrites)
        queueByte (&highPassFilter, SarnCommand::highPass, (std::uint8_t) value);
}

void WSarnRx::writeTimecodeByte (juce::uint8 value)
{
    if (! suppressWrites)
        queueByte (&timecodeByte, SarnCommand::timecodeByte, value == 0 ? (std::uint8_t) 0 : (std::uint8_t) (value | sarnTimecodeOn));
}

void WSarnRx::sendTimecodeSettings()
{
    if (suppressWrites)
        return;

    queueWrite (&frameRate, [this, rate = frameRate.get(), realTime = timecodeRealTime.get(), value = timecodeValue.get()] {
        sendTimecode (rate, realTime, value);
    });
}

void WSarnRx::sendTimecodeReset()
{
    // A request of the user's, whatever is being stored: the position starts again from 0.
    queueWrite (&frameRate, [this, rate = frameRate.get()] { sendTimecode (rate, false, 0); });
}

void WSarnRx::setTimecodeEnabled (bool on)
{
    // The byte is read on the request thread, behind the writes queued before it (so bits a
    // routing change has just sent are in it); the rest follows on the message thread once
    // the answer is in, as things stood when the switch changed. The message thread never
    // waits for the unit.
    const bool storingRead = suppressWrites;
    const bool readPending = settingsReadPending;
    auto readByte = [this, on, storingRead, readPending] {
        std::uint8_t current = 0;
        const bool answered = readParameter (SarnCommand::timecodeByte, &current, 1, 0);

        applyOnMessageThread (false, [this, on, storingRead, readPending, answered, current] {
            finishTimecodeSwitch (on, storingRead, readPending, answered ? std::optional<std::uint8_t> (current) : std::nullopt);
        });
    };

    // The user's switch holds back what a settings read brings of the byte meanwhile; a read
    // value being stored is no write.
    if (storingRead)
        queueExchange (std::move (readByte));
    else
        queueWrite (&timecodeByte, std::move (readByte));
}

void WSarnRx::finishTimecodeSwitch (bool on, bool storingRead, bool readPending, std::optional<std::uint8_t> current)
{
    const juce::ScopedValueSetter<bool> svs (suppressWrites, storingRead);

    if (current.has_value())
    {
        auto next = (juce::uint8) 0;

        if (on)
        {
            next = (juce::uint8) (*current | sarnTimecodeOn);

            if (! readPending)
                queueWrite (&frameRate, [this, rate = frameRate.get(), realTime = timecodeRealTime.get(), value = timecodeValue.get()] {
                    sendTimecode (rate, realTime, value);
                });
        }

        storeAndWrite (timecodeByte, next, [this, next] { writeTimecodeByte (next); });
    }

    if (! on && (int) routing.get() >= Timecode1)
        storeAndWrite (routing, Merged, [this] { onRoutingChanged (Merged); });
}

template <typename T, typename Write>
void WSarnRx::storeAndWrite (Property<T>& property, T value, Write write)
{
    if (property.get() == value)
        return;

    // A record joined to the property sets it again when it follows: stored with writes
    // suppressed, so that only the one write below goes out.
    {
        const juce::ScopedValueSetter<bool> svs (suppressWrites, true);
        property.set (value);
    }

    if (! suppressWrites)
        write();
}

//==============================================================================
void WSarnRx::onRoutingChanged (RoutingType r)
{
    if (suppressWrites)
        return;

    // Outside the enum: its timecode bit would fall outside the timecode routings' bits.
    if ((int) r < Split || (int) r > Timecode5)
        return;

    if ((int) r >= Timecode1)
    {
        const auto next = (juce::uint8) (timecodeByte.get() | (1 << ((int) r - Timecode1)));
        storeAndWrite (timecodeByte, next, [this, next] { writeTimecodeByte (next); });
    }

    const auto safety = (juce::uint8) (r == Safety ? 1 : 0);
    const auto output = (juce::uint8) (r == Safety ? 1 : (int) r);

    const juce::ScopedValueSetter<bool> svs (routingUpdateInProgress, true);

    if (channel.get() != safety)
        channel.set (safety);

    storeAndWrite (outputSetting, output, [this, output] { writeOutputSetting (output); });
}

void WSarnRx::setRoutingFromDevice (juce::uint8 output, juce::uint8 safety)
{
    const auto r = safety == 1 ? Safety : (RoutingType) output;

    if (routing.get() != r)
        routing.set (r);
}

void WSarnRx::onOutputSettingChanged (juce::uint8 value)
{
    if (! routingUpdateInProgress)
        setRoutingFromDevice (value, channel.get());
}

void WSarnRx::onSafetyChannelChanged (juce::uint8 value)
{
    if (! routingUpdateInProgress)
        setRoutingFromDevice (outputSetting.get(), value);
}

void WSarnRx::onChargeCaseChanged (bool inCase)
{
    if (blockTransmitters.get() != inCase)
        blockTransmitters.set (inCase);
}

void WSarnRx::setButtonModeFromFlags (bool markerFlag, bool recordFlag)
{
    const auto m = recordFlag ? buttonRecord : (markerFlag ? buttonMarker : buttonNone);

    if (buttonMode.get() != m)
        buttonMode.set (m);
}

//==============================================================================
bool WSarnRx::poll (bool synchronous)
{
    if (! WirelessRxDevice::poll (synchronous) || ! WirelessSafetyChannel::poll (synchronous))
        return false;

    return WirelessPairing::poll (synchronous) && WirelessBackLight::poll (synchronous) && WirelessGainAssist::poll (synchronous)
        && WirelessChargeCase::poll (synchronous);
}

void WSarnRx::readSettings()
{
    // Runs on the request thread; what it read is stored on the message thread, behind the
    // stores of the reads before it.
    settingsReadPending = true;
    WirelessRxDevice::readSettings();
    WirelessSafetyChannel::readSettings();

    Settings read;
    read.stamps = stampsOf ({ &buttonMode, &timecodeByte, &frameRate, &plugInDetect, &highPassFilter });
    const auto readByte = [this] (std::uint8_t number, std::uint8_t& out) { return readParameter (number, &out, 1, 0); };

    if (readByte (SarnCommand::markerFlag, read.marker) && readByte (SarnCommand::recordFlag, read.record)
        && readByte (SarnCommand::plugInDetect, read.plugIn) && readByte (SarnCommand::highPass, read.highPass))
    {
        auto rate = (FrameRate) -1;
        read.timecodeRead = readTimecode (rate, read.realTime, read.value);
        read.rate = (int) rate;

        if (read.timecodeRead || timecodeOptional)
        {
            const bool byteRead = readByte (SarnCommand::timecodeByte, read.byte);

            if (! byteRead)
                read.byte = 0;

            read.complete = byteRead || timecodeOptional;
        }
    }

    applyOnMessageThread (false, [this, read] { storeSettings (read); });
}

void WSarnRx::storeSettings (const Settings& read)
{
    const juce::ScopedValueSetter<bool> svs (suppressWrites, true);
    setRoutingFromDevice (outputSetting.get(), channel.get());

    if (! read.complete)
        return;

    // A value the user changed before the read went out keeps the user's value. Each is
    // decided before anything is stored: a store can queue work of its own.
    const bool buttonCurrent = isCurrent (&buttonMode, read.stamps), byteCurrent = isCurrent (&timecodeByte, read.stamps),
               rateCurrent = isCurrent (&frameRate, read.stamps), plugInCurrent = isCurrent (&plugInDetect, read.stamps),
               highPassCurrent = isCurrent (&highPassFilter, read.stamps);

    if (buttonCurrent)
        setButtonModeFromFlags (read.marker == 1, read.record == 1);

    if (byteCurrent)
        timecodeEnabled.set ((read.byte & sarnTimecodeOn) != 0);

    if (read.timecodeRead && rateCurrent)
    {
        if (read.rate >= 0)
            frameRate.set ((FrameRate) read.rate);

        timecodeRealTime.set (read.realTime);
        timecodeValue.set (read.value);
    }

    if (byteCurrent)
        timecodeByte.set (read.byte);

    if (plugInCurrent)
        plugInDetect.set (read.plugIn == 1);

    if (highPassCurrent)
        highPassFilter.set ((HighPassFiltrable) read.highPass);

    settingsReadPending = false;
}

//==============================================================================
WSarnTx::WSarnTx (HidDevices& devices)
    : WirelessTxDevice (devices, 0),
      WirelessGainAssist (*this, suppressWrites, SarnCommand::gainAssist),
      WirelessLEDsBrightness (*this, suppressWrites, SarnCommand::ledBrightness, 0, false),
      WirelessRecMode (*this, suppressWrites, SarnCommand::recordingEnable, SarnCommand::alwaysRecording, SarnCommand::manualRecording, 0, false),
      WirelessChargeCase (*this, suppressWrites),
      WirelessDropoutEnabled (*this, suppressWrites)
{
    readManual = true;
    writeEnable = false;

    sarnConnections.push_back (buttonMode.changed.connect ([this] (ButtonModeType m) { writeButtonMode (m); }));
    sarnConnections.push_back (highPassFilter.changed.connect ([this] (HighPassFiltrable v) {
        if (! suppressWrites)
            queueByte (&highPassFilter, SarnCommand::highPass, (std::uint8_t) v);
    }));
    sarnConnections.push_back (timeoutEnabled.changed.connect ([this] (bool on) {
        if (! suppressWrites)
            queueByte (&timeoutEnabled, SarnCommand::timeout, on ? 1 : 0);
    }));
}

WSarnTx::~WSarnTx()
{
    stopDeviceThreads();
}

void WSarnTx::queueByte (const void* value, std::uint8_t number, std::uint8_t byte)
{
    queueWrite (value, [this, number, byte] { writeParameter (number, &byte, 1, 0); });
}

void WSarnTx::writeButtonMode (ButtonModeType m)
{
    if (suppressWrites)
        return;

    // The device has no recording on the button: record goes out as none.
    const std::uint8_t marker = m == buttonMarker ? 1 : 0, muteLock = m == buttonMute ? 0 : 1;
    queueWrite (&buttonMode, [this, marker, muteLock] {
        writeParameter (SarnCommand::markerFlag, &marker, 1, 0);
        writeParameter (SarnCommand::muteLock, &muteLock, 1, 0);
    });
}

void WSarnTx::setButtonModeFromFlags (bool markerFlag, bool muteFlag)
{
    const auto m = markerFlag ? buttonMarker : (! muteFlag ? buttonMute : buttonNone);

    if (buttonMode.get() != m)
        buttonMode.set (m);
}

bool WSarnTx::poll (bool synchronous)
{
    return WirelessTxDevice::poll (synchronous) && WirelessChargeCase::poll (synchronous) && WirelessGainAssist::poll (synchronous);
}

void WSarnTx::readSettings()
{
    WirelessTxDevice::readSettings();
    WirelessGainAssist::poll (true);
    WirelessLEDsBrightness::readSettings();
    WirelessRecMode::readSettings();
    WirelessDropoutEnabled::readSettings();

    std::uint8_t marker = 0, muteLock = 0, highPass = 0, timeout = 0;
    auto stamps = stampsOf ({ &buttonMode, &highPassFilter, &timeoutEnabled });
    const auto readByte = [this] (std::uint8_t number, std::uint8_t& out) { return readParameter (number, &out, 1, 0); };

    if (! readByte (SarnCommand::markerFlag, marker) || ! readByte (SarnCommand::muteLock, muteLock)
        || ! readByte (SarnCommand::highPass, highPass) || ! readByte (SarnCommand::timeout, timeout))
        return;

    applyOnMessageThread (false, [this, marker, muteLock, highPass, timeout, stamps = std::move (stamps)] {
        const juce::ScopedValueSetter<bool> svs (suppressWrites, true);

        if (isCurrent (&buttonMode, stamps))
            setButtonModeFromFlags (marker == 1, muteLock != 0);

        if (isCurrent (&highPassFilter, stamps))
            highPassFilter.set ((HighPassFiltrable) highPass);

        if (isCurrent (&timeoutEnabled, stamps))
            timeoutEnabled.set (timeout == 1);
    });
}
