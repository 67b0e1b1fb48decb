#include "devices/wireless/WirelessTxDevice.h"

#include "core/DelayedCall.h"
#include "devices/StorageVolumes.h"
#include "devices/wireless/WirelessCommands.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidRequests.h"

#include <array>

using Types = WirelessDeviceTypes;
namespace Command = WirelessProtocol::Command;
namespace Parameter = WirelessProtocol::TransmitterParameter;

namespace
{
    std::array<std::uint8_t, 4> txLittleEndian (juce::uint32 v)
    {
        return { (std::uint8_t) v, (std::uint8_t) (v >> 8), (std::uint8_t) (v >> 16), (std::uint8_t) (v >> 24) };
    }

    /** One identity-channel exchange: [0, read ? 1 : 0, 0, value...]; the reply's bytes 3-6
        carry the value of a read. */
    bool identityExchange (int deviceId, HidDevices& devices, bool read, juce::uint32& value)
    {
        std::array<std::uint8_t, WirelessProtocol::identityLength> request {}, reply {};
        request[1] = read ? 1 : 0;

        if (! read)
        {
            const auto bytes = txLittleEndian (value);
            std::copy (bytes.begin(), bytes.end(), request.begin() + 3);
        }

        HidDeviceHandle handle (&devices, deviceId);

        if (sendHidRequest (WirelessProtocol::identityReport, 0, request.data(), (std::uint16_t) request.size(), reply.data(),
                            (std::uint8_t) reply.size(), deviceId, devices, true, WirelessProtocol::readTimeoutMs)
                != hidRequestOk
            || reply[1] != WirelessProtocol::accepted)
            return false;

        if (read)
            value = (juce::uint32) reply[3] | ((juce::uint32) reply[4] << 8) | ((juce::uint32) reply[5] << 16) | ((juce::uint32) reply[6] << 24);

        return true;
    }
}

//==============================================================================
WirelessTxDevice::WirelessTxDevice (HidDevices& devices, int skipRead) : WirelessDevice (devices, skipRead)
{
    txConnections.push_back (auxiliaryFlag.changed.connect ([this] (bool on) { writeAuxiliaryFlag (on); }));
    txConnections.push_back (recordingFormat.changed.connect ([this] (juce::uint8 v) {
        if (! suppressWrites)
            writeRecordingFormat (v);
    }));
}

WirelessTxDevice::~WirelessTxDevice()
{
    stopDeviceThreads();
}

void WirelessTxDevice::readSettings()
{
    WirelessDevice::readSettings();

    juce::uint8 format = 0;
    const auto formatStamp = stampOf (&recordingFormat);

    if (readRecordingFormat (format))
        storeDeviceRead (&recordingFormat, formatStamp, [this, format] { recordingFormat.set (format); });

    juce::uint32 identity = 0;
    const auto identityStamp = stampOf (&rfid);

    if (readRfid (boundId, *hidDevices, identity))
        storeDeviceRead (&rfid, identityStamp, [this, identity] { rfid.set (identity); });

    // After the flag read above has been stored.
    applyOnMessageThread (false, [this] {
        if (deviceModeFlag.get())
            clearModeFlagLater();
    });
}

void WirelessTxDevice::clearModeFlagLater()
{
    // Cleared half a second later without waiting for an answer, whether or not the model is
    // still there then; only the registry must be. The model sends it from its request thread.
    callAfterDelay (500, [self = selfReference, id = boundId.load(), devices = juce::WeakReference<HidDevices> (hidDevices)] {
        const std::scoped_lock sl (self->lock);

        if (auto* m = self->model)
            m->queueExchange ([m, id] { hidCommandSetFlag (id, m->getHidDevices(), false, true); });
        else if (auto* d = devices.get())
            hidCommandSetFlag (id, *d, false, true);
    });
}

bool WirelessTxDevice::enterStorageMode (bool)
{
    return true;
}

bool WirelessTxDevice::readRecordingFormat (juce::uint8& out)
{
    return readParameter (Command::recordingFormat, &out, 1, 0);
}

bool WirelessTxDevice::writeRecordingFormat (juce::uint8 value)
{
    queueWrite (&recordingFormat, [this, value] { writeParameter (Command::recordingFormat, &value, 1, 0); });
    return true;
}

bool WirelessTxDevice::writeAuxiliaryFlag (bool on)
{
    if (deviceId.get() == -1)
        return false;

    queueWrite (&auxiliaryFlag, [this, value = (std::uint8_t) (on ? 1 : 0)] { writeParameter (Command::auxiliaryFlag, &value, 1, 0); });
    return true;
}

bool WirelessTxDevice::readRfid (int deviceId, HidDevices& devices, juce::uint32& out)
{
    juce::uint32 value = 0;

    if (! identityExchange (deviceId, devices, true, value))
        return false;

    out = value;
    return true;
}

bool WirelessTxDevice::writeRfid (int deviceId, HidDevices& devices, juce::uint32 value)
{
    return identityExchange (deviceId, devices, false, value);
}

juce::String WirelessTxDevice::findStorageDrive (const juce::String& serialText)
{
    return findRemovableVolumeBySerial (serialText);
}

//==============================================================================
WirelessTxThruDevice::WirelessTxThruDevice (HidDevices& devices, int n, const WirelessDevice& receiverModel)
    : WirelessTxDevice (devices, 0),
      WirelessRecMode (*this, suppressWrites, Parameter::recordingEnabled, Parameter::alwaysRecording, Parameter::manualRecording,
                       (std::uint8_t) (Command::firstThrough + n), true),
      WirelessButtonMode (*this, suppressWrites, 1, nullptr, Parameter::markerMode, Parameter::muteLock,
                          (std::uint8_t) (Command::firstThrough + n), true),
      WirelessQuilletLockMute (*this, suppressWrites, (std::uint8_t) (Command::firstThrough + n)),
      WirelessGainAssist (*this, suppressWrites, (std::uint8_t) (Command::firstGainAssist + n)),
      WirelessLEDsBrightness (*this, suppressWrites, Parameter::ledBrightness, (std::uint8_t) (Command::firstThrough + n), true),
      WirelessLavGain (*this, suppressWrites, Parameter::lavalierGain, (std::uint8_t) (Command::firstThrough + n), true),
      WirelessHpf (*this, suppressWrites, n),
      WirelessTimeoutEnabled (*this, suppressWrites, n),
      transmitterIndex (n),
      receiver (receiverModel)
{
    thruConnections.push_back (connected.changed.connect ([this] (bool) { refreshSent = false; }));
    thruConnections.push_back (haltRequested.changed.connect ([this] (bool halt) {
        if (! halt)
            return;

        stopPolling();
        queueExchange ([this] {
            const std::uint8_t one = 1;
            writeParameter ((std::uint8_t) (Command::firstThrough + transmitterIndex), &one, 1, Parameter::halt);
        });
    }));
    thruConnections.push_back (noiseReduction.changed.connect ([this] (Types::NoiseReductionMode v) {
        if (suppressWrites)
            return;

        writeOwn ([this, value = (std::uint8_t) v] { writeParameter (Command::noiseReduction, &value, 1, (std::uint8_t) (transmitterIndex + 1)); });
    }));
}

WirelessTxThruDevice::~WirelessTxThruDevice()
{
    stopDeviceThreads();
}

void WirelessTxThruDevice::writeOwn (std::function<void()> write)
{
    ownEcho.queued();
    queueExchange ([this, write = std::move (write)] {
        write();
        ownEcho.done();
    });
}

void WirelessTxThruDevice::readSettings() {}

bool WirelessTxThruDevice::isLegacyFirmware (const FirmwareVersion& version) const
{
    return receiver.isLegacyFirmware (version);
}

void WirelessTxThruDevice::writeName (juce::String text)
{
    if (! suppressWrites)
        queueWrite (&name, [this, text] { writeTextParameter (text, (std::uint8_t) (Command::firstName + transmitterIndex)); });
}

void WirelessTxThruDevice::writeDeviceTime (juce::uint32 seconds)
{
    if (suppressWrites)
        return;

    queueWrite (&deviceTime, [this, bytes = txLittleEndian (seconds)] {
        writeParameter ((std::uint8_t) (Command::firstThrough + transmitterIndex), bytes.data(), 4,
                        (std::uint8_t) (Parameter::firstClock + transmitterIndex));
    });
}

bool WirelessTxThruDevice::writeRecordingFormat (juce::uint8 value)
{
    writeOwn ([this, value] { writeParameter ((std::uint8_t) (Command::firstThrough + transmitterIndex), &value, 1, Parameter::recordingFormat); });
    return true;
}

void WirelessTxThruDevice::sendRefresh()
{
    const std::uint8_t zero = 0;
    writeParameter ((std::uint8_t) (Command::firstRefresh + transmitterIndex), &zero, 1, 0);
}

void WirelessTxThruDevice::setTimeQuietly (juce::uint32 seconds)
{
    storeRead (deviceTime, seconds);
}

//==============================================================================
bool WirelessTxThruDevice::readTransmitterStatus (WirelessProtocol::TransmitterStatus& out)
{
    const int valueBytes = getPacketLength() - 2;
    std::vector<std::uint8_t> block ((size_t) valueBytes, 0);
    const bool ok = readParameter ((std::uint8_t) (Command::firstStatus + transmitterIndex), block.data(), (std::uint8_t) valueBytes, 0);
    const auto t = juce::Time::currentTimeMillis();

    if (! ok)
    {
        lastFailureTime = t;
        return false;
    }

    // A status that follows a failure closely may be stale.
    if (t - lastFailureTime < 1150)
        return false;

    out = WirelessProtocol::parseTransmitterStatus (block.data(), valueBytes);
    return true;
}

bool WirelessTxThruDevice::poll (bool synchronous)
{
    WirelessProtocol::TransmitterStatus status;
    const auto stamps = statusStamps();

    if (! readTransmitterStatus (status))
        return false;

    statusProductId = status.productId;

    if (status.productId == 0)
    {
        // One refresh request per absence; a change of `connected` re-arms it.
        if (! refreshSent.exchange (true))
            sendRefresh();

        return false;
    }

    if (periodicRefresh)
    {
        if (pollCount < 60)
        {
            ++pollCount;
        }
        else
        {
            pollCount = 0;
            sendRefresh();
        }
    }

    nameReadBlocked = status.firmwareWord == 0 || status.serial == 0;
    applyOnMessageThread (synchronous, [this, status, stamps] { applyStatus (status, stamps); });
    return true;
}

WirelessTxThruDevice::StatusStamps WirelessTxThruDevice::statusStamps() const
{
    return { WirelessRecMode::readStamp(), WirelessButtonMode::readStamp(), WirelessQuilletLockMute::readStamp(),
             WirelessGainAssist::readStamp(), WirelessLEDsBrightness::readStamp(), WirelessLavGain::readStamp(),
             WirelessHpf::readStamp(), WirelessTimeoutEnabled::readStamp(), ownEcho.beforeRead() };
}

bool WirelessTxThruDevice::takeAnyDirty (const StatusStamps& stamps)
{
    // Every flag is taken, so that each one-time mark is cleared.
    bool any = false;
    any |= WirelessRecMode::takeDirty (stamps.recording);
    any |= WirelessButtonMode::takeDirty (stamps.button);
    any |= WirelessQuilletLockMute::takeDirty (stamps.muteLock);
    any |= WirelessGainAssist::takeDirty (stamps.gainAssist);
    any |= WirelessLEDsBrightness::takeDirty (stamps.leds);
    any |= WirelessLavGain::takeDirty (stamps.lavalier);
    any |= WirelessHpf::takeDirty (stamps.highPass);
    any |= WirelessTimeoutEnabled::takeDirty (stamps.timeout);
    any |= ownEcho.takePolled (stamps.own);
    return any;
}

void WirelessTxThruDevice::applyStatus (const WirelessProtocol::TransmitterStatus& status, const StatusStamps& stamps)
{
    if (takeAnyDirty (stamps) || haltRequested.get())
        return;

    const juce::ScopedValueSetter<bool> svs (suppressWrites, true);
    const auto p = status.productId;
    const bool lumoFamily = p == 30 || p == 41 || p == 45;
    const bool sarnFamily = p == 86 || p == 95 || p == 99;

    if (p == 99)
        writeLock = false;

    readManual = lumoFamily || sarnFamily;
    writeEnable = ! sarnFamily;
    recordAvailable = lumoFamily;

    WirelessRecMode::update (status.recordingEnabled, status.alwaysRecording, status.manualRecording);
    WirelessButtonMode::update (status.markerMode, p == 99 ? 1 : status.muteLock, WirelessRecMode::mode.get());

    batteryLevel.set (status.batteryLevel);
    recordingFormat.set (status.recordingFormat);
    brightness.set (Types::LEDsBrightnessType (status.ledBrightness));
    gain.set (status.lavalierGain);
    productId.set (p);
    WirelessGainAssist::mode.set (Types::GainAssistMode (status.gainAssistMode));
    WirelessGainAssist::level.set (status.gainAssistLevel);

    if (sarnFamily)
    {
        setting.set (HighPassFiltrable ((status.flags >> 1) & 3));
        enabled.set ((status.flags & 1) != 0);
    }

    locked.set (status.muteLock != 0);
    serialText.set (juce::String (status.serial));
    firmwareVersion.set (WirelessProtocol::decodeFirmwareWord (status.firmwareWord));
}

bool WirelessTxThruDevice::readLetterStatus (WirelessProtocol::LetterStatus& out)
{
    std::uint8_t request[WirelessProtocol::letterLength] { WirelessProtocol::Letter::transmitterStatus, (std::uint8_t) (transmitterIndex + 1) };
    std::uint8_t reply[WirelessProtocol::letterLength] {};
    const bool ok = sendLetterRequest (request, reply);
    const auto t = juce::Time::currentTimeMillis();

    if (! ok)
    {
        lastFailureTime = t;
        return false;
    }

    if (t - lastFailureTime < 750)
        return false;

    out = WirelessProtocol::parseLetterStatus (reply + 2, 105);
    return out.versionWord != 0;
}

bool WirelessTxThruDevice::pollByLetter()
{
    codedBrightness = true;
    WirelessProtocol::LetterStatus status;
    const auto stamps = statusStamps();

    if (! readLetterStatus (status))
        return false;

    if (status.noiseReduction != 0 && status.noiseReduction != 3 && status.noiseReduction != 6)
    {
        const std::uint8_t zero = 0;
        writeParameter (Command::noiseReduction, &zero, 1, (std::uint8_t) (transmitterIndex + 1));
    }

    nameReadBlocked = true;
    applyOnMessageThread (false, [this, status, stamps] { applyLetterStatus (status, stamps); });
    return true;
}

void WirelessTxThruDevice::applyLetterStatus (const WirelessProtocol::LetterStatus& status, const StatusStamps& stamps)
{
    bool dirtyFlag = WirelessGainAssist::takeDirty (stamps.gainAssist);
    dirtyFlag |= WirelessLEDsBrightness::takeDirty (stamps.leds);
    dirtyFlag |= ownEcho.takePolled (stamps.own);

    if (dirtyFlag || haltRequested.get())
        return;

    const juce::ScopedValueSetter<bool> svs (suppressWrites, true);
    readManual = false;
    writeEnable = false;
    recordAvailable = false;

    auto led = brightness.get();

    if (WirelessProtocol::ledOfCode (status.ledCode, led))
        brightness.set (led);

    productId.set (105);
    noiseReduction.set (Types::NoiseReductionMode (status.noiseReduction));
    batteryLevel.set (status.batteryLevel);
    serialText.set ("FFFFFFFF");
    firmwareVersion.set (WirelessProtocol::decodeFirmwareWord (status.versionWord));
}

bool WirelessTxThruDevice::readTransmitterName()
{
    if (nameReadBlocked)
        return true;

    juce::String text;
    const auto stamp = stampOf (&name);

    if (! readTextParameter (text, (std::uint8_t) (Command::firstName + transmitterIndex)))
        return false;

    text = WirelessProtocol::displayTransmitterName (text, statusProductId);
    applyOnMessageThread (false, [this, text, stamp] {
        // A name read before the user's rename went out must not undo it.
        if (isCurrent (&name, stamp))
            storeRead (name, text);
    });
    return true;
}
