#include "devices/wireless/WDravik.h"

#include "transport/hid/HidDevices.h"

namespace
{
    namespace DravikCommand
    {
        enum : std::uint8_t
        {
            ledBrightness = 12,
            routing = 20,
            outputGain = 62,
            secondOutputGain = 65
        };
    }

    constexpr juce::uint8 dravikOutputGainCodes[] { 10, 14, 16 };
    constexpr juce::uint8 dravikSecondGainCodes[] { 0, 12, 18 };
}

//==============================================================================
WDravikTx::WDravikTx (HidDevices& devices) : WirelessTxDevice (devices, 0)
{
}

WDravikTx::~WDravikTx()
{
    stopDeviceThreads();
}

void WDravikTx::readSettings()
{
    // The transmitter reports nothing of its settings over USB.
}

//==============================================================================
WDravikRx::WDravikRx (HidDevices& devices, bool fixed, bool secondGain)
    : WirelessRxDevice (devices, fixed),
      WirelessDravikPairing (*this, suppressWrites),
      WirelessLEDsBrightness (*this, suppressWrites, DravikCommand::ledBrightness, 0, false),
      hasSecondOutputGain (secondGain)
{
    codedBrightness = true;
    letterPolling = true;
    // The receiver's coarse gain is command 62's (outputGain): the gain feature never writes.
    writable = false;

    dravikConnections.push_back (routing.changed.connect ([this] (RoutingType r) { writeRouting (r); }));
    dravikConnections.push_back (outputGain.changed.connect ([this] (CoarseGain g) { writeOutputGain (g); }));
    dravikConnections.push_back (secondOutputGain.changed.connect ([this] (CoarseGain g) { writeSecondOutputGain (g); }));
    dravikConnections.push_back (firstTransmitter->connected.changed.connect ([this] (bool on) { onFirstTransmitterConnected (on); }));
    dravikConnections.push_back (secondTransmitter->connected.changed.connect ([this] (bool on) { onSecondTransmitterConnected (on); }));
    dravikConnections.push_back (firstPairing.changed.connect ([this] (PairingState s) { onFirstPairingChanged (s); }));
    pairingTimeOut.expired = [this] { resolveFirstPairing(); };
}

WDravikRx::~WDravikRx()
{
    // No poll or queued write may run on the feature bases from here on, nor during the
    // write below.
    stopDeviceThreads();
    pairingTimeOut.stopTimer();
    dravikConnections.clear();

    // The receiver base then writes 0: the device is left with 0, after a 1.
    if (fixedOutput && ! routingWasZero && boundId != -1 && hidDevices->getDeviceInfo (boundId).has_value())
    {
        const std::uint8_t one = 1;
        writeParameter (DravikCommand::routing, &one, 1, 0);
    }
}

//==============================================================================
juce::uint8 WDravikRx::outputGainCode (CoarseGain gain) noexcept
{
    const auto g = (int) gain;
    return g >= 0 && g <= 2 ? dravikOutputGainCodes[g] : (juce::uint8) 0;
}

bool WDravikRx::outputGainOfCode (juce::uint8 code, CoarseGain& gain) noexcept
{
    for (int g = 0; g <= 2; ++g)
    {
        if (dravikOutputGainCodes[g] == code)
        {
            gain = CoarseGain (g);
            return true;
        }
    }

    return false;
}

juce::uint8 WDravikRx::secondOutputGainCode (CoarseGain gain) noexcept
{
    const auto g = (int) gain;
    return g >= 0 && g <= 2 ? dravikSecondGainCodes[g] : (juce::uint8) 0;
}

WirelessDeviceTypes::CoarseGain WDravikRx::secondOutputGainOfCode (juce::uint8 code) noexcept
{
    if (code == 0)
        return CoarseGain (0);

    return CoarseGain (code == 18 ? 2 : 1);
}

//==============================================================================
void WDravikRx::queueByte (const void* value, std::uint8_t number, std::uint8_t byte)
{
    queueWrite (value, [this, number, byte] { writeParameter (number, &byte, 1, 0); });
}

void WDravikRx::writeRouting (RoutingType value)
{
    if (suppressWrites || fixedOutput)
        return;

    queueByte (&routing, DravikCommand::routing, (std::uint8_t) value);
}

void WDravikRx::writeOutputGain (CoarseGain value)
{
    if (! suppressWrites)
        queueByte (&outputGain, DravikCommand::outputGain, outputGainCode (value));
}

void WDravikRx::writeSecondOutputGain (CoarseGain value)
{
    if (! suppressWrites)
        queueByte (&secondOutputGain, DravikCommand::secondOutputGain, secondOutputGainCode (value));
}

bool WDravikRx::writeRoutingIfFixed (juce::uint8 value)
{
    return fixedOutput && writeParameter (DravikCommand::routing, &value, 1, 0);
}

bool WDravikRx::readRouting (juce::uint8& out)
{
    return readParameter (DravikCommand::routing, &out, 1, 0);
}

bool WDravikRx::readSecondOutputGain (juce::uint8& out)
{
    return readParameter (DravikCommand::secondOutputGain, &out, 1, 0);
}

bool WDravikRx::readOutputGain()
{
    juce::uint8 code = 0;
    const auto stamp = stampOf (&outputGain);
    const bool ok = readParameter (DravikCommand::outputGain, &code, 1, 0);
    auto gain = CoarseGain (0);

    if (outputGainOfCode (ok ? code : (juce::uint8) 0, gain))
        applyOnMessageThread (true, [this, gain, stamp] {
            if (outputGain.get() != gain && isCurrent (&outputGain, stamp))
                outputGain.set (gain);
        });

    return ok;
}

//==============================================================================
void WDravikRx::readSettings()
{
    // Runs on the request thread; what it reads is stored on the message thread, in order.
    WirelessRxDevice::readSettings();
    WirelessLEDsBrightness::readSettings();

    // A failed read counts as the byte 0, which is no code of command 62.
    juce::uint8 code = 0;
    const auto gainStamp = stampOf (&outputGain), secondStamp = stampOf (&secondOutputGain);

    if (! readParameter (DravikCommand::outputGain, &code, 1, 0))
        code = 0;

    if (auto gain = CoarseGain (0); outputGainOfCode (code, gain))
        storeDeviceRead (&outputGain, gainStamp, [this, gain] { outputGain.set (gain); });

    if (hasSecondOutputGain)
    {
        juce::uint8 second = 0;

        if (! readSecondOutputGain (second))
            second = 0;

        storeDeviceRead (&secondOutputGain, secondStamp, [this, gain = secondOutputGainOfCode (second)] { secondOutputGain.set (gain); });
    }

    // The receiver base's read has just written 1: 0 is what stays while the model exists.
    if (fixedOutput)
        writeRoutingIfFixed (0);
}

bool WDravikRx::poll (bool synchronous)
{
    juce::uint8 r = 0, g = 0;
    auto stamps = stampsOf ({ &routing, &secondOutputGain });

    if (! readRouting (r))
        return false;

    if (hasSecondOutputGain && ! readSecondOutputGain (g))
        g = 0;

    if (synchronous)
        routingWasZero = r == 0;

    applyOnMessageThread (synchronous, [this, r, g, stamps = std::move (stamps)] {
        const juce::ScopedValueSetter<bool> svs (suppressWrites, true);

        // A value the user changed before the read went out keeps the user's.
        if (! fixedOutput && isCurrent (&routing, stamps))
            routing.set ((RoutingType) r);

        if (hasSecondOutputGain && isCurrent (&secondOutputGain, stamps))
            secondOutputGain.set (secondOutputGainOfCode (g));
    });

    return WirelessRxDevice::poll (synchronous);
}

//==============================================================================
void WDravikRx::onFirstTransmitterConnected (bool connected)
{
    const auto state = connected ? paired : notPaired;

    if (firstPairing.get() != state)
        firstPairing.set (state);
}

void WDravikRx::onSecondTransmitterConnected (bool connected)
{
    const auto state = connected ? paired : notPaired;

    if (secondPairing.get() != state)
        secondPairing.set (state);

    // The receiver tells of the second link only once a pairing has ended.
    if (connected)
        resolveFirstPairing();
}

void WDravikRx::resolveFirstPairing()
{
    if (firstPairing.get() == pairing)
        firstPairing.set (firstTransmitter->connected.get() ? paired : notPaired);
}

void WDravikRx::onFirstPairingChanged (PairingState state)
{
    if (state != pairing)
        return;

    // Counted from the latest start of a pairing; a model that goes takes its check along.
    pairingTimeOut.startTimer (pairingTimeoutMs);
}
