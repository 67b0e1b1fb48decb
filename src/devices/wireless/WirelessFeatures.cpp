#include "devices/wireless/WirelessFeatures.h"

#include "transport/hid/HidDevices.h"
#include "transport/hid/HidRequests.h"

#include <array>
#include <mutex>

using Types = WirelessDeviceTypes;
namespace Command = WirelessProtocol::Command;

WirelessFeature::WirelessFeature (WirelessDevice& d, bool& s, std::uint8_t through, bool viaReceiver)
    : device (d), suppress (&s), throughCommand (through), throughReceiver (viaReceiver)
{
}

void WirelessFeature::sendLater (std::function<void()> exchanges, bool marksDirty)
{
    if (marksDirty)
        echo.queued();

    device.queueExchange ([this, marksDirty, exchanges = std::move (exchanges)] {
        exchanges();

        if (marksDirty)
            echo.done();
    });
}

void WirelessFeature::storeFeatureRead (std::function<void()> store)
{
    device.applyOnMessageThread (true, [this, store = std::move (store)] {
        // The user's change is on its way: what was read before it is out of date.
        if (echo.isWriting())
            return;

        const juce::ScopedValueSetter<bool> svs (*suppress, true);
        store();
    });
}

bool WirelessFeature::addressedWrite (std::uint8_t command, std::uint8_t value)
{
    if (throughReceiver)
        return device.writeParameter (throughCommand, &value, 1, command);

    return device.writeParameter (command, &value, 1, throughCommand);
}

bool WirelessFeature::addressedRead (std::uint8_t command, std::uint8_t& value)
{
    return device.readParameter (command, &value, 1, throughCommand);
}

bool WirelessFeature::directWrite (std::uint8_t command, std::uint8_t value)
{
    return device.writeParameter (command, &value, 1, 0);
}

bool WirelessFeature::directRead (std::uint8_t command, std::uint8_t& value)
{
    return device.readParameter (command, &value, 1, 0);
}

//==============================================================================
WirelessGainMode::WirelessGainMode (WirelessDevice& d, bool& s) : WirelessFeature (d, s)
{
    connections.push_back (coarseGain.changed.connect ([this] (Types::CoarseGain v) {
        if ((int) gainMode.get() == 0 && ! suppressed())
            writeGain ((std::uint8_t) v, 0);
    }));
    connections.push_back (fineGain.changed.connect ([this] (Types::OutputFineGain v) {
        if ((int) gainMode.get() == 1 && ! suppressed())
            writeGain ((std::uint8_t) v, 1);
    }));

    auto modeLevel = [this] (int modeNumber) {
        return [this, modeNumber] (int v) {
            if ((int) gainMode.get() == modeNumber && ! suppressed() && writable)
            {
                sendLater ([this, bytes = std::array<std::uint8_t, 2> { (std::uint8_t) modeNumber, (std::uint8_t) v }] {
                    device.writeParameter (Command::outputGain, bytes.data(), 2, 0);
                });
            }
        };
    };

    connections.push_back (modeThreeGain.changed.connect (modeLevel (3)));
    connections.push_back (modeFourGain.changed.connect (modeLevel (4)));
    connections.push_back (gainMode.changed.connect ([this] (Types::OutputGainMode m) { onGainModeChanged (m); }));
}

Types::CoarseGain WirelessGainMode::coarseOfFine (int fine) noexcept
{
    if (fine >= 3 && fine <= 6)
        return Types::CoarseGain (1);

    if (fine >= 7 && fine <= 10)
        return Types::CoarseGain (2);

    return Types::CoarseGain (0);
}

Types::OutputFineGain WirelessGainMode::fineOfCoarse (int coarse) noexcept
{
    switch (coarse)
    {
        case 0:
            return Types::OutputFineGain (2);
        case 1:
            return Types::OutputFineGain (6);
        case 2:
            return Types::OutputFineGain (10);
        default:
            return Types::OutputFineGain (0);
    }
}

void WirelessGainMode::onGainModeChanged (Types::OutputGainMode m)
{
    // Re-announcing the new mode's gain makes its own slot write it.
    switch ((int) m)
    {
        case 0:
            coarseGain.forceSet (convertOnModeChange ? coarseOfFine ((int) fineGain.get()) : coarseGain.get());
            break;
        case 1:
            fineGain.forceSet (convertOnModeChange ? fineOfCoarse ((int) coarseGain.get()) : fineGain.get());
            break;
        case 3:
            modeThreeGain.forceSet (modeThreeGain.get());
            break;
        case 4:
            modeFourGain.forceSet (modeFourGain.get());
            break;
        default:
            break;
    }
}

bool WirelessGainMode::writeGain (std::uint8_t value, std::uint8_t modeNumber)
{
    if (! writable)
        return false;

    sendLater ([this, bytes = std::array<std::uint8_t, 2> { modeNumber, value }] { device.writeParameter (Command::outputGain, bytes.data(), 2, 0); });
    return true;
}

bool WirelessGainMode::readGain (std::uint8_t& value, std::uint8_t& modeNumber)
{
    std::uint8_t bytes[2] {};

    if (! device.readParameter (Command::outputGain, bytes, 2, 0))
        return false;

    modeNumber = bytes[0];
    value = bytes[1];
    return true;
}

bool WirelessGainMode::pollGain()
{
    std::uint8_t value = 0, modeNumber = 0;

    if (! readGain (value, modeNumber))
        return false;

    device.applyOnMessageThread (false, [this, modeNumber, value] { applyGain (modeNumber, value); });
    return true;
}

void WirelessGainMode::applyGain (std::uint8_t modeNumber, std::uint8_t value)
{
    if (takeDirty())
        return;

    const juce::ScopedValueSetter<bool> svs (*suppress, true);
    gainMode.set (Types::OutputGainMode (modeNumber));

    switch (modeNumber)
    {
        case 0:
            coarseGain.set (Types::CoarseGain (value));
            break;
        case 1:
            fineGain.set (Types::OutputFineGain (value));
            break;
        case 3:
        case 4:
            modeThreeGain.set (value);
            modeFourGain.set (value);
            break;
        default:
            break;
    }
}

//==============================================================================
WirelessPairing::WirelessPairing (WirelessDevice& d, bool& s) : WirelessFeature (d, s)
{
    connections.push_back (firstPairing.changed.connect ([this] (Types::PairingState v) {
        writePairing (v, false);
        boundSearch (0, v);
    }));
    connections.push_back (secondPairing.changed.connect ([this] (Types::PairingState v) {
        writePairing (v, true);
        boundSearch (1, v);
    }));

    for (int slot = 0; slot < 2; ++slot)
    {
        searchTimeOuts[(size_t) slot].expired = [this, slot] {
            // Still searching: given up as the user's cancel would give it up, so the
            // receiver stops searching too.
            auto& state = slot == 0 ? firstPairing : secondPairing;

            if (state.get() == Types::pairing)
                state.set (Types::notPaired);
        };
    }
}

WirelessPairing::~WirelessPairing()
{
    for (auto& t : searchTimeOuts)
        t.stopTimer();
}

void WirelessPairing::boundSearch (int slot, Types::PairingState state)
{
    // Counted from the latest start, whether the user or the receiver began it.
    auto& timeOut = searchTimeOuts[(size_t) slot];

    if (state == Types::pairing)
        timeOut.startTimer (pairingTimeoutMs);
    else
        timeOut.stopTimer();
}

bool WirelessPairing::writePairing (Types::PairingState state, bool second)
{
    if (suppressed())
        return false;

    // Paired is the device's own verdict; it is never sent.
    if (state == Types::paired)
    {
        markDirty();
        return false;
    }

    sendLater ([this, command = (std::uint8_t) (Command::firstPairing + (second ? 1 : 0)), state] { directWrite (command, (std::uint8_t) state); });
    return true;
}

bool WirelessPairing::readPairing (std::uint8_t& state, bool second)
{
    return directRead ((std::uint8_t) (Command::firstPairing + (second ? 1 : 0)), state);
}

bool WirelessPairing::poll (bool synchronous)
{
    std::uint8_t first = 0, second = 0;

    if (! readPairing (first, false) || ! readPairing (second, true))
        return false;

    device.applyOnMessageThread (synchronous, [this, first, second] {
        if (takeDirty())
            return;

        store (firstPairing, Types::PairingState (first));
        store (secondPairing, Types::PairingState (second));
    });
    return true;
}

//==============================================================================
WirelessDravikPairing::WirelessDravikPairing (WirelessDevice& d, bool& s) : WirelessFeature (d, s)
{
    auto slot = [this] (Types::PairingState v) {
        if (! suppressed())
            startPairing (v);
    };

    connections.push_back (firstPairing.changed.connect (slot));
    connections.push_back (secondPairing.changed.connect (slot));
}

void WirelessDravikPairing::startPairing (Types::PairingState state)
{
    if (state != Types::pairing)
        return;

    sendLater (
        [this] {
            std::uint8_t packet[WirelessProtocol::letterLength] { WirelessProtocol::Letter::startPairing, 3 };
            std::uint8_t reply[WirelessProtocol::letterLength] {};
            device.sendLetterRequest (packet, reply);
        },
        false);
}

//==============================================================================
WirelessBackLight::WirelessBackLight (WirelessDevice& d, bool& s) : WirelessFeature (d, s)
{
    connections.push_back (level.changed.connect ([this] (juce::uint8 v) {
        if (! suppressed())
            sendLater ([this, v] { writeLevel (v); });
    }));
}

bool WirelessBackLight::writeLevel (std::uint8_t value) { return directWrite (Command::backLight, value); }
bool WirelessBackLight::readLevel (std::uint8_t& value) { return directRead (Command::backLight, value); }

bool WirelessBackLight::poll (bool synchronous)
{
    std::uint8_t value = 0;

    if (! readLevel (value))
        return false;

    device.applyOnMessageThread (synchronous, [this, value] {
        if (! takeDirty())
            store (level, value);
    });
    return true;
}

//==============================================================================
WirelessSafetyChannel::WirelessSafetyChannel (WirelessDevice& d, bool& s) : WirelessFeature (d, s)
{
    connections.push_back (channel.changed.connect ([this] (juce::uint8 v) {
        if (! suppressed())
            sendLater ([this, v] { directWrite (Command::safetyChannel, v); });
    }));
}

void WirelessSafetyChannel::readSettings()
{
    std::uint8_t value = 0;

    if (directRead (Command::safetyChannel, value))
        storeFeatureRead ([this, value] { channel.set (value); });
}

bool WirelessSafetyChannel::poll (bool synchronous)
{
    std::uint8_t value = 0;

    if (! directRead (Command::safetyChannel, value))
        return false;

    device.applyOnMessageThread (synchronous, [this, value] { applyChannel (value); });
    return true;
}

void WirelessSafetyChannel::applyChannel (std::uint8_t value)
{
    if (! takeDirty())
        store (channel, value);
}

//==============================================================================
WirelessDropoutEnabled::WirelessDropoutEnabled (WirelessDevice& d, bool& s) : WirelessFeature (d, s)
{
    connections.push_back (enabled.changed.connect ([this] (bool on) {
        if (! suppressed())
            sendLater ([this, on] { directWrite (Command::dropout, on ? 1 : 0); }, false);
    }));
}

void WirelessDropoutEnabled::readSettings()
{
    std::uint8_t value = 0;

    if (directRead (Command::dropout, value))
        storeFeatureRead ([this, on = value == 1] { enabled.set (on); });
}

//==============================================================================
WirelessLavGain::WirelessLavGain (WirelessDevice& d, bool& s, std::uint8_t c, std::uint8_t through, bool viaReceiver)
    : WirelessFeature (d, s, through, viaReceiver), command (c)
{
    connections.push_back (gain.changed.connect ([this] (juce::uint8 v) {
        if (! suppressed())
            sendLater ([this, v] { addressedWrite (command, v); });
    }));
}

void WirelessLavGain::readSettings()
{
    std::uint8_t value = 0;

    if (addressedRead (command, value))
        storeFeatureRead ([this, value] { gain.set (value); });
}

//==============================================================================
WirelessLEDsBrightness::WirelessLEDsBrightness (WirelessDevice& d, bool& s, std::uint8_t c, std::uint8_t through, bool viaReceiver)
    : WirelessFeature (d, s, through, viaReceiver), command (c)
{
    connections.push_back (brightness.changed.connect ([this] (Types::LEDsBrightnessType v) {
        if (suppressed())
            return;

        if (! codedBrightness)
        {
            sendLater ([this, v] { addressedWrite (command, (std::uint8_t) v); });
            return;
        }

        sendLater ([this, bytes = std::array<std::uint8_t, 2> { codedTarget(), WirelessProtocol::ledCodeOf (v) }] {
            device.writeParameter (Command::codedLeds, bytes.data(), 2, 0);
        });
    }));
}

std::uint8_t WirelessLEDsBrightness::codedTarget() const noexcept
{
    return throughReceiver ? (std::uint8_t) (throughCommand - 12) : (std::uint8_t) 0;
}

void WirelessLEDsBrightness::readSettings()
{
    std::uint8_t value = 0;

    if (! codedBrightness)
    {
        if (addressedRead (command, value))
            storeFeatureRead ([this, value] { brightness.set (Types::LEDsBrightnessType (value)); });

        return;
    }

    if (! directRead (Command::codedLeds, value))
        return;

    auto decoded = Types::ledsBright;
    WirelessProtocol::ledOfCode (value, decoded);
    storeFeatureRead ([this, decoded] { brightness.set (decoded); });
}

//==============================================================================
WirelessGainAssist::WirelessGainAssist (WirelessDevice& d, bool& s, std::uint8_t c) : WirelessFeature (d, s), command (c)
{
    connections.push_back (mode.changed.connect ([this] (Types::GainAssistMode m) {
        if (suppressed())
            return;

        sendLater ([this, m] { directWrite (command, (std::uint8_t) m); });

        if ((int) m >= 2 && (int) m <= 32)
            level.set ((juce::uint8) ((int) m - 2));
    }));
}

bool WirelessGainAssist::poll (bool synchronous)
{
    std::uint8_t bytes[2] {};

    if (! device.readParameter (command, bytes, 2, 0))
        return false;

    device.applyOnMessageThread (synchronous, [this, m = bytes[0], l = bytes[1]] {
        if (takeDirty())
            return;

        store (mode, Types::GainAssistMode (m));
        store (level, l);
    });
    return true;
}

//==============================================================================
WirelessHpf::WirelessHpf (WirelessDevice& d, bool& s, int n)
    : WirelessFeature (d, s), command ((std::uint8_t) (Command::firstHighPass + n))
{
    connections.push_back (setting.changed.connect ([this] (HighPassFiltrable v) {
        if (! suppressed())
            sendLater ([this, v] { directWrite (command, (std::uint8_t) v); });
    }));
}

WirelessTimeoutEnabled::WirelessTimeoutEnabled (WirelessDevice& d, bool& s, int n)
    : WirelessFeature (d, s), command ((std::uint8_t) (Command::firstTimeout + n))
{
    connections.push_back (enabled.changed.connect ([this] (bool on) {
        if (! suppressed())
            sendLater ([this, on] { directWrite (command, on ? 1 : 0); });
    }));
}

WirelessQuilletLockMute::WirelessQuilletLockMute (WirelessDevice& d, bool& s, std::uint8_t through)
    : WirelessFeature (d, s, through, true)
{
    connections.push_back (locked.changed.connect ([this] (bool on) {
        if (suppressed() && ! writeWhileSuppressed)
            return;

        sendLater ([this, on] { addressedWrite (command, on ? 1 : 0); });
    }));
}

//==============================================================================
WirelessButtonMode::WirelessButtonMode (WirelessDevice& d, bool& s, int v, Property<Types::RecordingModeType>* recording,
                                        std::uint8_t marker, std::uint8_t lock, std::uint8_t through, bool viaReceiver)
    : WirelessFeature (d, s, through, viaReceiver), variant (v), markerCommand (marker), lockCommand (lock), recordingMode (recording)
{
    connections.push_back (mode.changed.connect ([this] (Types::ButtonModeType m) { onModeChanged (m); }));

    if (recordingMode != nullptr)
    {
        // A new recording mode can change what the button does on the device: read it again,
        // and let the result be written although it is a read value.
        connections.push_back (recordingMode->changed.connect ([this] (Types::RecordingModeType) {
            device.queueExchange ([this] { readMode (true); });
        }));
    }
}

void WirelessButtonMode::onModeChanged (Types::ButtonModeType m)
{
    if (suppressed() && ! writeWhileSuppressed)
        return;

    const auto r = recordingMode != nullptr ? recordingMode->get() : Types::recordingOff;
    auto target = r;
    bool marker = false, lock = true;

    switch ((int) m)
    {
        case Types::buttonNone:
            if (r == Types::recordingManual)
                target = Types::recordingOff;
            break;
        case Types::buttonMarker:
            marker = true;
            if (r == Types::recordingManual)
                target = Types::recordingOff;
            break;
        case Types::buttonMute:
            if (variant == 1)
            {
                lock = false;
                if (r == Types::recordingManual)
                    target = Types::recordingOff;
            }
            break;
        case Types::buttonRecord:
            if (variant == 1 && recordAvailable)
                target = Types::recordingManual;
            break;
        default:
            break;
    }

    sendLater ([this, marker, lock, withLock = writeLock] {
        addressedWrite (markerCommand, marker ? 1 : 0);

        if (withLock)
            addressedWrite (lockCommand, lock ? 1 : 0);
    });

    if (recordingMode != nullptr && recordingMode->get() != target)
        recordingMode->set (target);
}

void WirelessButtonMode::readSettings()
{
    readMode (false);
}

void WirelessButtonMode::readMode (bool writeEvenIfSuppressed)
{
    std::uint8_t marker = 0, lock = 1;

    if (! addressedRead (markerCommand, marker))
        return;

    if (variant == 1 && ! addressedRead (lockCommand, lock))
        return;

    // The recording mode is the one stored by then: a read of it queued before this one has
    // reached the message thread first.
    storeFeatureRead ([this, marker, lock, writeEvenIfSuppressed] {
        const juce::ScopedValueSetter<bool> svs (writeWhileSuppressed, writeWhileSuppressed || writeEvenIfSuppressed);
        update (marker, lock, recordingMode != nullptr ? recordingMode->get() : Types::recordingOff);
    });
}

void WirelessButtonMode::update (std::uint8_t marker, std::uint8_t lock, Types::RecordingModeType recording)
{
    auto m = Types::buttonNone;

    if (variant != 1)
        m = marker == 1 ? Types::buttonMarker : Types::buttonNone;
    else if (recording == Types::recordingManual && recordAvailable)
        m = Types::buttonRecord;
    else if (marker == 1)
        m = Types::buttonMarker;
    else if (lock == 0)
        m = Types::buttonMute;

    store (mode, m);
}

//==============================================================================
WirelessRecMode::WirelessRecMode (WirelessDevice& d, bool& s, std::uint8_t enable, std::uint8_t always, std::uint8_t manual,
                                  std::uint8_t through, bool viaReceiver)
    : WirelessFeature (d, s, through, viaReceiver), enableCommand (enable), alwaysCommand (always), manualCommand (manual)
{
    connections.push_back (mode.changed.connect ([this] (Types::RecordingModeType t) { onModeChanged (t); }));
}

void WirelessRecMode::onModeChanged (Types::RecordingModeType t)
{
    if (suppressed())
        return;

    // The device may keep part of the old mode when a write fails; the next read shows it.
    sendLater ([this, t, withEnable = writeEnable] {
        if (! addressedWrite (alwaysCommand, t == Types::recordingAlways ? 1 : 0))
            return;

        if (withEnable && ! addressedWrite (enableCommand, (t == Types::recordingAlways || t == Types::recordingBackup) ? 1 : 0))
            return;

        addressedWrite (manualCommand, t == Types::recordingManual ? 1 : 0);
    });
}

void WirelessRecMode::readSettings()
{
    std::uint8_t always = 0, enable = 0, manual = 0;

    if (! addressedRead (alwaysCommand, always) || ! addressedRead (enableCommand, enable))
        return;

    if (readManual && ! addressedRead (manualCommand, manual))
        return;

    storeFeatureRead ([this, enable, always, manual] { update (enable, always, manual); });
}

void WirelessRecMode::update (std::uint8_t enable, std::uint8_t always, std::uint8_t manual)
{
    auto t = Types::recordingOff;

    if (manual != 0)
        t = Types::recordingManual;
    else if (enable != 0)
        t = always != 0 ? Types::recordingAlways : Types::recordingBackup;
    else if (always != 0)
        t = Types::recordingAlways;

    store (mode, t);
}

//==============================================================================
WirelessChargeCase::WirelessChargeCase (WirelessDevice& d, bool& s) : WirelessFeature (d, s)
{
}

bool WirelessChargeCase::poll (bool synchronous)
{
    if (readCount.load() >= 10)
        return true;

    std::uint8_t bytes[5] {};

    if (! device.readParameter (Command::chargeCase, bytes, 5, 0))
        return false;

    const bool isPresent = bytes[0] == 1;
    const auto number = (juce::uint32) bytes[1] | ((juce::uint32) bytes[2] << 8) | ((juce::uint32) bytes[3] << 16) | ((juce::uint32) bytes[4] << 24);
    const auto text = isPresent && number != 0 ? juce::String::toHexString ((juce::int64) number).paddedLeft ('0', 8).toUpperCase() : juce::String();

    device.applyOnMessageThread (synchronous, [this, isPresent, text] {
        present.set (isPresent);
        serial.set (text);
    });

    ++readCount;
    return true;
}
