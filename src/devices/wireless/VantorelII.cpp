#include "devices/wireless/VantorelII.h"

#include <array>

namespace
{
    namespace QuilletCommand
    {
        enum : std::uint8_t
        {
            muteLock = 4,
            recordingEnable = 5,
            markerFlag = 10,
            triple = 11,
            ledBrightness = 12,
            alwaysRecording = 13,
            manualRecording = 19,
            gainAssist = 21,
            timeout = 35,
            highPass = 37
        };
    }
}

//==============================================================================
VantorelIITx::VantorelIITx (HidDevices& devices) : WirelessTxDevice (devices, 0)
{
}

VantorelIITx::~VantorelIITx()
{
    stopDeviceThreads();
}

void VantorelIITx::readSettings()
{
    // The kit's transmitter is only polled.
}

//==============================================================================
VantorelIIRx::VantorelIIRx (HidDevices& devices, bool fixed) : WirelessRxDevice (devices, fixed)
{
    convertOnModeChange = false;
}

VantorelIIRx::~VantorelIIRx()
{
    stopDeviceThreads();
}

bool VantorelIIRx::poll (bool synchronous)
{
    return WirelessDevice::poll (synchronous);
}

void VantorelIIRx::readSettings()
{
    settingsReadPending = true;
    settingsReadPending = false;
}

//==============================================================================
/** What one read of the microphone's own settings found (request thread to message thread). */
struct Quillet::Settings
{
    std::uint8_t marker = 0, highPass = 0, timeout = 0, lock = 0;
    bool tripleRead = false;
    std::array<std::uint8_t, 3> triple {};
    ValueStamps stamps;
};

Quillet::Quillet (HidDevices& devices)
    : WirelessTxDevice (devices, 0),
      WirelessGainAssist (*this, suppressWrites, QuilletCommand::gainAssist),
      WirelessRecMode (*this, suppressWrites, QuilletCommand::recordingEnable, QuilletCommand::alwaysRecording,
                       QuilletCommand::manualRecording, 0, false),
      WirelessLEDsBrightness (*this, suppressWrites, QuilletCommand::ledBrightness, 0, false),
      WirelessDropoutEnabled (*this, suppressWrites)
{
    readManual = true;
    writeEnable = false;

    quilletConnections.push_back (buttonMode.changed.connect ([this] (ButtonModeType m) {
        if (! suppressWrites)
            queueByte (&buttonMode, QuilletCommand::markerFlag, m == buttonMarker ? 1 : 0);
    }));
    quilletConnections.push_back (highPassFilter.changed.connect ([this] (HighPassFiltrable v) {
        if (! suppressWrites)
            queueByte (&highPassFilter, QuilletCommand::highPass, (std::uint8_t) v);
    }));
    quilletConnections.push_back (timeoutEnabled.changed.connect ([this] (bool on) {
        if (! suppressWrites)
            queueByte (&timeoutEnabled, QuilletCommand::timeout, on ? 1 : 0);
    }));
    quilletConnections.push_back (muteLock.changed.connect ([this] (bool on) {
        if (! suppressWrites)
            queueByte (&muteLock, QuilletCommand::muteLock, on ? 1 : 0);
    }));

    for (auto* b : { &tripleByte0, &tripleByte1, &tripleByte2 })
        quilletConnections.push_back (b->changed.connect ([this] (juce::uint8) { writeTriple(); }));
}

Quillet::~Quillet()
{
    // Before the feature bases go: a poll or a write must not find them half destroyed.
    stopDeviceThreads();
}

void Quillet::queueByte (const void* value, std::uint8_t number, std::uint8_t byte)
{
    queueWrite (value, [this, number, byte] { writeParameter (number, &byte, 1, 0); });
}

void Quillet::writeTriple()
{
    if (suppressWrites)
        return;

    // The three go out together: the changed one has its new value, the others theirs.
    queueWrite (&tripleByte0, [this, bytes = std::array<std::uint8_t, 3> { tripleByte0.get(), tripleByte1.get(), tripleByte2.get() }] {
        writeParameter (QuilletCommand::triple, bytes.data(), (std::uint8_t) bytes.size(), 0);
    });
}

bool Quillet::poll (bool synchronous)
{
    return WirelessTxDevice::poll (synchronous) && WirelessGainAssist::poll (synchronous);
}

void Quillet::readSettings()
{
    // Runs on the request thread; what it reads is stored on the message thread, in order.
    WirelessTxDevice::readSettings();
    WirelessGainAssist::poll (true);
    WirelessLEDsBrightness::readSettings();
    WirelessRecMode::readSettings();
    WirelessDropoutEnabled::readSettings();

    Settings read;
    read.stamps = stampsOf ({ &buttonMode, &highPassFilter, &timeoutEnabled, &muteLock, &tripleByte0 });
    const auto readByte = [this] (std::uint8_t number, std::uint8_t& out) { return readParameter (number, &out, 1, 0); };

    // The four stand or fall together, and the triple is read only after them.
    if (! readByte (QuilletCommand::markerFlag, read.marker) || ! readByte (QuilletCommand::highPass, read.highPass)
        || ! readByte (QuilletCommand::timeout, read.timeout) || ! readByte (QuilletCommand::muteLock, read.lock))
        return;

    read.tripleRead = readParameter (QuilletCommand::triple, read.triple.data(), (std::uint8_t) read.triple.size(), 0);
    applyOnMessageThread (false, [this, read] { storeSettings (read); });
}

void Quillet::storeSettings (const Settings& read)
{
    const juce::ScopedValueSetter<bool> svs (suppressWrites, true);

    // A value the user changed before the read went out keeps the user's value.
    const auto unlessWriting = [this, &read] (const void* value, auto store) {
        if (isCurrent (value, read.stamps))
            store();
    };

    unlessWriting (&buttonMode, [&] { buttonMode.set (read.marker == 1 ? buttonMarker : buttonNone); });
    unlessWriting (&highPassFilter, [&] { highPassFilter.set ((HighPassFiltrable) read.highPass); });
    unlessWriting (&timeoutEnabled, [&] { timeoutEnabled.set (read.timeout == 1); });
    unlessWriting (&muteLock, [&] { muteLock.set (read.lock == 1); });

    if (read.tripleRead)
    {
        unlessWriting (&tripleByte0, [&] {
            tripleByte0.set (read.triple[0]);
            tripleByte1.set (read.triple[1]);
            tripleByte2.set (read.triple[2]);
        });
    }
}
